#!/usr/bin/python3
"""A code page's tables as glibc's iconv program and Python's own codecs see them.

Usage: codepage_reference.py N
Prints, for each byte b: "byte B PYTHON GLIBC" (code points in hex, "-" for a
byte the converter refuses); then for each character of the Basic Multilingual
Plane that Python encodes in one byte: "char C B".
"""
import subprocess
import sys


def python_char(codec, b):
    try:
        return "%x" % ord(bytes([b]).decode(codec))
    except UnicodeDecodeError:
        return "-"


def glibc_char(name, b):
    result = subprocess.run(["iconv", "-f", name, "-t", "UTF-32LE"], input=bytes([b]), capture_output=True)
    if result.returncode != 0 or len(result.stdout) != 4:
        return "-"
    return "%x" % int.from_bytes(result.stdout, "little")


def main():
    number = int(sys.argv[1])
    codec, name = "cp%d" % number, "CP%d" % number
    lines = ["byte %x %s %s" % (b, python_char(codec, b), glibc_char(name, b)) for b in range(256)]
    for c in range(0x10000):
        if 0xD800 <= c < 0xE000:
            continue
        try:
            encoded = chr(c).encode(codec)
        except UnicodeEncodeError:
            continue
        if len(encoded) == 1:
            lines.append("char %x %x" % (c, encoded[0]))
    print("\n".join(lines))


if __name__ == "__main__":
    main()

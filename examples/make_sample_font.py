#!/usr/bin/python3
"""Renders the printable ASCII characters of DejaVu Sans Bold into examples/sample.fon.

The sample is our own: a free font drawn white on black, its antialiasing kept as
grey levels. The palette is a grey ramp (entry i is grey i), so its 256 colours are
all different, and every glyph's top row is left blank; a load, export, import and
save of this font therefore gives the file back byte for byte.

Needs Debian's python3-pil and fonts-dejavu-core. Run: /usr/bin/python3 examples/make_sample_font.py
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
HEIGHT = 16
SIZE = 12
FIRST, LAST = 33, 126


def glyph(font, char):
    width = max(1, round(font.getlength(char)) + 1)
    image = Image.new("L", (width, HEIGHT), 0)
    # One blank row on top keeps the top row free of the separator's colour.
    ImageDraw.Draw(image).text((0, 1), char, fill=255, font=font)
    pixels = bytearray(image.tobytes())
    pixels[:width] = bytes(width)
    return width, bytes(pixels)


def main():
    font = ImageFont.truetype(FACE, SIZE)
    chars = [chr(c) for c in range(FIRST, LAST + 1)]
    out = bytearray([len(chars), HEIGHT])
    for char in chars:
        width, pixels = glyph(font, char)
        out.append(width)
        out += pixels
    for i in range(256):
        out += bytes([i, i, i])
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.fon")
    with open(target, "wb") as f:
        f.write(out)
    print(f"{target}: {len(chars)} glyphs, {HEIGHT} pixels high, {len(out)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""letterkiln-cli compose on small fonts written here, read back byte by byte.

Usage: test_compose.py CLI
"""
import os
import subprocess
import sys
import unittest

from scratch import ScratchTestCase

CLI = None

# Nine rows: capitals from row 3, small letters from row 4. "." is entry 0, a
# digit its entry: the caron of š in 2 and 3 (a shadow).
LETTERS = {
    "S": ["....", "....", "....", ".111", "1...", ".11.", "...1", "111.", "...."],
    "s": ["....", "....", "....", "....", ".111", "11..", "..11", "111.", "...."],
    "š": ["....", ".2.2", "..23", "....", ".111", "11..", "..11", "111.", "...."],
    "z": ["...", "...", "...", "...", "111", ".1.", "1..", "111", "..."],
    # Code page 1251: И, и and й.
    "И": ["...", "...", "...", "1.1", "1.1", "111", "1.1", "1.1", "..."],
    "и": ["...", "...", "...", "...", "1.1", "1.1", "111", "1.1", "..."],
    "й": ["...", ".4.", "...", "...", "1.1", "1.1", "111", "1.1", "..."],
}
COMPOSED_S = [".2.2", "..23", "....", ".111", "1...", ".11.", "...1", "111.", "...."]
PALETTE = bytes(range(256)) * 3


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


def font(codepage=1250, count=223, first_row=0, letters=LETTERS):
    """A font whose glyph for each letter of the code page is its picture (from
    first_row on), the others 0 wide."""
    glyphs = [(0, b"")] * count
    for c, picture in letters.items():
        try:
            k = c.encode("cp%d" % codepage)[0] - 33
        except UnicodeEncodeError:
            continue
        if k < count:
            rows = picture[first_row:]
            glyphs[k] = (len(rows[0]), bytes(0 if p == "." else int(p) for row in rows for p in row))
    out = bytearray([count, 9 - first_row])
    for width, pixels in glyphs:
        out += bytes([width]) + pixels
    return bytes(out) + PALETTE


def glyphs(data):
    """A font file's glyphs as pictures, and its height."""
    count, height, at, out = data[0], data[1], 2, []
    for _ in range(count):
        width = data[at]
        pixels = data[at + 1:at + 1 + width * height]
        out.append(["".join("." if v == 0 else str(v) for v in pixels[y * width:(y + 1) * width])
                    for y in range(height)] if width else [])
        at += 1 + width * height
    return out, height


def glyph_of(c, codepage=1250):
    return c.encode("cp%d" % codepage)[0] - 33


class Compose(ScratchTestCase):
    def test_with_room_s_gets_the_caron_of_s_and_nothing_else_changes(self):
        source = self.write("letters.fon", font())
        out = os.path.join(self.dir.name, "out.bin")
        result = run("compose", source, out, "--chars", "Š")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout, os.path.join(self.dir.name, "out.fon") + "\n")
        before, _ = glyphs(self.read("letters.fon"))
        after, height = glyphs(self.read("out.fon"))
        self.assertEqual(height, 9)
        self.assertEqual(after[glyph_of("Š")], COMPOSED_S)
        self.assertEqual(after[:glyph_of("Š")] + after[glyph_of("Š") + 1:],
                         before[:glyph_of("Š")] + before[glyph_of("Š") + 1:])
        self.assertEqual(self.read("out.fon")[-768:], PALETTE)

    def test_without_room_nothing_is_written_and_the_rows_missing_are_named(self):
        source = self.write("letters.fon", font(first_row=1))
        out = os.path.join(self.dir.name, "out.fon")
        result = run("compose", source, out, "--chars", "Š")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr, "Š\tU+0160\tthe caron of Š does not fit into the font's height: 1 row is "
                         "missing at the top\nno character was composed ! nothing was written.\n")
        self.assertFalse(os.path.exists(out))

    def test_a_partial_success_writes_the_font_and_names_the_others(self):
        source = self.write("letters.fon", font())
        result = run("compose", source, os.path.join(self.dir.name, "out.fon"), "--chars", "Š Ł S Š ť")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.splitlines(), [
            "Ł\tU+0141\tnot a letter with a mark: there is nothing to compose it from",
            "S\tU+0053\tthe font has a glyph for it already",
            "ť\tU+0165\tthe font has no glyph for its letter t",
        ])
        self.assertEqual(glyphs(self.read("out.fon"))[0][glyph_of("Š")], COMPOSED_S)

    def test_a_glyph_past_the_last_comes_with_empty_glyphs_before_it(self):
        # The font ends with š; ž is four glyphs on.
        source = self.write("short.fon", font(count=glyph_of("š") + 1))
        result = run("compose", source, os.path.join(self.dir.name, "out.fon"), "--chars", "ž")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        after, _ = glyphs(self.read("out.fon"))
        self.assertEqual(len(after), glyph_of("ž") + 1)
        self.assertEqual(after[glyph_of("š") + 1:glyph_of("ž")], [[], [], []])
        self.assertEqual(after[glyph_of("ž")], ["...", "2.2", ".23", "...", "111", ".1.", "1..", "111", "..."])

    def test_the_code_page_says_which_glyph_a_character_has(self):
        source = self.write("cyrillic.fon", font(codepage=1251))
        result = run("compose", source, os.path.join(self.dir.name, "out.fon"), "--chars", "Й", "--codepage", "1251")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(glyphs(self.read("out.fon"))[0][glyph_of("Й", 1251)],
                         ["...", ".4.", "...", "1.1", "1.1", "111", "1.1", "1.1", "..."])
        result = run("compose", source, os.path.join(self.dir.name, "out.fon"), "--chars", "Š", "--codepage", "1251")
        self.assertEqual((result.returncode, result.stderr), (1, "Š\tU+0160\tnot in the code page\n"
                                                                  "no character was composed ! nothing was written.\n"))

    def test_refusals_and_wrong_usage(self):
        source = self.write("letters.fon", font())
        out = os.path.join(self.dir.name, "out.fon")
        for args, status, message in (
                (["compose", source, source, "--chars", "Š"], 1, " is the file that is read, it would be overwritten"),
                (["compose", source, out, "--chars", ""], 1, "no character was composed ! nothing was written."),
                # A C1 control is named by its code point, so that no terminal takes it as a command.
                (["compose", source, out, "--chars", "\u009b"], 1, "U+009B\tU+009B\tnot in the code page\n"),
                (["compose", source, out], 2, "--chars"),
                (["compose", source, out, "--chars", "Š", "--codepage", "1255"], 2, "code page 1255 is not supported"),
                (["compose", os.path.join(self.dir.name, "missing.fon"), out, "--chars", "Š"], 1, "Cannot open file")):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, "")
        result = subprocess.run([CLI, "compose", source, out, "--chars", b"\xc5"], capture_output=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"the text is not UTF-8: the byte at offset 0 (0xC5)", result.stderr)
        self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    CLI = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""letterkiln-cli compose on small fonts written here, read back byte by byte;
the user's marks drawn with Pillow.

Usage: test_compose.py CLI
"""
import os
import subprocess
import sys
import unittest

from PIL import Image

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


def font_palette():
    """The fixture's palette as RGB triples, the way Pillow takes one."""
    return [tuple(PALETTE[i * 3:i * 3 + 3]) for i in range(256)]


def picture(rows, palette=None, mode="P"):
    """A Pillow picture of the rows ("." entry 0, a digit its entry) in the
    font's palette, or in another."""
    image = Image.new("P", (len(rows[0]), len(rows)))
    image.putdata([0 if p == "." else int(p) for row in rows for p in row])
    image.putpalette(bytes(v for rgb in (palette or font_palette()) for v in rgb))
    return image if mode == "P" else image.convert(mode)


# A caron drawn once, in entry 5, with air around it.
CARON = ["......", "..5.5.", "...5..", "......"]
# S and z with it, as the composer places a mark of the user's.
S_WITH_CARON = ["5.5.", ".5..", "....", ".111", "1...", ".11.", "...1", "111.", "...."]
Z_WITH_CARON = ["...", "5.5", ".5.", "...", "111", ".1.", "1..", "111", "..."]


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

    def test_add_rows_adds_what_the_mark_needs_and_takes_the_glyph(self):
        source = self.write("letters.fon", font(first_row=1))
        result = run("compose", source, os.path.join(self.dir.name, "out.fon"), "--chars", "Š", "--add-rows")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        after, height = glyphs(self.read("out.fon"))
        self.assertEqual(height, 9)
        # Every glyph has its row of paper back at the top, Š is composed.
        expected, _ = glyphs(font())
        expected[glyph_of("Š")] = COMPOSED_S
        self.assertEqual(after, expected)

    def test_add_rows_is_refused_past_the_fonts_greatest_height(self):
        # A caron of 250 rows over S needs more than 255.
        tall = ["." * 3] + [".5."] * 250
        mark = os.path.join(self.dir.name, "tall.png")
        picture(tall).save(mark)
        letters = {"S": LETTERS["S"]}
        source = self.write("letters.fon", font(letters=letters))
        out = os.path.join(self.dir.name, "out.fon")
        result = run("compose", source, out, "--chars", "Š", "--add-rows", "--mark", "caron=" + mark)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "Š\tU+0160\ta font can be at most 255 pixels high, and this one would be "
                         "257 ! nothing was changed.\nno character was composed ! nothing was written.\n")
        self.assertFalse(os.path.exists(out))

    def test_a_users_mark_serves_the_letters_of_its_kind_only(self):
        # Without š the font has no caron of its own; nor any acute, for ź.
        letters = {c: p for c, p in LETTERS.items() if c != "š"}
        source = self.write("letters.fon", font(letters=letters))
        for name in ("caron.png", "caron.bmp"):
            with self.subTest(name=name):
                mark = os.path.join(self.dir.name, name)
                picture(CARON).save(mark)
                out = os.path.join(self.dir.name, "out.fon")
                result = run("compose", source, out, "--chars", "Šžź", "--mark", "caron=" + mark)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "ź\tU+017A\tno glyph of the font carries its acute to take: Ś Ź ś "
                                 "Ŕ Á Ĺ Ć É Í Ń Ó Ú Ý ŕ á ĺ ć é í ń ó ú ý are missing, empty or show none\n")
                after, _ = glyphs(self.read("out.fon"))
                self.assertEqual(after[glyph_of("Š")], S_WITH_CARON)
                self.assertEqual(after[glyph_of("ž")], Z_WITH_CARON)
                self.assertEqual(after[glyph_of("ź")], [])
        # The font's own mark comes first; a mark of the user's fills in only where the font has none.
        result = run("compose", self.write("full.fon", font()), os.path.join(self.dir.name, "out.fon"),
                     "--chars", "Š", "--mark", "caron=" + mark)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(glyphs(self.read("out.fon"))[0][glyph_of("Š")], COMPOSED_S)

    def test_marks_that_cannot_be_used(self):
        source = self.write("letters.fon", font())
        out = os.path.join(self.dir.name, "out.fon")
        other = font_palette()
        other[5] = (1, 2, 3)
        unused = font_palette()
        unused[9] = (1, 2, 3)
        for name, image, status, message in (
                ("rgb.png", picture(CARON, mode="RGB"), 1,
                 "it is not an 8-bit picture: draw the mark in the font's palette, as an 8-bit BMP or PNG"),
                ("rgb.bmp", picture(CARON, mode="RGB"), 1, "it is not an 8-bit picture"),
                ("other.png", picture(CARON, other), 1,
                 "its entry 5 is 1,2,3, in the font's palette it is 15,16,17: draw the mark in the font's palette"),
                ("paper.png", picture(["..."]), 1, "it has no ink: every pixel is the font's paper, entry 0 (0,1,2)"),
                ("large.png", picture(["5"] * 255), 1,
                 "its ink is 1 x 255 pixels, a glyph takes a mark of 255 x 254 at most"),
                # An entry the picture does not use may differ.
                ("unused.png", picture(CARON, unused), 0, "")):
            with self.subTest(name=name):
                mark = os.path.join(self.dir.name, name)
                image.save(mark)
                result = run("compose", source, out, "--chars", "ž", "--mark", "caron=" + mark)
                if status:
                    self.assertEqual(result.returncode, status, result.stderr)
                    self.assertIn("the mark in %s cannot be used: %s" % (mark, message), result.stderr)
                    self.assertFalse(os.path.exists(out))
                else:
                    self.assertEqual((result.returncode, result.stderr), (0, ""))
                    os.remove(out)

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
                (["compose", os.path.join(self.dir.name, "missing.fon"), out, "--chars", "Š"], 1, "Cannot open file"),
                # The kinds of mark are named as the composer's messages name them.
                (["compose", source, out, "--chars", "Š", "--mark", "hacek=m.png"], 2,
                 "there is no mark named \"hacek\": the marks are grave, acute, acute-before, circumflex, tilde, "
                 "macron, breve, dot-above, diaeresis, ring, double-acute, caron, caron-beside, comma-above, cedilla, "
                 "ogonek"),
                (["compose", source, out, "--chars", "Š", "--mark", "caron"], 2,
                 "--mark takes KIND=FILE, such as caron=caron.png, not \"caron\""),
                (["compose", source, out, "--chars", "Š", "--mark", "caron=" + os.path.join(self.dir.name, "no.png")],
                 1, "Cannot open file")):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, "")
        # Windows hands a program its arguments in UTF-16: none can be other than UTF-8 there.
        if not os.environ.get("LK_CLI_ON_WINDOWS"):
            result = subprocess.run([CLI, "compose", source, out, "--chars", b"\xc5"], capture_output=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn(b"the text is not UTF-8: the byte at offset 0 (0xC5)", result.stderr)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    CLI = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""letterkiln-cli effect on small fonts written here, read back glyph by glyph.

Usage: test_effect.py CLI
"""
import os
import sys
import unittest

import test_compose
from scratch import ScratchTestCase
from test_compose import font, glyph_of, glyphs

# Nine rows, "." the paper (entry 0), a digit its entry.
LETTERS = {
    "A": ["...", "...", "...", ".1.", "1.1", "111", "1.1", "...", "..."],
    "B": ["..", "..", "..", "1.", "11", "1.", "11", "..", ".."],
}
A_OUTLINED = [".....", ".....", ".333.", "33133", "31313", "31113", "31313", "33333", "....."]


def run(*args):
    return test_compose.run(*args)


class Effect(ScratchTestCase):
    def source(self):
        return self.write("in.fon", font(count=34, letters=LETTERS))

    def test_outline_of_the_chars_given_only(self):
        out = os.path.join(self.dir.name, "out")
        result = run("effect", self.source(), out, "--chars", "A", "--outline", "3")
        self.assertEqual((result.returncode, result.stderr, result.stdout), (0, "", out + ".fon\n"))
        with open(out + ".fon", "rb") as f:
            pictures, height = glyphs(f.read())
        self.assertEqual(height, 9)
        self.assertEqual(pictures[glyph_of("A")], A_OUTLINED)
        self.assertEqual(pictures[glyph_of("B")], LETTERS["B"])
        self.assertEqual(pictures[0], [])

    def test_every_glyph_recoloured_and_shadowed_the_font_a_row_higher_when_the_shadow_needs_it(self):
        out = os.path.join(self.dir.name, "out.fon")
        result = run("effect", self.source(), out, "--recolour", "1=2", "--shadow", "4:0,3")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as f:
            pictures, height = glyphs(f.read())
        self.assertEqual(height, 10)  # ink down to row 6, its shadow to row 9
        self.assertEqual(pictures[glyph_of("B")],
                         ["..", "..", "..", "2.", "22", "2.", "22", "44", "4.", "44"])
        self.assertEqual(pictures[0], [])  # a glyph the font lacks stays so

    def test_usage_errors_and_refusals_write_nothing(self):
        source, out = self.source(), os.path.join(self.dir.name, "out.fon")
        for args, status, message in (
            ((), 2, "give at least one of --outline, --shadow and --recolour"),
            (("--outline", "3:3"), 2, "expects ENTRY[:N], not 3:3"),
            (("--outline", "256"), 2, "expects ENTRY[:N], not 256"),
            (("--shadow", "4:17,0"), 2, "expects ENTRY[:DX,DY], not 4:17,0"),
            (("--recolour", "1=2,3"), 2, "expects A=B[,C=D...], not 1=2,3"),
            (("--outline", "3", "--chars", "AŽ"), 1,
             "Ž\tU+017D\tpast the font's last glyph\n"
             "the characters above have no glyph in this font ! nothing was written."),
        ):
            with self.subTest(args=args):
                result = run("effect", source, out, *args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    test_compose.CLI = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)

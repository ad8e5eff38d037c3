#!/usr/bin/python3
"""letterkiln-cli coverage on real text files, against Python's own codecs.

Usage: test_coverage.py CLI SAMPLE_FON
"""
import os
import random
import subprocess
import sys
import unittest

from scratch import ScratchTestCase

CLI = SAMPLE = None
CZECH = "Příliš žluťoučký kůň úpěl ďábelské ódy"


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


def font_widths(path):
    """The widths of a .fon file's glyphs: one for each record whose width byte it holds."""
    with open(path, "rb") as f:
        data = f.read()
    # Header bytes the file lacks read as 0.
    count, height = (data + b"\0\0")[:2]
    at, widths = 2, []
    while len(widths) < count and at < len(data):
        widths.append(data[at])
        at += 1 + data[at] * height
    return widths


def expected_lines(text, codepage, widths):
    """The coverage lines as Python's codec and the font's widths give them."""
    reasons, counts = {}, {}
    for c in text:
        try:
            byte = c.encode("cp%d" % codepage)[0]
        except UnicodeEncodeError:
            reason = "not in the code page"
        else:
            if byte < 33:
                continue
            if byte - 33 >= len(widths):
                reason = "past the font's last glyph"
            elif widths[byte - 33] == 0:
                reason = "empty glyph"
            else:
                continue
        reasons.setdefault(c, reason)
        counts[c] = counts.get(c, 0) + 1
    return ["%s\tU+%04X\t%d\t%s" % (c, ord(c), counts[c], reasons[c]) for c in reasons]


class Coverage(ScratchTestCase):
    def test_the_czech_sentence_on_the_sample_font(self):
        result = run("coverage", SAMPLE, self.write("cz.txt", (CZECH + "\n").encode()))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr, "")
        past = "\tpast the font's last glyph"
        self.assertEqual(result.stdout.splitlines(), [
            "ř\tU+0159\t1" + past, "í\tU+00ED\t1" + past, "š\tU+0161\t1" + past, "ž\tU+017E\t1" + past,
            "ť\tU+0165\t1" + past, "č\tU+010D\t1" + past, "ý\tU+00FD\t1" + past, "ů\tU+016F\t1" + past,
            "ň\tU+0148\t1" + past, "ú\tU+00FA\t1" + past, "ě\tU+011B\t1" + past, "ď\tU+010F\t1" + past,
            "á\tU+00E1\t1" + past, "é\tU+00E9\t1" + past, "ó\tU+00F3\t1" + past])

    def test_lines_as_pythons_codecs_have_them(self):
        # A font of the sample's glyphs but "A" emptied, so that every reason shows.
        with open(SAMPLE, "rb") as f:
            data = bytearray(f.read())
        height, at = data[1], 2
        for _ in range(ord("A") - 33):
            at += 1 + data[at] * height
        width = data[at]
        data[at:at + 1 + width * height] = b"\0"
        font = self.write("noA.fon", bytes(data))
        texts = [
            CZECH + "\n" + CZECH.upper(),
            "Zażółć gęślą jaźń, ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP",
            "Съешь же ещё этих мягких французских булок €",
            "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία",
            "Pijamalı hasta yağız şoföre çabucak güvendi",
            "Įlinkdama fechtuotojo špaga sublykčiojusi pragręžė apvalų arbūzą",
            "All ASCII:\ttabs, spaces and\r\nline breaks",
            "😀 outside the plane, \u00a0 a no-break space",
        ]
        for codepage in (1250, 1251, 1252, 1253, 1254, 1257):
            for text in texts:
                with self.subTest(codepage=codepage, text=text):
                    result = run("coverage", font, self.write("t.txt", text.encode()), "--codepage", str(codepage))
                    lines = expected_lines(text, codepage, font_widths(font))
                    self.assertEqual(result.returncode, 1 if lines else 0, result.stderr)
                    self.assertEqual(result.stdout.splitlines(), lines)

    def test_a_font_cut_short_shows_what_its_width_bytes_say(self):
        # The widths are read where the records lie, without their pixels: a
        # glyph whose pixels the file lacks still shows, one whose width byte
        # it lacks is past the last glyph.
        with open(SAMPLE, "rb") as f:
            data = f.read()
        height, at = data[1], 2
        for _ in range(ord("A") - 33):
            at += 1 + data[at] * height
        text = "".join(chr(c) for c in range(32, 127)) + CZECH
        for cut in (0, 1, 2, 3, at, at + 1, at + 2, len(data) - 769):
            with self.subTest(cut=cut):
                font = self.write("cut.fon", data[:cut])
                result = run("coverage", font, self.write("t.txt", text.encode()))
                lines = expected_lines(text, 1250, font_widths(font))
                self.assertEqual((result.returncode, result.stderr), (1, ""))
                self.assertEqual(result.stdout.splitlines(), lines)

    def test_exit_0_when_every_character_is_shown(self):
        for name, data in (("ascii.txt", b"Hello, world!\n\tand ~ too\n"), ("empty.txt", b""),
                           ("bom.txt", b"\xef\xbb\xbfHello"), ("crlf.txt", b"a\r\nb\r\n")):
            with self.subTest(name=name):
                result = run("coverage", SAMPLE, self.write(name, data))
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def test_text_that_is_not_utf8_is_refused_with_its_offset(self):
        path = self.write("cp1250.txt", CZECH.encode("cp1250"))
        result = run("coverage", SAMPLE, path)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr, path + ": the text is not UTF-8: the byte at offset 1 (0xF8) does not "
                         "begin a whole UTF-8 character. save the text as UTF-8 and try again.\n")

    def test_utf8_is_checked_as_pythons_strict_decoder_checks_it(self):
        # Whole, cut and malformed sequences strung together, and random bytes.
        pieces = [b"a", b"\xc5\x99", b"\xe2\x82\xac", b"\xf0\x9f\x98\x80", b"\xed\x9f\xbf", b"\xf4\x8f\xbf\xbf",
                  b"\x80", b"\xc0", b"\xc3", b"\xe0\x80", b"\xe2\x82", b"\xed\xa0\x80", b"\xf0\x9f\x98", b"\xf4\x90",
                  b"\xff"]
        rng = random.Random(3)
        for _ in range(200):
            if rng.random() < 0.3:
                data = bytes(rng.randrange(256) for _ in range(rng.randint(1, 6)))
            else:
                data = b"".join(rng.choice(pieces) for _ in range(rng.randint(0, 6)))
            with self.subTest(data=data):
                result = run("coverage", SAMPLE, self.write("t.txt", data))
                try:
                    data.decode("utf-8")
                    self.assertNotIn("not UTF-8", result.stderr)
                except UnicodeDecodeError as e:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("the byte at offset %d (0x%02X)" % (e.start, data[e.start]), result.stderr)

    def test_files_that_cannot_be_read(self):
        text = self.write("t.txt", b"abc")
        missing = os.path.join(self.dir.name, "missing.txt")
        for args, message in ((["coverage", SAMPLE, missing], "Cannot open file " + missing),
                              (["coverage", SAMPLE, self.dir.name], "Cannot open file " + self.dir.name),
                              (["coverage", missing, text], "Cannot open file " + missing)):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertIn(message, result.stderr)

    def test_wrong_usage_exits_2(self):
        text = self.write("t.txt", b"abc")
        supported = ("the supported ones are 1250 (Central European), 1251 (Cyrillic), 1252 (Western), "
                     "1253 (Greek), 1254 (Turkish), 1257 (Baltic)")
        for args, message in ((["coverage", SAMPLE, text, "--codepage", "1255"], "code page 1255 is not supported; "),
                              (["coverage", SAMPLE, text, "--codepage", "utf8"], "code page utf8 is not supported; "),
                              (["coverage", SAMPLE, text, "--codepage", "1250x"], "code page 1250x is not supported"),
                              (["coverage", SAMPLE, text, "--codepage"], "--codepage"),
                              (["coverage", SAMPLE], "TEXTFILE")):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertIn(message, result.stderr)
                if "not supported" in message:
                    self.assertIn(supported, result.stderr)
        result = run("coverage", "--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("--codepage", result.stdout)


if __name__ == "__main__":
    CLI, SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)

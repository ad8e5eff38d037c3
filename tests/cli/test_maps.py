#!/usr/bin/python3
"""letterkiln-cli's character maps, encode and reencode on real files, against
Python's own codecs and a font parsed here.

Usage: test_maps.py CLI SAMPLE_FON
"""
import os
import random
import subprocess
import sys
import unittest

from scratch import ScratchTestCase

CLI = SAMPLE = None
CODE_PAGES = (1250, 1251, 1252, 1253, 1254, 1257)
CZECH = "Příliš žluťoučký kůň úpěl ďábelské ódy"
# A Windows console's lines end in CR LF.
NEWLINE = "\r\n" if os.environ.get("LK_CLI_ON_WINDOWS") else "\n"


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True)


def defined(codepage):
    """{byte: character} of the bytes 33 to 255 Python's codec decodes."""
    table = {}
    for b in range(33, 256):
        try:
            table[b] = bytes([b]).decode("cp%d" % codepage)
        except UnicodeDecodeError:
            pass
    return table


def glyphs(font):
    """A .fon file's (height, [(width, pixels)], palette)."""
    count, height = font[0], font[1]
    at, out = 2, []
    for _ in range(count):
        width = font[at]
        out.append((width, font[at + 1:at + 1 + width * height]))
        at += 1 + width * height
    return height, out, font[at:]


def fon(height, widths, seed=5):
    """A font of glyphs of these widths with random pixels, a grey palette."""
    r = random.Random(seed)
    data = bytearray([len(widths), height])
    for w in widths:
        data.append(w)
        data += bytes(r.randrange(256) for _ in range(w * height))
    for i in range(256):
        data += bytes([i, i, i])
    return bytes(data)


def czech_font():
    """A font of every glyph of 1250, its undefined bytes 0 wide as in real fonts."""
    table = defined(1250)
    return fon(4, [1 + b % 5 if b in table else 0 for b in range(33, 256)])


class Map(ScratchTestCase):
    def test_each_code_page_written_as_a_map_is_pythons_table(self):
        for codepage in CODE_PAGES:
            with self.subTest(codepage=codepage):
                out = os.path.join(self.dir.name, "%d.map" % codepage)
                result = run("map", "--codepage", str(codepage), out)
                self.assertEqual((result.returncode, result.stdout.decode()), (0, out + NEWLINE), result.stderr)
                text = self.read("%d.map" % codepage).decode("utf-8")
                self.assertTrue(text.startswith("#"))
                table = {}
                for line in text.splitlines():
                    if line.startswith("#"):
                        continue
                    byte, character = line.split(" ")
                    table[int(byte, 16)] = chr(int(character[2:], 16)) if character.startswith("U+") else character
                self.assertEqual(table, defined(codepage))
        self.assertEqual(run("map", self.dir.name + "/x.map", "--codepage", "1255").returncode, 2)

    def test_a_written_map_reads_as_its_code_page(self):
        # The preview of a text in a map written from 1250 is the preview in 1250.
        self.assertEqual(run("map", self.dir.name + "/1250.map").returncode, 0)
        text = "Hello, (world)! 1+2=3"
        a = run("preview", SAMPLE, text, self.dir.name + "/a.png")
        b = run("preview", SAMPLE, text, self.dir.name + "/b.png", "--map", self.dir.name + "/1250.map")
        self.assertEqual((a.returncode, b.returncode), (0, 0), a.stderr + b.stderr)
        self.assertEqual(self.read("a.png"), self.read("b.png"))


class MapOption(ScratchTestCase):
    def setUp(self):
        super().setUp()
        # Polish letters in the slots of "A", "B" and "C" of the sample font.
        self.map = self.write("pl.map", "# A test map\n0x41 Ą\n66 U+0104\n0x43 ć\n0x44 D\n".encode())

    def test_preview_and_effect_find_glyphs_through_the_map(self):
        a = run("preview", SAMPLE, "ĄćD", self.dir.name + "/a.png", "--map", self.map)
        b = run("preview", SAMPLE, "ACD", self.dir.name + "/b.png")
        self.assertEqual((a.returncode, b.returncode, a.stderr), (0, 0, b""), a.stderr)
        self.assertEqual(self.read("a.png"), self.read("b.png"))
        a = run("effect", SAMPLE, self.dir.name + "/a.fon", "--map", self.map, "--chars", "ć", "--recolour", "0=1")
        b = run("effect", SAMPLE, self.dir.name + "/b.fon", "--chars", "C", "--recolour", "0=1")
        self.assertEqual((a.returncode, b.returncode), (0, 0), a.stderr + b.stderr)
        self.assertEqual(self.read("a.fon"), self.read("b.fon"))

    def test_coverage_reads_the_text_in_the_map(self):
        result = run("coverage", SAMPLE, self.write("t.txt", "ĄćDAz".encode()), "--map", self.map)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout.decode().splitlines(),
                         ["A\tU+0041\t1\tnot in the code page", "z\tU+007A\t1\tnot in the code page"])

    def test_a_bad_map_is_refused_with_its_line_and_nothing_is_written(self):
        cases = [
            ("0x41 A\n0x20 B\n", "line 2: the byte 0x20 is below 33 or above 255"),
            ("0x41 A\n# x\n65 B\n", "line 3: the byte 65 is listed already on line 1"),
            ("0x41\n", "line 1: this line is no byte and character"),
            ("0x41 A\n0x42 \xff\n", "line 2: the text is not UTF-8"),
        ]
        for text, why in cases:
            bad = self.write("bad.map", text.encode("latin-1"))
            for args in (["preview", SAMPLE, "A", self.dir.name + "/out.png"],
                         ["coverage", SAMPLE, self.write("t.txt", b"A")],
                         ["encode", self.dir.name + "/t.txt", self.dir.name + "/out.bin"],
                         ["effect", SAMPLE, self.dir.name + "/out.fon", "--outline", "1"]):
                with self.subTest(text=text, command=args[0]):
                    result = run(*args, "--map", bad)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("the character map bad.map is refused: " + why, result.stderr.decode())
                    self.assertFalse(any(n.startswith("out") for n in os.listdir(self.dir.name)))
        missing = run("coverage", SAMPLE, self.dir.name + "/t.txt", "--map", self.dir.name + "/none.map")
        self.assertEqual(missing.returncode, 1)
        self.assertIn("none.map", missing.stderr.decode())

    def test_map_and_codepage_exclude_each_other(self):
        result = run("coverage", SAMPLE, self.write("t.txt", b"A"), "--map", self.map, "--codepage", "1250")
        self.assertEqual(result.returncode, 2)
        self.assertIn("excludes", result.stderr.decode())


class Encode(ScratchTestCase):
    def test_text_becomes_the_bytes_pythons_codec_makes(self):
        text = "\ufeff" + CZECH + "\r\n" + CZECH.upper() + "\n\tПривет\n"
        for codepage, body in ((1250, text.replace("Привет", "")), (1251, "Привет, мир!\n"), (1252, "Çà et là\n")):
            with self.subTest(codepage=codepage):
                out = os.path.join(self.dir.name, "%d.bin" % codepage)
                result = run("encode", self.write("t.txt", body.encode()), out, "--codepage", str(codepage))
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(self.read("%d.bin" % codepage), body.lstrip("\ufeff").encode("cp%d" % codepage))

    def test_through_a_map(self):
        pl = self.write("pl.map", "0xA5 Ą\n0xE0 ą\n0x41 A\n0x61 a\n0xA0 ą\n".encode())
        result = run("encode", self.write("t.txt", "Ąa ą\nA".encode()), self.dir.name + "/o.bin", "--map", pl)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("o.bin"), b"\xa5\x61\x20\xe0\x0a\x41")  # ą: the first byte listed

    def test_characters_the_code_page_or_font_lacks_stop_it(self):
        text = self.write("t.txt", ("ab\nžц ц\n" + CZECH + "\n").encode())
        out = self.dir.name + "/o.bin"
        result = run("encode", text, out)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().splitlines(),
                         ["ц\tU+0446\tline 2, column 2\tnot in the code page",
                          out + " is not written: 1 character above cannot be written in the game's bytes"])
        # The sample font has ASCII alone: each Czech letter past its last glyph, once, where it first stands.
        result = run("encode", text, out, "--font", SAMPLE)
        self.assertEqual(result.returncode, 1)
        lines = result.stderr.decode().splitlines()
        self.assertEqual(lines[0], "ž\tU+017E\tline 2, column 1\tpast the font's last glyph")
        self.assertEqual(lines[2], "ř\tU+0159\tline 3, column 2\tpast the font's last glyph")
        named = [line.split("\t")[0] for line in lines[:-1]]
        self.assertEqual(len(named), len(set(named)))
        self.assertEqual(set(named), {c for c in "žц" + CZECH if ord(c) > 127})
        self.assertFalse(os.path.exists(out))

    def test_an_existing_output_stays_whole_when_refused_and_input_is_not_overwritten(self):
        out = self.write("o.bin", b"old")
        self.assertEqual(run("encode", self.write("t.txt", "ж".encode()), out).returncode, 1)
        self.assertEqual(self.read("o.bin"), b"old")
        self.assertEqual(run("encode", self.write("t.txt", b"ab\xff"), out).returncode, 1)
        self.assertEqual(self.read("o.bin"), b"old")
        text = self.write("t.txt", b"abc")
        self.assertEqual(run("encode", text, text).returncode, 1)
        self.assertEqual(self.read("t.txt"), b"abc")


class Reencode(ScratchTestCase):
    def test_a_czech_font_to_a_map_and_back_is_the_same_file(self):
        font = self.write("cz.fon", czech_font())
        # The Czech letters at the bytes of a Western map: 1252's table with 1250's letters past ASCII,
        # in the order of their bytes from the top down.
        letters = [c for b, c in sorted(defined(1250).items(), reverse=True) if b > 0x7F]
        lines = ["0x%02X %s" % (b, c) for b, c in defined(1252).items() if b <= 0x7F]
        lines += ["0x%02X U+%04X" % (0x80 + i, ord(c)) for i, c in enumerate(letters)]
        cz_map = self.write("cz.map", ("\n".join(lines) + "\n").encode())
        there = run("reencode", font, self.dir.name + "/mapped.fon", "--from", "1250", "--to", cz_map)
        self.assertEqual(there.returncode, 0, there.stderr)
        # The five glyphs of 1250's undefined bytes are dropped, and named.
        self.assertEqual(len([l for l in there.stderr.decode().splitlines() if l.startswith("dropped")]), 5)
        height, before, _ = glyphs(self.read("cz.fon"))
        height_after, after, _ = glyphs(self.read("mapped.fon"))
        self.assertEqual(height_after, height)
        for i, c in enumerate(letters):
            self.assertEqual(after[0x80 + i - 33], before[c.encode("cp1250")[0] - 33], c)
        back = run("reencode", self.dir.name + "/mapped.fon", self.dir.name + "/back", "--from", cz_map,
                   "--to", "1250")
        self.assertEqual(back.returncode, 0, back.stderr)
        self.assertEqual(self.read("back.fon"), self.read("cz.fon"))

    def test_names_what_is_dropped_and_what_is_empty(self):
        font = self.write("f.fon", fon(3, [2, 3, 4]))  # "!", '"' and "#"
        to = self.write("to.map", '0x21 #\n0x23 !\n0x24 Ž\n'.encode())
        result = run("reencode", font, self.dir.name + "/o.fon", "--to", to)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode().splitlines(), [
            "dropped glyph 1 (byte 0x22, \" U+0022): its character is not in the target",
            "empty byte 0x24 (Ž U+017D): the font has no glyph of its character"])
        _, moved, palette = glyphs(self.read("o.fon"))
        _, source, source_palette = glyphs(self.read("f.fon"))
        self.assertEqual([w for w, _ in moved], [4, 0, 2, 0])
        self.assertEqual(moved[0], source[2])
        self.assertEqual(palette, source_palette)

    def test_refusals(self):
        font = self.write("f.fon", fon(3, [2, 3]))
        out = self.dir.name + "/o.fon"
        cases = [
            (["--to", "1255"], 1, "code page 1255 is not supported"),
            (["--to", self.dir.name + "/none.map"], 1, "none.map"),
            (["--to", self.write("empty.map", b"# nothing\n")], 1, "gives no byte from 33 to 255 a character"),
            (["--from", self.write("bad.map", b"0x10 A\n"), "--to", "1251"], 1, "line 1: the byte 0x10"),
            ([], 2, "--to is required"),
        ]
        for args, status, why in cases:
            with self.subTest(args=args):
                result = run("reencode", font, out, *args)
                self.assertEqual(result.returncode, status)
                self.assertIn(why, result.stderr.decode())
                self.assertFalse(os.path.exists(out))
        self.assertEqual(run("reencode", font, font, "--to", "1251").returncode, 1)
        self.assertEqual(self.read("f.fon"), fon(3, [2, 3]))


if __name__ == "__main__":
    CLI, SAMPLE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)

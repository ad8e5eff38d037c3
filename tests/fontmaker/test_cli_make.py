#!/usr/bin/python3
"""letterkiln-cli make against render: the font is the rendered strip (read by
Pillow) reduced by a plain nearest search of the palette, with the strip's
widths; and the render options.

Usage: test_cli_make.py LETTERKILN_CLI ARTIFACTS_DIR SAMPLE_FON
"""
import json
import os
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli_render import InTempDir, cell_widths, cli, separators  # noqa: E402

SAMPLE = sys.argv[3] if len(sys.argv) > 3 else "examples/sample.fon"


def nearest(palette, colour):
    """The lowest entry of exactly this colour, else the nearest by squared
    RGB distance, the lowest on ties."""
    if colour in palette:
        return palette.index(colour)
    return min(range(256), key=lambda i: (sum((a - b) ** 2 for a, b in zip(palette[i], colour)), i))


def palette_of(fon):
    with open(fon, "rb") as f:
        tail = f.read()[-768:]
    return [tuple(tail[3 * i:3 * i + 3]) for i in range(256)]


def glyphs(data):
    """The glyph records of a .fon file: (width, rows of indices)."""
    count, height, at, out = data[0], data[1], 2, []
    for _ in range(count):
        w = data[at]
        pixels = data[at + 1:at + 1 + w * height]
        out.append((w, [pixels[r * w:(r + 1) * w] for r in range(height)]))
        at += 1 + w * height
    return out


class MakeTest(InTempDir):
    def run_ok(self, *args):
        r = cli(*args)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    def info(self, fon):
        return json.loads(self.run_ok("info", "--json", fon))

    def test_make_is_render_reduced_by_the_nearest_rule(self):
        sample_palette = palette_of(SAMPLE)
        cases = [
            ("dejavu-14-sample", ["--family", "DejaVu Sans", "--size", "14", "--palette-from", SAMPLE]),
            ("serif-20-crisp-outline-shadow", ["--family", "DejaVu Serif", "--size", "20", "--mono",
                                               "--outline", "255,255,255:2", "--shadow", "90,90,90:2,2",
                                               "--palette-from", SAMPLE]),
            ("tahoma-gradient-startup", ["--bold", "--gradient", "255,255,0:255,0,0", "--paper", "0,0,64"]),
        ]
        for name, args in cases:
            with self.subTest(case=name):
                drawing = [a for a in args if a not in ("--palette-from", SAMPLE)]
                strip = self.run_ok("render", *drawing, self.path(name + ".bmp"))
                made = self.run_ok("make", self.path(name + ".png"), *args)
                self.assertEqual(made, self.path(name + ".fon"))
                self.assertFalse(os.path.exists(self.path(name + ".png")))
                info = self.info(made)
                palette = [tuple(c) for c in info["palette"]]
                if "--palette-from" in args:
                    self.assertEqual(palette, sample_palette)
                with Image.open(strip) as img:
                    rgb = img.convert("RGB")
                widths = cell_widths(separators(rgb))
                self.assertEqual(info["count"], 223)
                self.assertEqual(info["height"], rgb.height)
                self.assertEqual(info["widths"], widths)
                self.assertEqual(info["size_difference"], 0)
                with open(made, "rb") as f:
                    records = glyphs(f.read())
                lookup, x = {}, 0
                for w, rows in records:
                    for y, row in enumerate(rows):
                        for c in range(w):
                            colour = rgb.getpixel((x + c, y))
                            if colour not in lookup:
                                lookup[colour] = nearest(palette, colour)
                            if row[c] != lookup[colour]:
                                self.fail("%s: pixel %d,%d is entry %d, not %d" % (name, x + c, y, row[c], lookup[colour]))
                    x += w + 1

    def test_mono_uses_the_entries_nearest_to_ink_and_paper(self):
        palette = palette_of(SAMPLE)
        for ink, paper in (((0, 0, 0), (255, 255, 255)), ((230, 40, 40), (20, 20, 90))):
            with self.subTest(ink=ink, paper=paper):
                made = self.run_ok("make", self.path("m.fon"), "--family", "DejaVu Sans", "--size", "16", "--mono",
                                   "--ink", "%d,%d,%d" % ink, "--paper", "%d,%d,%d" % paper, "--palette-from", SAMPLE)
                with open(made, "rb") as f:
                    used = {p for _, rows in glyphs(f.read()) for row in rows for p in row}
                self.assertEqual(used, {nearest(palette, ink), nearest(palette, paper)})

    def test_render_options(self):
        """Crisp rendering in chosen colours has only those colours and the
        separators'; an outline and a shadow add theirs, and widen the strip."""
        base = ["--family", "DejaVu Sans", "--size", "12", "--mono", "--ink", "200,0,0", "--paper", "0,0,80"]
        plain = self.run_ok("render", *base, self.path("plain.bmp"))
        outlined = self.run_ok("render", *base, "--outline", "255,255,0", "--shadow", "0,255,0:-1,2",
                               self.path("outlined.bmp"))
        with Image.open(plain) as a, Image.open(outlined) as b:
            colours_a = {c for _, c in a.convert("RGB").getcolors(1 << 20)}
            colours_b = {c for _, c in b.convert("RGB").getcolors(1 << 20)}
            self.assertEqual(colours_a, {(200, 0, 0), (0, 0, 80), (255, 0, 255)})
            self.assertEqual(colours_b, colours_a | {(255, 255, 0), (0, 255, 0)})
            self.assertEqual(len(separators(b.convert("RGB"))), 223)
            # Each cell grows by the outline on the left and by outline and
            # shadow on the right at least (more where ink overhangs).
            for wa, wb in zip(cell_widths(separators(a.convert("RGB"))), cell_widths(separators(b.convert("RGB")))):
                self.assertGreaterEqual(wb, wa + 3)
            self.assertGreaterEqual(b.height, a.height)
            if len(sys.argv) > 2:
                os.makedirs(sys.argv[2], exist_ok=True)
                b.crop((0, 0, min(b.width, 400), b.height)).resize((min(b.width, 400) * 3, b.height * 3)).save(
                    os.path.join(sys.argv[2], "cli-render-outline-shadow.png"))

    def test_codepage(self):
        """make --codepage 1251 is render --codepage 1251 made a font: its
        widths are the strip's cells, and a Cyrillic letter that DejaVu Sans
        draws as its Latin twin has the twin's glyph."""
        font = ["--family", "DejaVu Sans", "--size", "12", "--codepage", "1251"]
        strip = self.run_ok("render", *font, self.path("strip.bmp"))
        made = self.run_ok("make", self.path("cyrillic.fon"), *font)
        with Image.open(strip) as img:
            widths = cell_widths(separators(img.convert("RGB")))
        with open(made, "rb") as f:
            records = glyphs(f.read())
        self.assertEqual([w for w, _ in records], widths)
        for letter, twin in zip("АРсх", "APcx"):
            self.assertEqual(records[letter.encode("cp1251")[0] - 33], records[ord(twin) - 33])
        r = cli("make", self.path("a.fon"), "--codepage", "866")
        self.assertEqual(r.returncode, 2)
        self.assertIn("code page 866 is not supported", r.stderr)

    def test_errors(self):
        missing = self.path("no-such.fon")
        sample_copy = self.path("game.fon")
        with open(SAMPLE, "rb") as f, open(sample_copy, "wb") as g:
            g.write(f.read())
        cases = [
            (["make"], 2, None),
            (["make", "a.fon", "--palette-from", missing], 1, "Cannot open file " + missing),
            (["make", "a.fon", "--outline", "1,2,3:3"], 2, "--outline"),
            (["make", "a.fon", "--outline", "1,2,3:"], 2, "--outline"),
            (["make", "a.fon", "--shadow", "1,2,3:17,0"], 2, "--shadow"),
            (["make", "a.fon", "--shadow", "1,2,3:1"], 2, "--shadow"),
            (["make", "a.fon", "--gradient", "1,2,3"], 2, "--gradient"),
            (["make", "a.fon", "--ink", "1,2"], 2, "--ink"),
            (["render", "a.bmp", "--paper", "256,0,0"], 2, "--paper"),
            (["make", "a.fon", "--size", "200"], 1, "please note that max height is 255 pixels"),
            (["make", "a.fon", "--size", "2000"], 1, None),
            (["make", sample_copy, "--palette-from", sample_copy], 1, "it would be overwritten"),
        ]
        for args, code, text in cases:
            with self.subTest(args=args):
                args = [self.path(a) if a == "a.fon" or a == "a.bmp" else a for a in args]
                r = cli(*args)
                self.assertEqual(r.returncode, code, r.stderr)
                if text:
                    self.assertIn(text, r.stderr)
        self.assertEqual(os.listdir(self.dir), ["game.fon"])
        with open(SAMPLE, "rb") as f, open(sample_copy, "rb") as g:
            self.assertEqual(f.read(), g.read())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])

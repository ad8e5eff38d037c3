#!/usr/bin/python3
"""render and make --bitmap-font on the pixel fonts this system ships: the
console fonts of /usr/share/consolefonts (PSF 1 and 2, gzip-compressed) and
BDF made by pcf2bdf from X11's misc fonts. Each strip is held against the font
read here, with Python's gzip and struct for PSF and the BDF text parsed
line by line.

Usage: test_bitmap_font.py LETTERKILN_CLI SAMPLE_FON
"""
import gzip
import os
import struct
import subprocess
import sys
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "fontmaker"))
from test_cli_make import glyphs, nearest, palette_of  # noqa: E402
from test_cli_render import InTempDir, separators  # noqa: E402

CLI = sys.argv[1] if len(sys.argv) > 1 else "letterkiln-cli"
SAMPLE = sys.argv[2] if len(sys.argv) > 2 else "examples/sample.fon"
CONSOLE = "/usr/share/consolefonts"
MISC = "/usr/share/fonts/X11/misc"


def cli(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=120)


class Font:
    """A pixel font as the tests see it: the cell's height and ascent, and for
    each character (width, left, top, advance, rows of 0/1)."""

    def __init__(self, height, ascent, glyphs):
        self.height, self.ascent, self.glyphs = height, ascent, glyphs


def read_psf(path):
    with (gzip.open if path.endswith(".gz") else open)(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, size, width, header, table = (512 if mode & 1 else 256), height, 8, 4, bool(mode & 6)
    else:
        _, _, header, flags, count, size, height, width = struct.unpack_from("<4sIIIIIII", data)
        table = bool(flags & 1)
    row = (width + 7) // 8
    bitmaps = []
    for i in range(count):
        at = header + i * size
        bitmaps.append([[(data[at + y * row + x // 8] >> (7 - x % 8)) & 1 for x in range(width)]
                        for y in range(height)])
    characters = {}
    if not table:
        characters = {chr(i): i for i in range(count)}
    else:
        at = header + count * size
        for i in range(count):
            if data[:2] == b"\x36\x04":
                codes = []
                while True:
                    (c,) = struct.unpack_from("<H", data, at)
                    at += 2
                    if c == 0xFFFF:
                        break
                    codes.append(c)
                singles = codes[:codes.index(0xFFFE)] if 0xFFFE in codes else codes
                names = [chr(c) for c in singles]
            else:
                end = data.index(b"\xff", at)
                entry = data[at:end]
                at = end + 1
                names = list(entry.split(b"\xfe")[0].decode("utf-8"))
            for name in names:
                characters.setdefault(name, i)
    return Font(height, height, {c: (width, 0, 0, width, bitmaps[i]) for c, i in characters.items()})


def bdf_of(pcf_gz, folder):
    """The BDF text pcf2bdf makes of an X11 font."""
    pcf = os.path.join(folder, os.path.basename(pcf_gz)[:-3])
    with open(pcf, "wb") as f, gzip.open(pcf_gz) as packed:
        f.write(packed.read())
    bdf = pcf[:-4] + ".bdf"
    subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
    return bdf


def read_bdf(path):
    props, glyph, found = {}, None, {}
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        words = lines[i].split()
        i += 1
        if not words:
            continue
        key = words[0]
        if key == "FONTBOUNDINGBOX":
            box = list(map(int, words[1:5]))
        elif key in ("FONT_ASCENT", "FONT_DESCENT"):
            props[key] = int(words[1])
        elif key in ("CHARSET_REGISTRY", "CHARSET_ENCODING"):
            props[key] = words[1].strip('"')
        elif key == "STARTCHAR":
            glyph = {}
        elif key == "ENCODING":
            glyph["code"] = int(words[1])
        elif key == "DWIDTH":
            glyph["advance"] = int(words[1])
        elif key == "BBX":
            glyph["box"] = list(map(int, words[1:5]))
        elif key == "BITMAP":
            w, h = glyph["box"][:2]
            rows = []
            for _ in range(h):
                value = int(lines[i][:2 * ((w + 7) // 8)], 16)
                rows.append([(value >> (8 * ((w + 7) // 8) - 1 - x)) & 1 for x in range(w)])
                i += 1
            glyph["rows"] = rows
        elif key == "ENDCHAR" and glyph.get("code", -1) >= 0:
            found.setdefault(glyph["code"], glyph)
    ascent = max(props.get("FONT_ASCENT", box[1] + box[3]), box[1] + box[3])
    descent = max(props.get("FONT_DESCENT", -box[3]), -box[3])
    codec = {"ISO8859": "iso8859_" + props.get("CHARSET_ENCODING", ""), "KOI8": "koi8_" +
             props.get("CHARSET_ENCODING", "").lower()}.get(props.get("CHARSET_REGISTRY"))
    out = {}
    for code, g in found.items():
        if codec:
            try:
                name = bytes([code]).decode(codec)
            except (UnicodeDecodeError, ValueError):
                continue
        else:
            name = chr(code)
        w, h, x, y = g["box"]
        out.setdefault(name, (w, x, ascent - (y + h), g["advance"], g["rows"]))
    return Font(ascent + descent, ascent, out)


def character(code, codepage):
    try:
        return bytes([code]).decode(f"cp{codepage}")
    except UnicodeDecodeError:
        return None


def expected_cell(font, c):
    """The plain cell of character c: its rows of 0/1, the advance wide and the
    font's height high, ink outside it cut off."""
    width, left, top, advance, rows = font.glyphs[c]
    cell = [[0] * advance for _ in range(font.height)]
    for y, row in enumerate(rows):
        for x, bit in enumerate(row):
            if bit and 0 <= left + x < advance and 0 <= top + y < font.height:
                cell[top + y][left + x] = 1
    return cell


def strip_cells(path):
    img = Image.open(path).convert("RGB")
    out, previous = [], -1
    for x in separators(img):
        out.append([[img.getpixel((c, y)) for c in range(previous + 1, x)] for y in range(img.height)])
        previous = x
    return img, out


def dilated(cell, dx, dy):
    """The 8-neighbour dilation of a cell's ink, moved by dx, dy in a cell
    grown by one pixel all round plus the move."""
    h, w = len(cell), len(cell[0]) if cell else 0
    out = set()
    for y in range(h):
        for x in range(w):
            if cell[y][x]:
                out |= {(x + 1 + dx + i, y + 1 + dy + j) for i in (-1, 0, 1) for j in (-1, 0, 1)}
    return out


class BitmapFontTest(InTempDir):
    def render(self, font_file, *args, name="strip.bmp"):
        r = cli("render", "--bitmap-font", font_file, *args, self.path(name))
        self.assertEqual(r.returncode, 0, r.stderr)
        return self.path(name), r.stderr

    def test_plain_strip_is_each_glyph_bit_for_bit(self):
        folder = self.dir
        cases = [
            (os.path.join(CONSOLE, "Lat2-Terminus16.psf.gz"), "1250", read_psf),  # PSF 1 with a table
            (os.path.join(CONSOLE, "CyrSlav-Terminus16.psf.gz"), "1251", read_psf),
            (os.path.join(CONSOLE, "Uni2-VGA16.psf.gz"), "1252", read_psf),  # PSF 1 of 512 glyphs
            (os.path.join(CONSOLE, "Lat15-TerminusBold28x14.psf.gz"), "1252", read_psf),  # PSF 2
            (os.path.join(CONSOLE, "Greek-Terminus20x10.psf.gz"), "1253", read_psf),
            (bdf_of(os.path.join(MISC, "9x15-ISO8859-2.pcf.gz"), folder), "1250", read_bdf),  # through iconv
            (bdf_of(os.path.join(MISC, "10x20-KOI8-R.pcf.gz"), folder), "1251", read_bdf),
            (bdf_of(os.path.join(MISC, "cu12.pcf.gz"), folder), "1250", read_bdf),  # boxes of every size
        ]
        for font_file, codepage, reader in cases:
            with self.subTest(font=os.path.basename(font_file), codepage=codepage):
                font = reader(font_file)
                strip, stderr = self.render(font_file, "--codepage", codepage)
                img, cells = strip_cells(strip)
                self.assertEqual(img.height, font.height)
                self.assertEqual(len(cells), 223)
                missing = []
                for code, cell in zip(range(33, 256), cells):
                    c = character(code, codepage)
                    if c is None or c not in font.glyphs:
                        self.assertEqual(cell[0], [], f"code {code}")
                        if c is not None:
                            missing.append(c)
                        continue
                    want = expected_cell(font, c)
                    got = [[{(0, 0, 0): 1, (255, 255, 255): 0}[p] for p in row] for row in cell]
                    self.assertEqual(got, want, f"code {code} ({c})")
                named = [line.split("\t")[0] for line in stderr.splitlines()]
                self.assertEqual(named, [m if m != "\x7f" else "\u2421" for m in missing])
                self.assertTrue(all(line.endswith("\tnot in the bitmap font") for line in stderr.splitlines()))

    def test_a_map_picks_each_codes_glyph(self):
        font_file = os.path.join(CONSOLE, "Lat2-Terminus16.psf.gz")
        font = read_psf(font_file)
        chosen = {65: "\u0158", 0xC0: "\u017e", 0xA5: "\u03a9"}  # Ř, ž, and Ω, which Lat2 lacks
        with open(self.path("game.map"), "w", encoding="utf-8") as f:
            f.write("# a game's own slots\n" + "".join(f"0x{b:02X} {c}\n" for b, c in chosen.items()))
        strip, stderr = self.render(font_file, "--map", self.path("game.map"))
        _, cells = strip_cells(strip)
        for code, cell in zip(range(33, 256), cells):
            c = chosen.get(code)
            with self.subTest(code=code):
                if c is None or c not in font.glyphs:
                    self.assertEqual(cell[0], [])
                else:
                    got = [[{(0, 0, 0): 1, (255, 255, 255): 0}[p] for p in row] for row in cell]
                    self.assertEqual(got, expected_cell(font, c))
        self.assertEqual([line.split("\t")[0] for line in stderr.splitlines()], ["\u03a9"])

    def test_style_options_draw_over_the_bits(self):
        font_file = os.path.join(CONSOLE, "Lat2-Terminus16.psf.gz")
        font = read_psf(font_file)
        ink, outline, shadow, paper = (10, 20, 30), (0, 0, 255), (255, 0, 0), (255, 255, 200)
        strip, _ = self.render(font_file, "--ink", ",".join(map(str, ink)), "--outline",
                               ",".join(map(str, outline)), "--shadow", ",".join(map(str, shadow)) + ":2,1",
                               "--paper", ",".join(map(str, paper)))
        img, cells = strip_cells(strip)
        for c in "AčŘž%":
            with self.subTest(c=c):
                bits = expected_cell(font, c)
                cell = cells[c.encode("cp1250")[0] - 33]
                self.assertEqual(len(cell[0]), 8 + 1 + 1 + 2)  # the outline's reach, the shadow's to the right
                # The rows above the plain cell: the outline's reach over the highest ink of the strip.
                above = next(dy for dy in range(img.height - 15)
                             if all(cell[y + dy][x + 1] == ink for y in range(16) for x in range(8) if bits[y][x]))
                drawn = {(x + 1, y + above) for y in range(16) for x in range(8) if bits[y][x]}
                ring = dilated(bits, 0, above - 1) - drawn
                dark = dilated(bits, 2, above) - drawn - ring
                for y, row in enumerate(cell):
                    for x, p in enumerate(row):
                        want = ink if (x, y) in drawn else outline if (x, y) in ring else \
                            shadow if (x, y) in dark else paper
                        self.assertEqual(p, want, (x, y))

    def test_any_style_keeps_the_ink_past_the_advance(self):
        # ClearlyU's bitmaps reach past their advance and the font's cell is
        # taller than Latin needs: the plain strip cuts, a styled one keeps all.
        bdf = bdf_of(os.path.join(MISC, "cu12.pcf.gz"), self.dir)
        font = read_bdf(bdf)
        plain, _ = self.render(bdf, name="plain.bmp")
        kept, _ = self.render(bdf, "--mono", name="kept.bmp")
        _, plain_cells = strip_cells(plain)
        _, kept_cells = strip_cells(kept)
        cut = 0
        for code, a, b in zip(range(33, 256), plain_cells, kept_cells):
            c = character(code, "1250")
            if c is None or c not in font.glyphs:
                continue
            width, left, top, advance, rows = font.glyphs[c]
            inked = [(left + x, y) for y, row in enumerate(rows) for x, bit in enumerate(row) if bit]
            with self.subTest(c=c):
                black = sum(p == (0, 0, 0) for row in b for p in row)
                self.assertEqual(black, len(inked))
                reach = max([advance] + [x + 1 for x, _ in inked]) - min([0] + [x for x, _ in inked])
                self.assertEqual(len(b[0]), reach)
                cut += len(inked) - sum(p == (0, 0, 0) for row in a for p in row)
        self.assertGreater(cut, 0)

    def test_gradient_runs_down_the_ink(self):
        font_file = os.path.join(CONSOLE, "Lat2-Terminus16.psf.gz")
        strip, _ = self.render(font_file, "--gradient", "255,0,0:0,0,255")
        img, cells = strip_cells(strip)
        cell = cells[ord("I") - 33]
        inked = [(y, p) for y, row in enumerate(cell) for p in row if p != (255, 255, 255)]
        top, bottom = inked[0][1], inked[-1][1]
        self.assertGreater(top[0], top[2])
        self.assertGreater(bottom[2], bottom[0])

    def test_make_gives_a_czech_font_of_terminus_own_letters(self):
        font_file = os.path.join(CONSOLE, "Lat2-Terminus16.psf.gz")
        font = read_psf(font_file)
        out = self.path("cz.fon")
        r = cli("make", out, "--bitmap-font", font_file, "--outline", "0,0,0", "--palette-from", SAMPLE)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, "rb") as f:
            data = f.read()
        palette = palette_of(SAMPLE)
        self.assertEqual(palette_of(out), palette)
        black, white = nearest(palette, (0, 0, 0)), nearest(palette, (255, 255, 255))
        self.assertNotEqual(black, white)
        records, height = glyphs(data), data[1]
        self.assertEqual(len(records), 223)
        offsets = set()
        for c in "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ":
            with self.subTest(c=c):
                width, rows = records[c.encode("cp1250")[0] - 33]
                self.assertEqual(width, 10)
                bits = expected_cell(font, c)
                inked = {(x, y) for y in range(height) for x in range(width) if rows[y][x] == black}
                self.assertTrue(all(rows[y][x] in (black, white) for y in range(height) for x in range(width)))
                # Ink and outline are both black: the letter's bits grown by a pixel all round.
                fits = [dy for dy in range(-1, height - 16) if inked == dilated(bits, 0, dy)]
                self.assertEqual(len(fits), 1, c)
                offsets |= set(fits)
        self.assertEqual(len(offsets), 1)  # one baseline for all

    def test_bad_files_stop_with_what_is_wrong_and_write_nothing(self):
        with gzip.open(os.path.join(CONSOLE, "Lat2-Terminus16.psf.gz")) as f:
            terminus = f.read()
        cut = self.path("cut.psf")
        with open(cut, "wb") as f:
            f.write(terminus[:2000])
        bdf = bdf_of(os.path.join(MISC, "6x13.pcf.gz"), self.dir)
        with open(bdf) as f:
            lines = f.read().split("\n")
        at = lines.index("STARTCHAR A") + lines[lines.index("STARTCHAR A"):].index("BITMAP") + 1
        short = self.path("short.bdf")
        with open(short, "w") as f:
            f.write("\n".join(lines[:at] + lines[at + 1:]))
        text = self.path("notes.txt")
        with open(text, "w") as f:
            f.write("no font\n")
        cases = [
            (cut, f"{cut}: the PSF font is cut short: its 256 glyphs of 16 bytes need 4096 bytes, "
                  "the file has 1996 after its header"),
            (short, f"{short}: line {at + 13}: the bitmap of glyph A has 12 rows, its BBX says 13"),
            (text, f"{text}: this is no PSF or BDF font"),
            (self.path("none.psf"), f"Cannot open file {self.path('none.psf')}"),
        ]
        for font_file, message in cases:
            for command in ("render", "make"):
                with self.subTest(font=os.path.basename(font_file), command=command):
                    target = self.path("out." + ("bmp" if command == "render" else "fon"))
                    r = cli(command, "--bitmap-font", font_file, target)
                    self.assertEqual(r.returncode, 1)
                    self.assertEqual(r.stderr.strip(), message)
                    self.assertFalse(os.path.exists(target))

    def test_goes_with_no_installed_font_option(self):
        font_file = os.path.join(CONSOLE, "Lat2-Terminus16.psf.gz")
        for extra in (["--family", "DejaVu Sans"], ["--size", "12"], ["--bold"], ["--underline"]):
            with self.subTest(extra=extra):
                r = cli("render", "--bitmap-font", font_file, *extra, self.path("x.bmp"))
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn("excludes", r.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""letterkiln-cli render, checked with Pillow and ImageMagick, and the road of a
rendered strip through a reduction to 256 colours and the import to a .fon file.

Usage: test_cli_render.py LETTERKILN_CLI ARTIFACTS_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

CLI = sys.argv[1] if len(sys.argv) > 1 else "letterkiln-cli"
ARTIFACTS = sys.argv[2] if len(sys.argv) > 2 else None
FUCHSIA = (255, 0, 255)


def cli(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=120)


def helper():
    """letterkiln-render, beside letterkiln-cli."""
    return os.path.join(os.path.dirname(os.path.realpath(shutil.which(CLI) or CLI)), "letterkiln-render")


def separators(img):
    """Columns of the top row in the separator colour."""
    return [x for x in range(img.width) if img.getpixel((x, 0)) == FUCHSIA]


def cell_widths(columns):
    widths, previous = [], -1
    for x in columns:
        widths.append(x - previous - 1)
        previous = x
    return widths


def cells(img):
    """The pixels of each cell between the separators, as bytes."""
    out, previous = [], -1
    for x in separators(img):
        out.append(img.crop((previous + 1, 0, x, img.height)).tobytes())
        previous = x
    return out


class InTempDir(unittest.TestCase):
    """Tests whose files live in a folder of their own, removed afterwards."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)


class RenderTest(InTempDir):
    def render(self, *args, name="strip.png"):
        r = cli("render", *args, self.path(name))
        self.assertEqual(r.returncode, 0, r.stderr)
        target = os.path.splitext(self.path(name))[0] + ".bmp"
        self.assertEqual(r.stdout.strip(), target)
        self.assertFalse(os.path.exists(self.path(name)) and not name.endswith(".bmp"))
        return target, r

    def test_strip_is_a_24_bit_bmp_with_223_separators(self):
        for args in ([], ["--family", "DejaVu Sans", "--size", "12", "--bold"],
                     ["--family", "Tahoma", "--size", "20", "--underline"]):
            with self.subTest(args=args):
                target, _ = self.render(*args)
                ident = subprocess.run(["identify", "-format", "%m %[bit-depth] %[type] %wx%h", target],
                                       capture_output=True, text=True, check=True).stdout
                with Image.open(target) as img:
                    self.assertEqual(img.format, "BMP")
                    self.assertEqual(img.mode, "RGB")
                    self.assertEqual(img.info.get("compression", 0), 0)
                    seps = separators(img)
                    self.assertEqual(len(seps), 223, ident)
                    self.assertEqual(seps[-1], img.width - 1)
                    self.assertEqual(img.getpixel((img.width - 1, 0)), FUCHSIA)
                    self.assertEqual(img.width, 223 + sum(cell_widths(seps)))
                with open(target, "rb") as f:
                    header = f.read(30)
                self.assertEqual(int.from_bytes(header[28:30], "little"), 24)

    def test_size_and_style_change_the_strip(self):
        default, _ = self.render(name="a.bmp")
        bigger, _ = self.render("--size", "12", name="b.bmp")
        bold, _ = self.render("--size", "12", "--bold", name="c.bmp")
        with Image.open(default) as a, Image.open(bigger) as b, Image.open(bold) as c:
            self.assertEqual(a.height, 13)  # Tahoma with 11-pixel characters: Windows ascent 11 + descent 2
            self.assertGreater(b.height, a.height)
            self.assertEqual(b.height, c.height)
            self.assertGreater(c.width, b.width)

    def test_codepage_chooses_the_characters(self):
        """1250 is the default, drawn the same byte for byte; in 1251 the
        Cyrillic letters that DejaVu Sans draws as its Latin twins have their
        twins' cells, Python's own cp1251 naming their bytes, and ASCII stays."""
        font = ["--family", "DejaVu Sans", "--size", "12"]
        default, _ = self.render(*font, name="default.bmp")
        central, _ = self.render(*font, "--codepage", "1250", name="1250.bmp")
        cyrillic, _ = self.render(*font, "--codepage", "1251", name="1251.bmp")
        with open(default, "rb") as a, open(central, "rb") as b:
            self.assertEqual(a.read(), b.read())
        with Image.open(central) as a, Image.open(cyrillic) as b:
            latin, cyr = cells(a.convert("RGB")), cells(b.convert("RGB"))
        self.assertEqual(cyr[:0x80 - 33], latin[:0x80 - 33])
        for letter, twin in zip("АВЕМНОРСТХаеорсх", "ABEMHOPCTXaeopcx"):
            with self.subTest(letter=letter):
                byte = letter.encode("cp1251")[0]
                self.assertEqual(cyr[byte - 33], cyr[ord(twin) - 33])
                self.assertNotEqual(cyr[byte - 33], latin[byte - 33])
        if ARTIFACTS:
            os.makedirs(ARTIFACTS, exist_ok=True)
            with Image.open(cyrillic) as b:
                b.crop((b.width - 600, 0, b.width, b.height)).save(os.path.join(ARTIFACTS, "cli-render-1251.png"))

    def test_map_chooses_the_characters(self):
        """A map written from 1251 draws as 1251 does; a map's letter is drawn
        in its byte's cell as the code page draws it in its own, one past the
        Basic Multilingual Plane taking that cell alone, and a byte it does
        not list is the replacement character, as 1253's undefined 0xFF is
        (below 0x80 too, where its number would be an ASCII letter); a bad
        map draws nothing."""
        font = ["--family", "DejaVu Sans", "--size", "12"]
        written = self.path("1251.map")
        self.assertEqual(cli("map", "--codepage", "1251", written).returncode, 0)
        cyrillic, _ = self.render(*font, "--codepage", "1251", name="1251.bmp")
        mapped, _ = self.render(*font, "--map", written, name="mapped.bmp")
        with open(cyrillic, "rb") as a, open(mapped, "rb") as b:
            self.assertEqual(a.read(), b.read())
        own = self.path("own.map")
        with open(own, "w", encoding="utf-8") as f:
            f.write("0x21 U+1D11E\n0x22 Ą\n0x23 A\n")
        central, _ = self.render(*font, name="1250.bmp")
        greek, _ = self.render(*font, "--codepage", "1253", name="1253.bmp")
        drawn, _ = self.render(*font, "--map", own, name="own.bmp")
        with Image.open(central) as a, Image.open(drawn) as b, Image.open(greek) as c:
            latin, ours, gaps = cells(a.convert("RGB")), cells(b.convert("RGB")), cells(c.convert("RGB"))
        self.assertEqual(len(ours), 223)
        self.assertEqual(ours[0x22 - 33], latin[0xA5 - 33])  # Ą is 0xA5 in 1250
        self.assertEqual(ours[0x23 - 33], latin[ord("A") - 33])
        for unlisted in (0x24, 0x41, 0xFF):
            self.assertEqual(ours[unlisted - 33], gaps[0xFF - 33], hex(unlisted))
        with open(own, "w", encoding="utf-8") as f:
            f.write("0x21 A\n0x21 B\n")
        r = cli("render", "--map", own, self.path("bad"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("own.map is refused: line 2: the byte 0x21 is listed already on line 1", r.stderr)
        self.assertFalse(os.path.exists(self.path("bad.bmp")))

    def test_unknown_family_falls_back_and_says_so(self):
        target, r = self.render("--family", "No Such Family 123", name="x.bmp")
        self.assertIn("No Such Family 123", r.stderr)
        used = r.stderr.strip().rsplit(", drawn in ", 1)[1]
        fallback, _ = self.render("--family", used, name="y.bmp")
        with Image.open(target) as a, Image.open(fallback) as b:
            self.assertEqual(a.tobytes(), b.tobytes())

    def test_exit_codes(self):
        cases = [
            (["render"], 2),
            (["render", "--size", "abc", self.path("a")], 2),
            (["render", "--size", "99999999999", self.path("a")], 2),
            (["render", "--italic", self.path("a")], 2),
            (["render", self.path("no/such/folder/a.bmp")], 1),
            (["render", "--size", "2000", self.path("huge")], 1),
            (["render", "--size", "0", self.path("a")], 2),
            (["make", "--size", "-5", self.path("a")], 2),
            (["render", "--codepage", "1255", self.path("a")], 2),
            (["render", "--codepage", "cp1251", self.path("a")], 2),
        ]
        for args, code in cases:
            with self.subTest(args=args):
                r = cli(*args)
                self.assertEqual(r.returncode, code, r.stderr)
        self.assertEqual(os.listdir(self.dir), [])
        # A size whose strip passes the limit names the limit.
        self.assertIn("more than the 268435456 a strip may have", cli("render", "--size", "2000", self.path("huge")).stderr)
        self.assertIn("--size: expects a size in points of 1 or more, not 0", cli("make", "--size", "0", self.path("a")).stderr)

    def test_quiet_without_a_runtime_folder_and_leaves_none(self):
        # As under cron or ssh: no XDG_RUNTIME_DIR, about which Qt would warn.
        temp = os.path.join(self.dir, "tmp")
        os.mkdir(temp)
        env = {k: v for k, v in os.environ.items() if k != "XDG_RUNTIME_DIR"}
        env["TMPDIR"] = temp
        for command, out in (("render", "a.bmp"), ("make", "a.fon")):
            with self.subTest(command=command):
                r = subprocess.run([CLI, command, self.path(out)], capture_output=True, text=True, env=env,
                                   timeout=120)
                self.assertEqual((r.returncode, r.stderr), (0, ""))
                self.assertTrue(os.path.isfile(self.path(out)))
                self.assertEqual(os.listdir(temp), [])

    def test_output_that_cannot_be_written_is_saved_but(self):
        # As letterkiln-cli's own commands: the file is written, the name printed
        # after it is lost, and that is told apart from nothing written (exit 3).
        for args in (["render", self.path("a.bmp")], ["make", self.path("a.fon")]):
            with self.subTest(args=args), open("/dev/full", "w") as full:
                r = subprocess.run([CLI, *args], stdout=full, stderr=subprocess.PIPE, text=True, timeout=120)
                self.assertEqual(r.returncode, 3)
                self.assertEqual(r.stderr, f"the file was written as {args[1]}, but standard output cannot be written\n")
                self.assertTrue(os.path.isfile(args[1]))

    def test_the_helper_tells_the_version_as_letterkiln_cli_does(self):
        ours = cli("--version")
        self.assertEqual(ours.returncode, 0, ours.stderr)
        r = subprocess.run([helper(), "--version"], capture_output=True, text=True, timeout=120)
        self.assertEqual((r.returncode, r.stdout), (0, ours.stdout.replace("letterkiln-cli", "letterkiln-render")))

    def test_existing_file_is_replaced(self):
        with open(self.path("out.bmp"), "wb") as f:
            f.write(b"old")
        target, _ = self.render(name="out.png")
        with Image.open(target) as img:
            self.assertEqual(img.mode, "RGB")


class LinkTest(unittest.TestCase):
    def test_only_the_render_helper_loads_qt_and_it_no_widgets(self):
        # letterkiln-cli's other commands start without Qt's libraries.
        for program, loads, loads_not in ((CLI, None, "libqt6"), (helper(), "libqt6gui", "widgets")):
            with self.subTest(program=os.path.basename(program)):
                libs = subprocess.run(["ldd", shutil.which(program) or program], capture_output=True, text=True,
                                      check=True).stdout.lower()
                self.assertIn("libc.so", libs)
                if loads:
                    self.assertIn(loads, libs)
                self.assertNotIn(loads_not, libs)


class RoadTest(unittest.TestCase):
    """A rendered strip, reduced to 256 colours by ImageMagick, imports as a font
    with one glyph per separator and the cell widths as its widths."""

    def test_road(self):
        for name, args in (("tahoma-11px", []), ("dejavu-12-bold", ["--family", "DejaVu Sans", "--size", "12", "--bold"]),
                           ("dejavu-serif-36", ["--family", "DejaVu Serif", "--size", "36"])):
            with self.subTest(font=name), tempfile.TemporaryDirectory() as d:
                strip = os.path.join(d, "strip.bmp")
                r = cli("render", *args, strip)
                self.assertEqual(r.returncode, 0, r.stderr)
                with Image.open(strip) as img:
                    widths = cell_widths(separators(img))
                    height = img.height
                q = os.path.join(d, "q.bmp")
                subprocess.run(["convert", strip, "+dither", "-colors", "256", "-compress", "None", "BMP3:" + q],
                               check=True)
                with Image.open(q) as img:
                    self.assertEqual(img.mode, "P")
                    rgb = img.convert("RGB")
                    self.assertEqual(len(separators(rgb)), 223)
                    if ARTIFACTS:
                        os.makedirs(ARTIFACTS, exist_ok=True)
                        rgb.crop((0, 0, min(rgb.width, 400), rgb.height)).save(
                            os.path.join(ARTIFACTS, "road-%s-256.png" % name))
                fon = os.path.join(d, "out.fon")
                r = cli("import", q, os.path.join(d, "out.png"))
                self.assertEqual(r.returncode, 0, r.stderr + r.stdout)
                self.assertEqual(r.stdout.strip(), fon)
                with open(fon, "rb") as f:
                    data = f.read()
                self.assertEqual(data[0], 223)
                self.assertEqual(data[1], height)
                r = cli("info", "--json", fon)
                self.assertEqual(r.returncode, 0, r.stderr)
                info = json.loads(r.stdout)
                self.assertEqual(info["count"], 223)
                self.assertEqual(info["widths"], widths)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])

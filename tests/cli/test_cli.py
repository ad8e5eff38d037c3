#!/usr/bin/python3
"""letterkiln-cli on real files, with Pillow and ImageMagick on the other side.

Usage: test_cli.py CLI SAMPLE_FON VERSION
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

CLI = SAMPLE = VERSION = None
# The program is a Windows one, started by Wine (the Windows build's run).
ON_WINDOWS = bool(os.environ.get("LK_CLI_ON_WINDOWS"))
HOSTILE_FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hostile", "fixtures")


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


class Cli(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def sample_bytes(self):
        with open(SAMPLE, "rb") as f:
            return f.read()

    def assert_ok(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_info_prints_caption_and_widths(self):
        result = run("info", SAMPLE)
        self.assert_ok(result)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0], "images : 94 height : 16 pixels")
        self.assertTrue(lines[1].startswith("width data : "))
        self.assertEqual(len(lines[1].split(":")[1].split()), 94)

    def test_info_tells_whether_the_size_matches_the_records(self):
        data = self.sample_bytes()
        # The last record cut short still has its width byte: its shortfall is exact.
        last_cut = data[:-768 - 5] + data[-768:]
        cases = [
            ("sample.fon", data, "file size : matches the images", 0, False),
            ("extra.fon", data[:-768] + b"xyz" + data[-768:], "file size : 3 bytes more than the images need", 3, False),
            ("short.fon", last_cut, "file size : 5 bytes short of what the images need", -5, False),
            ("cut.fon", data[:1000], "file size : at least ", None, True),
            ("README.fon", b"# Read me\n", "file size : at least ", None, True),
        ]
        for name, content, line, difference, missing in cases:
            with self.subTest(name=name):
                path = self.write(name, content)
                result = run("info", path)
                self.assert_ok(result)
                self.assertTrue(result.stdout.splitlines()[2].startswith(line), result.stdout)
                info = json.loads(run("info", "--json", path).stdout)
                self.assertIs(info["records_missing"], missing)
                if difference is not None:
                    self.assertEqual(info["size_difference"], difference)
                else:
                    self.assertLess(info["size_difference"], 0)

    def test_info_json_has_header_widths_and_palette(self):
        result = run("info", "--json", SAMPLE)
        self.assert_ok(result)
        info = json.loads(result.stdout)
        data = self.sample_bytes()
        self.assertEqual((info["count"], info["height"]), (data[0], data[1]))
        self.assertEqual(len(info["widths"]), 94)
        self.assertEqual(info["widths"][0], data[2])
        self.assertEqual(info["palette"][200], [200, 200, 200])
        self.assertEqual(len(info["palette"]), 256)

    def test_export_import_gives_the_font_back_byte_for_byte(self):
        # A name of no picture type becomes a .bmp; one ending in .png is a PNG.
        for name, written in (("strip.gif", "strip.bmp"), ("strip.PNG", "strip.PNG"), ("strip.png", "strip.png")):
            with self.subTest(name=name):
                out = run("export", SAMPLE, self.path(name))
                self.assert_ok(out)
                self.assertEqual(out.stdout.strip(), self.path(written))
                back = run("import", self.path(written), self.path("back.bin"))
                self.assert_ok(back)
                with open(self.path("back.fon"), "rb") as f:
                    self.assertEqual(f.read(), self.sample_bytes())

    def test_png_export_has_the_bmp_exports_indices_and_palette(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        self.assert_ok(run("export", SAMPLE, self.path("strip.png")))
        with Image.open(self.path("strip.bmp")) as bmp, Image.open(self.path("strip.png")) as png:
            self.assertEqual(png.format, "PNG")
            self.assertEqual(png.mode, "P")
            self.assertEqual(png.size, bmp.size)
            self.assertEqual(list(png.getdata()), list(bmp.getdata()))
            self.assertEqual(png.getpalette()[:768], [v for i in range(256) for v in (i, i, i)])
        # A palette PNG written by ImageMagick imports with its own indices.
        subprocess.run(["convert", self.path("strip.png"), "PNG8:" + self.path("magick.png")], check=True)
        self.assert_ok(run("import", self.path("magick.png"), self.path("magick.fon")))
        self.assertEqual(json.loads(run("info", "--json", self.path("magick.fon")).stdout)["widths"],
                         json.loads(run("info", "--json", SAMPLE).stdout)["widths"])
        # A PNG that is not a palette one is refused as a BMP of another depth is.
        with Image.open(self.path("strip.png")) as png:
            png.convert("RGB").save(self.path("rgb.png"))
        result = run("import", self.path("rgb.png"), self.path("rgb.fon"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("what kind of joker are you ?", result.stderr)

    def test_a_gimp_edit_of_an_exported_png_comes_back_with_the_edit_alone(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.png")))
        # Pixel (3, 5) of glyph "!" becomes entry 77, with GIMP's pencil in batch mode.
        script = """(let* ((image (car (file-png-load RUN-NONINTERACTIVE "{png}" "{png}")))
                           (layer (car (gimp-image-get-active-layer image))))
                      (gimp-drawable-set-pixel layer 3 5 1 #(77))
                      (file-png-save RUN-NONINTERACTIVE image layer "{out}" "{out}" 0 9 0 0 0 0 0))"""
        script = script.format(png=self.path("strip.png"), out=self.path("gimp.png"))
        subprocess.run(["gimp", "-i", "-b", script, "-b", "(gimp-quit 0)"], check=True,
                       capture_output=True, timeout=120,
                       env=dict(os.environ, HOME=self.dir.name, TMPDIR=self.dir.name))  # GIMP's folders stay in ours
        self.assert_ok(run("import", self.path("gimp.png"), self.path("gimp.fon")))
        expected = bytearray(self.sample_bytes())
        width = expected[2]
        expected[3 + 5 * width + 3] = 77
        with open(self.path("gimp.fon"), "rb") as f:
            self.assertEqual(f.read(), bytes(expected))

    def test_palette_files_hold_the_fonts_colours_in_order(self):
        colours = json.loads(run("info", "--json", SAMPLE).stdout)["palette"]
        for name in ("p.gpl", "p.PAL", "p.act"):
            with self.subTest(name=name):
                out = run("palette", SAMPLE, self.path(name))
                self.assert_ok(out)
                self.assertEqual(out.stdout.strip(), self.path(name))
                data = open(self.path(name), "rb").read()
                if name.endswith(".act"):
                    read = [list(data[i:i + 3]) for i in range(0, 768, 3)]
                    self.assertEqual(len(data), 768)
                elif name.endswith(".gpl"):
                    lines = data.decode().split("\n")
                    self.assertEqual(lines[0], "GIMP Palette")
                    read = [[int(v) for v in line.split("\t")[0].split()] for line in lines[4:260]]
                else:
                    lines = data.decode().split("\r\n")
                    self.assertEqual(lines[:3], ["JASC-PAL", "0100", "256"])
                    read = [[int(v) for v in line.split()] for line in lines[3:259]]
                self.assertEqual(read, colours)
        result = run("palette", SAMPLE, self.path("p.txt"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("ends in no palette format", result.stderr)
        self.assertFalse(os.path.exists(self.path("p.txt")))

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def assert_round_trip(self, font):
        """export then import gives the font back byte for byte."""
        self.assert_ok(run("export", font, self.path("strip.bmp")))
        self.assert_ok(run("import", self.path("strip.bmp"), self.path("back.fon")))
        with open(font, "rb") as a, open(self.path("back.fon"), "rb") as b:
            self.assertEqual(b.read(), a.read())

    def test_glyphs_of_the_separator_grey_are_not_split(self):
        # The sample's palette is a grey ramp: the grey nearest to fuchsia is 170.
        data = bytearray(self.sample_bytes())
        height, offset = data[1], 2
        for _ in range(ord("A") - 33):
            offset += 1 + data[offset] * height
        data[offset + 1] = data[offset + 2] = 170  # the top row of "A"
        self.assert_round_trip(self.write("a170.fon", bytes(data)))
        self.assertTrue(run("info", self.path("back.fon")).stdout.startswith("images : 94 "))

    def test_a_colour_at_several_entries_keeps_each_index(self):
        palette = bytearray(768)
        palette[3 * 5:3 * 6] = bytes([255, 255, 255])
        glyphs = bytes([3]) + bytes([0, 1, 200, 5, 200, 1]) + bytes([2]) + bytes([200, 0, 5, 1])
        self.assert_round_trip(self.write("black.fon", bytes([2, 2]) + glyphs + palette))

    def test_exported_strip_as_pillow_and_imagemagick_see_it(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        info = json.loads(run("info", "--json", SAMPLE).stdout)
        width = sum(w + 1 for w in info["widths"])
        with Image.open(self.path("strip.bmp")) as image:
            self.assertEqual(image.size, (width, 16))
            # Pillow opens a BMP whose palette is a grey ramp, as the sample's is, as greyscale.
            self.assertEqual(image.mode, "L")
            self.assertEqual(info["palette"], [[i, i, i] for i in range(256)])
        identify = subprocess.run(["identify", "-format", "%w %h %z %k", self.path("strip.bmp")],
                                  capture_output=True, text=True, check=True)
        w, h, depth, _ = identify.stdout.split()
        self.assertEqual((int(w), int(h), depth), (width, 16, "8"))

    def test_strip_edited_by_imagemagick_imports_with_the_same_colours(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        # ImageMagick writes the edited copy RLE8 compressed.
        subprocess.run(["convert", self.path("strip.bmp"), "-type", "Palette", "-compress", "RLE",
                        "BMP3:" + self.path("edited.bmp")], check=True)
        self.assert_ok(run("import", self.path("edited.bmp"), self.path("edited.fon")))
        self.assert_ok(run("export", self.path("edited.fon"), self.path("again.bmp")))
        with Image.open(self.path("strip.bmp")) as a, Image.open(self.path("again.bmp")) as b:
            self.assertEqual(a.size, b.size)
            self.assertTrue(list(a.convert("RGB").getdata()) == list(b.convert("RGB").getdata()))
        self.assertEqual(json.loads(run("info", "--json", self.path("edited.fon")).stdout)["widths"],
                         json.loads(run("info", "--json", SAMPLE).stdout)["widths"])

    def test_stopped_work_exits_1_with_the_message_and_writes_nothing(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        Image.new("RGB", (4, 4)).save(self.path("true.bmp"))
        Image.new("P", (4, 256)).save(self.path("tall.bmp"))
        Image.new("P", (4, 256)).save(self.path("tall.png"), bits=8)  # a palette PNG, as the export writes
        with open(self.path("junk.bmp"), "wb") as f:
            f.write(b"not a bitmap")
        cases = [
            (["import", self.path("true.bmp"), self.path("o.fon")],
             "this is not 8-bit bitmap ?\nto take an image of any depth into a font's palette by its exact colours, "
             "add --into-palette FONT\n"),
            (["import", self.path("tall.bmp"), self.path("o.fon")], "and your image is 256 pixels height."),
            (["import", self.path("tall.png"), self.path("o.fon")], "and your image is 256 pixels height."),
            (["import", self.path("junk.bmp"), self.path("o.fon")], "Bitmap image is not valid"),
            # An RLE8 stream of "end of bitmap" only that claims 2^24 pixels in
            # a row: wider than any font, refused from its header.
            (["import", os.path.join(HOSTILE_FIXTURES, "rle8-end-of-bitmap-claiming-2p24-pixels.bmp"),
              self.path("o.fon")], "max width is 65280 pixels, and your image is 16777216 pixels wide."),
            (["import", self.path("strip.bmp"), self.path("o.fon"), "--separator", "1,2,3"],
             "color not found !\nthere is no width data for this font ! \n"),
            (["import", self.path("nothing.bmp"), self.path("o.fon")], "Cannot open file " + self.path("nothing.bmp")),
            (["info", self.path("nothing.fon")], "Cannot open file " + self.path("nothing.fon")),
            (["export", SAMPLE, self.path("no/such/dir/x.bmp")], "Cannot create file " + self.path("no/such/dir/x.bmp")),
            (["preview", SAMPLE, "", self.path("o.png")], "the text draws no column with this font ! nothing was written."),
            (["preview", SAMPLE, "ř\n", self.path("o.png")], "ř\tU+0159\tpast the font's last glyph\n\u240a\tU+000A\ta control character, not drawn\nthe text draws no column"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertNotIn("\r", result.stderr)
                self.assertFalse(os.path.exists(self.path("o.fon")))
                self.assertFalse(os.path.exists(self.path("o.png")))

    def test_an_output_that_is_its_own_input_is_refused(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        font = self.write("font.bmp", self.sample_bytes())  # a font named .bmp
        strip = self.write("strip.fon", open(self.path("strip.bmp"), "rb").read())  # a bitmap named .fon
        for args, target, content in ((["export", font, self.path("font")], font, self.sample_bytes()),
                                      (["import", strip, self.path("strip.png")], strip, None)):
            with self.subTest(args=args):
                before = open(target, "rb").read()
                result = run(*args)
                self.assertEqual(result.returncode, 1)
                self.assertIn(target + " is the file that is read", result.stderr)
                self.assertEqual(open(target, "rb").read(), before)

    def test_output_that_cannot_be_written_tells_whether_a_file_was(self):
        # Nothing written, or only what goes to standard output: exit 1.
        for args in (["info", "--json", SAMPLE], ["--help"], ["--version"], ["export", "--help"],
                     ["preview", "--version"]):
            with self.subTest(args=args), open("/dev/full", "w") as full:
                result = subprocess.run([CLI, *args], stdout=full, stderr=subprocess.PIPE, text=True)
                self.assertEqual(result.returncode, 1)
                self.assertIn("Cannot write to standard output", result.stderr)
        # The file written, its name lost: "saved, but" (3), and the file is there.
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        for args, written in ((["export", SAMPLE, self.path("out.bmp")], "out.bmp"),
                              (["palette", SAMPLE, self.path("out.gpl")], "out.gpl"),
                              (["import", self.path("strip.bmp"), self.path("out.fon")], "out.fon"),
                              (["preview", SAMPLE, "Ab", self.path("out.png")], "out.png")):
            with self.subTest(args=args), open("/dev/full", "w") as full:
                result = subprocess.run([CLI, *args], stdout=full, stderr=subprocess.PIPE, text=True)
                self.assertEqual(result.returncode, 3)
                self.assertEqual(result.stderr, f"the file was written as {self.path(written)}, "
                                                "but standard output cannot be written\n")
                self.assertTrue(os.path.isfile(self.path(written)))

    def test_a_file_that_cannot_be_created_is_told_with_the_systems_reason(self):
        # A file-size limit stops the write part way, as a full disk does
        # (Linux has such limits, Windows none).
        import resource
        import signal

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))
        if not ON_WINDOWS:
            result = subprocess.run([CLI, "export", SAMPLE, self.path("big.bmp")], capture_output=True, text=True,
                                    preexec_fn=small_files)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr, f"Cannot create file {self.path('big.bmp')}: {os.strerror(27)}\n")
            self.assertEqual(os.listdir(self.dir.name), [])
        # A full disk, where this user may mount a small one.
        disk = self.path("disk")
        os.mkdir(disk)
        if os.geteuid() == 0 and subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk],
                                                capture_output=True).returncode == 0:
            self.addCleanup(subprocess.run, ["umount", disk])
            with open(os.path.join(disk, "filler"), "wb") as f:
                f.write(bytes(56 << 10))
            result = run("export", SAMPLE, os.path.join(disk, "x.bmp"))
            self.assertEqual(result.returncode, 1)
            if ON_WINDOWS:  # which words the reason its own way
                self.assertRegex(result.stderr, f"^Cannot create file {re.escape(disk)}/x.bmp: .+\n$")
            else:
                self.assertEqual(result.stderr, f"Cannot create file {disk}/x.bmp: {os.strerror(28)}\n")
            self.assertEqual(os.listdir(disk), ["filler"])
        # A folder that is not there is no failure of the system's: the message alone.
        result = run("export", SAMPLE, self.path("no/x.bmp"))
        self.assertEqual(result.stderr, f"Cannot create file {self.path('no/x.bmp')}\n")

    def test_import_into_the_fonts_palette_survives_a_paint_program(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        script = """
import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.load()
p = im.convert("P") if im.mode == "L" else im
pal = p.getpalette()[:768]
order = list(range(255, -1, -1))  # the table reversed, as a paint program might keep it
flipped = Image.new("P", p.size)
flipped.putpalette([c for i in order for c in pal[3 * i:3 * i + 3]])
flipped.putdata([255 - v for v in p.getdata()])
flipped.save(sys.argv[2])
p.convert("RGB").save(sys.argv[3])
flipped.save(sys.argv[4])
p.convert("RGB").save(sys.argv[5])
"""
        subprocess.run(["/usr/bin/python3", "-c", script, self.path("strip.bmp"), self.path("reordered.bmp"),
                        self.path("rgb.bmp"), self.path("reordered.png"), self.path("rgb.png")], check=True)
        for name in ("reordered.bmp", "rgb.bmp", "reordered.png", "rgb.png"):
            with self.subTest(image=name):
                result = run("import", self.path(name), self.path("back.fon"), "--into-palette", SAMPLE)
                self.assert_ok(result)
                with open(self.path("back.fon"), "rb") as f:
                    self.assertEqual(f.read(), self.sample_bytes())
        # OUT may be the palette's own font, on purpose: the strip goes back into it.
        own = self.write("own.fon", self.sample_bytes())
        self.assert_ok(run("import", self.path("rgb.png"), own, "--into-palette", own))
        with open(own, "rb") as f:
            self.assertEqual(f.read(), self.sample_bytes())
        # A pixel of a colour the grey palette lacks: refused, with its place.
        with Image.open(self.path("rgb.bmp")) as im:
            im.putpixel((7, 3), (10, 200, 30))
            im.save(self.path("off.bmp"))
        result = run("import", self.path("off.bmp"), self.path("off.fon"), "--into-palette", SAMPLE)
        self.assertEqual(result.returncode, 1)
        self.assertIn("1 pixel has a color that the font's palette does not have, at 7,3 rgb(10,200,30)",
                      result.stderr)
        self.assertFalse(os.path.exists(self.path("off.fon")))

    def test_pngs_of_the_maximal_font_over_16_mib_are_imported(self):
        # 255 glyphs of 255 x 255 in 256 distinct colours, then its strip as
        # Pillow writes it: in true colour (49.9 MB, uncompressed) into the
        # font's palette, and as an 8-bit PNG with a 150 KB text chunk (16.8 MB)
        # by the plain import. Both give the font back byte for byte.
        font = bytearray([255, 255])
        pixels = (bytes(x * 7 % 250 for x in range(250)) * 261)[:255 * 255]
        for k in range(255):
            font.append(255)
            font += pixels.translate(bytes((v + k) % 250 for v in range(256)))
        for i in range(256):
            font += bytes([i, 255 - i, i // 2])
        self.write("max.fon", bytes(font))
        self.assert_ok(run("export", self.path("max.fon"), self.path("max.png")))
        script = """
import sys
from PIL import Image, PngImagePlugin
im = Image.open(sys.argv[1])
im.convert("RGB").save(sys.argv[2], compress_level=0)
text = PngImagePlugin.PngInfo()
text.add_text("Comment", "x" * 150000)
im.save(sys.argv[3], compress_level=0, pnginfo=text)
"""
        subprocess.run(["/usr/bin/python3", "-c", script, self.path("max.png"), self.path("rgb.png"),
                        self.path("text.png")], check=True)
        for name, args in (("rgb.png", ["--into-palette", self.path("max.fon")]), ("text.png", [])):
            with self.subTest(image=name):
                self.assertGreater(os.path.getsize(self.path(name)), 16 << 20)
                self.assert_ok(run("import", self.path(name), self.path("back.fon"), *args))
                with open(self.path("back.fon"), "rb") as f:
                    self.assertEqual(f.read(), bytes(font))

    def test_preview_draws_the_glyphs_side_by_side(self):
        self.assert_ok(run("export", SAMPLE, self.path("strip.bmp")))
        widths = json.loads(run("info", "--json", SAMPLE).stdout)["widths"]
        starts = [sum(w + 1 for w in widths[:k]) for k in range(len(widths))]
        result = run("preview", SAMPLE, "Ab ř!", self.path("line.gif"), "--scale", "2", "--space", "3",
                     "--background", "250,250,251")
        self.assert_ok(result)
        self.assertEqual(result.stdout.strip(), self.path("line.png"))
        self.assertEqual(result.stderr, "ř\tU+0159\tpast the font's last glyph\n")
        a, b, bang = (ord(c) - 33 for c in "Ab!")
        with Image.open(self.path("strip.bmp")) as strip, Image.open(self.path("line.png")) as line:
            self.assertEqual(line.mode, "P")
            self.assertEqual(line.size, (2 * (widths[a] + widths[b] + 3 + widths[bang]), 2 * 16))
            x = 0
            for glyph, width in ((a, widths[a]), (b, widths[b]), (None, 3), (bang, widths[bang])):
                for dx in range(width):
                    for y in range(16):
                        want = 250 if glyph is None else strip.getpixel((starts[glyph] + dx, y))
                        self.assertEqual(line.getpixel((2 * (x + dx) + 1, 2 * y + 1)), want)
                x += width

    def test_preview_spaces_are_the_fonts_paper(self):
        # The entry the glyphs hold most, unless --background names another: a
        # font of the sample's whose paper is entry 5 rather than 0.
        self.assert_ok(run("export", SAMPLE, self.path("sample.bmp")))
        with Image.open(self.path("sample.bmp")) as sample:
            sample.point(lambda v: {0: 5, 5: 0}.get(v, v)).save(self.path("strip.bmp"))
        self.assert_ok(run("import", self.path("strip.bmp"), self.path("paper5.fon")))
        font = self.path("paper5.fon")
        widths = json.loads(run("info", "--json", font).stdout)["widths"]
        with Image.open(self.path("strip.bmp")) as strip:
            counts = [0] * 256
            x = 0
            for w in widths:
                for dx in range(w):
                    for y in range(strip.height):
                        counts[strip.getpixel((x + dx, y))] += 1
                x += w + 1
        paper = counts.index(max(counts))
        self.assertEqual(paper, 5)
        for extra, want in (([], paper), (["--background", "0,0,0"], 0)):
            with self.subTest(extra=extra):
                self.assert_ok(run("preview", font, "A A", self.path("line.png"), *extra))
                with Image.open(self.path("line.png")) as line:
                    self.assertEqual(line.getpixel((widths[ord("A") - 33] + 1, 0)), want)

    def test_wrong_usage_exits_2_and_help_exits_0(self):
        for args in ([], ["frobnicate"], ["info"], ["export", SAMPLE],
                     ["import", "a.bmp", "b.fon", "--separator", "1,2"],
                     ["import", "a.bmp", "b.fon", "--separator", "1,2,300"]):
            with self.subTest(args=args):
                self.assertEqual(run(*args).returncode, 2)
        # Given but empty is wrong too, not "not given"; numbers name their range.
        cases = [
            (["import", "a.bmp", "b.fon", "--separator", ""], "--separator: expects R,G,B"),
            (["preview", SAMPLE, "A", self.path("o.png"), "--background", ""], "--background: expects R,G,B"),
            (["preview", SAMPLE, "A", self.path("o.png"), "--space", "x"],
             "--space: expects a number of columns from 0 to 255, not x"),
            (["preview", SAMPLE, "A", self.path("o.png"), "--space", "256"],
             "--space: expects a number of columns from 0 to 255, not 256"),
            (["make", self.path("o.fon"), "--size", "0"], "--size: expects a size in points of 1 or more, not 0"),
            (["make", self.path("o.fon"), "--size", "-5"], "--size: expects a size in points of 1 or more, not -5"),
            (["preview", SAMPLE, "-ab", self.path("o.png")],
             "a TEXT that begins with - goes after --: preview FONT -- TEXT OUT"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)
                self.assertLess(len(result.stderr), 300)
        self.assertEqual(os.listdir(self.dir.name), [])
        # After --, a text that begins with "-" is the text.
        self.assert_ok(run("preview", SAMPLE, "--", "-ab", self.path("dash.png")))
        for args in (["--help"], ["info", "--help"], ["import", "--help"]):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 0)
                self.assertIn("Usage", result.stdout)

    def commands(self):
        listed = run("--help").stdout.split("Subcommands:\n")[1].splitlines()
        return [line.split()[0] for line in listed if line.startswith("  ")]

    def test_an_unknown_or_missing_command_is_told_with_the_commands(self):
        commands = self.commands()
        self.assertLessEqual({"info", "export", "import", "render"}, set(commands))
        for args, first in ((["frob"], "unknown command frob"), (["frob", SAMPLE], "unknown command frob"),
                            (["--help-me", "frob"], "unknown command frob"), ([], "a command is needed")):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.splitlines()[:2], [first, "commands: " + ", ".join(commands)])
                self.assertEqual(result.stdout, "")
        # A command where CLI11 takes it for no command: its own message, not "unknown command info".
        result = run("--", "info")
        self.assertEqual(result.returncode, 2)
        self.assertNotIn("unknown command", result.stderr)

    def test_the_program_and_every_command_tell_the_version(self):
        for args in [["--version"]] + [[command, "--version"] for command in self.commands()]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual((result.returncode, result.stdout), (0, f"letterkiln-cli {VERSION}\n"))


if __name__ == "__main__":
    CLI, SAMPLE, VERSION = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)

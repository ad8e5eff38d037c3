#!/usr/bin/env bash
# make_seeds.sh OUT SEED_EXPORT SEED_PNG: writes the seed corpora into OUT/fon,
# OUT/bmp, OUT/png, OUT/map and OUT/pixel.
# Fonts: the sample font and a few tiny ones, well-formed and broken. BMPs: the
# export of those fonts (by SEED_EXPORT, the core's own export) and the same
# pictures as Pillow and ImageMagick write them: uncompressed, RLE8, V5 header,
# OS/2 header, 4-bit and 24-bit; an RLE8 file that skips pixels, and the RLE8
# file of the hostile tests that claims 2^24 pixels it does not set. PNGs: the
# export of the fonts (by SEED_PNG, the core's own encoder) and files built chunk
# by chunk, the same pictures as Pillow writes them at 1, 2, 4 and 8 bits and as
# ImageMagick writes them (PNG8, interlaced, grey, RGB, RGBA, 16-bit), and noise
# whose image data does not compress. Pixel fonts: console fonts of the system
# (PSF 1 and 2, compressed and not) and BDF made by pcf2bdf from X11's.
set -euo pipefail
out=${1:?usage: make_seeds.sh OUT SEED_EXPORT SEED_PNG}
seed_export=${2:?usage: make_seeds.sh OUT SEED_EXPORT SEED_PNG}
seed_png=${3:?usage: make_seeds.sh OUT SEED_EXPORT SEED_PNG}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Debian's, with python3-pil

# Seeds of an earlier run go, file by file; the folders stay.
mkdir -p "$out/fon" "$out/bmp" "$out/png" "$out/work" "$out/map" "$out/pixel"
find "$out/fon" "$out/bmp" "$out/png" "$out/work" "$out/map" "$out/pixel" -maxdepth 1 -type f -delete

# Character maps: every way of writing a line, and each kind of line refused.
printf '# a map\r\n0xA5 \xc4\x84\n165 U+0105 # twice\n\n  0x23 #\n200 U+1F600\n' >"$out/map/good.map"
printf '0x41 A\n0x41 B\n' >"$out/map/twice.map"
printf '0x20 A\n' >"$out/map/low.map"
printf '0x41 e\xcc\x81\n0x42 U+D800\n0x43 \xff\n' >"$out/map/bad.map"

"$python" - "$out/fon" "$here/../examples/sample.fon" <<'PYFONTS'
import sys

out, sample_path = sys.argv[1], sys.argv[2]
sample = open(sample_path, "rb").read()
greys = bytes(c for i in range(256) for c in (i, i, i))


def font(height, glyphs, palette=greys):
    data = bytearray([len(glyphs), height])
    for width, pixels in glyphs:
        data.append(width)
        data += bytes(pixels)
    return bytes(data) + palette


# A palette that holds fuchsia and one colour at several entries.
mixed = bytearray(greys)
mixed[3 * 17:3 * 17 + 3] = bytes([255, 0, 255])
mixed[3 * 40:3 * 40 + 3] = mixed[3 * 41:3 * 41 + 3] = bytes([9, 9, 9])
mixed = bytes(mixed)

seeds = {
    "sample.fon": sample,
    "sample-truncated.fon": sample[:300],
    "sample-appended.fon": sample + bytes(range(40)),
    "three-glyphs.fon": font(2, [(1, [1, 2]), (0, []), (3, [10, 20, 30, 40, 50, 60])]),
    "no-glyphs.fon": font(5, []),
    "height-zero.fon": font(0, [(4, []), (5, []), (6, [])]),
    "fuchsia-and-duplicates.fon": font(2, [(2, [17, 40, 41, 17]), (1, [41, 40])], mixed),
    "records-into-palette.fon": bytes([3, 1, 1, 9]) + bytes([2, 0, 0, 0]) + greys[4:],
    "count-past-records.fon": bytes([250, 1]) + bytes([255]) * 768,
    "empty.fon": b"",
    "one-byte.fon": b"\x05",
    "header-only.fon": b"\x02\x03",
    "short-of-a-palette.fon": bytes([1, 2, 2, 10, 20, 30, 40]),
}
for name, data in seeds.items():
    open(f"{out}/{name}", "wb").write(data)
PYFONTS

for name in three-glyphs fuchsia-and-duplicates sample; do
  "$seed_export" "$out/fon/$name.fon" "$out/bmp/$name-export.bmp"
done

"$python" - "$out/bmp" "$out/work" <<'PYBITMAPS'
import struct
import sys

from PIL import Image

bmp, work = sys.argv[1], sys.argv[2]
for name in ("three-glyphs", "fuchsia-and-duplicates", "sample"):
    with Image.open(f"{bmp}/{name}-export.bmp") as image:
        image.load()
        image.save(f"{bmp}/{name}-pillow.bmp")
        image.save(f"{work}/{name}.png")
with Image.open(f"{bmp}/three-glyphs-export.bmp") as image:
    image.convert("RGB").save(f"{bmp}/three-glyphs-pillow-24.bmp")
    image.convert("L").save(f"{bmp}/three-glyphs-pillow-grey.bmp")
    image.convert("1").save(f"{bmp}/three-glyphs-pillow-1.bmp")
    tall = Image.new("P", (3, 256), 1)
    tall.putpalette([c for i in range(256) for c in (i, 255 - i, 0)])
    tall.save(f"{bmp}/tall-256.bmp")


# An RLE8 stream that skips with deltas and early ends of line and bitmap, which
# no writer above uses.
def rle8(width, height, stream):
    table = bytes(c for i in range(256) for c in (i, 255 - i, 9, 0))
    offset = 14 + 40 + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(stream), 0, 0, offset)
    head += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(stream), 0, 0, 256, 0)
    return head + table + bytes(stream)


open(f"{bmp}/rle8-skips.bmp", "wb").write(
    rle8(300, 4, [200, 3, 0, 2, 50, 1, 0, 4, 1, 2, 3, 4, 0, 0, 0, 1]))
PYBITMAPS
cp "$here/../tests/hostile/fixtures/rle8-end-of-bitmap-claiming-2p24-pixels.bmp" "$out/bmp/"

for name in three-glyphs fuchsia-and-duplicates sample; do
  png="$out/work/$name.png"
  convert "$png" -type Palette -compress None "BMP3:$out/bmp/$name-im.bmp"
  convert "$png" -type Palette -compress RLE "BMP3:$out/bmp/$name-im-rle8.bmp"
  convert "$png" -type Palette -compress None "BMP:$out/bmp/$name-im-v5.bmp"
  convert "$png" -type Palette "BMP2:$out/bmp/$name-im-os2.bmp"
  convert "$png" -colors 16 -type Palette -compress None "BMP3:$out/bmp/$name-im-4bit.bmp"
  convert "$png" -type TrueColor "BMP3:$out/bmp/$name-im-24.bmp"
done

"$seed_png" "$out/png" "$out/fon/three-glyphs.fon" "$out/fon/fuchsia-and-duplicates.fon" "$out/fon/sample.fon"
"$python" - "$out/png" <<'PYPNGS'
import random
import sys

from PIL import Image

png = sys.argv[1]
for name in ("three-glyphs", "fuchsia-and-duplicates", "sample"):
    with Image.open(f"{png}/{name}-export.png") as image:
        image.load()
        for bits in (1, 2, 4):
            image.save(f"{png}/{name}-pillow-{bits}.png", bits=bits)
        image.save(f"{png}/{name}-pillow-8.png")
noise = random.Random(1)
Image.frombytes("RGB", (300, 300), noise.randbytes(300 * 300 * 3)).save(f"{png}/noise-rgb.png")
palette = Image.frombytes("P", (600, 450), noise.randbytes(600 * 450))
palette.putpalette(noise.randbytes(768))
palette.save(f"{png}/noise-palette.png")
PYPNGS
for name in three-glyphs fuchsia-and-duplicates sample; do
  png="$out/work/$name.png"
  convert "$png" "PNG8:$out/png/$name-im8.png"
  convert "$png" -interlace PNG "PNG8:$out/png/$name-im8-interlaced.png"
  convert "$png" -colorspace Gray "PNG:$out/png/$name-im-grey.png"
  convert "$png" -interlace PNG "PNG24:$out/png/$name-im-rgb-interlaced.png"
  convert "$png" "PNG32:$out/png/$name-im-rgba.png"
  convert "$png" -depth 16 "PNG48:$out/png/$name-im-rgb16.png"
done

# The pictures the tools started from, by name.
for name in three-glyphs fuchsia-and-duplicates sample; do
  rm -f "$out/work/$name.png"
done

for name in Lat2-Terminus16 Uni2-VGA16 Lat15-TerminusBold28x14; do
  font=/usr/share/consolefonts/$name.psf.gz
  [ -f "$font" ] || continue
  cp "$font" "$out/pixel/"
  zcat "$font" >"$out/pixel/$name.psf"
done
for name in cu-pua12 5x7-ISO8859-2 10x20-KOI8-R; do
  font=/usr/share/fonts/X11/misc/$name.pcf.gz
  [ -f "$font" ] && command -v pcf2bdf >/dev/null || continue
  zcat "$font" >"$out/work/$name.pcf"
  pcf2bdf -o "$out/pixel/$name.bdf" "$out/work/$name.pcf"
  rm "$out/work/$name.pcf"
done
rmdir "$out/work"
echo "seeds: $(ls "$out/fon" | wc -l) fonts, $(ls "$out/bmp" | wc -l) bitmaps, $(ls "$out/png" | wc -l) PNGs," \
  "$(ls "$out/pixel" | wc -l) pixel fonts in $out"

"""Pillow's side of the image tests.

make W H INDICES PALETTE OUT [MODE [BITS]]  build a "P" picture from raw index
                                            bytes and raw RGB palette bytes,
                                            convert it to MODE if given and not
                                            "P", and save it (format from OUT's
                                            name; BITS: a PNG palette's depth)
read FILE                                   print mode, width and height, then
                                            the palette and the pixel bytes in hex
"""
import sys

from PIL import Image


def make(width, height, indices, palette, out, mode=None, bits=None):
    image = Image.frombytes("P", (int(width), int(height)), open(indices, "rb").read())
    image.putpalette(open(palette, "rb").read())
    if mode and mode != "P":
        image = image.convert(mode)
    options = {"bits": int(bits)} if bits else {}
    image.save(out, **options)


def read(path):
    with Image.open(path) as image:
        image.load()
        print(image.mode, image.width, image.height)
        print(bytes(image.getpalette() or []).hex() if image.mode == "P" else "-")
        print(image.tobytes().hex())


if __name__ == "__main__":
    {"make": make, "read": read}[sys.argv[1]](*sys.argv[2:])

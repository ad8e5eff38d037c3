#!/usr/bin/python3
"""The glyph editor and another program's clipboard, in the real program
under a private Xvfb: a copy of the whole first glyph (Ctrl+A, Ctrl+C) is
read back by xclip as a PNG in the font's colours; the picture mirrored by
Pillow and put on the clipboard by xclip pastes (Ctrl+V, Enter) into the
glyph, which copied again is that picture.

Usage: clipboard_window.py LETTERKILN FONT
"""
import io
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_window import WAIT, find_window, read_font, start_xvfb, stop  # noqa: E402


def keys(env, wid, *names):
    subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], env=env, check=True)
    subprocess.run(["xdotool", "key", "--delay", "60", *names], env=env, check=True)


def clipboard_picture(env, unlike=None):
    """The clipboard's PNG once it is there (and differs from `unlike`)."""
    deadline = time.time() + WAIT
    while time.time() < deadline:
        out = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "image/png"],
                             env=env, capture_output=True, timeout=WAIT)
        if out.returncode == 0 and out.stdout:
            picture = Image.open(io.BytesIO(out.stdout)).convert("RGB")
            if unlike is None or list(picture.getdata()) != list(unlike.getdata()):
                return picture
        time.sleep(0.2)
    raise AssertionError("no picture on the clipboard")


def main():
    program, sample = sys.argv[1:3]
    height, palette, glyphs = read_font(sample)
    width, pixels = glyphs[0]
    glyph = Image.new("RGB", (width, height))
    glyph.putdata([palette[i] for i in pixels])
    xvfb, disp = start_xvfb()
    home = tempfile.mkdtemp(prefix="letterkiln-clipboard-")
    app = holder = None
    try:
        env = dict(os.environ, DISPLAY=disp, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_STATE_HOME=os.path.join(home, "state"))
        env.pop("WAYLAND_DISPLAY", None)
        app = subprocess.Popen([program, sample], env=env)
        keys(env, find_window(env), "ctrl+e")
        editor = find_window(env, "^glyph editor$")

        keys(env, editor, "ctrl+a", "ctrl+c")
        copied = clipboard_picture(env)
        assert copied.size == glyph.size, (copied.size, glyph.size)
        assert list(copied.getdata()) == list(glyph.getdata()), "the copy is not the glyph in the font's colours"
        print("copy: %d x %d, the glyph's colours, read by xclip" % copied.size)

        mirrored = glyph.transpose(Image.FLIP_LEFT_RIGHT)
        assert list(mirrored.getdata()) != list(glyph.getdata()), "the sample's first glyph is symmetric"
        path = os.path.join(home, "mirrored.png")
        mirrored.save(path)
        # In the foreground (-quiet), so that it is ended by its own id.
        holder = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        clipboard_picture(env, unlike=glyph)
        keys(env, editor, "Escape", "ctrl+v", "Return", "ctrl+a", "ctrl+c")
        # The program's copy takes the clipboard over, and xclip ends.
        holder.wait(timeout=WAIT)
        holder = None
        pasted = clipboard_picture(env)
        assert list(pasted.getdata()) == list(mirrored.getdata()), "the paste is not the other program's picture"
        print("paste: xclip's picture laid into the glyph")

        # The edit is not saved, and a close would ask about it: ended here.
        app.kill()
        app.wait()
        app = None
        print("2 passed, 0 failed")
    finally:
        stop([holder, app], xvfb, home)


if __name__ == "__main__":
    main()

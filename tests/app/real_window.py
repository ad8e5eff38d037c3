#!/usr/bin/python3
"""Starts the real program under a private Xvfb with a font, waits for its
window, checks a screenshot of it, opens the glyph editor from the keyboard
and closes the program as a window manager would.

Usage: real_window.py LETTERKILN FONT ARTIFACTS_DIR [LAUNCHER...]
(a launcher such as wine64 starts the program: LAUNCHER... LETTERKILN FONT)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image
from Xlib import X, display as xdisplay, protocol

FUCHSIA = (255, 0, 255)
# Each wait ends as soon as its condition holds; the bound only has to outlast
# a slow machine (a loaded one, a sanitizer build).
WAIT = 60


def read_font(path):
    data = open(path, "rb").read()
    count, height = data[0], data[1]
    palette = [tuple(data[len(data) - 768 + 3 * i: len(data) - 768 + 3 * i + 3]) for i in range(256)]
    glyphs, pos = [], 2
    for _ in range(count):
        w = data[pos]
        glyphs.append((w, data[pos + 1: pos + 1 + w * height]))
        pos += 1 + w * height
    return height, palette, glyphs


def expected_strip(path):
    """The strip as the window should show it: glyphs side by side, each followed by a fuchsia column."""
    height, palette, glyphs = read_font(path)
    width = sum(w + 1 for w, _ in glyphs)
    strip = Image.new("RGB", (width, height), FUCHSIA)
    x = 0
    for w, pixels in glyphs:
        for r in range(height):
            for c in range(w):
                strip.putpixel((x + c, r), palette[pixels[r * w + c]])
        x += w + 1
    return strip


def start_xvfb():
    # -noreset: by default the server resets when its last client leaves (a
    # program killed, the next not yet connected) and refuses connections while
    # it does, so a program started then finds no display.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    return xvfb, ":" + number.decode().strip()


def stop(processes, xvfb, folder):
    """Ends what a run started: its programs, its Xvfb, its scratch folder."""
    for p in processes:
        if p is not None:
            p.kill()
            p.wait()
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(folder, ignore_errors=True)


def find_window(env, title="^Letterkiln$", timeout=WAIT):
    deadline = time.time() + timeout
    while time.time() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                             env=env, capture_output=True, text=True)
        ids = out.stdout.split()
        if ids:
            return int(ids[0])
        time.sleep(0.2)
    raise RuntimeError("no window titled " + title)


def window_origin(env, wid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(wid)],
                         env=env, capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def locate(shot, strip, origin, columns):
    """Where in the screenshot the strip's first columns stand, searched near the strip area."""
    ox, oy = origin
    want = [[strip.getpixel((x, y)) for x in range(columns)] for y in range(strip.height)]
    for dy in range(40, 50):
        for dx in range(0, 6):
            if all(shot.getpixel((ox + dx + x, oy + dy + y)) == want[y][x]
                   for y in range(strip.height) for x in range(columns)):
                return ox + dx, oy + dy
    return None


def close_politely(disp_name, wid):
    d = xdisplay.Display(disp_name)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    window = d.create_resource_object("window", wid)
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.sync()  # a round trip: the server has handled the request before we go
    d.close()


def main():
    program, font, artifacts = sys.argv[1:4]
    launcher = sys.argv[4:]
    os.makedirs(artifacts, exist_ok=True)
    strip = expected_strip(font)
    xvfb, disp = start_xvfb()
    app = None
    # The program's settings and recovery copies go to folders of the test's
    # own, never the user's.
    config = tempfile.mkdtemp(prefix="letterkiln-config-")
    try:
        env = dict(os.environ, DISPLAY=disp, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config,
                   XDG_STATE_HOME=os.path.join(config, "state"))
        env.pop("WAYLAND_DISPLAY", None)
        app = subprocess.Popen(launcher + [program, font], env=env)
        wid = find_window(env)
        x, y, w, h = window_origin(env, wid)
        assert (w, h) == (644, 211), (w, h)
        shot_path = os.path.join(artifacts, "real_window.png")
        found = None
        deadline = time.time() + WAIT
        while time.time() < deadline and not found:
            time.sleep(0.3)
            subprocess.run(["import", "-window", "root", shot_path], env=env, check=True)
            shot = Image.open(shot_path).convert("RGB")
            found = locate(shot, strip, (x, y), 40)
        assert found, "the strip's first columns are not on the screen"
        sx, sy = found
        # Every column of the strip that fits in the view is shown 1:1.
        visible = min(strip.width, w - 90 - (sx - x) - 2)
        bad = [(c, r) for r in range(strip.height) for c in range(visible)
               if shot.getpixel((sx + c, sy + r)) != strip.getpixel((c, r))]
        assert not bad, "pixels differ from the font at %s" % bad[:5]
        whites = sum(shot.getpixel((sx + c, sy + r)) == (255, 255, 255)
                     for r in range(strip.height) for c in range(visible))
        assert whites > 0, "no white glyph pixel shown"
        print("strip shown at (%d, %d) of the window, %d columns checked" % (sx - x, sy - y, visible))

        # Ctrl+E opens the glyph editor, in a window of its own that the
        # screen (1024 x 768, smaller than the editor's first size) holds whole.
        subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], env=env, check=True)
        subprocess.run(["xdotool", "key", "ctrl+e"], env=env, check=True)
        editor = find_window(env, "^glyph editor$")
        ex, ey, ew, eh = window_origin(env, editor)
        assert ex >= 0 and ey >= 0 and ex + ew <= 1024 and ey + eh <= 768, (ex, ey, ew, eh)
        subprocess.run(["import", "-window", "root", os.path.join(artifacts, "real_window_editor.png")],
                       env=env, check=True)
        print("glyph editor shown at (%d, %d), %d x %d" % (ex, ey, ew, eh))

        close_politely(disp, wid)
        try:
            status = app.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end after its window was closed")
        assert status == 0, "exit status %d" % status
        app = None
        print("1 passed, 0 failed")
    finally:
        stop([app], xvfb, config)


if __name__ == "__main__":
    main()

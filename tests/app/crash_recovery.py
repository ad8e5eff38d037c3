#!/usr/bin/python3
"""The real program under a private Xvfb, killed with SIGKILL after an edit:
the recovery copy it kept is left behind, a second program running meanwhile
does not take it, and the next start offers it and restores it.

Usage: crash_recovery.py LETTERKILN FONT
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_window import WAIT, find_window, start_xvfb, stop, window_origin, close_politely  # noqa: E402

CONVERTER_SIZE = (644, 211)


def windows(env, title="^Letterkiln$"):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                         env=env, capture_output=True, text=True)
    return [int(w) for w in out.stdout.split()]


def question_box(env, timeout=WAIT):
    """The message box: titled as the program, but not the converter window's size."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for wid in windows(env):
            if window_origin(env, wid)[2:] != CONVERTER_SIZE:
                return wid
        time.sleep(0.2)
    return None


def copies(state):
    return sorted(glob.glob(os.path.join(state, "letterkiln", "*.fon")))


def wait_for(predicate, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


def glyph_count(path):
    with open(path, "rb") as f:
        return f.read(1)[0]


def main():
    program, sample = sys.argv[1:3]
    xvfb, disp = start_xvfb()
    home = tempfile.mkdtemp(prefix="letterkiln-crash-")
    config, state = os.path.join(home, "config"), os.path.join(home, "state")
    font = os.path.join(home, "font.fon")
    shutil.copy(sample, font)
    running = []
    try:
        env = dict(os.environ, DISPLAY=disp, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config, XDG_STATE_HOME=state)
        env.pop("WAYLAND_DISPLAY", None)

        def start(*args):
            running.append(subprocess.Popen([program, *args], env=env))
            return running[-1]

        # An edit (Ctrl+D duplicates the glyph) in the editor: the copy comes
        # within a second or so, one glyph more than the file.
        first = start(font)
        wid = find_window(env)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], env=env, check=True)
        subprocess.run(["xdotool", "key", "ctrl+e"], env=env, check=True)
        editor = find_window(env, "^glyph editor$")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(editor)], env=env, check=True)
        subprocess.run(["xdotool", "key", "ctrl+d"], env=env, check=True)
        made = wait_for(lambda: copies(state), WAIT)
        assert len(made) == 1, made
        copy = made[0]
        assert glyph_count(copy) == glyph_count(font) + 1, (glyph_count(copy), glyph_count(font))
        with open(copy, "rb") as f:
            kept = f.read()
        print("copy written:", os.path.basename(copy))

        # A second program started meanwhile asks nothing: the copy is the first's.
        # It would ask right after its window shows; a question open then would
        # also keep the close below from ending it, as a modal box blocks it.
        second = start()
        assert wait_for(lambda: len(windows(env)) >= 2, WAIT), "the second program shows no window"
        assert question_box(env, timeout=2) is None, "the second program offered a running one's copy"
        second_wid = [w for w in windows(env) if w != wid][0]
        close_politely(disp, second_wid)
        try:
            status = second.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise AssertionError("the second program did not end when closed (a question open?)")
        assert status == 0, "exit status %d" % status
        running.remove(second)

        first.send_signal(signal.SIGKILL)
        first.wait()
        running.remove(first)
        assert copies(state) == [copy], copies(state)
        print("killed; the copy stays")

        # The next start asks; Enter takes the default, restore. The copy then
        # is the new run's own (the edits are still unsaved), the old one gone.
        third = start()
        box = question_box(env)
        assert box, "no question at the next start"
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], env=env, check=True)
        subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
        restored = wait_for(lambda: [c for c in copies(state) if c != copy] if not os.path.exists(copy) else None,
                            WAIT)
        assert restored and len(restored) == 1, copies(state)
        with open(restored[0], "rb") as f:
            assert f.read() == kept, "the restored font is not the copy's"
        print("restored as", os.path.basename(restored[0]))
        third.send_signal(signal.SIGKILL)
        third.wait()
        running.remove(third)
        print("1 passed, 0 failed")
    finally:
        stop(running, xvfb, home)


if __name__ == "__main__":
    main()

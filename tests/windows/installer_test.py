#!/usr/bin/python3
"""The Windows installer, under Wine: a silent install (/S) puts the programs
in the user's own programs folder with a Start-menu entry and an entry among
the user's installed programs, asking for nothing machine-wide; the installed
letterkiln-cli.exe reads the sample font; the uninstaller takes it all away.

Usage: installer_test.py SETUP_EXE SAMPLE_FON WINE64
"""
import os
import subprocess
import sys
import time
import unittest

SETUP = SAMPLE = WINE = None
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Letterkiln"
# The uninstaller copies itself away and returns at once: its work is waited for.
WAIT = 60


def wine(*args, **kwargs):
    return subprocess.run([WINE, *args], capture_output=True, text=True, timeout=120, **kwargs)


def unix_path(windows_path):
    result = wine("winepath", "-u", windows_path)
    assert result.returncode == 0, result.stderr
    return result.stdout.strip()


def folder(variable):
    result = wine("cmd", "/c", "echo %" + variable + "%")
    return unix_path(result.stdout.strip())


def key_exists(root, key):
    return wine("reg", "query", root + "\\" + key).returncode == 0


class Installer(unittest.TestCase):
    def test_installs_for_the_user_and_uninstalls_without_a_trace(self):
        programs = os.path.join(folder("LOCALAPPDATA"), "Programs")
        target = os.path.join(programs, "Letterkiln")
        start_menu = os.path.join(folder("APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs", "Letterkiln")
        self.assertFalse(os.path.exists(target), "installed before the test")

        result = wine(SETUP, "/S")
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ["letterkiln.exe", "letterkiln-cli.exe", "letterkiln-render.exe", "Qt6Widgets.dll",
                     "platforms/qwindows.dll", "sample.fon", "README.md", "licenses/Qt/LGPL-3.0-only.txt",
                     "uninstall.exe"]:
            self.assertTrue(os.path.isfile(os.path.join(target, name)), name)
        self.assertTrue(os.path.isfile(os.path.join(start_menu, "Letterkiln.lnk")), os.listdir(start_menu))
        self.assertTrue(key_exists("HKCU", UNINSTALL_KEY))
        self.assertFalse(key_exists("HKLM", UNINSTALL_KEY))

        result = wine(os.path.join(target, "letterkiln-cli.exe"), "info", SAMPLE)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.splitlines()[0], "images : 94 height : 16 pixels")

        result = wine(os.path.join(target, "uninstall.exe"), "/S")
        self.assertEqual(result.returncode, 0, result.stderr)
        deadline = time.time() + WAIT
        while os.path.exists(target) and time.time() < deadline:
            time.sleep(0.2)
        self.assertFalse(os.path.exists(target), os.listdir(target) if os.path.exists(target) else None)
        self.assertFalse(os.path.exists(start_menu))
        self.assertFalse(key_exists("HKCU", UNINSTALL_KEY))
        self.assertFalse(key_exists("HKCU", r"Software\The Letterkiln developers"))
        self.assertTrue(os.path.isdir(programs))


if __name__ == "__main__":
    SETUP, SAMPLE, WINE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)

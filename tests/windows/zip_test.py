#!/usr/bin/python3
"""The Windows zip holds what its programs need: every DLL that a program or a
plugin in it imports is in it or is one of Windows' own (those Wine has too),
the plugins Qt loads by name are where Qt looks for them, and the sample font,
the README and the licences are there. Then its programs start from the
unpacked folder alone, under Wine.

Usage: zip_test.py ZIP SAMPLE_FON WINE64
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

ZIP = SAMPLE = WINE = None
OBJDUMP = "x86_64-w64-mingw32-objdump"
# Windows' own DLLs: the ones Wine provides, by the names Windows gives them,
# and the API sets (api-ms-win-*) that Windows maps onto its DLLs itself.
WINDOWS_DLLS = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"


def windows_own(dll, system):
    return dll in system or dll.startswith(("api-ms-win-", "ext-ms-win-"))


def imports(path):
    out = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True, check=True).stdout
    return re.findall(r"^\s*DLL Name: (\S+)", out, re.M)


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        with zipfile.ZipFile(ZIP) as z:
            cls.names = z.namelist()
            z.extractall(cls.tmp.name)
        tops = {n.split("/")[0] for n in cls.names}
        assert len(tops) == 1, tops
        cls.root = os.path.join(cls.tmp.name, tops.pop())

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def files(self):
        for folder, _, names in os.walk(self.root):
            for name in names:
                yield os.path.relpath(os.path.join(folder, name), self.root).replace(os.sep, "/")

    def test_it_is_named_for_the_version_and_holds_the_programs_and_documents(self):
        version = re.search(r"letterkiln-(\d+\.\d+\.\d+)-win64\.zip$", ZIP)
        self.assertTrue(version, ZIP)
        files = set(self.files())
        for name in ["letterkiln.exe", "letterkiln-cli.exe", "letterkiln-render.exe", "platforms/qwindows.dll",
                     "platforms/qoffscreen.dll", "styles/qwindowsvistastyle.dll", "sample.fon", "README.md",
                     "licenses/Qt/LGPL-3.0-only.txt", "licenses/Qt/GPL-3.0-only.txt"]:
            self.assertIn(name, files)
        with open(os.path.join(self.root, "sample.fon"), "rb") as a, open(SAMPLE, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_every_imported_dll_is_in_it_or_windows_own(self):
        have = {os.path.basename(f).lower() for f in self.files() if f.lower().endswith(".dll")}
        system = {name.lower() for name in os.listdir(WINDOWS_DLLS)}
        for name in self.files():
            if not name.lower().endswith((".exe", ".dll")):
                continue
            for dll in imports(os.path.join(self.root, name)):
                with self.subTest(program=name, dll=dll):
                    self.assertTrue(dll.lower() in have or windows_own(dll.lower(), system),
                                    "%s needs %s" % (name, dll))

    def test_every_dll_in_it_is_loaded_by_something(self):
        # Plugins are loaded by name, not imported: they stand in their folders.
        wanted = {dll.lower() for name in self.files() if name.lower().endswith((".exe", ".dll"))
                  for dll in imports(os.path.join(self.root, name))}
        for name in self.files():
            if name.lower().endswith(".dll") and "/" not in name:
                with self.subTest(dll=name):
                    self.assertIn(name.lower(), wanted)

    def test_its_programs_start_from_the_unpacked_folder(self):
        env = dict(os.environ)
        env.pop("WINEPATH", None)
        result = subprocess.run([WINE, "letterkiln-cli.exe", "info", "sample.fon"], cwd=self.root, env=env,
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.splitlines()[0], "images : 94 height : 16 pixels")
        # The render helper loads Qt's DLLs as it starts.
        result = subprocess.run([WINE, "letterkiln-render.exe", "--help"], cwd=self.root, env=env,
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Usage:", result.stdout)


if __name__ == "__main__":
    ZIP, SAMPLE, WINE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)

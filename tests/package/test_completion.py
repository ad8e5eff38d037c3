#!/usr/bin/python3
"""The bash completion of letterkiln-cli, sourced into a real bash with
bash-completion's helpers and called as bash calls it on Tab.

Usage: test_completion.py CLI COMPLETION_FILE
"""
import os
import subprocess
import sys
import tempfile
import unittest

CLI = COMPLETION = None

# Calls the completion function for the words given as arguments, the last
# being the one under the cursor, and prints what it offers, one a line.
SCRIPT = r"""
source /usr/share/bash-completion/bash_completion
source "$COMPLETION"
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
_letterkiln_cli
printf '%s\n' "${COMPREPLY[@]}"
"""


class Completion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        for name in ("font.fon", "OLD.FON", "strip.bmp", "picture.png", "notes.txt"):
            open(os.path.join(cls.tmp.name, name), "w").close()
        os.mkdir(os.path.join(cls.tmp.name, "folder"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def complete(self, *words, cwd=None):
        result = subprocess.run(["bash", "-c", SCRIPT, "bash", CLI, *words], cwd=cwd or self.tmp.name,
                                capture_output=True, text=True, env=dict(os.environ, COMPLETION=COMPLETION))
        self.assertEqual(result.returncode, 0, result.stderr)
        return set(result.stdout.split("\n")) - {""}

    def test_offers_every_command_of_the_help(self):
        help_text = subprocess.run([CLI, "--help"], capture_output=True, text=True, check=True).stdout
        listed = help_text.split("Subcommands:\n")[1].splitlines()
        commands = {line.split()[0] for line in listed if line.startswith("  ")}
        self.assertLessEqual({"info", "export", "import", "render"}, commands)
        self.assertEqual(self.complete(""), commands)

    def test_offers_by_the_word_under_the_cursor(self):
        cases = [
            (("i",), {"info", "import"}),
            (("--",), {"--help", "--version"}),
            (("info", "--"), {"--help", "--json", "--version"}),
            (("render", "--b"), {"--bitmap-font", "--bold"}),
            (("import", "--separator", "1,2,3", "--"), {"--help", "--into-palette", "--separator", "--version"}),
            # A font, a bitmap (BMP or PNG), or any file for an output; folders too.
            (("info", ""), {"font.fon", "OLD.FON", "folder"}),
            (("export", "--help", ""), {"font.fon", "OLD.FON", "folder"}),
            (("import", ""), {"strip.bmp", "picture.png", "folder"}),
            (("import", "--separator", "1,2,3", ""), {"strip.bmp", "picture.png", "folder"}),
            (("export", "font.fon", ""), {"font.fon", "OLD.FON", "strip.bmp", "picture.png", "notes.txt", "folder"}),
            (("import", "strip.bmp", "n"), {"notes.txt"}),
            # The options that name a font take a font.
            (("import", "--into-palette", ""), {"font.fon", "OLD.FON", "folder"}),
            (("import", "strip.bmp", "new.fon", "--into-palette", ""), {"font.fon", "OLD.FON", "folder"}),
            (("make", "--palette-from", ""), {"font.fon", "OLD.FON", "folder"}),
            (("import", "--into-palette", "font.fon", ""), {"strip.bmp", "picture.png", "folder"}),
            # preview's TEXT is a text; its OUT after it is any file.
            (("preview", "font.fon", ""), set()),
            (("preview", "font.fon", "Příliš", "n"), {"notes.txt"}),
            # A value typed as INT:CODEPAGE or INT:INT in [...] is a value, not a positional.
            (("preview", "--codepage", "1251", ""), {"font.fon", "OLD.FON", "folder"}),
            (("preview", "--scale", "4", "font.fon", ""), set()),
            (("coverage", "--codepage", ""), set()),
            # A character map is any file, and so is what --from and --to take
            # beside a code page's number; encode's --font is a font.
            (("coverage", "--map", ""), {"font.fon", "OLD.FON", "strip.bmp", "picture.png", "notes.txt", "folder"}),
            (("reencode", "--to", "n"), {"notes.txt"}),
            (("reencode", "--from", "1250", "--to", "1251", ""), {"font.fon", "OLD.FON", "folder"}),
            (("encode", "--font", ""), {"font.fon", "OLD.FON", "folder"}),
            (("encode", "--map", "notes.txt", "--"), {"--codepage", "--font", "--help", "--map", "--version"}),
            # The value of an option is no file.
            (("import", "--separator", ""), set()),
            (("render", "--size", ""), set()),
            # compose's --mark: a kind of mark, then a picture after its "=".
            (("compose", "--mark", "car"), {"caron=", "caron-beside="}),
            (("compose", "--mark", "caron="), {"caron=strip.bmp", "caron=picture.png", "caron=folder"}),
            (("compose", "--mark", "caron=strip.bmp", ""), {"font.fon", "OLD.FON", "folder"}),
            (("compose", "--add-rows", "font.fon", "n"), {"notes.txt"}),
            # An unknown command has nothing to offer.
            (("frob", ""), set()),
        ]
        for words, offered in cases:
            with self.subTest(words=words):
                self.assertEqual(self.complete(*words), offered)

    def test_bitmap_font_offers_psf_and_bdf_files(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("Lat2-Terminus16.psf.gz", "vga.psf", "9x15.bdf", "font.fon", "notes.txt"):
                open(os.path.join(folder, name), "w").close()
            for command in ("render", "make"):
                with self.subTest(command=command):
                    self.assertEqual(self.complete(command, "--bitmap-font", "", cwd=folder),
                                     {"Lat2-Terminus16.psf.gz", "vga.psf", "9x15.bdf"})

    def test_family_offers_the_installed_families(self):
        offered = self.complete("render", "--family", "DejaVu S")
        self.assertIn("DejaVu Sans", offered)
        self.assertTrue(all(family.startswith("DejaVu S") for family in offered), offered)


if __name__ == "__main__":
    CLI, COMPLETION = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""The Debian package as CPack made it: its control fields, its files, its
copyright and changelog as Debian reads them, lintian's verdict, and the
programs run from a copy unpacked with dpkg -x; then installed and purged by
dpkg in a scratch root of its own, which must be left empty.

Usage: test_deb.py PACKAGE_DIR VERSION SAMPLE_FON SOURCE_DIR
"""
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

from debian import changelog, copyright
from PIL import Image

PACKAGE_DIR = VERSION = SAMPLE = SOURCE = None

ICON_SIZES = (16, 32, 48, 64, 128, 256)
FILES = {
    "usr/bin/letterkiln",
    "usr/bin/letterkiln-cli",
    "usr/bin/letterkiln-render",
    "usr/share/applications/letterkiln.desktop",
    "usr/share/metainfo/io.github.letterkiln.Letterkiln.metainfo.xml",
    "usr/share/man/man1/letterkiln.1.gz",
    "usr/share/man/man1/letterkiln-cli.1.gz",
    "usr/share/man/man1/letterkiln-render.1.gz",
    "usr/share/doc/letterkiln/copyright",
    "usr/share/doc/letterkiln/changelog.gz",
    "usr/share/bash-completion/completions/letterkiln-cli",
} | {f"usr/share/icons/hicolor/{s}x{s}/apps/letterkiln.png" for s in ICON_SIZES}

# What the package must depend on whatever the build: the Qt and C++ runtimes
# its binaries link, and the fonts the font maker draws in.
DEPENDS = {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-wine",
           "fonts-dejavu-core"}

# dpkg looks for ldconfig and friends on PATH.
ENV = dict(os.environ, PATH=os.environ.get("PATH", "") + ":/usr/local/sbin:/usr/sbin:/sbin")


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, env=kw.pop("env", ENV), **kw)


class Deb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        arch = run("dpkg", "--print-architecture", check=True).stdout.strip()
        cls.deb = os.path.join(PACKAGE_DIR, f"letterkiln_{VERSION}_{arch}.deb")
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.tmp.name, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root, check=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name, check=True).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "letterkiln")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Section"), "graphics")
        self.assertTrue(self.field("Description").startswith("converter between GTA bitmap fonts"))

    def test_depends_on_the_runtimes_and_fonts_and_each_is_installable(self):
        depends = self.field("Depends")
        names = {re.match(r"\s*([a-z0-9][a-z0-9+.-]*)", part).group(1) for part in depends.split(",")}
        self.assertLessEqual(DEPENDS, names, depends)
        for name in sorted(names):
            with self.subTest(name=name):
                self.assertFalse(name.endswith("-dev"), depends)
                status = run("dpkg-query", "-W", "-f=${Status}", name).stdout
                self.assertEqual(status, "install ok installed")

    def test_files_are_exactly_what_an_installation_needs(self):
        listing = run("dpkg-deb", "-c", self.deb, check=True).stdout.splitlines()
        files = {line.split()[-1].removeprefix("./") for line in listing if line.startswith("-")}
        self.assertEqual(files, FILES)
        # Everything below /usr, owned by root, the programs executable.
        for line in listing:
            mode, owner, *_, path = line.split()
            self.assertTrue(path.startswith("./usr/"), line)
            self.assertEqual(owner, "root/root", line)
            if "/bin/" in path and mode.startswith("-"):
                self.assertEqual(mode, "-rwxr-xr-x", line)

    def test_icons_are_of_their_folders_size_with_a_transparent_background(self):
        for size in ICON_SIZES:
            with self.subTest(size=size), Image.open(
                    os.path.join(self.root, f"usr/share/icons/hicolor/{size}x{size}/apps/letterkiln.png")) as icon:
                self.assertEqual(icon.size, (size, size))
                self.assertEqual(icon.convert("RGBA").getpixel((0, 0))[3], 0)
                # Drawn from pixel art by whole blocks: no colours made by smoothing.
                self.assertLessEqual(len(icon.convert("RGBA").getcolors(1 << 16)), 17)

    def test_the_programs_run_from_the_unpacked_copy(self):
        cli = os.path.join(self.root, "usr/bin/letterkiln-cli")
        version = run(cli, "--version")
        self.assertEqual((version.returncode, version.stdout), (0, f"letterkiln-cli {VERSION}\n"))
        info = run(cli, "info", SAMPLE)
        self.assertEqual(info.returncode, 0, info.stderr)
        self.assertTrue(info.stdout.startswith("images : 94 height : 16 pixels"))
        # render hands over to the letterkiln-render beside it.
        out = os.path.join(self.tmp.name, "strip.bmp")
        render = run(cli, "render", out)
        self.assertEqual((render.returncode, render.stderr), (0, ""))
        with Image.open(out) as strip:
            self.assertEqual(strip.mode, "RGB")

    def test_the_menu_entry_starts_the_program(self):
        with open(os.path.join(self.root, "usr/share/applications/letterkiln.desktop")) as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        program, argument = entry["Exec"].split()
        self.assertEqual(argument, "%f")
        window = subprocess.Popen([os.path.join(self.root, "usr/bin", program), SAMPLE],
                                  env=dict(ENV, QT_QPA_PLATFORM="offscreen"),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            time.sleep(1.5)
            running = window.poll() is None
        finally:
            window.terminate()
            _, errors = window.communicate()
        self.assertTrue(running, errors)

    def test_man_and_bash_completion_find_their_files_by_name(self):
        share = os.path.join(self.root, "usr/share")
        programs = ("letterkiln", "letterkiln-cli", "letterkiln-render")
        pages = run("man", "-M", os.path.join(share, "man"), "-w", *programs)
        self.assertEqual(pages.stdout.split(), [os.path.join(share, "man/man1", page + ".1.gz")
                                                for page in programs])
        # bash-completion loads a command's completion on its first Tab, looking below XDG_DATA_DIRS.
        loaded = run("bash", "-c", "source /usr/share/bash-completion/bash_completion; "
                     "__load_completion letterkiln-cli && complete -p letterkiln-cli",
                     env=dict(ENV, XDG_DATA_DIRS=share))
        self.assertEqual(loaded.stdout, "complete -F _letterkiln_cli letterkiln-cli\n", loaded.stderr)

    def test_lintian_finds_no_error_and_no_warning(self):
        result = run("lintian", "--info", self.deb)
        found = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(found, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_copyright_is_machine_readable_and_carries_the_licence(self):
        with open(os.path.join(self.root, "usr/share/doc/letterkiln/copyright"), encoding="utf-8") as f:
            # Strict: a malformed paragraph or field is an error, not a warning.
            parsed = copyright.Copyright(f, strict=True)
        self.assertEqual(parsed.header.upstream_name, "Letterkiln")
        with open(os.path.join(SOURCE, "LICENSE")) as f:
            title, notice, text = f.read().split("\n\n", 2)
        ours = parsed.find_files_paragraph("app/main.cpp")
        self.assertEqual(ours.files, ("*",))
        self.assertEqual(("Copyright (c) " + ours.copyright, ours.license.synopsis), (notice, "Expat"))
        licences = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
        self.assertEqual(licences["Expat"], text.strip())
        # Each file named has a paragraph of its licence, and is there to be named.
        for paragraph in parsed.all_files_paragraphs():
            with self.subTest(files=paragraph.files):
                self.assertTrue(licences.get(paragraph.license.synopsis), paragraph.license.synopsis)
                for pattern in set(paragraph.files) - {"*"}:
                    self.assertTrue(glob.glob(os.path.join(SOURCE, pattern)), pattern)

    def test_changelog_is_compressed_and_its_latest_entry_is_this_version(self):
        with gzip.open(os.path.join(self.root, "usr/share/doc/letterkiln/changelog.gz"), "rt") as f:
            latest = changelog.Changelog(f, strict=True)
        self.assertEqual((latest.package, str(latest.version)), ("letterkiln", VERSION))
        self.assertEqual(latest.author, self.field("Maintainer"))

    def test_appstream_finds_the_desktop_entry_of_the_installed_tree(self):
        result = run("appstreamcli", "validate-tree", "--no-net", self.root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_dpkg_installs_and_purges_leaving_nothing(self):
        if os.geteuid() != 0:
            self.skipTest("dpkg sets root as owner")
        scratch = os.path.join(self.tmp.name, "dpkg-root")
        admin = os.path.join(scratch, "var/lib/dpkg")
        for sub in ("info", "updates", "triggers"):
            os.makedirs(os.path.join(admin, sub))
        for name in ("status", "available"):
            open(os.path.join(admin, name), "w").close()
        dpkg = ["dpkg", "--root=" + scratch, "--log=/dev/null", "--force-depends"]
        installed = run(*dpkg, "--install", self.deb)
        self.assertEqual(installed.returncode, 0, installed.stderr)
        self.assertTrue(os.path.isfile(os.path.join(scratch, "usr/bin/letterkiln-cli")))
        purged = run(*dpkg, "--purge", "letterkiln")
        self.assertEqual(purged.returncode, 0, purged.stderr)
        self.assertEqual(os.listdir(scratch), ["var"])


if __name__ == "__main__":
    PACKAGE_DIR, VERSION, SAMPLE, SOURCE = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)

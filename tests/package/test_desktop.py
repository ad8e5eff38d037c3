#!/usr/bin/python3
"""The desktop entry and the AppStream metainfo, checked by their validators
(hints and pedantic notes aside, nothing may be reported) and for what the
validators leave optional but a software centre shows.

Usage: test_desktop.py DESKTOP_FILE METAINFO_FILE SOURCE_DIR VERSION
"""
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

DESKTOP = METAINFO = SOURCE = VERSION = None


class Desktop(unittest.TestCase):
    def test_desktop_entry_passes_desktop_file_validate(self):
        result = subprocess.run(["desktop-file-validate", DESKTOP], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_desktop_entry_claims_no_file_type(self):
        # .fon is also the extension of Windows bitmap fonts.
        with open(DESKTOP) as f:
            self.assertFalse([line for line in f if line.startswith("MimeType")])

    def test_metainfo_passes_appstreamcli_validate(self):
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--no-color", METAINFO],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        reported = [line for line in result.stdout.splitlines() if line.lstrip()[:2] in ("E:", "W:", "I:")]
        self.assertEqual(reported, [])

    def test_metainfo_has_what_a_software_centre_shows(self):
        root = ET.parse(METAINFO).getroot()
        for path in ("summary", "description/p", "project_license", "content_rating",
                     "screenshots/screenshot/image"):
            with self.subTest(element=path):
                self.assertTrue((root.findtext(path) or "").strip() or root.find(path) is not None)
        self.assertEqual(root.findtext("launchable"), os.path.basename(DESKTOP))
        # The screenshot is a file of this repository, as the URL's path below the branch names it.
        url = root.findtext("screenshots/screenshot/image")
        self.assertTrue(os.path.isfile(os.path.join(SOURCE, url.split("/main/", 1)[1])), url)
        # The release a software centre shows is the project's version.
        self.assertEqual(root.find("releases/release").get("version"), VERSION)


if __name__ == "__main__":
    DESKTOP, METAINFO, SOURCE, VERSION = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)

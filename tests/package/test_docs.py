#!/usr/bin/python3
"""The man pages: rendered by man without warnings, and letterkiln-cli's page
(and the README) in step with what the program's --help lists, so that a
command or an option cannot be added or removed without them.

Usage: test_docs.py CLI MAN_DIR DOCS_DIR README VERSION
"""
import os
import re
import subprocess
import sys
import unittest

CLI = MAN_DIR = DOCS = README = VERSION = None

# Options that every command has; the man page tells them once, under OPTIONS.
COMMON = {"-h", "--help", "--version"}


def sections(help_text):
    """A CLI11 help text as {"Options": [...], "Subcommands": [...], ...}: the
    first word of each item (the items are indented by two spaces; the lines
    of a long description, by more)."""
    found, current = {}, None
    for line in help_text.splitlines():
        if re.fullmatch(r"[A-Z][a-z]+:", line):
            current = found.setdefault(line[:-1], [])
        elif current is not None and re.match(r"  \S", line):
            current.append(line.split()[0])
        elif not line.startswith(" "):
            current = None
    return found


def commands(path=(), program=None):
    """Every command of letterkiln-cli (or another program) as (path, options,
    positionals), subcommands included."""
    result = subprocess.run([program or CLI, *path, "--help"], capture_output=True, text=True, check=True)
    found = sections(result.stdout)
    options = {name for item in found.get("Options", []) for name in item.split(",")}
    yield path, options, found.get("Positionals", [])
    for name in found.get("Subcommands", []):
        yield from commands(path + (name,), program)


def man_sections(source):
    """A Markdown man page as {"COMMANDS": text, ...}."""
    parts = re.split(r"^# (.+)$", source, flags=re.M)
    return dict(zip(parts[1::2], parts[2::2]))


def entries(text):
    """A definition list as {term line: the term and its definition}."""
    items = re.split(r"^(?=\*\*)", text, flags=re.M)
    return {item.splitlines()[0]: item for item in items if item.startswith("**")}


class ManPages(unittest.TestCase):
    def test_each_page_renders_without_warnings(self):
        for page in ("letterkiln", "letterkiln-cli", "letterkiln-render"):
            with self.subTest(page=page):
                result = subprocess.run(["man", "--warnings", "-l", os.path.join(MAN_DIR, page + ".1.gz")],
                                        capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertIn("NAME", result.stdout)
                self.assertIn("Letterkiln " + VERSION, result.stdout)
                self.assertLessEqual(max(len(line) for line in result.stdout.splitlines()), 80)


class CliPageAgreesWithHelp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(DOCS, "letterkiln-cli.1.md")) as f:
            cls.page = man_sections(f.read())
        with open(README) as f:
            cls.readme = f.read()
        cls.commands = list(commands())

    def test_the_programs_own_options_are_under_options(self):
        (path, options, _), *_ = self.commands
        self.assertEqual(path, ())
        self.assertEqual(options, COMMON)
        for option in options:
            self.assertRegex(self.page["OPTIONS"], rf"\n(\*\*-\S+\*\*, )*\*\*{option}\*\*", option)

    def test_every_command_has_an_entry_with_its_options_and_arguments(self):
        documented = entries(self.page["COMMANDS"])
        for path, options, positionals in self.commands[1:]:
            name = " ".join(path)
            with self.subTest(command=name):
                self.assertLessEqual(COMMON, options)
                term = next((t for t in documented if t.startswith(f"**{name}**")), None)
                self.assertIsNotNone(term, f"no entry for {name} under COMMANDS")
                for option in options - COMMON:
                    # In the term (the usage) and as a term of its own below.
                    self.assertIn(f"**{option}**", term)
                    self.assertRegex(documented[term], rf"\n +\*\*{option}\*\*", f"{option} of {name}")
                for positional in positionals:
                    self.assertIn(f"*{positional}*", term)
                self.assertIn(f"**letterkiln-cli** **{name}**", self.page["SYNOPSIS"])
                self.assertIn(f"letterkiln-cli {name}", self.readme)
                for option in options - COMMON:
                    self.assertIn(option, self.readme)

    def test_no_entry_names_a_command_that_is_gone(self):
        names = {" ".join(path) for path, _, _ in self.commands[1:]}
        for term in entries(self.page["COMMANDS"]):
            with self.subTest(term=term):
                self.assertIn(re.match(r"\*\*(.+?)\*\*", term).group(1), names)

    def test_the_exit_statuses_are_those_of_the_readme(self):
        statuses = [re.match(r"\*\*(\d)\*\*", t).group(1) for t in entries(self.page["EXIT STATUS"])]
        self.assertEqual(statuses, ["0", "1", "2", "3"])
        self.assertIn("The exit status is 0 on success, 1 when", self.readme)
        self.assertIn(", 2 for wrong usage, 3 when", self.readme)


class HelperPageAgreesWithHelp(unittest.TestCase):
    """letterkiln-render's page sends the reader to render's options: the
    helper must take exactly those and its own, which its page lists."""

    def test_the_helper_takes_renders_options_and_its_own_are_on_its_page(self):
        helper = os.path.join(os.path.dirname(CLI), "letterkiln-render")
        (_, options, positionals), = commands(program=helper)
        (_, render, _), = commands(("render",))
        own = {"--make", "--palette-from"}
        self.assertEqual(options - own, render)
        self.assertEqual(positionals, ["OUT"])
        with open(os.path.join(DOCS, "letterkiln-render.1.md")) as f:
            page = f.read()
        for option in options:
            with self.subTest(option=option):
                self.assertIn(f"**{option}**", page)


if __name__ == "__main__":
    CLI, MAN_DIR, DOCS, README, VERSION = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1], verbosity=2)

"""What the table generators of scripts/ share: write the table, or check that
a committed one is what would be written."""
import sys


def write_or_check(table, script, usage):
    """OUT writes table() to OUT; --check IN exits 1 unless IN holds it."""
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as f:
            if f.read() != table():
                sys.exit("%s is not what scripts/%s writes" % (sys.argv[2], script))
        return
    if len(sys.argv) != 2:
        sys.exit(usage)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(table())

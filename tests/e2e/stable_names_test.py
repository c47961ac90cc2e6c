#!/usr/bin/env python3
"""Every test's name stays the same between builds: a parameterised test is named by its name
generator, never by an index or a printed parameter (which may hold addresses).

usage: stable_names_test.py CTEST BUILD_DIR
"""
import re
import subprocess
import sys


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "-N"], cwd=build, capture_output=True, text=True, timeout=300)
    names = re.findall(r"^\s*Test\s+#\d+: (.*)$", listing.stdout, re.M)
    if not names:
        print("no tests listed:\n" + listing.stdout + listing.stderr)
        return 1
    bad = [name for name in names
           if "GetParam" in name or "-byte object" in name or re.search(r"0x[0-9a-f]{6,}", name)
           or re.search(r"\.[A-Za-z0-9_]+/\d+$", name)]
    for name in bad:
        print("unstable test name:", name)
    print(f"{len(names)} test names checked")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

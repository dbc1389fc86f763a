#!/usr/bin/env python3
"""Writes src/core/paths/NameCaseTable.inc: the simple uppercase mappings of
the Basic Multilingual Plane, by which Windows' file systems compare names,
as runs of code points that share one difference to their uppercase form.

A run is (first, last, step, delta): every step-th code point from first to
last maps to itself plus delta. A character whose uppercase form is more than
one character (German sharp s, for one) keeps its case, as in a simple
mapping. Standard library only; the table follows the Unicode version of the
Python that runs it (the committed one: Unicode 14.0.0), and the output is the
same on every run, so the committed file can be checked against the script.

Usage: scripts/make-name-case.py [output path]
"""

import sys
import unicodedata
from pathlib import Path


def runs():
    found = []
    for code in range(0x10000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        upper = chr(code).upper()
        if len(upper) == 1 and ord(upper) != code:
            delta = ord(upper) - code
            if found:
                first, last, step, d = found[-1]
                if d == delta and code - last == step:
                    found[-1] = (first, code, step, d)
                    continue
                if d == delta and first == last and code - last in (1, 2):
                    found[-1] = (first, code, code - last, d)
                    continue
            found.append((code, code, 1, delta))
    return found


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "src/core/paths/NameCaseTable.inc"
    lines = [
        "// Made by scripts/make-name-case.py from Unicode %s: {first, last, step, delta}." % unicodedata.unidata_version,
    ]
    for first, last, step, delta in runs():
        lines.append("{0x%04X, 0x%04X, %d, %d}," % (first, last, step, delta))
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Generates the tables of the characters that the XML reader takes into a name.

Usage: /usr/bin/python3 tools/gen_xml_reader_names.py [--check]

Input:
  the installed expat library (Debian package libexpat1), asked through Python's pyexpat
  module: each character of the Basic Multilingual Plane beyond ASCII is tried at the start of
  an element name and after its first letter.

Output:
  mathml/input/ReaderNameChars.gen.cpp  the ranges of name start and name characters

With --check nothing is written: the output is compared with the committed file.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_common as gc  # noqa: E402

GENERATOR = "gen_xml_reader_names.py"
COMMAND = "/usr/bin/python3 tools/gen_xml_reader_names.py"
OUTPUT = "mathml/input/ReaderNameChars.gen.cpp"


def parses(parser_create, document):
    parser = parser_create("UTF-8")
    try:
        parser.Parse(document.encode("utf-8"), True)
        return True
    except Exception:  # noqa: BLE001 - any refusal is an answer
        return False


def ranges(test):
    """[(first, last)] of the characters beyond ASCII that pass the test."""
    found, start = [], None
    for code in range(0x80, 0x10000):
        ok = not (0xD800 <= code <= 0xDFFF) and code < 0xFFFE and test(chr(code))
        if ok and start is None:
            start = code
        if not ok and start is not None:
            found.append((start, code - 1))
            start = None
    if start is not None:
        found.append((start, 0xFFFD))
    return found


def table(name, rows):
    lines = [f"constexpr SCharRange {name}[] = {{"]
    cells = [f"{{0x{a:04X}, 0x{b:04X}}}," for a, b in rows]
    for i in range(0, len(cells), 6):
        lines.append("    " + " ".join(cells[i:i + 6]))
    lines.append("};")
    return "\n".join(lines)


def main():
    check = "--check" in sys.argv[1:]
    try:
        import pyexpat
    except ImportError:
        print("input not installed: pyexpat", file=sys.stderr)
        sys.exit(gc.SKIP)
    create = pyexpat.ParserCreate
    start = ranges(lambda c: parses(create, f"<{c}/>"))
    name = ranges(lambda c: parses(create, f"<a{c}/>"))
    out = gc.banner("//", GENERATOR, COMMAND,
                    [f"{pyexpat.EXPAT_VERSION}, libexpat1 {gc.package_version('libexpat1')}"],
                    "mathml/input/ReaderNameChars.gen.cpp: the name characters of the XML reader beyond ASCII.")
    out += f"""
#include "mathml/input/XmlName.h"

#include <algorithm>
#include <iterator>

namespace Ulvo {{

namespace {{

struct SCharRange {{
  char16_t first;
  char16_t last;
}};

{table("kStartRanges", start)}

{table("kNameRanges", name)}

template <size_t N>
bool InRanges(const SCharRange (&ranges)[N], char16_t c) {{
  const SCharRange* at = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                          [](char16_t code, const SCharRange& r) {{ return code < r.first; }});
  return at != std::begin(ranges) && c <= std::prev(at)->last;
}}

}}  // namespace

bool IsReaderNameStartCharBeyondAscii(char16_t c) {{ return InRanges(kStartRanges, c); }}

bool IsReaderNameCharBeyondAscii(char16_t c) {{ return InRanges(kNameRanges, c); }}

}}  // namespace Ulvo
"""
    gc.emit({OUTPUT: out}, check)


if __name__ == "__main__":
    main()

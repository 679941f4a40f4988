#!/usr/bin/python3
"""Generates the character tables that come from the Unicode Character Database.

Usage: /usr/bin/python3 tools/gen_unicode_tables.py [--check]

Inputs:
  /usr/share/unicode/UnicodeData.txt    (Debian package unicode-data)
  /usr/share/unicode/BidiMirroring.txt  (Debian package unicode-data)
  tools/data/pua_pairs.txt              the fonts' private-use codes of Unicode characters
  tools/data/pua_decompositions.txt     the fonts' private-use codes of character pairs

Outputs:
  framework/text/Decomposition.gen.cpp  one-level canonical decompositions of the BMP
  graphics/fonts/CharTables.gen.cpp     private-use pairs (both orders) and mirror pairs
  graphics/resources/charnames.strings  character names, string resources from 14000

With --check nothing is written: the outputs are compared with the committed files.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_common as gc  # noqa: E402

GENERATOR = "gen_unicode_tables.py"
COMMAND = "/usr/bin/python3 tools/gen_unicode_tables.py"
UNICODE_DATA = os.path.join(gc.UNICODE_DIR, "UnicodeData.txt")
BIDI_MIRRORING = os.path.join(gc.UNICODE_DIR, "BidiMirroring.txt")

# Compatibility ideographs whose decompositions the program leaves out, and the Hangul block.
SKIPPED_IDEOGRAPHS = {0xFA2E, 0xFA2F, 0xFA6C, 0xFACF, 0xFAD0, 0xFAD1, 0xFAD5, 0xFAD6, 0xFAD7}
HANGUL = range(0xAC00, 0xD7A4)

FIRST_NAME_RESOURCE = 14000
MAX_NAME_ENTRIES = 5000

# Blocks whose characters get names: the ones the program shows in formulas.
NAMED_BLOCKS = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x00FF),  # Latin-1 Supplement
    (0x02B0, 0x02FF),  # Spacing Modifier Letters
    (0x0300, 0x036F),  # Combining Diacritical Marks
    (0x0370, 0x03FF),  # Greek and Coptic
    (0x2000, 0x206F),  # General Punctuation
    (0x20D0, 0x20FF),  # Combining Diacritical Marks for Symbols
    (0x2100, 0x214F),  # Letterlike Symbols
    (0x2190, 0x21FF),  # Arrows
    (0x2200, 0x22FF),  # Mathematical Operators
    (0x2300, 0x23FF),  # Miscellaneous Technical
    (0x25A0, 0x25FF),  # Geometric Shapes
    (0x27C0, 0x27EF),  # Miscellaneous Mathematical Symbols-A
    (0x27F0, 0x27FF),  # Supplemental Arrows-A
    (0x2900, 0x297F),  # Supplemental Arrows-B
    (0x2980, 0x29FF),  # Miscellaneous Mathematical Symbols-B
    (0x2A00, 0x2AFF),  # Supplemental Mathematical Operators
]
CONTROL_NAMES = {0x0009: "Tab", 0x000A: "Line feed", 0x000D: "Carriage return"}
KEPT_UPPER = {"APL", "CJK", "OK"}


def sentence_case(name):
    """LATIN CAPITAL LETTER A WITH GRAVE -> Latin capital letter A with grave."""
    words = name.split(" ")
    capital = "CAPITAL" in words
    out = []
    for i, word in enumerate(words):
        after_letter = i > 0 and word != "LETTER" and words[i - 1] in ("LETTER", "CAPITAL", "SMALL")
        if word in KEPT_UPPER:
            out.append(word)
        elif after_letter and capital and words[i - 1] != "SMALL":
            out.append(word if len(word) <= 2 else word[0] + word[1:].lower())
        else:
            out.append(word.lower())
    text = " ".join(out)
    return text[0].upper() + text[1:] if text else text


def read_pua_pairs(ucd):
    """[(unicode, private-use code)] from the pair file, unassigned code points skipped."""
    pairs = []
    with open(os.path.join(gc.ROOT, "tools/data/pua_pairs.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            fields = line.split()
            first, _, last = fields[0].partition("-")
            first, last = int(first, 16), int(last or first, 16)
            pua = int(fields[1], 16)
            for i, code in enumerate(range(first, last + 1)):
                if code in ucd:
                    pairs.append((code, pua + i))
    pairs.sort()
    codes = [p for _, p in pairs]
    if len(set(codes)) != len(codes) or len({u for u, _ in pairs}) != len(pairs):
        sys.exit("pua_pairs.txt maps a character or a private-use code twice")
    return pairs


def decompositions(ucd, pairs):
    """(sorted unique entries, repeated entries) as (code, base, mark) triples."""
    entries = {}
    for code, (_, _, _, decomposition) in ucd.items():
        if code > 0xFFFF or not decomposition or decomposition.startswith("<"):
            continue
        if code in SKIPPED_IDEOGRAPHS or code in HANGUL:
            continue
        parts = [int(x, 16) for x in decomposition.split()]
        entries[code] = (code, parts[0], parts[1] if len(parts) > 1 else 0)
    to_pua = dict(pairs)
    repeats = []
    for code, base, mark in gc.read_pua_decompositions():
        if code in entries:
            sys.exit(f"private-use decomposition {code:04X} repeats a Unicode one")
        entries[code] = (code, base, mark)
        # The fonts hold some bases at private-use codes too; the pair with that base composes
        # to the same character.
        if base in to_pua:
            repeats.append((code, to_pua[base], mark))
    return [entries[c] for c in sorted(entries)], repeats


def mirror_pairs():
    pairs = []
    with open(BIDI_MIRRORING, encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            a, b = (int(x.strip(), 16) for x in line.split(";"))
            if a <= 0xFFFF and b <= 0xFFFF:
                pairs.append((a, b))
    return sorted(pairs)


def bidi_version():
    with open(BIDI_MIRRORING, encoding="utf-8") as f:
        return f.readline().lstrip("# ").strip()


def char_names(ucd, pairs, entries):
    names = dict(CONTROL_NAMES)
    for first, last in NAMED_BLOCKS:
        for code in range(first, last + 1):
            if code in ucd and not ucd[code][0].startswith("<"):
                names[code] = sentence_case(ucd[code][0])
    for unicode, pua in pairs:
        names[pua] = sentence_case(ucd[unicode][0])
    for code, base, mark in entries:
        if 0xE000 <= code <= 0xF8FF and mark and base in ucd and mark in ucd:
            names[code] = sentence_case(ucd[base][0] + " WITH " + ucd[mark][0])
    if len(names) >= MAX_NAME_ENTRIES:
        sys.exit(f"{len(names)} character names do not fit in {MAX_NAME_ENTRIES} resources")
    return names


def cpp_rows(items, per_line, fmt):
    cells = [fmt(item) for item in items]
    lines = []
    for i in range(0, len(cells), per_line):
        lines.append("    " + " ".join(cells[i:i + per_line]))
    return "\n".join(lines)


def main():
    check = "--check" in sys.argv[1:]
    gc.require_inputs([UNICODE_DATA, BIDI_MIRRORING])
    ucd = gc.read_unicode_data(UNICODE_DATA)
    pairs = read_pua_pairs(ucd)
    entries, repeats = decompositions(ucd, pairs)
    mirrors = mirror_pairs()
    names = char_names(ucd, pairs, entries)

    ucd_input = f"UnicodeData.txt, unicode-data {gc.package_version('unicode-data')}"
    own = ["tools/data/pua_pairs.txt", "tools/data/pua_decompositions.txt"]

    decomp = gc.banner("//", GENERATOR, COMMAND, [ucd_input, own[1]],
                       "framework/text/Decomposition.gen.cpp: one-level canonical decompositions.")
    decomp += f"""
#include "framework/text/CombiningMarks.h"

namespace Ulvo {{

namespace {{

// {len(entries)} entries sorted by code: every BMP canonical decomposition (without Hangul and
// nine compatibility ideographs), then the fonts' private-use pairs; mark 0 = a singleton.
constexpr SDecomposition kDecompositions[] = {{
{cpp_rows(entries, 4, lambda e: f"{{0x{e[0]:04X}, 0x{e[1]:04X}, 0x{e[2]:04X}}},")}
}};

// Private-use codes that occur a second time with a private-use base; the first entry is the
// one a decomposition lookup gives, both compose.
constexpr SDecomposition kRepeatedDecompositions[] = {{
{cpp_rows(repeats, 4, lambda e: f"{{0x{e[0]:04X}, 0x{e[1]:04X}, 0x{e[2]:04X}}},")}
}};

}}  // namespace

std::span<const SDecomposition> GetDecompositionTable() {{ return kDecompositions; }}

std::span<const SDecomposition> GetRepeatedDecompositions() {{ return kRepeatedDecompositions; }}

}}  // namespace Ulvo
"""

    by_pua = sorted((p, u) for u, p in pairs)
    tables = gc.banner("//", GENERATOR, COMMAND,
                       [ucd_input, f"{bidi_version()}, unicode-data {gc.package_version('unicode-data')}",
                        own[0]],
                       "graphics/fonts/CharTables.gen.cpp: private-use pairs and mirrored characters.")
    tables += f"""
#include "graphics/internal/CharTableData.h"

namespace Ulvo {{

namespace {{

// {len(pairs)} pairs sorted by Unicode character.
constexpr SUnicodeToPUA kPUAByUnicode[] = {{
{cpp_rows(pairs, 5, lambda p: f"{{0x{p[0]:04X}, 0x{p[1]:04X}}},")}
}};

// The same pairs sorted by private-use code.
constexpr SPUAToUnicode kPUAByCode[] = {{
{cpp_rows(by_pua, 5, lambda p: f"{{0x{p[0]:04X}, 0x{p[1]:04X}}},")}
}};

// {len(mirrors)} Bidi mirroring pairs of the Basic Multilingual Plane, sorted by character.
constexpr SCharPair kMirrorPairs[] = {{
{cpp_rows(mirrors, 6, lambda p: f"{{0x{p[0]:04X}, 0x{p[1]:04X}}},")}
}};

}}  // namespace

std::span<const SUnicodeToPUA> GetPUAPairsByUnicode() {{ return kPUAByUnicode; }}
std::span<const SPUAToUnicode> GetPUAPairsByCode() {{ return kPUAByCode; }}
std::span<const SCharPair> GetMirrorPairs() {{ return kMirrorPairs; }}

}}  // namespace Ulvo
"""

    strings = gc.banner("#", GENERATOR, COMMAND, [ucd_input, own[0], own[1]],
                        "graphics/resources/charnames.strings: character names, code \"!\" name.")
    strings += "\n"
    number = FIRST_NAME_RESOURCE
    for code in sorted(names):
        strings += f"{number}\t{code:04X}!{names[code]}\n"
        number += 1
    strings += f"{number}\t!END!\n"

    gc.emit({"framework/text/Decomposition.gen.cpp": decomp,
             "graphics/fonts/CharTables.gen.cpp": tables,
             "graphics/resources/charnames.strings": strings}, check)


if __name__ == "__main__":
    main()

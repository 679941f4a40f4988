#!/usr/bin/python3
"""Generates the character class table of graphics/fonts/CharClassTable.gen.cpp.

Usage: /usr/bin/python3 tools/gen_char_classes.py [--check]

Inputs:
  /usr/share/unicode/UnicodeData.txt   (Debian package unicode-data): general categories, names
  tools/data/pua_pairs.txt             the fonts' private-use codes of Unicode characters
  tools/data/pua_decompositions.txt    the fonts' private-use codes of character pairs
and the rules below, which are the program's own: the token types follow the operator
dictionary's forms and priorities (fences, separators, relations, binary operators, large
operators), then the general category and name of the character; the default style names the
font that draws the character (letters italic, digits upright, Greek, the "Symbol" and
"ZRExtra" repertoires, spaces and controls).

The table is a list of ranges of consecutive characters, each with one {default style, token
type} pair per character. Characters outside every range are ("var", "None").
With --check nothing is written: the output is compared with the committed file.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_common as gc  # noqa: E402
import gen_unicode_tables as gu  # noqa: E402

GENERATOR = "gen_char_classes.py"
COMMAND = "/usr/bin/python3 tools/gen_char_classes.py"

TOKEN = {n: i for i, n in enumerate(
    "none num var func oper binop relop unop open close punct inner ctrl space".split())}
STYLE = {n: i for i, n in enumerate(
    "None Ordinary Variable LCGreek UCGreek Symbol Extra Number Space Ctrl".split())}

# Blocks whose characters are classified.
BLOCKS = [(0x0009, 0x000D), (0x0020, 0x007E), (0x00A0, 0x00FF), (0x0131, 0x0131), (0x0192, 0x0192),
          (0x02C6, 0x02DD), (0x0300, 0x036F), (0x0391, 0x03F6), (0x2000, 0x2064),
          (0x20D0, 0x20F0), (0x2100, 0x214F), (0x2190, 0x23FF), (0x25A0, 0x25FF),
          (0x2660, 0x266F), (0x27C0, 0x27FF), (0x2900, 0x2AFF), (0x3008, 0x300B),
          (0x301A, 0x301B), (0xFE35, 0xFE38)]

# Repertoires of the two symbol fonts (their byte tables' characters).
SYMBOL_FONT = gc.hex_ranges(
    "0020-0021 2200 0023 2203 0025-0026 220D 0028-0029 2217 002B-002C 2212 002E-003F 2245 "
    "0391-0392 03A7 0394-0395 03A6 0393 0397 0399 03D1 039A-039D 039F-03A0 0398 03A1 03A3-03A5 "
    "03C2 03A9 039E 03A8 0396 005B 2234 005D 22A5 005F F8E5 03B1-03B2 03C7 03B4-03B5 03D5 03B3 "
    "03B7 03B9 03C6 03BA-03BD 03BF-03C0 03B8 03C1 03C3-03C5 03D6 03C9 03BE 03C8 03B6 007B-007D "
    "223C 03D2 2032 2264 2044 221E 0192 2663 2666 2665 2660 2194 2190-2193 00B0-00B1 2033 2265 "
    "00D7 221D 2202 2022 00F7 2260-2261 2248 2026 F8E6-F8E7 21B5 2135 2111 211C 2118 2297 2295 "
    "2205 2229-222A 2283 2287 2284 2282 2286 2208-2209 2220 2207 00AE 00A9 2122 220F 221A 22C5 "
    "00AC 2227-2228 21D4 21D0-21D3 22C4 2329 F8E8-F8EA 2211 F8EB-F8F4 232A 222B 2320 F8F5 2321 "
    "F8F6-F8FE")
EXTRA_FONT = gc.hex_ranges(
    "0300 0302-0303 0307 2323 2322 EC00-EC06 EC0B 223C 2243 22B2 226A 22B3 226B 225C 2259 2250 "
    "2210 019B EC0E-EC11 2229 2127 2026 22EF 22EE 22F0-22F1 2225 2235 2221-2222 222A 25B3 25A1 "
    "25AD 25B1 2197 2199 EB05 2198 2196 EB06 2035 21A6 2195 21D5 25CB 2299 227B E98F 210F "
    "EE00-EE01 2113 2213 2218 227A EB1A 20D7 20D6 20E1 EB00 20D1 20D0 EB19 FE38 EC0C FE37 EC0D "
    "21C4 EB01-EB02 21CC EB03-EB04 21C0 21BD F8E7 211D 2124 2102 211A 2115 301A-301B EC22-EC27 "
    "EE04-EE06 EE07-EE09 EE0A-EE0C EE0D-EE10 EE11-EE13 EE15-EE16")

# The operator dictionary's single-character operators, by role.
OPEN = gc.hex_ranges("0028 005B 007B 2308 230A 231C 231E 2329 27E8 3008 300A 301A")
CLOSE = gc.hex_ranges("0029 005D 007D 2309 230B 231D 231F 232A 27E9 3009 300B 301B")
LARGE = gc.hex_ranges("2210 2211 220F 222B-2233 2A10 2A12-2A16 22C0-22C3 2A00-2A06 2A09 2AFF "
                      "2A0B-2A1C")
PREFIX = gc.hex_ranges("00AC 2200 2202-2204 221A-221C")
PUNCT = gc.hex_ranges("002C 003B")
INNER = gc.hex_ranges("2026 22EE-22F1")
RELATIONS = gc.hex_ranges(
    "003A 003C-003E 007C 2016 2201 2208-220D 2223-2226 2234-2237 2241-224D 2257 2259-225C 225F "
    "2260-2262 2264-226F 2270-2289 228A-228B 22A2-22A5 22A8-22AF 22B4-22B5 22C9-22CC 22D4 "
    "22D6-22D9 22EA-22ED 25B4-25B5 25B8-25B9 25BE-25BF 25C2-25C3 2AAF 219D 21AD 22B8")
BINARY = gc.hex_ranges(
    "002A 002B 002D 005C 00B1 00B7 00D7 00F7 2022 2212 2213 2214 2216-2218 2227-222A "
    "2240 2293-2294 2295-22A1 22BB 22C4-22C8 2A3F")
PRIMES = gc.hex_ranges("0027 2032-2037 2057 266D-266F")
INVISIBLE = gc.hex_ranges("2061-2064")
ORDINARY_SYMBOLS = gc.hex_ranges("002F 2207 221E 2205 2206 2220-2222 25A1 25AA 2135-2138 2111 211C 2118")
RELATION_WORDS = ("ARROW", "HARPOON", "EQUAL", "EQUIVALENT", "LESS-THAN", "GREATER-THAN",
                  "SUBSET", "SUPERSET", "PRECEDES", "SUCCEEDS", "TILDE OPERATOR", "ASYMPTOTIC",
                  "APPROXIMATE", "PROPORTION", "PARALLEL", "DIVIDES", "ELEMENT OF", "CONTAINS AS",
                  "TACK", "FORCES", "MODELS", "NORMAL SUBGROUP", "BETWEEN", "CORRESPONDS",
                  "ESTIMATES", "MEASURED BY", "QUESTIONED", "HOMOTHETIC", "CONGRUENT", "SIMILAR",
                  "PERPENDICULAR", "TURNSTILE", "VERTICAL BAR", "ORTHOGONAL")


def token_of(c, name, category):
    if c in (0x09, 0x0A, 0x0B, 0x0C, 0x0D) or c in INVISIBLE:
        return "ctrl"
    if category == "Zs" or c in (0x200B,):
        return "space"
    if c == 0x2E or category == "Nd" or c in PRIMES:
        return "num"
    if c in OPEN or category == "Ps":
        return "open"
    if c in CLOSE or category == "Pe":
        return "close"
    if c in PUNCT:
        return "punct"
    if c in INNER:
        return "inner"
    piece = any(word in name for word in ("HALF", "EXTENSION", "SECTION", "HOOK", "MIDDLE PIECE"))
    if c in LARGE or (category == "Sm" and not piece and ("N-ARY" in name or "INTEGRAL" in name)):
        return "oper"
    if c in PREFIX:
        return "unop"
    if c in RELATIONS:
        return "relop"
    if c in BINARY:
        return "binop"
    arrow_block = 0x2190 <= c <= 0x21FF or 0x27F0 <= c <= 0x27FF or 0x2900 <= c <= 0x297F
    if arrow_block and ("ARROW" in name or "HARPOON" in name) and not piece:
        return "relop"
    if c in ORDINARY_SYMBOLS or category != "Sm" or piece:
        return "var"
    if any(word in name for word in RELATION_WORDS):
        return "relop"
    if "BRACKET" in name or "PARENTHESIS" in name:
        return "var"
    return "binop"


def style_of(c, category):
    if c in (0x09, 0x0A, 0x0B, 0x0C, 0x0D) or c in INVISIBLE:
        return "Ctrl"
    if category == "Zs" or c == 0x200B:
        return "Space"
    if 0x30 <= c <= 0x39:
        return "Number"
    if c < 0x80:
        if 0x41 <= c <= 0x5A or 0x61 <= c <= 0x7A:
            return "Variable"
        return "Symbol" if c in (0x2B, 0x3C, 0x3D, 0x3E) else "Ordinary"
    if 0x0391 <= c <= 0x03A9 or c in (0x03D2, 0x03F4):
        return "UCGreek"
    if 0x0370 <= c <= 0x03FF:
        return "LCGreek"
    if c <= 0x024F:
        if c in SYMBOL_FONT and category == "Sm":
            return "Symbol"
        return "Variable" if category.startswith("L") else "Ordinary"
    if c in SYMBOL_FONT:
        return "Symbol"
    if c in EXTRA_FONT:
        return "Extra"
    if 0x2000 <= c <= 0x206F and category != "Sm":
        return "Ordinary"
    return "Symbol"


def classify(ucd, pairs, decompositions):
    classes = {}
    for first, last in BLOCKS:
        for c in range(first, last + 1):
            if c in ucd:
                name, category = ucd[c][0], ucd[c][1]
                classes[c] = (STYLE[style_of(c, category)], TOKEN[token_of(c, name, category)])
    # Private-use characters of the fonts.
    styled = [(0xF000, 0xF033, "var", "Extra"), (0xF040, 0xF073, "var", "Extra"),
              (0xF080, 0xF0B3, "var", "Extra"), (0xF0C0, 0xF0C9, "num", "Extra"),
              (0xF0CA, 0xF0CB, "var", "Extra"), (0xF100, 0xF133, "var", "Extra"),
              (0xF140, 0xF173, "var", "Extra"), (0xF200, 0xF251, "var", "Extra"),
              (0xF260, 0xF3FF, "var", "Variable"), (0xF52E, 0xF555, "num", "Number"),
              (0xEF01, 0xEF0A, "space", "Space"), (0xEC00, 0xEC27, "var", "Extra"),
              (0xEE00, 0xEE24, "var", "Extra"), (0xF700, 0xF700, "none", "None")]
    for first, last, token, style in styled:
        for c in range(first, last + 1):
            classes[c] = (STYLE[style], TOKEN[token])
    for c in range(0xF408, 0xF52C):  # Greek: 26 capitals (with nabla) then 32 small letters
        n = (c - 0xF408) % 58 if c < 0xF52A else 26
        classes[c] = (STYLE["UCGreek" if n < 25 else "LCGreek"], TOKEN["var"])
    for unicode, pua in pairs:
        if unicode in classes and pua not in classes:
            classes[pua] = (STYLE["Extra"], classes[unicode][1])
    for code, base, mark in decompositions:
        if base in classes and code not in classes:
            token = classes[base][1]
            classes[code] = (STYLE["Space" if token == TOKEN["space"] else "Extra"], token)
    return classes


def main():
    check = "--check" in sys.argv[1:]
    gc.require_inputs([os.path.join(gc.UNICODE_DIR, "UnicodeData.txt")])
    ucd = gc.read_unicode_data()
    pairs = gu.read_pua_pairs(ucd)
    classes = classify(ucd, pairs, gc.read_pua_decompositions())

    ranges, pair_rows = [], []
    for c in sorted(classes):
        if ranges and ranges[-1][1] == c - 1:
            ranges[-1][1] = c
        else:
            ranges.append([c, c, len(pair_rows)])
        pair_rows.append(classes[c])
    if len(pair_rows) > 0xFFFF:
        sys.exit("class table too large for 16-bit indexes")
    style_names = {v: k for k, v in STYLE.items()}
    token_names = {v: k for k, v in TOKEN.items()}

    range_text = "\n".join(f"    {{0x{a:04X}, 0x{b:04X}, {base}}}," for a, b, base in ranges)
    cells = [f"{{{s}, {t}}}," for s, t in pair_rows]
    pair_text = "\n".join("    " + " ".join(cells[i:i + 12]) for i in range(0, len(cells), 12))
    text = gc.banner("//", GENERATOR, COMMAND,
                     [f"UnicodeData.txt, unicode-data {gc.package_version('unicode-data')}",
                      "tools/data/pua_pairs.txt", "tools/data/pua_decompositions.txt"],
                     "graphics/fonts/CharClassTable.gen.cpp: token types and default styles.")
    text += f"""
#include "graphics/internal/CharTableData.h"

namespace Ulvo {{

namespace {{

// {len(ranges)} ranges {{first, last, index of the first character's pair}}, sorted.
constexpr SCharClassRange kRanges[] = {{
{range_text}
}};

// {len(pair_rows)} pairs {{default style, token type}}: styles {", ".join(f"{i} {style_names[i]}" for i in range(10))};
// token types {", ".join(f"{i} {token_names[i]}" for i in range(14))}.
constexpr SCharClassPair kPairs[] = {{
{pair_text}
}};

}}  // namespace

std::span<const SCharClassRange> GetCharClassRanges() {{ return kRanges; }}
std::span<const SCharClassPair> GetCharClassPairs() {{ return kPairs; }}

}}  // namespace Ulvo
"""
    gc.emit({"graphics/fonts/CharClassTable.gen.cpp": text}, check)


if __name__ == "__main__":
    main()

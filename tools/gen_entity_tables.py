#!/usr/bin/python3
"""Generates the HTML and the full entity tables of framework/text/EntityTables.gen.cpp.

Usage: /usr/bin/python3 tools/gen_entity_tables.py [--check]

Inputs (Debian package w3c-sgml-lib, under /usr/share/xml/w3c-sgml-lib/schema/dtd/):
  REC-html401-19991224/HTMLlat1.ent, HTMLsymbol.ent, HTMLspecial.ent   the HTML 4.01 entities
  XX-MathML2-20031104/iso9573-13/*.ent, iso8879/*.ent, mathml/*.ent     the MathML 2 entity sets
Also tools/data/pua_decompositions.txt and tools/data/pua_pairs.txt (through
tools/gen_unicode_tables.py's reader), which give the private-use codes that stand for
entities of two characters and for the plane-1 mathematical letters.

Every record holds one 16-bit character. The full table holds the names of the MathML 2 DTD's
entity sets, then, as alternates, the names only the older ISO Greek sets, HTML 4.01 or the
program itself know. Per character one name is preferred (alternate flag 0): its first name in
table order from the ISO sets of the MathML DTD, else from the MathML aliases, else from the
MathML extras. With --check nothing is written: the output is compared with the committed file.
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_common as gc  # noqa: E402
import gen_unicode_tables as gu  # noqa: E402

GENERATOR = "gen_entity_tables.py"
COMMAND = "/usr/bin/python3 tools/gen_entity_tables.py"
DTD = "/usr/share/xml/w3c-sgml-lib/schema/dtd"
HTML_SETS = ["REC-html401-19991224/" + n for n in ("HTMLlat1.ent", "HTMLsymbol.ent", "HTMLspecial.ent")]
MATHML = "XX-MathML2-20031104/"
# The entity sets of the MathML 2 DTD, in the DTD's order, with their preference tier.
MATHML_SETS = ([(MATHML + "iso9573-13/" + n + ".ent", 0) for n in
                "isoamsa isoamsb isoamsc isoamsn isoamso isoamsr isogrk3 isomfrk isomopf isomscr "
                "isotech".split()] +
               [(MATHML + "iso8879/" + n + ".ent", 0) for n in
                "isobox isocyr1 isocyr2 isodia isolat1 isolat2 isonum isopub".split()] +
               [(MATHML + "mathml/mmlextra.ent", 2), (MATHML + "mathml/mmlalias.ent", 1)])
OLDER_SETS = [MATHML + "iso8879/isogrk1.ent", MATHML + "iso8879/isogrk2.ent"]

# Entities whose MathML 2 value is a sequence that the fonts draw with a private-use character
# of an earlier form of the same symbol.
OLDER_FORMS = {"notindot": 0xEA22, "nedot": 0xEA5A, "nparsl": 0xEA2D, "ThickSpace": 0xEF04}

# The program's own names, all alternates.
GREEK_CAPITALS = ("Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Lambda Mu Nu Xi "
                  "Omicron Pi Rho Sigma Tau Upsilon Phi Chi Psi Omega").split()
OWN_NAMES = [("Dash", 0x2212), ("endash", 0x2212)]

ENTITY = re.compile(r'<!ENTITY\s+([A-Za-z][\w.]*)\s+(?:CDATA\s+)?"([^"]*)"')
PARAMETER = re.compile(r'<!ENTITY\s+%\s+(\w+)\s+"([^"]*)"')
REFERENCE = re.compile(r"&#x([0-9A-Fa-f]+);|&#([0-9]+);|(.)", re.S)


def decode(value, parameters):
    for name, text in parameters.items():
        value = value.replace(f"%{name};", text)
    while "&#38;" in value:
        value = value.replace("&#38;", "&")
    chars = []
    for hexa, dec, literal in REFERENCE.findall(value):
        chars.append(int(hexa, 16) if hexa else int(dec) if dec else ord(literal))
    return chars


def read_set(rel):
    with open(os.path.join(DTD, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    parameters = dict(PARAMETER.findall(text))
    return [(name, decode(value, parameters)) for name, value in ENTITY.findall(text)]


def main():
    check = "--check" in sys.argv[1:]
    inputs = [os.path.join(DTD, p) for p in HTML_SETS + [s for s, _ in MATHML_SETS] + OLDER_SETS]
    gc.require_inputs(inputs + [os.path.join(gc.UNICODE_DIR, "UnicodeData.txt")])

    ucd = gc.read_unicode_data()
    to_pua = dict(gu.read_pua_pairs(ucd))
    pair_code = {(b, m): c for c, b, m in gc.read_pua_decompositions()}

    def character(name, chars):
        """The one 16-bit character a record holds, or None."""
        if name in OLDER_FORMS:
            return OLDER_FORMS[name]
        if len(chars) == 2 and tuple(chars) in pair_code:
            return pair_code[tuple(chars)]
        if len(chars) != 1:
            return None
        if chars[0] > 0xFFFF:
            return to_pua.get(chars[0])
        return chars[0]

    html = {}
    for rel in HTML_SETS:
        for name, chars in read_set(rel):
            html.setdefault(name, character(name, chars))

    records = {}   # name -> (character, tier); tier 3 marks an alternate-only name
    dropped = []
    for rel, tier in MATHML_SETS:
        for name, chars in read_set(rel):
            if name in records:
                continue
            c = character(name, chars)
            if c is None:
                dropped.append(name)
                continue
            records[name] = (c, tier)
    for rel in OLDER_SETS:
        for name, chars in read_set(rel):
            c = character(name, chars)
            if name not in records and c is not None:
                records[name] = (c, 3)
    for name, c in html.items():
        if name not in records and c is not None:
            records[name] = (c, 3)
    for i, letter in enumerate(GREEK_CAPITALS):
        code = 0x391 + i + (1 if i >= 17 else 0)  # no capital final sigma at U+03A2
        records.setdefault("Capital" + letter, (code, 3))
    for name, code in OWN_NAMES:
        records.setdefault(name, (code, 3))

    names = sorted(records, key=lambda n: n.encode("ascii"))
    preferred = {}
    for name in names:
        c, tier = records[name]
        if tier < 3 and (c not in preferred or tier < records[preferred[c]][1]):
            preferred[c] = name
    chosen = set(preferred.values())
    all_rows = [(n, records[n][0], 0 if n in chosen else 1) for n in names]
    html_rows = [(n, html[n], 0) for n in sorted(html, key=lambda n: n.encode("ascii"))]
    alternates = sum(1 for r in all_rows if r[2])

    def rows(items):
        return "\n".join(f'    {{"{n}", 0x{c:04X}, {a}}},' for n, c, a in items)

    version = gc.package_version("w3c-sgml-lib")
    text = gc.banner("//", GENERATOR, COMMAND,
                     [f"HTML 4.01 and MathML 2 entity sets, w3c-sgml-lib {version}",
                      f"UnicodeData.txt, unicode-data {gc.package_version('unicode-data')}",
                      "tools/data/pua_pairs.txt", "tools/data/pua_decompositions.txt"],
                     "framework/text/EntityTables.gen.cpp: the HTML and the full entity tables.")
    text += f"""
#include "framework/text/EntityTables.h"

namespace Ulvo {{

// {len(html_rows)} HTML 4.01 entities, sorted by name (unsigned bytes).
extern const SEntityRecord kHTMLEntityRecords[] = {{
{rows(html_rows)}
}};
extern const int kHTMLEntityCount = {len(html_rows)};

// {len(all_rows)} MathML, ISO and HTML entity names, sorted by name (unsigned bytes); {alternates}
// are alternates. {len(dropped)} MathML entities of character sequences that the fonts have no
// character for are left out.
extern const SEntityRecord kAllEntityRecords[] = {{
{rows(all_rows)}
}};
extern const int kAllEntityCount = {len(all_rows)};

}}  // namespace Ulvo
"""
    gc.emit({"framework/text/EntityTables.gen.cpp": text}, check)


if __name__ == "__main__":
    main()

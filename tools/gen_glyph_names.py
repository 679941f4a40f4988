#!/usr/bin/python3
"""Generates graphics/fonts/GlyphNames.gen.cpp: the glyph-name tables of the font readers.

Usage: /usr/bin/python3 tools/gen_glyph_names.py OUTPUT
       /usr/bin/python3 tools/gen_glyph_names.py --check OUTPUT   (exit 1 when OUTPUT is stale)

Inputs, all from Debian's python3-fonttools (the version is written into the output):
- fontTools.ttLib.standardGlyphOrder: the 258 standard Macintosh glyph names of 'post';
- fontTools.cffLib.cffStandardStrings: the 391 standard strings of CFF;
- fontTools.cffLib.cffIExpertStrings and cffExpertSubsetStrings: the predefined Expert (166
  glyphs) and ExpertSubset (87 glyphs) charsets, written as standard-string IDs;
- fontTools.cffLib.topDictOperators: the Top DICT operators of CFF (the CFF2-only ones left out);
- fontTools.agl: the Adobe Glyph List For New Fonts and the Adobe Glyph List, for the standard
  glyph-name table of PostScript output: every AGLFN name, plus the AGL names of the characters
  listed in EXTRA_CHARACTERS (the comma-accent letters and the "afii" names), in the 32 ranges
  of RANGES; 835 names in all.
"""
import os
import sys

import fontTools
from fontTools import agl
from fontTools import cffLib
from fontTools.ttLib.standardGlyphOrder import standardGlyphOrder

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_common as gc  # noqa: E402

RANGES = [
    (0x0020, 95), (0x00A1, 272), (0x01E6, 26), (0x0218, 2), (0x02BC, 34), (0x0300, 10), (0x0323, 1),
    (0x0384, 83), (0x0401, 117), (0x0490, 2), (0x04D9, 1), (0x05B0, 67), (0x060C, 175), (0x06D2, 4),
    (0x1E80, 6), (0x1EF2, 2), (0x200C, 57), (0x20A1, 12), (0x2105, 49), (0x2153, 12), (0x2190, 38),
    (0x21D0, 5), (0x2200, 73), (0x2260, 6), (0x2282, 36), (0x22C5, 1), (0x2302, 41), (0x2500, 61),
    (0x2550, 29), (0x2580, 103), (0x263A, 9), (0x2660, 12),
]

COMMA_ACCENT = [0x0122, 0x0123, 0x0136, 0x0137, 0x013B, 0x013C, 0x0145, 0x0146, 0x0156, 0x0157,
                0x0162, 0x0163, 0x0218, 0x0219]


# Characters that take their "afii" name from the Adobe Glyph List.
AFII_CHARACTERS = gc.hex_ranges("""
02BC-02BD 0401-040C 040E-044F 0451-045C 045E-045F 0462-0463 0472-0475 0490-0491 04D9
05B0-05B9 05BB-05C3 05D0-05EA 05F0-05F2 060C 061B 061F 0621-063A 0640-0652 0660-066A 066D
0679 067E 0686 0688 0691 0698 06A4 06AF 06BA 06D2 06D5 200C-200F 2015 202C-202E 20AA 2105
2113 2116""")

TOP_DICT_OPERATORS = set(range(0, 6)) | set(range(13, 19)) | {(12, n) for n in
                                                             list(range(0, 9)) + list(range(20, 24)) +
                                                             list(range(30, 39))}


def aglfn():
    names = {}
    for line in agl._aglfnText.splitlines():
        if not line or line.startswith('#'):
            continue
        code, name, _ = line.split(';')
        names[int(code, 16)] = name
    return names


def agl_names():
    by_char = {}
    for line in agl._aglText.splitlines():
        if not line or line.startswith('#'):
            continue
        name, codes = line.split(';')
        codes = codes.split()
        if len(codes) == 1:
            by_char.setdefault(int(codes[0], 16), []).append(name)
    return by_char


def standard_names():
    names = aglfn()
    assert len(names) == 586, len(names)
    by_char = agl_names()
    extra = {}
    for c in AFII_CHARACTERS:
        afii = [n for n in by_char.get(c, []) if n.startswith('afii')]
        assert len(afii) == 1, (hex(c), by_char.get(c))
        extra[c] = afii[0]
    for c in COMMA_ACCENT:
        comma = [n for n in by_char.get(c, []) if n.endswith('commaaccent')]
        assert len(comma) == 1, (hex(c), by_char.get(c))
        extra[c] = comma[0]
    assert len(extra) == 249, len(extra)
    assert not set(extra) & set(names)
    names.update(extra)
    assert len(names) == 835
    for c in names:
        assert any(first <= c < first + count for first, count in RANGES), hex(c)
    return names


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def wrap(items, indent='    ', width=100):
    lines, line = [], indent
    for item in items:
        piece = item + ','
        if len(line) + len(piece) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece + ' '
    if line.strip():
        lines.append(line.rstrip())
    return '\n'.join(lines)


def generate():
    strings = list(cffLib.cffStandardStrings)
    assert len(strings) == 391
    sid = {s: i for i, s in enumerate(strings)}
    mac = list(standardGlyphOrder)
    assert len(mac) == 258
    expert = [sid[n] for n in cffLib.cffIExpertStrings]
    subset = [sid[n] for n in cffLib.cffExpertSubsetStrings]
    assert len(expert) == 166 and len(subset) == 87
    names = standard_names()

    kinds = {'number': 'kCFFNumber', 'SID': 'kCFFSID', 'array': 'kCFFArray', 'delta': 'kCFFDelta'}
    operators = []
    for op, name, argtype, _, _ in cffLib.topDictOperators:
        if op not in TOP_DICT_OPERATORS:
            continue
        b0, b1 = (op if isinstance(op, tuple) else (op, -1))
        args = argtype if isinstance(argtype, tuple) else (argtype,)
        count = 0 if args[0] in ('array', 'delta') else len(args)
        kind_list = ', '.join(kinds[a] for a in args)
        operators.append((b0, b1, name, count, kind_list, len(args)))
    operators.sort(key=lambda o: (o[0], o[1]))
    assert len(operators) == 34, len(operators)

    out = []
    out.append('// graphics/fonts/GlyphNames.gen.cpp: glyph names, CFF standard strings, charsets and Top DICT')
    out.append('// operators. Generated by tools/gen_glyph_names.py:')
    out.append('//   /usr/bin/python3 tools/gen_glyph_names.py graphics/fonts/GlyphNames.gen.cpp')
    out.append('// Inputs: python3-fonttools %s (fontTools.ttLib.standardGlyphOrder, fontTools.cffLib,' % fontTools.version)
    out.append('// fontTools.agl: Adobe Glyph List 2.0 and Adobe Glyph List For New Fonts 1.7).')
    out.append('// Do not edit; re-run the generator.')
    out.append('')
    out.append('#include "graphics/fonts/GlyphNames.h"')
    out.append('#include "graphics/internal/CFFOperators.h"')
    out.append('')
    out.append('namespace Ulvo {')
    out.append('')
    def array(declaration, items):
        out.append(declaration + ' = {')
        out.append(wrap(items))
        out.append('};')
        out.append('')

    array('extern const char* const kMacGlyphNames[258]', [c_string(n) for n in mac])
    array('extern const char* const kCFFStandardStrings[391]', [c_string(n) for n in strings])
    array('extern const uint16_t kCFFExpertCharset[166]', [str(n) for n in expert])
    array('extern const uint16_t kCFFExpertSubsetCharset[87]', [str(n) for n in subset])
    for first, count in RANGES:
        items = [c_string(names[c]) if c in names else 'nullptr' for c in range(first, first + count)]
        out.append('static const char* const kGlyphNames%04X[%d] = {' % (first, count))
        out.append(wrap(items))
        out.append('};')
    out.append('')
    out.append('extern const SGlyphNameRange kStandardGlyphNameRanges[32] = {')
    out.append(wrap(['{0x%04X, %d, kGlyphNames%04X}' % (first, count, first) for first, count in RANGES]))
    out.append('};')
    out.append('')
    out.append('extern const SCFFOperator kCFFTopDictOperators[%d] = {' % len(operators))
    for b0, b1, name, count, kind_list, n in operators:
        out.append('    {%s, %d, %d, %d, %d, {%s}},' % (c_string(name), b0, b1, count, n, kind_list))
    out.append('};')
    out.append('extern const int kCFFTopDictOperatorCount = %d;' % len(operators))
    out.append('')
    out.append('}  // namespace Ulvo')
    return '\n'.join(out) + '\n'


def main():
    args = sys.argv[1:]
    check = args[:1] == ['--check']
    if check:
        args = args[1:]
    if len(args) != 1:
        print(__doc__)
        return 2
    text = generate()
    if check:
        with open(args[0], encoding='utf-8') as f:
            if f.read() != text:
                print('%s is not current: re-run tools/gen_glyph_names.py' % args[0])
                return 1
        return 0
    with open(args[0], 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())

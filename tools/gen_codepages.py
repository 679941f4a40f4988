#!/usr/bin/python3
"""Generates the code-page tables of the built-in encodings.

Usage: /usr/bin/python3 tools/gen_codepages.py [OUTPUT_DIR]

Writes into OUTPUT_DIR (default graphics/fonts):
  WinCodePages.gen.cpp         the nine Windows single-byte code pages as byte tables
  CodePageRepertoires.gen.cpp  the Windows and Mac character repertoires as bit pages

Inputs (both in a plain Debian 12 system):
  - Python's codecs (cp1250-cp1257, cp874, the mac_* single-byte codecs, johab);
  - Perl's Encode module (cp932, cp936, cp949, cp950, MacChineseSimp, MacChineseTrad,
    MacJapanese, MacKorean, MacHebrew, MacThai), through /usr/bin/perl.

The repertoires follow the code pages as they stood before the euro sign was added: U+20AC is
not in the east-Asian Windows repertoires, nor U+00AE in the Korean ones (both came with the
1998 revision of KS X 1001). C1 controls and private-use characters (user-defined areas, Apple's
corporate characters) are left out; Mac repertoires also lack U+007F. Apple's older mappings are
used where they differ: Hebrew 0x81 is the ligature U+FB1F, Thai 0xDB is U+FEFF. The three Indic Mac encodings have no published mapping on Debian: only their ASCII part
is written.
"""
import codecs
import os
import subprocess
import sys

WIN_BYTE = [  # name, codec
    ('WinANSI', 'cp1252'), ('WinEastEurope', 'cp1250'), ('WinRussian', 'cp1251'),
    ('WinGreek', 'cp1253'), ('WinTurkish', 'cp1254'), ('WinHebrew', 'cp1255'),
    ('WinArabic', 'cp1256'), ('WinBaltic', 'cp1257'), ('WinThai', 'cp874'),
]
# Code page 1255 as the system knows it also shows the Hebrew point holam haser at 0xCA.
WIN_BYTE_EXTRA = {'WinHebrew': {0xCA: 0x05BA}}
ARABIC_NOT_IN_BASIC = {0x0679, 0x0688, 0x0691, 0x06A9, 0x06BA, 0x06BE, 0x06C1, 0x06D2}

WIN_EAST_ASIAN = [  # name, source, codec, characters the older code page lacks
    ('WinJapanese', 'perl', 'cp932', set()),
    ('WinTaiwanese', 'perl', 'cp950', {0x20AC}),
    ('WinHangeul', 'perl', 'cp949', {0x20AC, 0x00AE}),
    ('WinChina', 'perl', 'cp936', {0x20AC}),
    ('WinJohab', 'python', 'johab', {0x20AC, 0x00AE}),
]

MAC_SINGLE = [  # name, python codec, characters removed, characters replaced
    ('MacArabic', 'mac_arabic', set(), {}),
    ('MacCentralEurRoman', 'mac_latin2', set(), {}),
    ('MacCroatian', 'mac_croatian', set(), {}),
    ('MacCyrillic', 'mac_cyrillic', set(), {}),
    ('MacFarsi', 'mac_farsi', set(), {}),
    ('MacGreek', 'mac_greek', {0x20AC}, {0x03C6: 0x03D5}),
    ('MacIceland', 'mac_iceland', set(), {}),
    ('MacRoman', 'mac_roman', set(), {}),
    ('MacRomanian', 'mac_romanian', {0x0218, 0x0219, 0x021A, 0x021B}, {}),
    ('MacTurkish', 'mac_turkish', {0xF8A0}, {}),
]
MAC_PERL = ['MacChineseSimp', 'MacChineseTrad', 'MacJapanese', 'MacKorean', 'MacHebrew', 'MacThai']
MAC_OLDER = {'MacHebrew': {0x81: 0xFB1F}, 'MacThai': {0xDB: 0xFEFF}}
MAC_ASCII_ONLY = ['MacDevanaga', 'MacGujarati', 'MacGurmukhi']

# Construction order of the bit encodings (the builder has its own copy; a test compares).
BIT_ORDER = ['WinJapanese', 'WinTaiwanese', 'WinHangeul', 'WinChina', 'WinJohab',
             'WinAllBasicCodePages', 'WinAllCodePages', 'MacArabic', 'MacCentralEurRoman',
             'MacChineseSimp', 'MacChineseTrad', 'MacCroatian', 'MacCyrillic', 'MacDevanaga',
             'MacFarsi', 'MacGreek', 'MacGujarati', 'MacGurmukhi', 'MacHebrew', 'MacIceland',
             'MacJapanese', 'MacKorean', 'MacRoman', 'MacRomanian', 'MacThai', 'MacTurkish']

PERL_DUMP = r'''
use Encode;
my $enc = shift;
sub show { my ($bytes, $u) = @_; printf "%s %s\n", unpack("H*", $bytes), join(" ", map { sprintf "%04X", ord } split //, $u); }
for my $b (0..255) { my $s = chr($b); my $u = decode($enc, $s, Encode::FB_QUIET); show(chr($b), $u) if length($u) && !length($s); }
for my $b1 (0x80..0xFF) { for my $b2 (0x20..0xFF) {
  my $s = chr($b1).chr($b2); my $u = decode($enc, $s, Encode::FB_QUIET); show(chr($b1).chr($b2), $u) if length($u) && !length($s);
} }
'''


def perl_mappings(name):
    """{bytes: [characters]} of every one- and two-byte sequence that Encode decodes whole."""
    out = subprocess.run(['/usr/bin/perl', '-e', PERL_DUMP, name], check=True, capture_output=True, text=True).stdout
    result = {}
    for line in out.splitlines():
        hexbytes, _, chars = line.partition(' ')
        result[bytes.fromhex(hexbytes)] = [int(c, 16) for c in chars.split()]
    return result


def python_mappings(codec):
    result = {}
    for b in range(256):
        try:
            result[bytes([b])] = [ord(c) for c in bytes([b]).decode(codec)]
        except UnicodeDecodeError:
            pass
    if codec in ('johab',):
        for b1 in range(0x80, 0x100):
            for b2 in range(0x20, 0x100):
                try:
                    result[bytes([b1, b2])] = [ord(c) for c in bytes([b1, b2]).decode(codec)]
                except UnicodeDecodeError:
                    pass
    return result


def single_characters(mappings, overrides=None):
    chars = set()
    for seq, us in mappings.items():
        if overrides and len(seq) == 1 and seq[0] in overrides:
            chars.add(overrides[seq[0]])
        elif len(us) == 1:
            chars.add(us[0])
    return chars


def is_private(c):
    return 0xE000 <= c <= 0xF8FF


def win_byte_tables():
    tables = {}
    for name, codec in WIN_BYTE:
        table = {}
        for b in range(1, 256):
            try:
                u = bytes([b]).decode(codec)
            except UnicodeDecodeError:
                continue
            table[b] = ord(u)
        table.update(WIN_BYTE_EXTRA.get(name, {}))
        tables[name] = table
    return tables


def repertoires(win_tables):
    reps = {}
    for name, source, codec, older in WIN_EAST_ASIAN:
        maps = perl_mappings(codec) if source == 'perl' else python_mappings(codec)
        chars = single_characters(maps)
        reps[name] = {c for c in chars if 0x20 <= c <= 0xFFFF and not 0x80 <= c <= 0x9F
                      and not is_private(c) and c not in older}
    basic = set()
    for table in win_tables.values():
        basic |= {c for c in table.values() if c >= 0x20}
    reps['WinAllBasicCodePages'] = basic - ARABIC_NOT_IN_BASIC
    all_pages = set(reps['WinAllBasicCodePages'])
    for name, _, _, _ in WIN_EAST_ASIAN:
        all_pages |= reps[name]
    reps['WinAllCodePages'] = all_pages
    for name, codec, removed, replaced in MAC_SINGLE:
        chars = {replaced.get(c, c) for c in single_characters(python_mappings(codec))}
        reps[name] = {c for c in chars if c >= 0x20 and c not in (0x7F, 0xF8FF) and c not in removed}
    for name in MAC_PERL:
        chars = single_characters(perl_mappings(name), MAC_OLDER.get(name))
        reps[name] = {c for c in chars if 0x20 <= c <= 0xFFFF and c != 0x7F and not is_private(c)}
    for name in MAC_ASCII_ONLY:
        reps[name] = set(range(0x20, 0x7F))
    return reps


def pages_of(chars):
    pages = {}
    for c in sorted(chars):
        base = c & 0xFF80
        mask = pages.setdefault(base, [0, 0, 0, 0])
        off = c - base
        mask[off // 32] |= 1 << (off % 32)
    return [(base, sum(bin(w).count('1') for w in mask), mask) for base, mask in sorted(pages.items())]


def c_ident(name):
    return 'k' + name


BANNER = """// {file}: {what}
// Generated by tools/gen_codepages.py: /usr/bin/python3 tools/gen_codepages.py graphics/fonts
// Inputs: Python {py} codecs; Perl {perl} Encode {encode}.
// Do not edit; re-run the generator.
"""


def versions():
    perl = subprocess.run(['/usr/bin/perl', '-MEncode', '-e', 'printf "%vd %s", $^V, $Encode::VERSION'],
                          check=True, capture_output=True, text=True).stdout.split()
    return {'py': '%d.%d.%d' % sys.version_info[:3], 'perl': perl[0], 'encode': perl[1]}


def write_win(path, tables, ver):
    out = [BANNER.format(file='graphics/fonts/WinCodePages.gen.cpp',
                         what='the Windows single-byte code pages of the built-in encodings.', **ver)]
    out.append('\n#include "graphics/internal/BuiltinEncodingTables.h"\n\nnamespace Ulvo {\n\nnamespace {\n')
    defs = []
    for name, _ in WIN_BYTE:
        table = tables[name]
        last = max(table)
        values = [table.get(b, 0) for b in range(1, last + 1)]
        out.append('\n// %s: codes 0x01-0x%02X, %d characters.\n' % (name, last, sum(1 for v in values if v)))
        out.append('constexpr char16_t %s[] = {\n' % c_ident(name))
        for i in range(0, len(values), 12):
            out.append('    ' + ' '.join('0x%04X,' % v for v in values[i:i + 12]) + '\n')
        out.append('};\n')
        defs.append('    {"%s", %d, %s, 0x01, 0x%02X},\n' % (name, sum(1 for v in values if v), c_ident(name), last))
    out.append('\nconstexpr SByteEncodingDef kDefs[] = {\n' + ''.join(defs) + '};\n\n}  // namespace\n\n')
    out.append('std::span<const SByteEncodingDef> GetWinCodePageTables() { return kDefs; }\n\n}  // namespace Ulvo\n')
    with open(path, 'w') as f:
        f.write(''.join(out))


def write_reps(path, reps, ver):
    out = [BANNER.format(file='graphics/fonts/CodePageRepertoires.gen.cpp',
                         what='the Windows and Mac character repertoires of the built-in bit encodings.', **ver)]
    out.append('\n#include "graphics/internal/BuiltinEncodingTables.h"\n\nnamespace Ulvo {\n\nnamespace {\n')
    defs = []
    for name in BIT_ORDER:
        pages = pages_of(reps[name])
        count = len(reps[name])
        out.append('\n// %s: %d characters in %d pages.\n' % (name, count, len(pages)))
        out.append('constexpr SEncodingPage %s[] = {\n' % c_ident(name))
        for base, bits, mask in pages:
            out.append('    {0x%04X, %d, {0x%08X, 0x%08X, 0x%08X, 0x%08X}},\n' % ((base, bits) + tuple(mask)))
        out.append('};\n')
        defs.append('    {"%s", %s, %d, %d},\n' % (name, c_ident(name), len(pages), count))
    out.append('\nconstexpr SBitEncodingDef kDefs[] = {\n' + ''.join(defs) + '};\n\n}  // namespace\n\n')
    out.append('std::span<const SBitEncodingDef> GetRepertoireTables() { return kDefs; }\n\n}  // namespace Ulvo\n')
    with open(path, 'w') as f:
        f.write(''.join(out))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else 'graphics/fonts'
    ver = versions()
    win = win_byte_tables()
    reps = repertoires(win)
    write_win(os.path.join(out_dir, 'WinCodePages.gen.cpp'), win, ver)
    write_reps(os.path.join(out_dir, 'CodePageRepertoires.gen.cpp'), reps, ver)
    for name in BIT_ORDER:
        sys.stderr.write('%-22s %6d characters %4d pages\n' % (name, len(reps[name]), len(pages_of(reps[name]))))


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Generates the spoken character names of speech/functions/CharacterNames.gen.cpp.

Usage: /usr/bin/python3 tools/gen_char_names.py [--check]

Inputs:
  /usr/share/unicode/UnicodeData.txt   (Debian package unicode-data)

Every named character's Unicode name in lower case, the last word speech has for a character.
A name that ends in the character's own code ("CJK COMPATIBILITY IDEOGRAPH-F900") keeps the
words before it, and the ranges UnicodeData.txt gives only by their first and last lines (CJK
ideographs, Hangul syllables, private use, surrogates ...) get one name each. Control
characters get none.

The table is compact: the distinct words once, most frequent first, and each name as a count
byte and its word numbers (one byte for the first 128 words, two for the rest); the names of
consecutive characters follow each other in one run.
With --check nothing is written: the output is compared with the committed file.
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_common as gc  # noqa: E402
import gen_unicode_tables as gu  # noqa: E402

GENERATOR = "gen_char_names.py"
COMMAND = "/usr/bin/python3 tools/gen_char_names.py"
UNICODE_DATA = os.path.join(gc.UNICODE_DIR, "UnicodeData.txt")
OUTPUT = "speech/functions/CharacterNames.gen.cpp"

ONE_BYTE_WORDS = 128
MAX_WORDS = ONE_BYTE_WORDS + 0x7F * 256 + 255

# The names of the ranges, by words of the label UnicodeData.txt gives them, the first that
# occurs; any other range is named by its label.
RANGE_NAMES = [
    ("CJK Ideograph", "cjk unified ideograph"),
    ("Hangul Syllable", "hangul syllable"),
    ("Tangut Ideograph", "tangut ideograph"),
    ("Surrogate", "surrogate"),
    ("Private Use", "private use character"),
]


def read_names():
    """({code: name}, [(first, last, name)]) from UnicodeData.txt."""
    names, ranges, first = {}, [], None
    with open(UNICODE_DATA, encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            code, name = int(fields[0], 16), fields[1]
            if name.endswith(", First>"):
                first = code
                continue
            if name.endswith(", Last>"):
                label = name[1:-len(", Last>")]
                spoken = next((s for key, s in RANGE_NAMES if key in label), label.lower())
                ranges.append((first, code, spoken))
                continue
            if name.startswith("<"):
                continue
            suffix = f"-{code:04X}"
            if name.endswith(suffix):
                name = name[:-len(suffix)]
            names[code] = name.lower()
    return names, ranges


def main():
    check = "--check" in sys.argv[1:]
    gc.require_inputs([UNICODE_DATA])
    names, ranges = read_names()

    frequency = {}
    for name in list(names.values()) + [r[2] for r in ranges]:
        for word in name.split(" "):
            frequency[word] = frequency.get(word, 0) + 1
    words = sorted(frequency, key=lambda w: (-frequency[w], w))
    if len(words) > MAX_WORDS:
        sys.exit(f"{len(words)} words do not fit in two-byte word numbers")
    number = {w: i for i, w in enumerate(words)}

    def encode(name):
        parts = name.split(" ")
        if len(parts) > 255:
            sys.exit(f"name too long: {name}")
        out = [len(parts)]
        for word in parts:
            n = number[word]
            if n < ONE_BYTE_WORDS:
                out.append(n)
            else:
                n -= ONE_BYTE_WORDS
                out += [0x80 | (n >> 8), n & 0xFF]
        return out

    blob, runs = [], []
    for code in sorted(names):
        if runs and runs[-1][1] == code - 1:
            runs[-1][1] = code
        else:
            runs.append([code, code, len(blob)])
        blob += encode(names[code])
    range_rows = []
    for first, last, name in ranges:
        range_rows.append((first, last, len(blob)))
        blob += encode(name)

    # The words as one text, each ending in a blank.
    text = "".join(w + " " for w in words)
    text_lines = []
    line = ""
    for word in words:
        if len(line) + len(word) > 96:
            text_lines.append(line)
            line = ""
        line += word + " "
    text_lines.append(line)
    if any('"' in w or "\\" in w for w in words):
        sys.exit("a word needs escaping")

    out = gc.banner("//", GENERATOR, COMMAND,
                    [f"UnicodeData.txt, unicode-data {gc.package_version('unicode-data')}"],
                    f"{OUTPUT}: the Unicode names of the characters, in lower case.")
    out += f"""
#include "speech/functions/CharacterNameData.h"

namespace SpeechCharacterNames {{

namespace {{

// {len(words)} words by frequency, each followed by a blank ({len(text)} characters).
constexpr char kWords[] =
{chr(10).join('    "' + l + '"' for l in text_lines)};

// {len(names)} names of single characters, then {len(ranges)} of ranges: a word count, then per
// word one byte below 0x80 or two bytes 0x80 + high part, low part (past the first
// {ONE_BYTE_WORDS} words).
constexpr unsigned char kNames[] = {{
{gu.cpp_rows(blob, 20, lambda b: f"{b},")}
}};

// {len(runs)} runs of consecutive named characters: first, last, offset of the first name.
constexpr SNameRun kRuns[] = {{
{gu.cpp_rows(runs, 4, lambda r: f"{{0x{r[0]:04X}, 0x{r[1]:04X}, {r[2]}}},")}
}};

// Ranges named once: first, last, offset of the name.
constexpr SNameRun kRanges[] = {{
{gu.cpp_rows(range_rows, 4, lambda r: f"{{0x{r[0]:04X}, 0x{r[1]:04X}, {r[2]}}},")}
}};

}}  // namespace

std::string_view GetWords() {{ return {{kWords, sizeof(kWords) - 1}}; }}
std::span<const unsigned char> GetNames() {{ return kNames; }}
std::span<const SNameRun> GetRuns() {{ return kRuns; }}
std::span<const SNameRun> GetRanges() {{ return kRanges; }}

}}  // namespace SpeechCharacterNames
"""
    gc.emit({OUTPUT: out}, check)


if __name__ == "__main__":
    main()

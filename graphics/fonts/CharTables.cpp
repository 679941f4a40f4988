// graphics/fonts/CharTables.cpp: lookups over the constant character tables. The entity records
// belong to the framework (its markup escaping reads them); the private-use and mirror pairs are
// generated (CharTables.gen.cpp); the styled-letter blocks follow the fonts' private-use scheme.

#include "graphics/fonts/CharTables.h"

#include "graphics/internal/CharTableData.h"
#include "framework/text/CombiningMarks.h"
#include "framework/text/EntityTables.h"
#include "framework/text/String.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace Ulvo {

namespace {

bool IsPlainAlphanumeric(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The table must be in ascending order of keyOf, or the binary search misses entries. The result
// points into the table itself and is null when no entry has exactly this key.
template <class T, class K, class KeyOf>
const T* FindSorted(std::span<const T> table, K key, KeyOf keyOf) {
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [&](const T& e, K k) { return keyOf(e) < k; });
  return it != table.end() && keyOf(*it) == key ? &*it : nullptr;
}

// Styled private-use letters: (variant class, style) by block.
struct SStyle {
  int8_t variantClass;
  int8_t style;
};
// Eight blocks of 52 letters, capitals before small ones: 0xF3FF - 0xF260 + 1 = 416 = 8 * 52. The
// range and kLatinStyles must change together, because the block number indexes that array
// unchecked.
constexpr char16_t kLatinFirst = 0xF260, kLatinLast = 0xF3FF;
constexpr SStyle kLatinStyles[] = {{1, 1}, {2, 1}, {3, 1}, {5, 2}, {1, 2}, {2, 2}, {3, 2}, {5, 3}};
constexpr char16_t kDigitFirst = 0xF52E, kDigitLast = 0xF555;
constexpr SStyle kDigitStyles[] = {{1, 1}, {5, 2}, {1, 2}, {5, 3}};
// The 290 codes form five blocks of 58, each in the order of kGreekLetters.
constexpr char16_t kGreekFirst = 0xF408, kGreekLast = 0xF529;
constexpr SStyle kGreekStyles[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}};
constexpr char16_t kGreekLetters[58] = {
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039E, 0x039F, 0x03A0, 0x03A1, 0x03F4, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8,
    0x03A9, 0x2207, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8, 0x03B9, 0x03BA,
    0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6,
    0x03C7, 0x03C8, 0x03C9, 0x2202, 0x03F5, 0x03D1, 0x03F0, 0x03D5, 0x03F1, 0x03D6,
};
constexpr char16_t kDigammaFirst = 0xF52A;

// Bold script and bold Fraktur letters map to the plain private-use letter, except where the
// plain letter is one of Unicode's letterlike symbols.
struct SLetterlike {
  // Position in an alphabet of 52 letters: 0-25 are the capitals, 26-51 the small letters, so 30
  // is e.
  int8_t index;
  char16_t c;
};
constexpr char16_t kScriptFirst = 0xF140, kScriptLast = 0xF173, kScriptPlain = 0xF100;
constexpr SLetterlike kScriptLetterlike[] = {
    {1, 0x212C}, {4, 0x2130}, {5, 0x2131}, {7, 0x210B}, {8, 0x2110}, {11, 0x2112},
    {12, 0x2133}, {17, 0x211B}, {30, 0x212F}, {32, 0x210A}, {37, 0x2113}, {40, 0x2134},
};
constexpr char16_t kFrakturFirst = 0xF040, kFrakturLast = 0xF073, kFrakturPlain = 0xF000;
constexpr SLetterlike kFrakturLetterlike[] = {{2, 0x212D}, {7, 0x210C}, {8, 0x2111}, {17, 0x211C}, {25, 0x2128}};

// The exceptions are tried before the arithmetic. In the script alphabet letter 1 gives U+212C,
// while letter 0 has no exception and gives 0xF100.
char16_t PlainLetter(int n, char16_t plainFirst, std::span<const SLetterlike> letterlike) {
  for (const SLetterlike& l : letterlike) {
    if (l.index == n) return l.c;
  }
  return static_cast<char16_t>(plainFirst + n);
}

// The position of a name is its EDefaultStyle value, so a style must be inserted at the same place
// in both.
constexpr const char* kDefaultStyleNames[] = {"None",    "Ordinary", "Variable", "LCGreek", "UCGreek",
                                              "Symbol",  "Extra",    "Number",   "Space",   "Ctrl"};

// Index of the record NextEntityName returns next. It is kept between calls without a lock.
size_t g_entityWalk = 0;

}  // namespace

char16_t LookupHTMLEntityName(const char* name) { return LookupNamedEntity(kHTMLEntities, name); }

char16_t LookupEntityName(const char* name) { return LookupNamedEntity(kAllEntities, name); }

const char* FindEntityNameForChar(char16_t c) {
  if (c == ' ' || c == '-' || IsPlainAlphanumeric(c)) return nullptr;
  for (const SEntityRecord& r : GetEntityTable(kAllEntities)) {
    // The first record in table order that is not an alternate wins, so the order of the entity
    // table decides between several preferred names.
    if (r.code == c && !r.alternate) return r.name;
  }
  return nullptr;
}

bool GetEntityNamesForChar(char16_t c, CString& names) {
  names.Clear();
  for (const SEntityRecord& r : GetEntityTable(kAllEntities)) {
    if (r.code != c) continue;
    if (!names.IsEmpty()) names.AppendChar(' ');
    names.Append(r.name);
  }
  return !names.IsEmpty();
}

char16_t NextEntityName(bool restart, const char*& name) {
  std::span<const SEntityRecord> table = GetEntityTable(kAllEntities);
  if (restart) g_entityWalk = 0;
  // The index stays at the table size after the last record, so further calls keep returning 0
  // until a restart.
  if (g_entityWalk >= table.size()) return 0;
  const SEntityRecord& r = table[g_entityWalk++];
  name = r.name;
  return r.code;
}

bool IsSurrogatePair(char16_t high, char16_t low) {
  return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
}

uint32_t SurrogatePairToCodePoint(char16_t high, char16_t low) {
  if (!IsSurrogatePair(high, low)) return 0;
  // Each unit carries ten bits above the 0x10000 offset: D835 DC00 gives (0x35 << 10) + 0 +
  // 0x10000 = 0x1D400.
  return (static_cast<uint32_t>(high - 0xD800) << 10) + (low - 0xDC00u) + 0x10000u;
}

char16_t MapUnicodeToPUA(uint32_t c) {
  std::span<const SUnicodeToPUA> table = GetPUAPairsByUnicode();
  // The empty test must come first, since front() and back() need an entry. The range test then
  // spares the search for characters outside the table's span.
  if (table.empty() || c < table.front().unicode || c > table.back().unicode) return static_cast<char16_t>(c);
  const SUnicodeToPUA* p = FindSorted(table, c, [](const SUnicodeToPUA& e) { return e.unicode; });
  return p ? p->pua : static_cast<char16_t>(c);
}

uint32_t MapPUAToUnicode(char16_t code) {
  // Every character a writer puts out comes through here; nearly none is in the table's range.
  std::span<const SPUAToUnicode> table = GetPUAPairsByCode();
  if (table.empty() || code < table.front().pua || code > table.back().pua) return code;
  const SPUAToUnicode* p = FindSorted(table, code, [](const SPUAToUnicode& e) { return e.pua; });
  return p ? p->unicode : code;
}

char16_t GetMirroredChar(char16_t c) {
  const SCharPair* p = FindSorted(GetMirrorPairs(), c, [](const SCharPair& e) { return e.c; });
  return p ? p->other : c;
}

// The blocks do not overlap, so the first range that holds the code decides. Callers must set both
// outputs beforehand, because some paths leave one or both unwritten.
char16_t SplitStyledChar(char16_t code, int& variantClass, int& style) {
  auto set = [&](SStyle s) {
    variantClass = s.variantClass;
    style = s.style;
  };
  if (code >= kLatinFirst && code <= kLatinLast) {
    // For 0xF2AF, n is 79: 79 / 52 picks style {2, 1}, 79 / 26 = 3 is odd and so means small
    // letters, and 79 % 26 = 1 gives 'b'.
    int n = code - kLatinFirst;
    set(kLatinStyles[n / 52]);
    return static_cast<char16_t>(((n / 26) % 2 ? 'a' : 'A') + n % 26);
  }
  if (code >= kDigitFirst && code <= kDigitLast) {
    // For 0xF53B, n is 13, which gives style {5, 2} and the digit '3'.
    int n = code - kDigitFirst;
    set(kDigitStyles[n / 10]);
    return static_cast<char16_t>('0' + n % 10);
  }
  if (code >= kGreekFirst && code <= kGreekLast) {
    int n = code - kGreekFirst;
    set(kGreekStyles[n / 58]);
    return kGreekLetters[n % 58];
  }
  // The two digamma codes directly follow the Greek blocks and exist in one style only, so they
  // are not part of the 58-letter table.
  if (code == kDigammaFirst || code == kDigammaFirst + 1) {
    set({1, 1});
    return code == kDigammaFirst ? 0x03DC : 0x03DD;
  }
  if (code >= kScriptFirst && code <= kScriptLast) {
    set({1, 0});
    return PlainLetter(code - kScriptFirst, kScriptPlain, kScriptLetterlike);
  }
  if (code >= kFrakturFirst && code <= kFrakturLast) {
    set({1, 0});
    return PlainLetter(code - kFrakturFirst, kFrakturPlain, kFrakturLetterlike);
  }
  char16_t base = 0, mark = 0;
  // Here the style comes from a decomposition whose mark is variation selector 1 (U+FE00). Only
  // style is written; variantClass keeps the caller's value. The lower bound avoids the lookup for
  // ordinary characters.
  if (code >= 0xE800 && LookupDecomposition(code, base, mark) && mark == 0xFE00) {
    style = 4;
    return base;
  }
  return code;
}

char16_t JoinBoldStyledLetter(char16_t plain) {
  struct SAlphabet {
    char16_t boldFirst, plainFirst;
    std::span<const SLetterlike> letterlike;
  };
  const SAlphabet alphabets[] = {{kScriptFirst, kScriptPlain, kScriptLetterlike},
                                 {kFrakturFirst, kFrakturPlain, kFrakturLetterlike}};
  for (const SAlphabet& a : alphabets) {
    // Both alphabets have 52 letters, so the script bounds serve for Fraktur too. Searching
    // through PlainLetter keeps the exceptions in step with SplitStyledChar: U+212C matches script
    // letter 1 and gives 0xF141.
    for (int n = 0; n <= kScriptLast - kScriptFirst; ++n) {
      if (PlainLetter(n, a.plainFirst, a.letterlike) == plain) return static_cast<char16_t>(a.boldFirst + n);
    }
  }
  return 0;
}

// The arithmetic cannot overflow: 65535 * 65081 + 65535 is 4265148870, below 2^32. The key
// 0x03000041 would swap the roles of the halves; 0x00410300 gives (768 * 65081 + 65) % 65449 =
// 44686.
uint32_t CharPairHash(uint32_t key) { return ((key % 65536u) * 65081u + key / 65536u) % 65449u; }

bool GetDefaultStyleName(int index, CString& text) {
  if (index < 0 || index >= static_cast<int>(std::size(kDefaultStyleNames))) return false;
  text = kDefaultStyleNames[index];
  return true;
}

}  // namespace Ulvo

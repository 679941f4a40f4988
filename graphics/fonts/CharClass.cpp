// graphics/fonts/CharClass.cpp: character classes, variant mapping and composition. The class
// table is generated (CharClassTable.gen.cpp); the variant tables follow the fonts' private-use
// scheme for mathematical letters; compositions come from the decomposition table.

#include "graphics/fonts/CharClass.h"

#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/IntHashTable.h"
#include "graphics/fonts/ZRCodeDef.h"
#include "graphics/internal/CharTableData.h"
#include "framework/text/CombiningMarks.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

namespace Ulvo {

namespace {

// Maps characters to their styled variants, composes a base with a mark, and finds a character's
// token type and default style. Variant mapping is a chain of binary searches in the sorted tables
// below. A class lookup tries the ZRCode definitions first, and only when none fits does it apply
// the variants and search the generated class ranges. Compositions and private-use variants come
// from hash tables that are filled from the decomposition table on first use and not added to
// afterwards.
constexpr SCharPair kSpaceVariants[] = {{0x2003, 0xEF05}, {0x2009, 0xEF02}, {0x200A, 0xEF0A}, {0x200B, 0xEF01}};
// Turns the ASCII apostrophe, hyphen and backquote into prime, minus sign and reversed prime.
constexpr SCharPair kSymbolVariants[] = {{0x0027, 0x2032}, {0x002D, 0x2212}, {0x0060, 0x2035}};

// Capitals run from 0xF080 in alphabet order, except that C, H, N, P, Q, R and Z use the
// double-struck letters Unicode has in its letterlike block. Their private-use places stay empty
// (C would be 0xF082), so the code cannot be computed from the letter alone.
constexpr SCharPair kDoubleStruckVariants[] = {
    {0x0030, 0xF0C0}, {0x0031, 0xF0C1}, {0x0032, 0xF0C2}, {0x0033, 0xF0C3}, {0x0034, 0xF0C4}, {0x0035, 0xF0C5},
    {0x0036, 0xF0C6}, {0x0037, 0xF0C7}, {0x0038, 0xF0C8}, {0x0039, 0xF0C9}, {0x0041, 0xF080}, {0x0042, 0xF081},
    {0x0043, 0x2102}, {0x0044, 0xF083}, {0x0045, 0xF084}, {0x0046, 0xF085}, {0x0047, 0xF086}, {0x0048, 0x210D},
    {0x0049, 0xF088}, {0x004A, 0xF089}, {0x004B, 0xF08A}, {0x004C, 0xF08B}, {0x004D, 0xF08C}, {0x004E, 0x2115},
    {0x004F, 0xF08E}, {0x0050, 0x2119}, {0x0051, 0x211A}, {0x0052, 0x211D}, {0x0053, 0xF092}, {0x0054, 0xF093},
    {0x0055, 0xF094}, {0x0056, 0xF095}, {0x0057, 0xF096}, {0x0058, 0xF097}, {0x0059, 0xF098}, {0x005A, 0x2124},
    {0x0061, 0xF09A}, {0x0062, 0xF09B}, {0x0063, 0xF09C}, {0x0064, 0xF09D}, {0x0065, 0xF09E}, {0x0066, 0xF09F},
    {0x0067, 0xF0A0}, {0x0068, 0xF0A1}, {0x0069, 0xF0A2}, {0x006A, 0xF0A3}, {0x006B, 0xF0A4}, {0x006C, 0xF0A5},
    {0x006D, 0xF0A6}, {0x006E, 0xF0A7}, {0x006F, 0xF0A8}, {0x0070, 0xF0A9}, {0x0071, 0xF0AA}, {0x0072, 0xF0AB},
    {0x0073, 0xF0AC}, {0x0074, 0xF0AD}, {0x0075, 0xF0AE}, {0x0076, 0xF0AF}, {0x0077, 0xF0B0}, {0x0078, 0xF0B1},
    {0x0079, 0xF0B2}, {0x007A, 0xF0B3}, {0x0393, 0xF207}, {0x0394, 0xF201}, {0x0398, 0xF206}, {0x039B, 0xF203},
    {0x039E, 0xF202}, {0x03A0, 0xF204}, {0x03A3, 0xF205}, {0x03A5, 0xF209}, {0x03A9, 0xF208}, {0x03B1, 0xF220},
    {0x03B2, 0xF221}, {0x03B3, 0xF227}, {0x03B4, 0xF225}, {0x03B5, 0xF22F}, {0x03B6, 0xF223}, {0x03B7, 0xF228},
    {0x03B8, 0xF235}, {0x03B9, 0xF229}, {0x03BA, 0xF22B}, {0x03BB, 0xF22C}, {0x03BC, 0xF22D}, {0x03BD, 0xF22E},
    {0x03BE, 0xF22A}, {0x03C0, 0xF230}, {0x03C1, 0xF232}, {0x03C2, 0xF237}, {0x03C3, 0xF233}, {0x03C4, 0xF234},
    {0x03C6, 0xF222}, {0x03C8, 0xF224}, {0x03C9, 0xF236}, {0x03D1, 0xF231}, {0x03D5, 0xF251}, {0x03F1, 0xF250},
    {0x2107, 0xF0CB}, {0x2207, 0xF0CA},
};

// Only the 52 Latin letters are here, so digits and Greek pass through unchanged. C, H, I, R and Z
// go to Unicode's own black-letter capitals.
constexpr SCharPair kFrakturVariants[] = {
    {0x0041, 0xF000}, {0x0042, 0xF001}, {0x0043, 0x212D}, {0x0044, 0xF003}, {0x0045, 0xF004}, {0x0046, 0xF005},
    {0x0047, 0xF006}, {0x0048, 0x210C}, {0x0049, 0x2111}, {0x004A, 0xF009}, {0x004B, 0xF00A}, {0x004C, 0xF00B},
    {0x004D, 0xF00C}, {0x004E, 0xF00D}, {0x004F, 0xF00E}, {0x0050, 0xF00F}, {0x0051, 0xF010}, {0x0052, 0x211C},
    {0x0053, 0xF012}, {0x0054, 0xF013}, {0x0055, 0xF014}, {0x0056, 0xF015}, {0x0057, 0xF016}, {0x0058, 0xF017},
    {0x0059, 0xF018}, {0x005A, 0x2128}, {0x0061, 0xF01A}, {0x0062, 0xF01B}, {0x0063, 0xF01C}, {0x0064, 0xF01D},
    {0x0065, 0xF01E}, {0x0066, 0xF01F}, {0x0067, 0xF020}, {0x0068, 0xF021}, {0x0069, 0xF022}, {0x006A, 0xF023},
    {0x006B, 0xF024}, {0x006C, 0xF025}, {0x006D, 0xF026}, {0x006E, 0xF027}, {0x006F, 0xF028}, {0x0070, 0xF029},
    {0x0071, 0xF02A}, {0x0072, 0xF02B}, {0x0073, 0xF02C}, {0x0074, 0xF02D}, {0x0075, 0xF02E}, {0x0076, 0xF02F},
    {0x0077, 0xF030}, {0x0078, 0xF031}, {0x0079, 0xF032}, {0x007A, 0xF033},
};

// Twelve letters go to Unicode's own script letters: B, E, F, H, I, L, M, R and the small e, g, l,
// o. The others have private-use codes from 0xF100 on.
constexpr SCharPair kScriptVariants[] = {
    {0x0041, 0xF100}, {0x0042, 0x212C}, {0x0043, 0xF102}, {0x0044, 0xF103}, {0x0045, 0x2130}, {0x0046, 0x2131},
    {0x0047, 0xF106}, {0x0048, 0x210B}, {0x0049, 0x2110}, {0x004A, 0xF109}, {0x004B, 0xF10A}, {0x004C, 0x2112},
    {0x004D, 0x2133}, {0x004E, 0xF10D}, {0x004F, 0xF10E}, {0x0050, 0xF10F}, {0x0051, 0xF110}, {0x0052, 0x211B},
    {0x0053, 0xF112}, {0x0054, 0xF113}, {0x0055, 0xF114}, {0x0056, 0xF115}, {0x0057, 0xF116}, {0x0058, 0xF117},
    {0x0059, 0xF118}, {0x005A, 0xF119}, {0x0061, 0xF11A}, {0x0062, 0xF11B}, {0x0063, 0xF11C}, {0x0064, 0xF11D},
    {0x0065, 0x212F}, {0x0066, 0xF11F}, {0x0067, 0x210A}, {0x0068, 0xF121}, {0x0069, 0xF122}, {0x006A, 0xF123},
    {0x006B, 0xF124}, {0x006C, 0x2113}, {0x006D, 0xF126}, {0x006E, 0xF127}, {0x006F, 0x2134}, {0x0070, 0xF129},
    {0x0071, 0xF12A}, {0x0072, 0xF12B}, {0x0073, 0xF12C}, {0x0074, 0xF12D}, {0x0075, 0xF12E}, {0x0076, 0xF12F},
    {0x0077, 0xF130}, {0x0078, 0xF131}, {0x0079, 0xF132}, {0x007A, 0xF133},
};

// Demands strictly rising characters, so a duplicate fails as well as a wrong order. MapByTable's
// binary search depends on it.
constexpr bool IsSortedTable(std::span<const SCharPair> table) {
  for (size_t i = 1; i < table.size(); ++i) {
    if (table[i].c <= table[i - 1].c) return false;
  }
  return true;
}
static_assert(IsSortedTable(kDoubleStruckVariants) && IsSortedTable(kFrakturVariants) &&
                  IsSortedTable(kScriptVariants) && IsSortedTable(kSpaceVariants) && IsSortedTable(kSymbolVariants),
              "variant tables must be sorted by character");
// Catches an entry lost or added by mistake: 98 is 10 digits, 52 letters, 34 Greek characters and
// 2 symbols.
static_assert(std::size(kDoubleStruckVariants) == 98 && std::size(kFrakturVariants) == 52 &&
              std::size(kScriptVariants) == 52);

// A character without an entry comes back unchanged, which lets MapCharVariant chain the tables
// without testing each result.
char16_t MapByTable(char16_t c, std::span<const SCharPair> table) {
  auto it = std::lower_bound(table.begin(), table.end(), c, [](const SCharPair& p, char16_t v) { return p.c < v; });
  return it != table.end() && it->c == c ? it->other : c;
}

/// The composition table with the entries it could not hold; none are lost with the shipped
/// data (a test proves it), but a change of data must not drop a composition silently.
struct SComposition {
  CIntHashTablePtr table;
  std::vector<std::pair<uint32_t, uint32_t>> spilled;
};

// Files a decomposition under base and mark joined in one key: U+0041 with U+0300 becomes
// 0x00410300. Entries without a mark are no compositions and are skipped, so a real key is never
// 0, and a lost key of 0 can mean that nothing was pushed out.
void InsertComposition(SComposition& composition, const SDecomposition& e) {
  if (!e.mark) return;
  uint32_t key = static_cast<uint32_t>(e.base) << 16 | e.mark;
  CIntHashTable::SEvicted lost = composition.table->Insert(key, e.code);
  if (lost.key) composition.spilled.emplace_back(lost.key, lost.value);
}

// Each table is made whole on first use, once: the layout and the speech thread of one run may
// both be first.
const SComposition& Composition() {
  // C++ runs a local static's initializer once and makes other threads wait for it. `composition`
  // is filled inside the initializer of `made`, so no caller gets past that line while the table
  // or the spill list is still incomplete.
  static SComposition composition;
  static const bool made = [] {
    CIntHashTablePtr table(new CIntHashTable(32661, 65519, 2425, 0, CharPairHash));
    composition.table = table;
    for (const SDecomposition& e : GetDecompositionTable()) InsertComposition(composition, e);
    for (const SDecomposition& e : GetRepeatedDecompositions()) InsertComposition(composition, e);
    // ComposeCharWithMark searches this list by halves, so it must be sorted once both sources are
    // in.
    std::sort(composition.spilled.begin(), composition.spilled.end());
    return true;
  }();
  (void)made;
  return composition;
}

const CIntHashTable& PUAVariants() {
  static CIntHashTablePtr table;
  static const bool made = [] {
    CIntHashTablePtr filled(new CIntHashTable(2, 65519, 11, 0));
    for (const SDecomposition& e : GetDecompositionTable()) {
      // Only markless entries with codes in 0xE000 to 0xEFFF count. The letter variants from
      // 0xF000 up are left to the tables above.
      if (!e.mark && e.code >= 0xE000 && e.code <= 0xEFFF) (void)filled->Insert(e.base, e.code);
    }
    table = filled;
    return true;
  }();
  (void)made;
  return *table.Get();
}

}  // namespace

// Tries the hash table, then the spilled entries; 0 means that the pair has no composed character.
char16_t ComposeCharWithMark(char16_t base, char16_t mark) {
  const SComposition& c = Composition();
  uint32_t key = static_cast<uint32_t>(base) << 16 | mark;
  if (uint32_t found = c.table->Lookup(key)) return static_cast<char16_t>(found);
  // Paired with value 0, the key sorts no later than any entry with the same key, so the search
  // lands on the first of them.
  auto it = std::lower_bound(c.spilled.begin(), c.spilled.end(), std::make_pair(key, 0u));
  return it != c.spilled.end() && it->first == key ? static_cast<char16_t>(it->second) : 0;
}

// Builds the composition table if it does not exist yet, as the count is known only after every
// insertion.
int GetCompositionSpillCount() { return static_cast<int>(Composition().spilled.size()); }

char16_t LookupPUAVariantOfChar(char16_t c) { return static_cast<char16_t>(PUAVariants().Lookup(c)); }

// Each step works on the result of the one before. With the symbol flag U+002D becomes U+2212,
// which no alphabet table holds, so it stays a minus whatever the kind. The kind is one value
// under a mask, not separate bits, so at most one alphabet applies: fraktur turns U+0041 into
// 0xF000.
char16_t MapCharVariant(char16_t c, uint32_t flags) {
  if (flags & kVariantPUA) c = MapUnicodeToPUA(c);
  if (flags & kVariantSymbols) c = MapByTable(c, kSymbolVariants);
  if (flags & kVariantSpaces) c = MapByTable(c, kSpaceVariants);
  switch (flags & kVariantKindMask) {
    case kVariantDoubleStruck: return MapByTable(c, kDoubleStruckVariants);
    case kVariantFraktur: return MapByTable(c, kFrakturVariants);
    case kVariantScript: return MapByTable(c, kScriptVariants);
    default: return c;
  }
}

// The tables are sorted by plain character, not by variant, so this has to scan them: 0xF003 gives
// U+0044, and so does 0xF103. Space and symbol variants are not undone; like any other code
// outside the three alphabets they give 0.
char16_t UnmapCharVariant(char16_t code) {
  for (std::span<const SCharPair> table : {std::span<const SCharPair>(kDoubleStruckVariants),
                                           std::span<const SCharPair>(kFrakturVariants),
                                           std::span<const SCharPair>(kScriptVariants)}) {
    for (const SCharPair& pair : table) {
      if (pair.other == code && pair.c != code) return pair.c;
    }
  }
  return 0;
}

// A ZRCode definition wins over everything else: its code, token type, style and name are
// returned, and the symbol, space and alphabet flags are not applied. Otherwise the character is
// mapped and its class is read from the generated ranges. When no range holds it, the result keeps
// the mapped character with the default class.
CCharClass LookupCharFontClass(char16_t c, uint32_t flags) {
  CCharClass result;
  result.character = flags & kVariantPUA ? MapUnicodeToPUA(c) : c;
  if (const CZRCodeDef* def = FindZRCodeDef(result.character)) {
    result.character = def->code;
    result.tokenType = def->tokenType;
    result.defaultStyle = def->defaultStyle;
    result.name = def->name;
    return result;
  }
  // Starts again from `c`, not from result.character, because MapCharVariant does the private-use
  // step itself and would otherwise do it twice.
  if (flags) result.character = MapCharVariant(c, flags);
  // The fonts' unknown-glyph codes have no class.
  if (result.character >= 0xF700 && result.character <= 0xF7FF) return result;
  std::span<const SCharClassRange> ranges = GetCharClassRanges();
  // Finds the first range that starts after the character, so the one before it is the only
  // candidate. This needs ranges sorted by first character and free of overlaps.
  auto it = std::upper_bound(ranges.begin(), ranges.end(), result.character,
                             [](char16_t v, const SCharClassRange& r) { return v < r.first; });
  if (it == ranges.begin()) return result;
  --it;
  // The character lies in the gap between two ranges.
  if (result.character > it->last) return result;
  // Ranges share one array of pairs, and `base` is where a range's part begins: the sixth
  // character of a range with base 40 has pair 45.
  const SCharClassPair& pair = GetCharClassPairs()[it->base + (result.character - it->first)];
  result.tokenType = pair.tokenType;
  result.defaultStyle = pair.defaultStyle;
  return result;
}

CCharClass LookupCharFontClassByEntity(const char* entityName, uint32_t flags) {
  return LookupCharFontClass(LookupEntityName(entityName), flags);
}

bool IsSymbolStyle(const CCharClass& charClass) { return charClass.defaultStyle == kStyleSymbol; }

int32_t GetCharBoxHeight(char16_t code) {
  // Below both dots: most characters are answered without the private-use look-up.
  if (code < 0x22EE) return 0;
  // Mapping back to Unicode first gives a private-use code that stands for one of these dots
  // characters the same height as the character itself.
  switch (MapPUAToUnicode(code)) {
    case 0x22EE: return 1300;
    case 0x22F1: return 1520;
    default: return 0;
  }
}

}  // namespace Ulvo

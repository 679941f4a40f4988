// mathml/dictionaries/OpSupplement.cpp: the supplement's records and their look-up.

#include "mathml/dictionaries/OpSupplement.h"

#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"

namespace {

constexpr uint16_t kSideways = COpKeyword::kStretchyHorizontal;
constexpr uint16_t kMovable = COpKeyword::kMovableLimits;
constexpr uint16_t kNary = COpKeyword::kLargeOp | COpKeyword::kMovableLimits | COpKeyword::kSymmetric;

// Few records: a search in order costs less than a sorted table would save.
// Alone as a script of munder or mover an operator is in its infix form.
constexpr EOpForm kOver = EOpForm::kInfix;
constexpr EOpForm kBefore = EOpForm::kPrefix;

constexpr SOpSupplementRecord kRecords[] = {
    // Rules, brackets and parentheses that converters set over and under a base, drawn across
    // it and not centred on the axis.
    {u"\u2015", kSideways, 0, kOver},  // horizontal bar
    {u"\u23B4", kSideways, 0, kOver},  // top square bracket
    {u"\u23B5", kSideways, 0, kOver},  // bottom square bracket
    {u"\uFE35", kSideways, 0, kOver},  // top parenthesis, as read
    {u"\uFE36", kSideways, 0, kOver},  // bottom parenthesis, as read
    // Names that the MathML operator dictionary gives movable limits, and n-ary operators that
    // it makes large as well.
    {u"det", kMovable, 0, kBefore},
    {u"gcd", kMovable, 0, kBefore},
    {u"Pr", kMovable, 0, kBefore},
    {u"\u2A03", kNary, 0, kBefore},     // n-ary union operator with dot
    {u"\u2A05", kNary, 0, kBefore},     // n-ary square intersection operator
    {u"\u2A09", kNary, 0, kBefore},     // n-ary times operator
    {u"\u2AFC", kNary, 0, kBefore},     // large triple vertical bar operator
    {u"\u2AFF", kNary, 0, kBefore},     // n-ary white vertical bar
    // The limit operators of two words.
    {u"limsup", kMovable, 3, kBefore},
    {u"liminf", kMovable, 3, kBefore},
    {u"injlim", kMovable, 3, kBefore},
    {u"projlim", kMovable, 4, kBefore},
};

// A bit for each record's first character, modulo 64: every mo of a row asks, and nearly all
// are turned away by one test instead of a search.
constexpr uint64_t FirstCharacterBits() {
  uint64_t bits = 0;
  for (const SOpSupplementRecord& record : kRecords) bits |= uint64_t{1} << (record.name[0] % 64);
  return bits;
}
constexpr uint64_t kFirstCharacterBits = FirstCharacterBits();

}  // namespace

namespace OpSupplement {

const SOpSupplementRecord* Find(std::u16string_view text) {
  if (text.empty() || ((kFirstCharacterBits >> (text[0] % 64)) & 1) == 0) return nullptr;
  for (const SOpSupplementRecord& record : kRecords) {
    const std::u16string_view name = record.name;
    // Both spellings of a name start as it does: most texts part from every record there.
    if (text[0] != name[0]) continue;
    if (text == name) return &record;
    if (record.split != 0 && text.size() == name.size() + 1 && IsInCharacterSet(text[record.split], ECharacterSet::kSpace) &&
        text.substr(0, record.split) == name.substr(0, record.split) &&
        text.substr(record.split + 1) == name.substr(record.split)) {
      return &record;
    }
  }
  return nullptr;
}

std::span<const SOpSupplementRecord> GetRecords() { return kRecords; }

}  // namespace OpSupplement

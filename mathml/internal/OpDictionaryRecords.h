// mathml/internal/OpDictionaryRecords.h: the three runs of the built-in operator dictionary's
// records, split by the first code unit of the key; each run is sorted by UTF-16 code units and
// the runs follow one another in this order, so together they form the dictionary's table.
#pragma once

#include "mathml/dictionaries/OpDictionary.h"

namespace MathMLInternal {

/// Keys that begin below U+0080: ASCII operators, named functions and every prefix and postfix
/// form.
inline constexpr int kAsciiOpRecordCount = 131;
/// Keys that begin in U+0080-U+21FF: Latin-1 signs, spacing and combining marks, punctuation,
/// letterlike symbols and arrows.
inline constexpr int kMarkAndArrowOpRecordCount = 107;
/// Keys that begin at U+2200 or above: mathematical operators, technical and geometric symbols,
/// the private-use glyphs and the vertical brace forms.
inline constexpr int kMathSymbolOpRecordCount = 175;

static_assert(kAsciiOpRecordCount + kMarkAndArrowOpRecordCount + kMathSymbolOpRecordCount ==
              CMathMLOpDictionary::kRecordCount);

extern const COpKeyword kAsciiOpRecords[kAsciiOpRecordCount];
extern const COpKeyword kMarkAndArrowOpRecords[kMarkAndArrowOpRecordCount];
extern const COpKeyword kMathSymbolOpRecords[kMathSymbolOpRecordCount];

}  // namespace MathMLInternal

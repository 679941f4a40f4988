// graphics/fonts/GlyphNames.cpp: lookups in the generated glyph-name tables.

#include "graphics/fonts/GlyphNames.h"

#include <array>

#include "graphics/internal/CFFOperators.h"
#include "framework/text/String.h"

namespace Ulvo {

// Answers index and character lookups from constant arrays, turning an index outside an array into
// null, 0 or -1. A predefined charset gives string IDs, which GetCFFStandardString turns into
// names; characters are searched through ordered ranges, operators through a direct table filled
// on first use.
extern const char* const kMacGlyphNames[258];
extern const char* const kCFFStandardStrings[391];
extern const uint16_t kCFFExpertCharset[166];
extern const uint16_t kCFFExpertSubsetCharset[87];

const char* GetMacGlyphName(int index) { return index >= 0 && index < 258 ? kMacGlyphNames[index] : nullptr; }

const char* GetCFFStandardString(int sid) { return sid >= 0 && sid < 391 ? kCFFStandardStrings[sid] : nullptr; }

int GetCFFPredefinedCharsetCount(int charset) {
  switch (charset) {
    case kCFFCharsetISOAdobe: return 229;
    case kCFFCharsetExpert: return 166;
    case kCFFCharsetExpertSubset: return 87;
    default: return 0;
  }
}

int GetCFFPredefinedCharsetSID(int charset, int glyph) {
  // An unknown charset has a count of 0 and is rejected here too, so the default branch below can
  // only mean ExpertSubset.
  if (glyph < 0 || glyph >= GetCFFPredefinedCharsetCount(charset)) return -1;
  switch (charset) {
    case kCFFCharsetISOAdobe: return glyph;  // glyph i is string i
    case kCFFCharsetExpert: return kCFFExpertCharset[glyph];
    default: return kCFFExpertSubsetCharset[glyph];
  }
}

bool GetStandardGlyphName(char16_t character, CString& name) {
  for (const SGlyphNameRange& range : kStandardGlyphNameRanges) {
    // Needs the ranges in ascending order: once one starts above the character, no later one can
    // hold it.
    if (character < range.first) break;
    if (character < range.first + range.count) {
      if (const char* found = range.names[character - range.first]) {
        name = found;
        return true;
      }
      break;
    }
  }
  name.Format("uni%04X", static_cast<unsigned>(character));
  return true;
}

const SCFFOperator* FindCFFTopDictOperator(int b0, int b1) {
  // Index 0-255: one-byte operators; 256 + n: the two-byte operator 12 n.
  static const std::array<const SCFFOperator*, 512> table = [] {
    std::array<const SCFFOperator*, 512> t{};
    for (int i = 0; i < kCFFTopDictOperatorCount; ++i) {
      const SCFFOperator& op = kCFFTopDictOperators[i];
      // A negative b1 marks a one-byte operator.
      t[op.b1 < 0 ? op.b0 : 256 + op.b1] = &op;
    }
    return t;
  }();
  // With b1 = 7 this reads entry 263; a 12 without a valid second byte gives null, not entry 12.
  if (b0 == 12) return b1 >= 0 && b1 < 256 ? table[256 + b1] : nullptr;
  return b0 >= 0 && b0 < 256 ? table[b0] : nullptr;
}

}  // namespace Ulvo

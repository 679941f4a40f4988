// mathml/dictionaries/CharacterSets.cpp: the table of character sets.

#include "mathml/dictionaries/CharacterSets.h"

#include <algorithm>

namespace {

using Set = ECharacterSet;

// In code order, no two ranges overlapping.
constexpr SCharacterRange kRanges[] = {
    {0x0020, 0x0020, Set::kSpace},
    {0x0027, 0x0027, Set::kPrime},           // apostrophe
    {0x002A, 0x002A, Set::kStar},
    {0x002B, 0x002B, Set::kSign},
    {0x002D, 0x002D, Set::kSign},            // hyphen-minus
    {0x002F, 0x002F, Set::kSlash},           // solidus
    {0x003A, 0x003A, Set::kColon},
    {0x005F, 0x005F, Set::kHorizontalLine},  // low line
    {0x007B, 0x007B, Set::kBrace},
    {0x007D, 0x007D, Set::kBrace},
    {0x00A0, 0x00A0, Set::kSpace},
    {0x00AD, 0x00AD, Set::kInvisible},       // soft hyphen
    {0x00AF, 0x00AF, Set::kHorizontalLine},  // macron
    {0x00B0, 0x00B0, Set::kDegree},
    {0x02C9, 0x02C9, Set::kHorizontalLine},  // modifier letter macron
    {0x0304, 0x0305, Set::kHorizontalLine},  // combining macron, overline
    {0x0332, 0x0332, Set::kHorizontalLine},  // combining low line
    {0x034F, 0x034F, Set::kInvisible},       // combining grapheme joiner
    {0x061C, 0x061C, Set::kInvisible},       // arabic letter mark
    {0x1680, 0x1680, Set::kSpace},           // ogham space mark
    {0x180E, 0x180E, Set::kInvisible},       // mongolian vowel separator
    {0x2000, 0x200A, Set::kSpace},
    {0x200B, 0x200F, Set::kInvisible},       // zero width space, joiners, direction marks
    {0x2015, 0x2015, Set::kHorizontalLine},  // horizontal bar
    {0x2020, 0x2021, Set::kDagger},
    {0x202A, 0x202E, Set::kInvisible},       // directional embeddings and overrides
    {0x202F, 0x202F, Set::kSpace},
    {0x2032, 0x2037, Set::kPrime},
    {0x203E, 0x203E, Set::kHorizontalLine},  // overline
    {0x2044, 0x2044, Set::kSlash},           // fraction slash
    {0x2057, 0x2057, Set::kPrime},           // quadruple prime
    {0x205F, 0x205F, Set::kSpace},
    {0x2060, 0x2060, Set::kInvisible},       // word joiner
    {0x2062, 0x2064, Set::kInvisibleOperator},
    {0x2066, 0x2069, Set::kInvisible},       // directional isolates
    {0x2202, 0x2202, Set::kDifferential},    // partial differential
    {0x2206, 0x2207, Set::kDifferential},    // increment, nabla
    {0x2212, 0x2212, Set::kSign},            // minus sign
    {0x2215, 0x2215, Set::kSlash},           // division slash
    {0x2217, 0x2217, Set::kStar},            // asterisk operator
    {0x2218, 0x2218, Set::kDegree},          // ring operator
    {0x2225, 0x2226, Set::kParallel},
    {0x22A5, 0x22A5, Set::kPerpendicular},   // up tack
    {0x27C2, 0x27C2, Set::kPerpendicular},
    {0x3000, 0x3000, Set::kSpace},           // ideographic space
    {0xEF01, 0xEF0A, Set::kSpace},           // the fonts' private spaces
    {0xEF22, 0xEF29, Set::kSpace},           // and their negative ones
    {0xFE00, 0xFE0F, Set::kInvisible},       // variation selectors
    {0xFE55, 0xFE55, Set::kColon},           // small colon
    {0xFE5B, 0xFE5C, Set::kBrace},           // small curly brackets
    {0xFEFF, 0xFEFF, Set::kInvisible},       // zero width no-break space
};

}  // namespace

ECharacterSet FindCharacterSet(char32_t code) {
  // Letters and digits are most of what is asked about, and none of them is in a set.
  if (code < 0x20 || (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
      (code > 0x7D && code < 0xA0) || code > 0xFEFF) {
    return Set::kNone;
  }
  const auto* after = std::upper_bound(std::begin(kRanges), std::end(kRanges), code,
                                       [](char32_t c, const SCharacterRange& range) { return c < range.first; });
  if (after == std::begin(kRanges)) return Set::kNone;
  const SCharacterRange& range = *(after - 1);
  return code <= range.last ? range.set : Set::kNone;
}

size_t ShownLength(std::u16string_view text) {
  size_t length = text.size();
  while (length > 1 && IsInCharacterSet(text[length - 1], Set::kInvisible)) --length;
  return length;
}

const char16_t* GetCharacterSetName(ECharacterSet set) {
  switch (set) {
    case Set::kSpace: return u"space";
    case Set::kInvisible: return u"invisible";
    case Set::kPrime: return u"prime";
    case Set::kStar: return u"star";
    case Set::kSign: return u"sign";
    case Set::kDagger: return u"dagger";
    case Set::kPerpendicular: return u"perpendicular";
    case Set::kHorizontalLine: return u"line";
    case Set::kDifferential: return u"differential";
    case Set::kBrace: return u"brace";
    case Set::kColon: return u"colon";
    case Set::kInvisibleOperator: return u"invisible_operator";
    case Set::kParallel: return u"parallel";
    case Set::kDegree: return u"degree";
    case Set::kSlash: return u"slash";
    case Set::kNone: break;
  }
  return u"";
}

std::span<const SCharacterRange> GetCharacterRanges() { return kRanges; }

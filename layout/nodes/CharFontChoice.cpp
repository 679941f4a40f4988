// layout/nodes/CharFontChoice.cpp: font coverage tests, the face exceptions, the styled-face
// coverage cache, the alternative characters and the font choice of character nodes.

#include "layout/nodes/CharFontChoice.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/internal/FontKeyedCache.h"
#include "layout/nodes/CharEqnNode.h"
#include "graphics/fonts/CharClass.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/SystemFontList.h"
#include "mathml/values/Distance.h"

namespace {

namespace RA = RenderAttr;
using Ulvo::CSystemFont;

// The comparison is exact and case-sensitive, so "Tiger Expert" must be listed beside "Tiger". A
// null face matches no name.
bool FaceIsOneOf(const char* face, std::initializer_list<const char*> names) {
  if (face == nullptr) return false;
  for (const char* name : names) {
    if (std::strcmp(face, name) == 0) return true;
  }
  return false;
}

// Interchangeable characters; a character belongs to the first group that holds it.
constexpr const char16_t* kAltCharGroups[] = {
    u"\u007C\u2223\uEC07\uEC08\u2758",
    u"\uEC09\uEC0A\u2225\u2016",
    u"\u2329\u003C",
    u"\u232A\u003E",
    u"\u0331\u2015\u00AF\u0332\u005F",
    u"\u0333\u033F\u0347\u2017",
    u"\u0302\u005E",
    u"\u0303\u223C\u007E",
    u"\u00A0\u0020",
    u"\u27F5\u2190",
    u"\u27F6\u2192",
    u"\u27F7\u2194",
    u"\u025B\u03B5",
    u"\u0304\u00AF",
    u"\u25E6\u2218",
    u"\u22C2\u2229",
    u"\u22C3\u222A",
    u"\u27E8\u2329\u3008",
    u"\u27E9\u232A\u3009",
    u"\u03F5\u03B5",
    u"\u2A2F\u00D7",
};

// Equality compares the font pointer, not the face name, so two font objects of the same face have
// separate entries.
struct SStyledKey {
  const CSystemFont* font = nullptr;
  int32_t style = 0;
  friend bool operator==(const SStyledKey&, const SStyledKey&) = default;
};

/// Building a styled face's coverage reads its character map, so the last eight are kept.
Ulvo::TFontKeyedRing<SStyledKey, Ulvo::CEncoding*, kStyledCoverageSlots>& StyledCoverage() {
  static Ulvo::TFontKeyedRing<SStyledKey, Ulvo::CEncoding*, kStyledCoverageSlots> ring;
  return ring;
}

// Looks the pair up in the ring and builds the coverage only on a miss. A null coverage answers
// that the character is absent.
bool StyledFaceHasChar(CSystemFont* font, char16_t code, int32_t style) {
  auto& ring = StyledCoverage();
  int32_t slot = ring.FindSlot({font, style});
  if (slot < 0) slot = ring.Insert({font, style}, font->BuildCoverageEncoding(style));
  const Ulvo::CEncoding* coverage = ring.GetAt(slot);
  return coverage != nullptr && coverage->HasAnyInRange(code, code);
}

bool InRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

template <size_t N>
bool IsOneOf(char16_t c, const char16_t (&codes)[N]) {
  for (char16_t code : codes) {
    if (c == code) return true;
  }
  return false;
}

}  // namespace

// The table must stay in the order of EFontSlot, which indexes it. A slot out of range falls back
// to MainFont here, whereas FontSlotCache::Get answers null for it.
const CRenderAttrKey& GetFontSlotKey(int32_t slot) {
  static const CRenderAttrKey* const keys[kFontSlotCount] = {
      &RA::MainFont,  &RA::MathFont,           &RA::SymbolFont,  &RA::GreekFont,
      &RA::ExtraFont, &RA::BlackboardBoldFont, &RA::FrakturFont, &RA::ScriptFont,
  };
  return *keys[slot >= 0 && slot < kFontSlotCount ? slot : 0];
}

CSystemFont* FontSlotCache::Get(int32_t slot) {
  if (slot < 0 || slot >= kFontSlotCount) return nullptr;
  // The separate flag lets an attribute without a font count as read; testing the pointer for null
  // would repeat that lookup on every call.
  if (!read[slot]) {
    fonts[slot] = node.GetRenderAttr(GetFontSlotKey(slot)).GetFont();
    read[slot] = true;
  }
  return fonts[slot];
}

// The face exceptions come first because they overrule whatever the coverage tests would answer.
bool FontHasCharInStyle(CSystemFont* font, char16_t code, int32_t style) {
  if (font == nullptr) return false;
  const char* face = font->GetFaceName().GetText();
  // Only plain italic (2) is excepted here, so bold italic (3) goes on to the coverage tests. The
  // next test checks the italic bit and catches both 2 and 3.
  if (style == 2 && code == 0x03D5 && IsItalicPhiExceptionFace(face)) return false;
  if ((style & 2) != 0 && code == 0x03C6 && std::strcmp(face, "Arial Black") == 0) return false;
  // The prefix takes in every face whose name begins with "STIX". Styles 0 and 5 skip the styled
  // coverage and use the font's own encoding.
  if (style != 0 && style != 5 && std::strncmp(face, "STIX", 4) == 0) return StyledFaceHasChar(font, code, style);
  return Ulvo::HasGlyph(*font, code);
}

// The node's own font attributes come before the installed fonts, so a font named by the node wins
// over an earlier one in the list.
CSystemFont* FindFontForCharAnywhere(FontSlotCache& cache, char16_t code, int32_t style) {
  for (int32_t slot = 0; slot < kFontSlotCount; ++slot) {
    CSystemFont* font = cache.Get(slot);
    if (FontHasCharInStyle(font, code, style)) return font;
  }
  const Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
  for (size_t i = 0; i < list.GetCount(); ++i) {
    if (FontHasCharInStyle(list.GetAt(i), code, style)) return list.GetAt(i);
  }
  return nullptr;
}

bool IsItalicPhiExceptionFace(const char* face) {
  return FaceIsOneOf(face, {"Calibri", "Consolas", "Constantia", "Corbel"});
}

bool IsTigerFace(const char* face) { return FaceIsOneOf(face, {"Tiger", "Tiger Expert"}); }

// The substitute is taken only if the font shows it in this style; otherwise, or without a font,
// the code comes back unchanged.
char16_t MapSetMinusForFont(CSystemFont* font, char16_t code, int32_t style) {
  if (font == nullptr) return code;
  const char16_t substitute = Ulvo::MapSetMinusForFace(font->GetFaceName().GetText(), code);
  return substitute != code && FontHasCharInStyle(font, substitute, style) ? substitute : code;
}

char16_t MapCharForFont(const CSystemFont* font, char16_t code, int32_t style) {
  if (style == 2 && code == 0x03C6 && font != nullptr && IsItalicPhiExceptionFace(font->GetFaceName().GetText())) {
    return code;
  }
  return Ulvo::MapPhiForFont(font, code);
}

// The private-use ranges of the three alphabet tests adjoin without overlapping: Fraktur
// F000-F07F, double-struck F080-F0FF, script F100-F17F. The listed codes are letters that Unicode
// keeps among its Letterlike Symbols.
bool IsDoubleStruckCode(char16_t c) {
  static constexpr char16_t kLetterlike[] = {0x2102, 0x210D, 0x2115, 0x2119, 0x211A, 0x211D, 0x2124};
  return InRange(c, 0xF080, 0xF0FF) || IsOneOf(c, kLetterlike);
}

bool IsFrakturCode(char16_t c) {
  static constexpr char16_t kLetterlike[] = {0x210C, 0x2111, 0x211C, 0x2128, 0x212D};
  return InRange(c, 0xF000, 0xF07F) || IsOneOf(c, kLetterlike);
}

bool IsScriptCode(char16_t c) {
  static constexpr char16_t kLetterlike[] = {0x210A, 0x210B, 0x2110, 0x2112, 0x2113, 0x211B,
                                             0x212C, 0x212F, 0x2130, 0x2131, 0x2133, 0x2134};
  return InRange(c, 0xF100, 0xF17F) || IsOneOf(c, kLetterlike);
}

// Group order matters for a character listed twice. U+2329 stops at the group it shares with
// U+003C, so it never yields U+3008, although U+27E8 yields both U+2329 and U+3008.
void AltCharIterator::Start(char16_t code) {
  m_code = code;
  m_group = nullptr;
  for (const char16_t* group : kAltCharGroups) {
    for (const char16_t* c = group; *c != 0; ++c) {
      if (*c == code) {
        m_group = group;
        return;
      }
    }
  }
}

// The group pointer doubles as the cursor and stays on the terminator, so calls after the last
// alternative keep returning 0. For U+2016 the results are EC09, EC0A, 2225, then 0.
char16_t AltCharIterator::Next() {
  if (m_group == nullptr) return 0;
  while (*m_group != 0) {
    const char16_t c = *m_group++;
    if (c != m_code) return c;
  }
  return 0;
}

// A pure lookup: unlike StyledFaceHasChar, it builds no coverage on a miss.
int32_t FindStyledCoverageSlot(const CSystemFont* font, int32_t style) {
  return StyledCoverage().FindSlot({font, style});
}

size_t GetStyledCoverageCount() { return StyledCoverage().GetCount(); }

void CFontCharEqnNode::SetMissingGlyph(FontSlotCache& cache) {
  if (!DrawsWithStrokes()) m_color = 0x0000FF;  // red as a COLORREF
  m_drawnCode = u'?';
  CSystemFont* font = cache.Get(kMainFontSlot);
  // Without a main font the first installed font stands in; without any the box stays empty.
  if (font == nullptr) font = Ulvo::GetSystemFontList().GetMainFont();
  m_spec = Ulvo::CFontSpec(font, GetFontSize(), Ulvo::CFontSpec::kBold, 0, 0);
}

// Each step runs only while nothing is chosen, from the most specific font to the loosest
// substitute. The local code and style may change on the way; the result goes to m_drawnCode and
// m_spec.
void CFontCharEqnNode::ChooseFont() {
  char16_t code = m_info.code;
  FontSlotCache cache(*this);
  if (code == 0xFFFD) {
    SetMissingGlyph(cache);
    return;
  }
  int32_t style = DrawsWithStrokes() ? 5 : GetRenderAttr(RA::CharStyle).GetInt();
  // Automatic style must be resolved before the mask below, which would turn 5 into 1, plain bold.
  if (style == 5) style = m_info.GetAutoStyle();
  // Only the bold and italic bits mean anything to a font.
  style &= Ulvo::CFontSpec::kBold | Ulvo::CFontSpec::kItalic;

  CSystemFont* main = cache.Get(kMainFontSlot);
  const bool tiger = main != nullptr && IsTigerFace(main->GetFaceName().GetText());
  CSystemFont* font = nullptr;
  // Stores the candidate even when it is null, so a successful call must be the last one made
  // before the font is used.
  auto found = [&](CSystemFont* candidate) {
    font = candidate;
    return font != nullptr;
  };
  auto inSlot = [&](int32_t slot) {
    CSystemFont* f = cache.Get(slot);
    return FontHasCharInStyle(f, code, style) ? f : nullptr;
  };
  // The style is left out of this test because a Tiger face is drawn plain anyway.
  bool chosen = tiger && Ulvo::HasGlyph(*main, code) && found(main);
  if (!chosen) {
    CSystemFont* explicitFont = GetRenderAttr(RA::Font).GetFont();
    // Byte codes belong to the explicit font whatever its encoding says.
    if (explicitFont != nullptr && (m_info.IsByteCode() || FontHasCharInStyle(explicitFont, code, style))) {
      chosen = found(explicitFont);
    }
  }
  // If the alphabet's font lacks the letter, the choice falls through to the font class below.
  if (!chosen) {
    if (IsDoubleStruckCode(code)) {
      chosen = found(inSlot(kBlackboardBoldFontSlot));
    } else if (IsFrakturCode(code)) {
      chosen = found(inSlot(kFrakturFontSlot));
    } else if (IsScriptCode(code)) {
      chosen = found(inSlot(kScriptFontSlot));
    }
  }
  if (!chosen) {
    switch (m_info.fontKind) {
      case 0:
      case 1:
      case 2:
      case 7:
      case 8:
      case 9: chosen = found(inSlot(kMainFontSlot)); break;
      case 3:
      case 4: chosen = found(inSlot(kGreekFontSlot)); break;
      case 5: chosen = found(inSlot(kMathFontSlot)) || found(inSlot(kSymbolFontSlot)); break;
      case 6: chosen = found(inSlot(kExtraFontSlot)); break;
      default: break;
    }
  }
  if (!chosen && (style & Ulvo::CFontSpec::kBold) != 0) {
    // A face without bold script or Fraktur letters: the font's own bold letters, drawn plain.
    // Before any face that merely has the plain letter, whose bold face may lack it.
    const char16_t bold = Ulvo::JoinBoldStyledLetter(code);
    // Only the bold bit is dropped for the search, so bold italic (3) looks for the bold letter in
    // italic (2).
    if (bold != 0 && found(FindFontForCharAnywhere(cache, bold, style & ~Ulvo::CFontSpec::kBold))) {
      code = bold;
      style &= ~Ulvo::CFontSpec::kBold;
      chosen = true;
    }
  }
  if (!chosen) chosen = found(FindFontForCharAnywhere(cache, code, style));
  if (!chosen) {
    // The private-use codes of fonts that are not installed: the Unicode character they stand for.
    const uint32_t original = Ulvo::MapPUAToUnicode(code);
    // Codes above U+FFFF are passed over because m_drawnCode holds a single 16-bit unit, and an
    // unchanged code was already searched for above.
    if (original != code && original <= 0xFFFF &&
        found(FindFontForCharAnywhere(cache, static_cast<char16_t>(original), style))) {
      code = static_cast<char16_t>(original);
      chosen = true;
    }
  }
  if (!chosen) {
    // The group's order is the order of preference: for U+2758 the search tries U+007C first, then
    // U+2223, and stops at the first one some font shows.
    AltCharIterator alternatives;
    alternatives.Start(m_info.code);
    for (char16_t a = alternatives.Next(); a != 0; a = alternatives.Next()) {
      if (found(FindFontForCharAnywhere(cache, a, style))) {
        ReportMessage(CMainEqnNode::kSubstitutedChar, nullptr);
        code = a;
        chosen = true;
        break;
      }
    }
  }
  if (!chosen) {
    // A styled letter that no installed font has: the plain letter it was made of, chosen as
    // that letter itself would be (a plain letter is no variant, so this happens once).
    const char16_t plain = Ulvo::UnmapCharVariant(m_info.code);
    if (plain != 0 && Ulvo::UnmapCharVariant(plain) == 0) {
      // The record itself is replaced, so a later choice on this node starts from the plain
      // letter. The nested call sets the drawn code and font, hence the return right after it.
      m_info = CharFontInfo::FromClass(Ulvo::LookupCharFontClass(plain, 0));
      ChooseFont();
      ReportMessage(CMainEqnNode::kSubstitutedChar, nullptr);
      return;
    }
    SetMissingGlyph(cache);
    if (!DrawsWithStrokes()) ReportMessage(CMainEqnNode::kMissingChar, nullptr);
    return;
  }

  // Only font class 3 gets the phi swap; every other class gets the set minus substitution. The
  // class is that of the record, even when an alternative code was chosen.
  m_drawnCode = m_info.fontKind == 3 ? MapCharForFont(font, code, style) : MapSetMinusForFont(font, code, style);
  // The main font decides this, so a character found in another font is also set at 36 pt plain.
  if (tiger) {
    m_spec = Ulvo::CFontSpec(font, AbsoluteToPixels(Ulvo::CDistance(36, &Ulvo::CDistanceUnit::kPt)), 0, 0, 0);
  } else {
    m_spec = Ulvo::CFontSpec(font, GetFontSize(), static_cast<uint32_t>(style), 0, 0);
  }
}

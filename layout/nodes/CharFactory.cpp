// layout/nodes/CharFactory.cpp: the character factory and its tables: substitutes, spaces,
// large operators, composed letters with their marks, glyph nodes and rows of plain characters.

#include "layout/nodes/CharFactory.h"

#include <memory>
#include <new>
#include <utility>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/base/SpacingClass.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/StretchyCharFactory.h"
#include "layout/nodes/StretchyTables.h"
#include "graphics/fonts/CharClass.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/text/CombiningMarks.h"
#include "framework/text/String.h"
#include "mathml/values/Distance.h"

namespace {

namespace RA = RenderAttr;
namespace Flag = CharFactoryFlag;
using Node = std::unique_ptr<CEqnNode>;
using Ulvo::CDistance;
using Ulvo::CDistanceUnit;

// MakeCharNode passes its flag word on to the stretchy factory unchanged, so these bits must have
// the same values in both sets.
static_assert(Flag::kAccentForm == StretchyFactoryFlag::kAccentForm && Flag::kAssemble == StretchyFactoryFlag::kAssemble,
              "the stretchy factory reads the same flag bits");

// One replacement made by MakeCharFontInfo after the class lookup. For example U+2062 turns into
// U+EF01, which the space table below makes a space of length 0.
struct SSubstitution {
  char16_t code;
  char16_t replacement;
  int32_t style;
};
// Searched in order; the style is the node's CharStyle unless it is 5.
constexpr SSubstitution kCharSubstitutions[] = {
    {0xED11, u'e', 2},    {0xED12, u'i', 2},    {0xED13, u'j', 2},    {0xED10, u'd', 2},    {0xED16, u'D', 2},
    {0x2061, 0xEF02, 5},  {0x2062, 0xEF01, 5},  {0x2063, 0xEF0A, 5},  {0xF404, 0x0131, 2},
};

// One row describes either a multiple of a spacing attribute or a fixed length, and the key
// decides which. A negative factor gives a negative space: U+EF22 is -1 times ThinSpace.
struct SSpaceChar {
  char16_t code;
  /// Null for a distance space.
  const CRenderAttrKey* key;
  /// The factor of an attribute space, else the length.
  double value;
  // Used only when the key is null; attribute rows leave it null.
  const CDistanceUnit* unit;
};
const SSpaceChar kSpaceChars[] = {
    {0x2002, nullptr, 0.5, &CDistanceUnit::kEm},         {0x2003, nullptr, 1, &CDistanceUnit::kEm},
    {0x2004, nullptr, 0.3333, &CDistanceUnit::kEm},      {0x2005, nullptr, 0.25, &CDistanceUnit::kEm},
    {0x2007, nullptr, 0.5, &CDistanceUnit::kEm},         {0x2008, nullptr, 0.25, &CDistanceUnit::kEm},
    {0x2009, &RA::ThinSpace, 1, nullptr},                {0xEF01, nullptr, 0, &CDistanceUnit::kPt},
    {0xEF02, &RA::ThinSpace, 1, nullptr},                {0xEF03, &RA::MediumSpace, 1, nullptr},
    {0xEF04, &RA::ThickSpace, 1, nullptr},               {0xEF05, nullptr, 1, &CDistanceUnit::kEm},
    {0xEF06, nullptr, 2, &CDistanceUnit::kEm},           {0xEF07, nullptr, 0.08, &CDistanceUnit::kEm},
    {0xEF08, nullptr, 1, &CDistanceUnit::kPt},           {0xEF09, &RA::VeryThinSpace, 1, nullptr},
    {0xEF0A, nullptr, 0.1, &CDistanceUnit::kEm},         {0xEF22, &RA::ThinSpace, -1, nullptr},
    {0xEF23, &RA::MediumSpace, -1, nullptr},             {0xEF24, &RA::ThickSpace, -1, nullptr},
    {0xEF29, &RA::VeryThinSpace, -1, nullptr},
};

// Serves two purposes: characters in these ranges are taken apart into base and marks, and the
// composing loop refuses to produce them. U+00E9 lies outside and can stay one glyph, while U+1EA5
// lies inside and is built from parts.
bool InComposedRanges(char16_t c) { return (c >= 0x1E01 && c <= 0x1EFE) || (c >= 0x0181 && c <= 0x024E); }

/// Runs a factory; running out of memory gives null, the partly built node freed on the way.
template <class F>
auto Guarded(F&& make) -> decltype(make().release()) {
  // Only running out of memory becomes null; any other exception passes through to the caller.
  try {
    return make().release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CharFontInfo Lookup(char16_t code, uint32_t flags) {
  return CharFontInfo::FromClass(Ulvo::LookupCharFontClass(code, flags));
}

// Style 5 and font class 0 mean "nothing to set" and leave the node's attributes alone, so a
// second call with them does not undo the first.
void ApplyStyleAndClass(CEqnNode& node, int32_t charStyle, int32_t fontClass) {
  if (charStyle != 5) node.SetInt(RA::CharStyle, charStyle);
  if (fontClass != 0) node.SetPointer(RA::Font, Ulvo::GetSystemFontList().GetFontForClass(fontClass));
}

// Null means the code is not in the table, which MakeCharNode takes as the sign to try its next
// kind of node.
Node MakeSpaceNode(char16_t code) {
  for (const SSpaceChar& space : kSpaceChars) {
    if (space.code != code) continue;
    if (space.key != nullptr) return std::make_unique<CAttrSpaceEqnNode>(*space.key, space.value);
    return std::make_unique<CDistSpaceEqnNode>(CDistance(space.value, space.unit));
  }
  return nullptr;
}

// The Greek capitals pi and sigma become the product and sum signs, looked up afresh so that the
// class is the sign's and not the letter's. The listed operators keep their record in a simple
// node, and everything else, such as U+222B, gets the large operator node.
Node MakeLargeOpNode(const CharFontInfo& record) {
  switch (record.code) {
    case 0x03A0:
    case 0x220F: return std::make_unique<CSimpleCharEqnNode>(Lookup(0x220F, 0));
    case 0x03A3:
    case 0x2211: return std::make_unique<CSimpleCharEqnNode>(Lookup(0x2211, 0));
    case 0x2210:
    case 0x22C0:
    case 0x22C1:
    case 0x22C2:
    case 0x22C3: return std::make_unique<CSimpleCharEqnNode>(record);
    default: return std::make_unique<CLargeOpCharEqnNode>(record);
  }
}

// Declared ahead because the three makers call one another: MakeCharNode hands decomposed
// characters to MakeComposedNode, which builds its base and marks through MakeNodeForCode, which
// returns to MakeCharNode.
Node MakeComposedNode(const char16_t* codes, size_t count, uint32_t lookupFlags, uint32_t flags, int32_t level,
                      int32_t sizePercent);

// Tries the kinds of node in a fixed order: stretchy, large operator, space, composed, simple. The
// first that yields a node wins. The simple node at the end accepts every record, so the result is
// never null and callers use it without a test.
Node MakeCharNode(const CharFontInfo& given, uint32_t flags, int32_t level, int32_t sizePercent) {
  CharFontInfo record = given;
  if ((flags & Flag::kMirror) != 0) {
    // A mirrored glyph keeps the class it has in reading order: "(" read first opens, drawn as ")".
    record = Lookup(Ulvo::GetMirroredChar(given.code), 0);
    record.spacingClass = given.spacingClass;
  }
  // Read now because the record may be replaced by an accent form or moved from before the flag is
  // needed at the end.
  const bool space = record.spacingClass == SpacingClass::kSpace;
  Node node;
  // Null here means that the record has no stretchy form, and the search goes on.
  if ((flags & Flag::kStretchy) != 0) node.reset(CreateStretchyCharNode(record, flags, level, sizePercent));
  // An accent that does not stretch keeps the shape it would stretch from: an arrow's accent form,
  // not the full arrow of a line, and an ASCII accent's spacing accent, not the character.
  if (!node && (flags & Flag::kAccentForm) != 0) {
    if (const char16_t shape = ChooseStretchyChar(record.code, Flag::kAccentForm).code; shape != record.code)
      record = Lookup(shape, 0);
  }
  if (!node && (flags & Flag::kLargeOp) != 0) node = MakeLargeOpNode(record);
  if (!node) node = MakeSpaceNode(record.code);
  // A character that decomposes into a single unit falls through to the simple node. The 70
  // replaces the caller's size percent for the parts, and these makers use that percent only to
  // hand it to the stretchy factory.
  if (!node && (InComposedRanges(record.code) || record.code >= 0xE900)) {
    Ulvo::CWString parts;
    Ulvo::CWString::Decompose(Ulvo::CWString(&record.code, 1), parts);
    if (parts.GetLength() > 1) {
      node = MakeComposedNode(parts.GetText(), static_cast<size_t>(parts.GetLength()), Ulvo::kVariantSymbols, flags,
                              level, 70);
    }
  }
  if (!node) node = std::make_unique<CSimpleCharEqnNode>(std::move(record));
  if ((flags & Flag::kSpaceLike) != 0 && space) node->SetSpaceLike(true);
  return node;
}

Node MakeNodeForCode(char16_t code, uint32_t lookupFlags, uint32_t flags, int32_t level, int32_t sizePercent) {
  int32_t charStyle = 5, fontClass = 0;
  const CharFontInfo record = MakeCharFontInfo(code, lookupFlags, charStyle, fontClass);
  Node node = MakeCharNode(record, flags, level, sizePercent);
  // The original code is tested, since the substitution has already turned the record into one of
  // the private space codes. The attribute keeps the meaning that the plain space would lose.
  if (code == 0x2062 || code == 0x2061) {
    node->SetBool(code == 0x2062 ? RA::InvisibleTimes : RA::FunctionApplication, true);
    node->SetLength(RA::LeftSideSpace, 0, CDistanceUnit::kPx);
    node->SetLength(RA::RightSideSpace, 0, CDistanceUnit::kPx);
  }
  // Comes last, so a style or font class found by the lookup is set on whatever kind of node was
  // made.
  ApplyStyleAndClass(*node, charStyle, fontClass);
  return node;
}

// Wraps the base in an adornment and hangs the mark on it. The combining class picks the place,
// and classes not listed go over the base.
Node AttachMark(Node base, Node mark, int32_t combiningClass) {
  int32_t position = CAdornEqnNode::kOver;
  switch (combiningClass) {
    case Ulvo::kEnclosingMark:
    case Ulvo::kOverlayMark: position = CAdornEqnNode::kCentred; break;
    case Ulvo::kAttachedBelowMark:
      // An attached mark, such as a cedilla, has to touch its base, so the minimum gap is removed.
      mark->SetLength(RA::MinGap, 0, CDistanceUnit::kPx);
      position = CAdornEqnNode::kUnder;
      break;
    case Ulvo::kBelowMark:
    case Ulvo::kDoubleBelowMark:
    case Ulvo::kIotaSubscriptMark: position = CAdornEqnNode::kUnder; break;
    case Ulvo::kAttachedAboveRightMark:
    case Ulvo::kAboveRightMark: position = CAdornEqnNode::kRightSuperscript; break;
    default: break;
  }
  auto adorn = std::make_unique<CAdornEqnNode>(nullptr, 0);
  // The adornment exists before either node is released into it, so a failed allocation still
  // finds both of them owned. The base goes in first, as the adornment's content, ahead of the
  // attached mark.
  adorn->AppendChild(base.release());
  // Replaces any style that the mark's own lookup set, so the mark stays plain over an italic
  // letter.
  mark->SetInt(RA::CharStyle, 0);
  adorn->Attach(position, mark.release(), CAdornEqnNode::kAccent);
  return adorn;
}

// Each mark wraps the result so far: marks a and b on x give x with a inside, and b around that
// pair. The first mark therefore sits closest to the base.
Node AttachRun(Node node, const char16_t* codes, size_t count, uint32_t lookupFlags, uint32_t flags, int32_t level,
               int32_t sizePercent) {
  for (size_t i = 0; i < count; ++i) {
    Node mark = MakeNodeForCode(codes[i], lookupFlags, flags, level, sizePercent);
    node = AttachMark(std::move(node), std::move(mark), Ulvo::GetCombiningClass(codes[i]));
  }
  return node;
}

// Folds as many marks as possible into one character that a font has, then attaches the rest as
// separate nodes. Throughout, m is the index of the first mark not yet used up.
Node MakeComposedNode(const char16_t* codes, size_t count, uint32_t lookupFlags, uint32_t flags, int32_t level,
                      int32_t sizePercent) {
  if (codes == nullptr || count == 0) return nullptr;
  lookupFlags &= ~Ulvo::kVariantPUA;
  size_t m = 1;
  char16_t base = codes[0];
  // A class of 0 or more identifies a combining mark. A run that starts with one gets a space as
  // its base, and m = 0 keeps that mark in the run.
  if (Ulvo::GetCombiningClass(codes[0]) >= 0) {
    base = u' ';
    m = 0;
  } else if (count >= 2 && Ulvo::IsSurrogatePair(codes[0], codes[1])) {
    // A character beyond the first plane that kept no private-use code has no glyph: its high
    // unit, which no font maps, stands for it as one missing character.
    m = 2;
  }
  int32_t charStyle = 5, fontClass = 0;
  char16_t b = MakeCharFontInfo(base, lookupFlags, charStyle, fontClass).code;
  const Ulvo::CSystemFontList& fonts = Ulvo::GetSystemFontList();
  if ((flags & Flag::kNoCompose) == 0) {
    for (; m < count; ++m) {
      const char16_t mark = MakeCharFontInfo(codes[m], lookupFlags, charStyle, fontClass).code;
      const char16_t c = Ulvo::ComposeCharWithMark(b, mark);
      // Stops at the first mark that cannot be folded in, leaving it and all later ones to
      // AttachRun, so their order is kept. If e and an acute give U+00E9 and a font has it, that
      // becomes the new base. Results in the composed ranges or above U+E900 are refused because
      // MakeCharNode would try to take them apart again.
      if (c == 0 || fonts.FindFontForChar(c) == nullptr || InComposedRanges(c) || c > 0xE900) break;
      b = c;
    }
  }
  const char16_t variant = Ulvo::LookupPUAVariantOfChar(b);
  // The private-use variant is taken only when an installed font can draw it; otherwise the
  // composed character stays.
  if (variant != 0 && fonts.FindFontForChar(variant) != nullptr) b = variant;
  Node node = MakeNodeForCode(b, lookupFlags, flags, level, sizePercent);
  ApplyStyleAndClass(*node, charStyle, fontClass);
  return AttachRun(std::move(node), codes + m, count - m, lookupFlags, flags, level, sizePercent);
}

}  // namespace

// Both outputs are set on every path, with 5 and 0 meaning no style and no font class. A
// substitution wins over splitting a styled character and leaves the font class at 0.
CharFontInfo MakeCharFontInfo(char16_t code, uint32_t lookupFlags, int32_t& charStyle, int32_t& fontClass) {
  charStyle = 5;
  fontClass = 0;
  const Ulvo::CCharClass found = Ulvo::LookupCharFontClass(code, lookupFlags | Ulvo::kVariantSpaces);
  for (const SSubstitution& row : kCharSubstitutions) {
    // Compared with the character that the lookup returned, which need not be the code passed in.
    if (row.code != found.character) continue;
    charStyle = row.style;
    return Lookup(row.replacement, lookupFlags | Ulvo::kVariantSpaces);
  }
  int style = charStyle, variantClass = fontClass;
  const char16_t plain = Ulvo::SplitStyledChar(found.character, style, variantClass);
  charStyle = style;
  fontClass = variantClass;
  // A plain letter split from a styled one is looked up on its own, its style and class going out
  // through the references. Zero means there was nothing to split, and the first record stands.
  return plain != 0 ? Lookup(plain, 0) : CharFontInfo::FromClass(found);
}

CEqnNode* CreateCharNodeForCode(char16_t code, uint32_t lookupFlags, uint32_t factoryFlags, int32_t stretchLevel,
                                int32_t sizePercent) {
  return Guarded([&] { return MakeNodeForCode(code, lookupFlags, factoryFlags, stretchLevel, sizePercent); });
}

// Starts from a finished record, so it makes no substitution and sets no style or font attribute,
// unlike CreateCharNodeForCode.
CEqnNode* CreateCharNode(const CharFontInfo& record, uint32_t factoryFlags, int32_t stretchLevel, int32_t sizePercent) {
  return Guarded([&] { return MakeCharNode(record, factoryFlags, stretchLevel, sizePercent); });
}

// Null codes or a count of 0 give null, the same answer as running out of memory.
CEqnNode* CreateComposedCharNode(const char16_t* codes, size_t count, uint32_t lookupFlags, uint32_t factoryFlags,
                                 int32_t stretchLevel, int32_t sizePercent) {
  return Guarded(
      [&] { return MakeComposedNode(codes, count, lookupFlags, factoryFlags, stretchLevel, sizePercent); });
}

CAdornEqnNode* AttachCombiningMark(CEqnNode* base, CEqnNode* mark, int32_t combiningClass) {
  // Both nodes are owned from the first line. If either is null the other is deleted, and if
  // memory runs out both are, so the caller must not touch them after the call.
  Node ownedBase(base), ownedMark(mark);
  if (!ownedBase || !ownedMark) return nullptr;
  // The cast holds because AttachMark returns nothing but an adornment.
  return static_cast<CAdornEqnNode*>(
      Guarded([&] { return AttachMark(std::move(ownedBase), std::move(ownedMark), combiningClass); }));
}

CEqnNode* AttachMarkRun(CEqnNode* node, const char16_t* codes, size_t count, uint32_t lookupFlags,
                        uint32_t factoryFlags, int32_t stretchLevel, int32_t sizePercent) {
  Node owned(node);
  if (!owned) return nullptr;
  // Without codes the loop does not run and the node comes back as it was given. On a failed
  // allocation it is deleted and null is returned.
  if (codes == nullptr) count = 0;
  return Guarded(
      [&] { return AttachRun(std::move(owned), codes, count, lookupFlags, factoryFlags, stretchLevel, sizePercent); });
}

// Null for a code outside the space table as well as for lack of memory.
CEqnNode* CreateSpaceCharNode(char16_t code) {
  return Guarded([&] { return MakeSpaceNode(code); });
}

// The factory flags have no effect here; the record's code alone picks the node.
CEqnNode* CreateLargeOpCharNode(const CharFontInfo& record, uint32_t) {
  return Guarded([&] { return MakeLargeOpNode(record); });
}

CSimpleCharEqnNode* CreateGlyphCharNode(Ulvo::CSystemFont* font, uint16_t glyphCode) {
  return Guarded([&] {
    const Ulvo::CEncoding* encoding = font ? font->GetEncoding() : nullptr;
    const bool unknown = encoding == nullptr || dynamic_cast<const Ulvo::CUnknownEncoding*>(encoding) != nullptr;
    // A font whose encoding is absent or unknown has its glyph code moved into the private range:
    // 0x41 becomes U+F741. IsByteCode recognises the result for glyph codes up to 0xFF. A null
    // font takes the same path.
    const char16_t code = unknown ? static_cast<char16_t>(0xF700 + glyphCode) : encoding->ToUnicode(glyphCode);
    auto node = std::make_unique<CSimpleCharEqnNode>(Lookup(code, 0));
    // Ties the node to the font from which the glyph code came, since the code may mean nothing in
    // another one.
    node->SetPointer(RA::Font, font);
    return node;
  });
}

// Makes one simple node per UTF-16 unit, with no substitution, space nodes or composing, so a
// surrogate pair would become two characters. A null or empty text gives an empty row, not null.
CHRowEqnNode* MakeSimpleCharRow(const char16_t* text, bool spacing, int32_t spacingClass, int32_t charStyle) {
  return Guarded([&] {
    auto row = std::make_unique<CHRowEqnNode>(spacing);
    row->SetSpacingOverride(spacingClass);
    // Set once on the row rather than on each character, and left out when the style is 5.
    if (charStyle != 5) row->SetInt(RA::CharStyle, charStyle);
    for (const char16_t* c = text; c != nullptr && *c != 0; ++c) {
      row->AppendChild(new CSimpleCharEqnNode(Lookup(*c, 0)));
    }
    return row;
  });
}

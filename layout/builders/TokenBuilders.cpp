// layout/builders/TokenBuilders.cpp: the character builder of mi, mn, mtext and ms, its token
// text rows with clusters, double-width marks and right-to-left runs, the single-letter style
// of mi, ms quoting and mfenced.
#include "layout/builders/TokenBuilders.h"

#include <memory>
#include <utility>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/TokenStyle.h"
#include "layout/builders/TokenText.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/RowBars.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "framework/text/CharClusterIterator.h"
#include "framework/text/CombiningMarks.h"
#include "graphics/fonts/CharClass.h"
#include "graphics/fonts/SystemFontList.h"

using namespace Ulvo;
using BuilderLookup::IsTag;
namespace RA = RenderAttr;

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr uint32_t kEmptyTokenFactoryFlags = 232;

// A repair merror counts when its first child is an mglyph, so a glyph wrapped by a repair is
// still an item of its token.
bool IsGlyphItem(const CMathMLNode& child) {
  if (IsTag(child, TagKw::Mglyph)) return true;
  return child.GetOrigin() == CMathMLNode::kFromRepair && IsTag(child, TagKw::Merror) &&
         child.GetFirstChild() != nullptr && IsTag(*child.GetFirstChild(), TagKw::Mglyph);
}

bool IsDoubleMark(char16_t c) {
  const int markClass = GetCombiningClass(c);
  return markClass == kDoubleBelowMark || markClass == kDoubleAboveMark;
}

/// The small Greek letters beyond alpha to omega: the symbol forms and the archaic letters.
bool IsOtherSmallGreekLetter(char16_t c) {
  switch (c) {
    case 0x03D0:  // beta symbol
    case 0x03D1:  // theta symbol
    case 0x03D5:  // phi symbol
    case 0x03D6:  // pi symbol
    case 0x03D9:  // archaic koppa
    case 0x03DB:  // stigma
    case 0x03DD:  // digamma
    case 0x03DF:  // koppa
    case 0x03E1:  // sampi
    case 0x03F0:  // kappa symbol
    case 0x03F1:  // rho symbol
    case 0x03F5:  // lunate epsilon
      return true;
    default: return false;
  }
}

// Chooses which single letters the mi rule below may set in italics. A digit is not listed, nor is
// U+00E9, which lies below the range that starts at U+0101; both take the base style.
bool IsListedLetter(char16_t c) {
  return (c >= 0x0061 && c <= 0x007A) || (c >= 0x0041 && c <= 0x005A) || (c >= 0x0391 && c <= 0x03C9) ||
         (c >= 0x0101 && c <= 0x024E) || IsOtherSmallGreekLetter(c) || (c >= 0x1E01 && c <= 0x1EFE);
}

// Restores a token's text after a build that showed another text.
class CTextRestorer {
 public:
  // The old text is copied into m_saved by the initialiser list, before SetText replaces it. The
  // node must outlive this object.
  CTextRestorer(CMathMLNode& node, const CWString& shown) : m_node(node), m_saved(node.GetText()) {
    m_node.SetText(shown);
  }
  ~CTextRestorer() { m_node.SetText(m_saved); }
  CTextRestorer(const CTextRestorer&) = delete;
  CTextRestorer& operator=(const CTextRestorer&) = delete;

 private:
  CMathMLNode& m_node;
  CWString m_saved;
};

}  // namespace

// Shared helpers.

int32_t CRenderTreeCharBuilder::CountTokenItems(const CMathMLNode& node, const CWString& text) {
  // Counts UTF-16 units, not visible characters: "x" followed by a combining accent gives 2 and is
  // therefore built as a row by BuildTokenText, not as a single character.
  int32_t count = text.GetLength();
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (IsGlyphItem(*child)) ++count;
  }
  return count;
}

// Looks at the variant in effect for the node, not only its own. Bold forms share the class of
// their plain form, since weight is handled by the character style; other variants give 0.
uint32_t CRenderTreeCharBuilder::GetVariantClass(const CMathMLNode& node) {
  const TEnumAttrVal<CFontVariant>* variant = nullptr;
  node.LookupAttributeAs(&AttrKw::Mathvariant, variant);
  if (variant == nullptr || !variant->IsSet()) return 0;
  switch (variant->GetValue()) {
    case CFontVariant::kFraktur:
    case CFontVariant::kBoldFraktur: return kVariantFraktur;
    case CFontVariant::kScript:
    case CFontVariant::kBoldScript: return kVariantScript;
    case CFontVariant::kDoubleStruck: return kVariantDoubleStruck;
    default: return 0;
  }
}

// True for one base followed by nothing but marks: "x" with two accents passes, while "xy", an
// empty text or a text that starts with a mark fails.
bool CRenderTreeCharBuilder::IsSingleCluster(const CWString& text) {
  if (text.IsEmpty() || GetCombiningClass(text[0]) != kNotAMark) return false;
  for (int i = 1; i < text.GetLength(); ++i) {
    if (GetCombiningClass(text[i]) == kNotAMark) return false;
  }
  return true;
}

// Tests a single UTF-16 unit. The callers ask it about one character near the start of a text and
// take the direction of the whole token from that.
bool CRenderTreeCharBuilder::IsRightToLeftChar(char16_t c) {
  return (c >= 0x0590 && c <= 0x07BF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

CEqnNode* CRenderTreeCharBuilder::CreateSingleCharNode(char16_t code, const STokenCharOptions& options,
                                                      uint32_t& flags) const {
  // The lookup flags choose which form of the character is sought, with symbol variants only for
  // math tokens; the factory flags say how its node is made.
  const uint32_t lookup = options.variantClass | kVariantPUA | (m_mathToken ? kVariantSymbols : 0);
  const uint32_t factory = CharFactoryFlag::kSpaceLike | CharFactoryFlag::kNoCompose |
                           (options.stretchy ? CharFactoryFlag::kStretchy : 0) |
                           (options.accent ? CharFactoryFlag::kAccentForm : 0) |
                           (options.largeop ? CharFactoryFlag::kLargeOp : 0) |
                           (options.rightToLeft ? CharFactoryFlag::kMirror : 0) |
                           (options.stretchBySegments ? CharFactoryFlag::kAssemble : 0) |
                           (options.exactSizing ? CharFactoryFlag::kExactSize : 0);
  // Overwrites what the caller had in flags, including kCarried.
  flags = 0;
  return CreateCharNodeForCode(code, lookup, factory, options.stretchGroup, options.sizePercent);
}

// Links the new node to the element itself, because Build returns from its empty branch before the
// common linking step.
CEqnNode* CRenderTreeCharBuilder::CreateEmptyTokenNode(CMathMLNode& node) const {
  CEqnNode* eqn = CreateCharNodeForCode(kZeroWidthSpace, kVariantPUA | (m_mathToken ? kVariantSymbols : 0),
                                        kEmptyTokenFactoryFlags, 1, 70);
  if (eqn == nullptr) return nullptr;
  node.SetEqnNode(eqn);
  if (IsTag(node, TagKw::Mi)) {
    // TeX's empty group as converters write it, where an alignment begins its right-hand
    // cells with one so that their relation keeps its space: an ordinary of no width.
    eqn->SetSpaceLike(false);
    eqn->SetSpacingOverride(SpacingClass::kOrdinary);
  }
  return eqn;
}

CEqnNode* CRenderTreeCharBuilder::BuildGlyphChildren(CMathMLNode& node, CEqnNode* parent, int32_t level) const {
  std::unique_ptr<CEqnNode> result;
  for (CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!IsGlyphItem(*child)) continue;
    uint32_t childFlags = BuildFlag::kCarried;
    // A later glyph would replace and free an earlier one. Build comes here only with no text and
    // a count of 1, so there is exactly one glyph to build.
    result.reset(BuildElement(*child, parent, level, childFlags));
  }
  return result.release();
}

// The item count picks the way: 0 gives a zero-width character, 2 or more a row from
// BuildTokenText, and 1 either a single character or the node of the only glyph child. Attributes
// are applied last on each way, to whichever node came out.
CEqnNode* CRenderTreeCharBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  const CWString& text = node.GetText();
  const int32_t count = CountTokenItems(node, text);
  if (count == 0) {
    flags = 0;
    std::unique_ptr<CEqnNode> eqn(CreateEmptyTokenNode(node));
    if (eqn == nullptr) return nullptr;
    ApplyAttributes(*eqn, node, parent, level);
    return eqn.release();
  }
  STokenCharOptions options;
  options.variantClass = GetVariantClass(node);
  uint32_t local = BuildFlag::kCarried;
  std::unique_ptr<CEqnNode> eqn;
  bool fromGlyph = false;
  if (count >= 2) {
    // Under a bound, a long text's characters are made as its row is laid out, so that the
    // bound stops them at their real advances; one with glyphs or children keeps their order.
    const bool deferred = CTokenSizeLimit::IsBounding() && count == text.GetLength() && node.GetFirstChild() == nullptr;
    eqn.reset(BuildTokenText(node, text, options, local, m_rowSpacingClass, deferred));
  } else if (text.GetLength() == 1) {
    // Only the single character takes its direction from the element; a longer text is judged by
    // its own characters in BuildTokenText.
    options.rightToLeft = node.IsRightToLeft();
    eqn.reset(CreateSingleCharNode(text[0], options, local));
    if (eqn != nullptr && IsTag(node, TagKw::Mn)) eqn->SetBool(RA::Number, true);
    if (eqn != nullptr && (IsTag(node, TagKw::Mi) || IsTag(node, TagKw::Ms))) eqn->SetBool(RA::Identifier, true);
    // Text is set as text: one character of it is no operator ("1-1" with a hyphen).
    if (eqn != nullptr && IsTag(node, TagKw::Mtext)) eqn->SetSpacingOverride(m_rowSpacingClass);
    if (eqn != nullptr) SetBarSpacing(eqn.get(), GetBarPlace(node));
  } else {
    eqn.reset(BuildGlyphChildren(node, parent, level));
    fromGlyph = true;
  }
  if (eqn == nullptr) return nullptr;
  // A glyph's node was built from the child itself, so running BuildChildren as well would build
  // that glyph twice. For a token with text, this is where its glyph children are built.
  if (!fromGlyph) {
    node.SetEqnNode(eqn.get());
    BuildChildren(*eqn, node, level, local);
  }
  CombineFlags(flags, local);
  ApplyAttributes(*eqn, node, parent, level);
  return eqn.release();
}

CHRowEqnNode* CRenderTreeCharBuilder::BuildTokenText(const CMathMLNode& node, const CWString& text,
                                                     const STokenCharOptions& options, uint32_t& flags,
                                                     int32_t rowSpacingClass, bool deferred) const {
  // The length is checked before any node is made.
  CTokenSizeLimit::Check(text.GetLength());
  const bool isMs = IsTag(node, TagKw::Ms);
  // The text of an ms already carries its quotes here, so the character after the opening quote
  // decides the direction. A text of one unit has no index 1 and falls back to 0.
  const int firstIndex = isMs && text.GetLength() > 1 ? 1 : 0;
  const bool rtl = !text.IsEmpty() && IsRightToLeftChar(text[firstIndex]);
  // A number keeps its characters in written order even when it starts with a right-to-left
  // character; its characters are still made with the mirror flag.
  const bool insertFirst = rtl && !IsTag(node, TagKw::Mn);
  const CBoolAttrVal* precomposed = nullptr;
  node.LookupAttributeAs(&AttrKw::QxiUseprecomposed, precomposed);
  // Composition is turned off only by an explicit false; an unset attribute leaves it on.
  const bool noCompose = precomposed != nullptr && precomposed->IsSet() && !precomposed->GetValue();
  const uint32_t lookup = options.variantClass | (m_mathToken ? kVariantSymbols : 0);
  const uint32_t factory = CharFactoryFlag::kSpaceLike | (options.stretchy ? CharFactoryFlag::kStretchy : 0) |
                           (options.accent ? CharFactoryFlag::kAccentForm : 0) |
                           (options.largeop ? CharFactoryFlag::kLargeOp : 0) | (rtl ? CharFactoryFlag::kMirror : 0) |
                           (noCompose ? CharFactoryFlag::kNoCompose : 0) |
                           (options.stretchBySegments ? CharFactoryFlag::kAssemble : 0) |
                           (options.exactSizing ? CharFactoryFlag::kExactSize : 0);
  // Among other characters a hyphen joins them, as in text ("n-k", "x-ray"); only a number's is
  // a minus sign.
  STokenCharOptions textOptions = options;
  textOptions.hyphenIsMinus = IsTag(node, TagKw::Mn);
  std::unique_ptr<CHRowEqnNode> row;
  // A row that is filled by prepending is not deferred, nor is one shorter than kDeferredLength;
  // both are built completely in the other branch. The deferred row owns its source, as it needs
  // it until layout.
  if (deferred && !insertFirst && text.GetLength() >= CTokenTextRowEqnNode::kDeferredLength) {
    row = std::make_unique<CTokenTextRowEqnNode>(
        std::make_unique<CTokenTextSource>(*this, text, lookup, factory, rowSpacingClass, textOptions));
  } else {
    CTokenTextSource source(*this, text, lookup, factory, rowSpacingClass, textOptions);
    row = std::make_unique<CHRowEqnNode>(false);
    // The source yields one cluster per call and null at the end. Prepending reverses the order:
    // clusters 1, 2, 3 end up as 3, 2, 1, so the first one read stands at the right. The row takes
    // ownership of each cluster.
    while (CEqnNode* cluster = source.Next()) {
      if (insertFirst) {
        row->PrependChild(cluster);
      } else {
        row->AppendChild(cluster);
      }
    }
  }
  row->SetSpacingOverride(rowSpacingClass);
  if (IsTag(node, TagKw::Mn)) row->SetBool(RA::Number, true);
  if (IsTag(node, TagKw::Mi) || isMs || IsTag(node, TagKw::Mtext)) row->SetBool(RA::Identifier, true);
  CombineFlags(flags, BuildFlag::kCarried);
  return row.release();
}

// Consumes one cluster, or a whole run joined by double-width marks, and leaves the iterator on
// the next one. For a, m1, b, m2, c the bases are a, b, c and the marks m1, m2. Joining starts
// with c: b and c form a row under m2, then a and that result form a row under m1. Returns null at
// the end of the text or when a node cannot be made.
CEqnNode* CRenderTreeCharBuilder::BuildCluster(CCharClusterIterator& clusters, uint32_t lookupFlags,
                                               uint32_t factoryFlags, int32_t rowSpacingClass,
                                               const STokenCharOptions& options) const {
  // A double-width mark spans its base and the next one, which may carry a mark of its own:
  // the bases and marks of such a run are collected first and then joined from the last, so a
  // long run needs no recursion.
  std::vector<std::unique_ptr<CEqnNode>> bases;
  std::vector<CWString> marks;
  while (clusters.GetLength() > 0) {
    const CWString& text = clusters.GetText();
    const char16_t* start = text.GetText() + clusters.GetStart();
    // Without the symbol variants a text's hyphen stays a hyphen.
    const bool hyphen = !options.hyphenIsMinus && IsMinusSign(*start);
    // Only the cluster that begins with the hyphen loses the symbol variants; its neighbours keep
    // them. In "n-k" of an mi the hyphen stays short, while in an mn it may become a minus sign.
    const uint32_t lookup = hyphen ? lookupFlags & ~kVariantSymbols : lookupFlags;
    bases.emplace_back(CreateComposedCharNode(start, static_cast<size_t>(clusters.GetLength()), lookup, factoryFlags,
                                              options.stretchGroup, options.sizePercent));
    if (bases.back() == nullptr) return nullptr;
    clusters.Next();
    // The length has to be tested first, since at the end of the text there is no character at
    // GetStart to classify.
    if (clusters.GetLength() == 0 || !IsDoubleMark(clusters.GetText()[clusters.GetStart()])) break;
    marks.emplace_back(clusters.GetText().GetText() + clusters.GetStart(), clusters.GetLength());
    clusters.Next();
  }
  if (bases.empty()) return nullptr;
  std::unique_ptr<CEqnNode> result;
  // A loop that stops after a base leaves one base more than marks. Equal counts therefore mean
  // that the last mark had nothing after it.
  if (marks.size() == bases.size()) {
    // The text ended after a mark: its second base is a space.
    const char16_t space = u' ';
    result.reset(CreateComposedCharNode(&space, 1, lookupFlags, factoryFlags, options.stretchGroup, 70));
    if (result == nullptr) return nullptr;
  } else {
    result = std::move(bases.back());
    bases.pop_back();
  }
  // At the start of each pass there are as many bases left as marks, because the rightmost base
  // was moved into result or was replaced by the space. Each pass uses up one of both.
  while (!marks.empty()) {
    auto row = std::make_unique<CHRowEqnNode>(m_mathToken);
    row->SetSpacingOverride(rowSpacingClass);
    // The row takes over the pointer, so the entry is already null when pop_back removes it.
    row->AppendChild(bases.back().release());
    bases.pop_back();
    row->AppendChild(result.release());
    const CWString& mark = marks.back();
    // The factory owns the row from here, also when it fails.
    result.reset(AttachMarkRun(row.release(), mark.GetText(), static_cast<size_t>(mark.GetLength()), lookupFlags,
                               factoryFlags, options.stretchGroup, options.sizePercent));
    if (result == nullptr) return nullptr;
    marks.pop_back();
  }
  return result.release();
}

// Walks the element's own attributes only. What the builder can apply directly goes onto the node
// at once; the rest is returned, because its effect depends on several attributes together. The
// returned pointers refer to the node's attribute entries and hold only while those stay
// unchanged.
STokenStyleValues CollectTokenStyle(const CRenderTreeBuilder& builder, CEqnNode& eqn, const CMathMLNode& node) {
  STokenStyleValues values;
  // Found out before the loop, so that mathcolor and mathbackground beat the older color and
  // background wherever they stand in the list.
  const bool ownMathcolor = node.GetOwnAttributes().Find(&AttrKw::Mathcolor) != nullptr;
  const bool ownMathbackground = node.GetOwnAttributes().Find(&AttrKw::Mathbackground) != nullptr;
  for (const CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    const CAttrKeyword* keyword = entry.keyword;
    const CAttrValue* value = entry.value.get();
    if (builder.ApplyAttribute(*keyword, *value, eqn)) continue;
    if (keyword == &AttrKw::Fontweight) values.fontweight = value;
    else if (keyword == &AttrKw::Fontstyle) values.fontstyle = value;
    else if (keyword == &AttrKw::Mathvariant) values.mathvariant = value;
    else if (keyword == &AttrKw::Mathsize) values.mathsize = value;
    else if (keyword == &AttrKw::Fontsize) values.fontsize = value;
    else if (keyword == &AttrKw::Color && !ownMathcolor) values.color = value;
    else if (keyword == &AttrKw::Background && !ownMathbackground) values.background = value;
    else if (keyword == &AttrKw::Fontfamily) values.fontfamily = value;
  }
  return values;
}

int32_t ApplyTokenColorsAndStyle(const CRenderTreeBuilder& builder, CEqnNode& eqn, const CMathMLNode& node,
                                 const STokenStyleValues& values) {
  // The cast gives null for a missing value as well as for one of another type, so neither case
  // needs a test of its own.
  if (const auto* color = dynamic_cast<const COSColorAttrVal*>(values.color)) {
    eqn.SetColor(RA::TextColor, color->GetColor());
  }
  if (const auto* background = dynamic_cast<const CTransOSColorAttrVal*>(values.background)) {
    // A transparent background switches the fill off explicitly instead of leaving the attribute
    // unset; its colour is then not stored.
    eqn.SetBool(RA::BkgndFill, !background->IsTransparent());
    if (!background->IsTransparent()) eqn.SetColor(RA::BkgndFillColor, background->GetColor());
  }
  const int32_t style = builder.ApplyFontStyle(node, values.fontweight, values.fontstyle, values.mathvariant);
  // With kNone the node gets no style of its own. The style is returned in either case, for
  // callers that need it.
  if (style != CharStyleCode::kNone) eqn.SetInt(RA::CharStyle, style);
  return style;
}

void CRenderTreeCharBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode*, int32_t) const {
  const STokenStyleValues values = CollectTokenStyle(*this, eqn, node);
  // When both sizes are given, mathsize wins and fontsize is ignored.
  if (values.mathsize != nullptr || values.fontsize != nullptr) {
    SetDistanceRenderAttr(eqn, RA::FontSize, values.mathsize != nullptr ? *values.mathsize : *values.fontsize);
  }
  ApplyTokenColorsAndStyle(*this, eqn, node, values);
  if (values.fontfamily != nullptr || VariantAsksForFaceClass(values.mathvariant)) {
    // When no font is found, RA::Font is left as it is.
    if (CSystemFont* font = ChooseFont(node, values.fontfamily, values.mathvariant)) eqn.SetPointer(RA::Font, font);
  }
}

// mi

int32_t CRenderTreeMiBuilder::ApplyFontStyle(const CMathMLNode& node, const CAttrValue* fontweight,
                                             const CAttrValue* fontstyle, const CAttrValue* mathvariant) const {
  const CWString& text = node.GetText();
  // The special rule is for one listed letter, with or without marks, that has no fontstyle or
  // mathvariant of its own. A name such as "sin" goes to the base rule.
  if (!IsSingleCluster(text) || fontstyle != nullptr || mathvariant != nullptr || !IsListedLetter(text[0])) {
    return CRenderTreeBuilder::ApplyFontStyle(node, fontweight, fontstyle, mathvariant);
  }
  int32_t which = 0;
  const CAttrValue* found = nullptr;
  node.LookupEitherAttribute(&AttrKw::Mathvariant, &AttrKw::Fontweight, which, found);
  const bool bold = ValueTextContains(found, u"bold");
  // Now inherited values count. With nothing set, "x" becomes kItalic. Inside an mstyle with
  // mathvariant "bold", the first lookup makes bold true and this one finds a value without
  // "italic", so the result is kBold; "bold-italic" gives kBoldItalic and "normal" gives kPlain.
  if (node.LookupEitherAttribute(&AttrKw::Mathvariant, &AttrKw::Fontstyle, which, found) !=
          CMathMLNode::kDefaultValue &&
      !ValueTextContains(found, u"italic")) {
    return bold ? CharStyleCode::kBold : CharStyleCode::kPlain;
  }
  return bold ? CharStyleCode::kBoldItalic : CharStyleCode::kItalic;
}

// ms

CWString CRenderTreeMsBuilder::MakeQuotedText(const CWString& text, const CWString& lquote, const CWString& rquote) {
  CWString body(text);
  // An empty quote must not take part in the search, and below it is represented by 0, which
  // matches no character.
  const bool escapeLeft = !lquote.IsEmpty() && body.Find(lquote) >= 0;
  const bool escapeRight = !rquote.IsEmpty() && body.Find(rquote) >= 0;
  if (!body.IsEmpty() && (escapeLeft || escapeRight)) {
    const char16_t left = lquote.IsEmpty() ? 0 : lquote[0];
    const char16_t right = rquote.IsEmpty() ? 0 : rquote[0];
    for (int i = 0; i < body.GetLength(); ++i) {
      const char16_t c = body[i];
      if ((left != 0 && c == left) || (right != 0 && c == right)) {
        // The insertion moves the quote to i + 1, and the extra step passes over it. Without that
        // step the loop would meet the same quote again and never end. With double quotes on both
        // sides, a"b becomes a\"b and is shown as "a\"b".
        body.Insert(u"\\", i, 1);
        ++i;
      }
    }
  }
  CWString shown(lquote);
  shown += body;
  shown += rquote;
  return shown;
}

CEqnNode* CRenderTreeMsBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  const CStringAttrVal* lquote = nullptr;
  const CStringAttrVal* rquote = nullptr;
  node.LookupAttributeAs(&AttrKw::Lquote, lquote);
  node.LookupAttributeAs(&AttrKw::Rquote, rquote);
  // Copies are taken because the two may be swapped below; a missing value counts as an empty
  // quote.
  CWString left = lquote != nullptr ? lquote->GetText() : CWString();
  CWString right = rquote != nullptr ? rquote->GetText() : CWString();
  // Right to left, the opening quote stands at the line's right end. Text of a right-to-left
  // script is laid out in reverse, quotes and all; other text is not, so its quotes change ends.
  const CWString& text = node.GetText();
  // For example, with "(" and ")" as quotes, the text abc in a right-to-left element is shown as
  // ")abc(", so the opening quote is at the right.
  if (node.IsRightToLeft() && (text.IsEmpty() || !IsRightToLeftChar(text[0]))) std::swap(left, right);
  const CWString shown = MakeQuotedText(text, left, right);
  // The shared character builder reads the node's text, so the quoted form is put there for the
  // length of the build. The shown text must be finished before this line. The markup's text comes
  // back on return and on an exception alike.
  CTextRestorer restorer(node, shown);
  return CRenderTreeCharBuilder::Build(node, parent, level, flags);
}

// mfenced

CEqnNode* CRenderTreeFencedBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  // Puts together the opening fence, the children with separators between them and the closing
  // fence, all in a single row.
  auto row = std::make_unique<CHRowEqnNode>(true);
  node.SetEqnNode(row.get());
  flags = 0;
  const CStringAttrVal* open = nullptr;
  const CStringAttrVal* close = nullptr;
  const CMultiCharAttrVal* separators = nullptr;
  node.LookupAttributeAs(&AttrKw::Open, open);
  node.LookupAttributeAs(&AttrKw::Close, close);
  node.LookupAttributeAs(&AttrKw::Separators, separators);
  CWString separatorText;
  if (separators != nullptr) {
    for (const CCharAttrVal& separator : separators->GetElements()) {
      const char16_t c = separator.GetValue();
      // White space between separators has no meaning, so "; ," is read as the two separators ";"
      // and ",".
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') separatorText.AppendChar(c);
    }
  }
  const bool rtl = node.IsRightToLeft();
  STokenCharOptions fence;
  fence.stretchy = true;
  fence.rightToLeft = rtl;
  fence.variantClass = GetVariantClass(node);
  // Separators differ from the fences only in that they do not stretch.
  STokenCharOptions plain = fence;
  plain.stretchy = false;
  // Ignores a null part and otherwise hands it over to the row. Right to left, each part goes in
  // front of the earlier ones, so the opening fence ends up at the right.
  auto insert = [&](CEqnNode* part) {
    if (part == nullptr) return;
    if (rtl) {
      row->PrependChild(part);
    } else {
      row->AppendChild(part);
    }
  };
  uint32_t partFlags = 0;
  // A bar fence is spaced as the same fence written as an operator around the content.
  const auto spaceBar = [&](CEqnNode* part, bool atStart) {
    // The cast also filters out null and nodes that are not plain characters; those keep their own
    // spacing.
    if (const auto* bar = dynamic_cast<const CCharEqnNode*>(part)) {
      SetBarSpacing(part, GetFencedBarPlace(node, bar->GetCharInfo().code, atStart));
    }
  };
  // Only the first character of the attribute is used, and an empty value gives no fence.
  if (open != nullptr && !open->GetText().IsEmpty()) {
    CEqnNode* openNode = CreateSingleCharNode(open->GetText()[0], fence, partFlags);
    spaceBar(openNode, true);
    insert(openNode);
  }
  int separatorIndex = 0;
  bool first = true;
  for (CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    // No separator stands before the first child. The index stops at the last separator, which is
    // then repeated: with ";," and children a, b, c, d the row reads a;b,c,d. An empty list gives
    // no separators.
    if (!first && separatorIndex < separatorText.GetLength()) {
      insert(CreateSingleCharNode(separatorText[separatorIndex], plain, partFlags));
      if (separatorIndex < separatorText.GetLength() - 1) ++separatorIndex;
    }
    first = false;
    BuildChild(*row, *child, level, false, flags);
  }
  if (close != nullptr && !close->GetText().IsEmpty()) {
    CEqnNode* closeNode = CreateSingleCharNode(close->GetText()[0], fence, partFlags);
    spaceBar(closeNode, false);
    insert(closeNode);
  }
  // What the children reported is dropped here, so the caller sees no flags from inside the
  // fences.
  flags = 0;
  ApplyAttributes(*row, node, parent, level);
  return row.release();
}

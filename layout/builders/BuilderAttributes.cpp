// layout/builders/BuilderAttributes.cpp: the attribute translations every builder shares: id and
// colours, the line-breaking family, font style and font choice, script levels and sizes, and
// lengths.
#include <algorithm>
#include <cmath>

#include "layout/base/EqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/BuilderMaps.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "graphics/fonts/SystemFontList.h"

using namespace Ulvo;
using BuilderLookup::FindOwn;
namespace RA = RenderAttr;

namespace {

// Turns MathML attributes into render attributes of layout nodes, and settles script sizes and
// fonts. ApplyAttribute takes one attribute at a time, while ApplyLineBreakAttributes reads a
// family from the element's own attributes and looks further only where a keyword defers to
// another attribute. Lengths from both the indent and the leading attributes pass through
// SetDistanceRenderAttr. For scripts, ApplyLevelChange works out a level, ScriptSizeFactor turns
// the change of level into a percentage, and ApplyScriptLevel stores that as the node's font size.
constexpr int32_t kLevelLimit = 1000000;
// Stands in for each of the two script multipliers on its own, when no usable value is found for
// it.
constexpr double kDefaultMultiplier = 0.71;

// Zero has to be refused as well as NaN and infinity, because ScriptSizeFactor divides by the
// multipliers when the level goes down.
bool IsUsableMultiplier(double m) { return std::isfinite(m) && m > 0; }

// Writes `out` only when it returns true, so a caller may share one variable between several calls
// as long as it tests the result.
template <class E>
bool GetOwnEnum(const CMathMLNode& node, const CAttrKeyword& keyword, uint32_t& out) {
  const auto* value = FindOwn<TEnumAttrVal<E>>(node, keyword);
  if (value == nullptr || !value->IsSet()) return false;
  out = value->GetValue();
  return true;
}

// indentalignfirst / indentalignlast: indentstyle takes the indentalign found for the element.
void ApplyIndentAlignVariant(CEqnNode& eqn, const CMathMLNode& node, const CAttrKeyword& keyword,
                             const CRenderAttrKey& key) {
  uint32_t align = 0;
  if (!GetOwnEnum<CIndentAlign>(node, keyword, align)) return;
  if (align == CIndentAlign::kIndentStyle) {
    // This lookup is not limited to the element's own attributes, so an inherited indentalign
    // counts; with none found the alignment becomes auto.
    const TEnumAttrVal<CIndentAlign>* found = nullptr;
    node.LookupAttributeAs(&AttrKw::Indentalign, found);
    align = found != nullptr ? found->GetValue() : CIndentAlign::kAuto;
  }
  eqn.SetInt(key, MapIndentAlign(align));
}

// indentshiftfirst / indentshiftlast: the keyword takes the indentshift found for the element.
void ApplyIndentShiftVariant(CEqnNode& eqn, const CMathMLNode& node, const CAttrKeyword& keyword,
                             const CRenderAttrKey& key) {
  const auto* value = FindOwn<TDistanceAndEnumAttrVal<CIndentShift>>(node, keyword);
  if (value == nullptr || !value->IsSet()) return;
  if (value->IsKeyword()) {
    const CAttrValue* found = nullptr;
    node.LookupAttribute(&AttrKw::Indentshift, found);
    // When no indentshift is found the key is left unset, so no entry is made for it.
    if (found != nullptr) CRenderTreeBuilder::SetDistanceRenderAttr(eqn, key, *found);
    return;
  }
  CRenderTreeBuilder::SetDistanceRenderAttr(eqn, key, *value);
}

// The font class a variant asks for: sans-serif 2, monospace 3, others 1.
int VariantFontClass(uint32_t variant) {
  switch (variant) {
    case CFontVariant::kSansSerif:
    case CFontVariant::kBoldSansSerif:
    case CFontVariant::kSansSerifItalic:
    case CFontVariant::kSansSerifBoldItalic: return 2;
    case CFontVariant::kMonospace: return 3;
    // Class 1 doubles as "no particular face": VariantAsksForFaceClass reports false for it.
    default: return 1;
  }
}

CSystemFont* FindFontByFamily(const CAttrValue* family) {
  // The cast of a null pointer yields null, so a missing family, a value that is not a string and
  // an empty name all end in null here.
  const auto* text = dynamic_cast<const CStringAttrVal*>(family);
  if (text == nullptr || text->GetText().IsEmpty()) return nullptr;
  CString name;
  name.AssignWide(text->GetText());
  return GetSystemFontList().FindByName(name);
}

// The style is read from the written form of the variant: "bold-italic" contains both words and
// sets both bits, "bold-sans-serif" sets only bold.
int32_t VariantStyle(const CAttrValue* variant) {
  const bool bold = ValueTextContains(variant, u"bold");
  const bool italic = ValueTextContains(variant, u"italic");
  return (bold ? CharStyleCode::kBold : 0) | (italic ? CharStyleCode::kItalic : 0);
}

}  // namespace

// A substring search in the value's text; null and unset values count as not containing the word,
// so callers can pass a lookup result unchecked.
bool ValueTextContains(const CAttrValue* value, const char16_t* word) {
  if (value == nullptr || !value->IsSet()) return false;
  CWString text;
  value->ToText(text);
  return text.Find(word) >= 0;
}

// True means the keyword is handled here, even if the value had an unexpected type and nothing was
// set. False leaves the keyword to the caller.
bool CRenderTreeBuilder::ApplyAttribute(const CAttrKeyword& keyword, const CAttrValue& value, CEqnNode& eqn) const {
  if (&keyword == &AttrKw::Id) {
    if (const auto* id = dynamic_cast<const CStringAttrVal*>(&value)) SetTextRenderAttr(eqn, RA::RAttrID, id->GetText());
    return true;
  }
  if (&keyword == &AttrKw::Mathcolor) {
    if (const auto* color = dynamic_cast<const COSColorAttrVal*>(&value)) eqn.SetColor(RA::TextColor, color->GetColor());
    return true;
  }
  if (&keyword == &AttrKw::Mathbackground) {
    if (const auto* color = dynamic_cast<const CTransOSColorAttrVal*>(&value)) {
      // A transparent background is recorded as an explicit false, with no colour entry; any other
      // colour sets both the flag and the colour.
      eqn.SetBool(RA::BkgndFill, !color->IsTransparent());
      if (!color->IsTransparent()) eqn.SetColor(RA::BkgndFillColor, color->GetColor());
    }
    return true;
  }
  return false;
}

void CRenderTreeBuilder::ApplyLineBreakAttributes(CEqnNode& eqn, const CMathMLNode& node) const {
  if (const auto* value = FindOwn<CReqNamedspaceAttrVal>(node, AttrKw::Lineleading)) {
    SetDistanceRenderAttr(eqn, RA::LineLeading, *value);
  }
  uint32_t code = 0;
  if (GetOwnEnum<CLineBreak>(node, AttrKw::Linebreak, code)) eqn.SetInt(RA::LineBreak, MapLineBreak(code));
  if (GetOwnEnum<CLineBreakStyle>(node, AttrKw::Linebreakstyle, code)) {
    const CAttrValue* infix = nullptr;
    // The infix style is looked up beyond the element, but MapLineBreakStyle uses it only when the
    // element's own style defers to it.
    node.LookupAttribute(&AttrKw::Infixlinebreakstyle, infix);
    eqn.SetInt(RA::LineBreakStyle, MapLineBreakStyle(code, infix));
  }
  if (const auto* value = FindOwn<CStringAttrVal>(node, AttrKw::Linebreakmultchar)) {
    // Only the first code unit of the text is used, and the test for empty text guards the index.
    if (!value->GetText().IsEmpty()) eqn.SetChar(RA::LineBreakMultChar, value->GetText()[0]);
  }
  // The indentstyle keyword refers back to indentalign, so on indentalign itself it names no
  // alignment and is skipped.
  if (GetOwnEnum<CIndentAlign>(node, AttrKw::Indentalign, code) && code != CIndentAlign::kIndentStyle) {
    eqn.SetInt(RA::IndentAlign, MapIndentAlign(code));
  }
  ApplyIndentAlignVariant(eqn, node, AttrKw::Indentalignfirst, RA::IndentAlignFirst);
  ApplyIndentAlignVariant(eqn, node, AttrKw::Indentalignlast, RA::IndentAlignLast);
  if (const auto* value = FindOwn<CReqNamedspaceAttrVal>(node, AttrKw::Indentshift)) {
    SetDistanceRenderAttr(eqn, RA::IndentShift, *value);
  }
  ApplyIndentShiftVariant(eqn, node, AttrKw::Indentshiftfirst, RA::IndentShiftFirst);
  ApplyIndentShiftVariant(eqn, node, AttrKw::Indentshiftlast, RA::IndentShiftLast);
  if (const auto* value = FindOwn<CStringAttrVal>(node, AttrKw::Indenttarget)) {
    SetTextRenderAttr(eqn, RA::IndentTarget, value->GetText());
  }
  if (const auto* value = FindOwn<CReqNamedspaceAttrVal>(node, AttrKw::QxiIndentamount)) {
    SetDistanceRenderAttr(eqn, RA::IndentAmount, *value);
  }
  if (const auto* value = FindOwn<CDoubleAttrVal>(node, AttrKw::QxiLinebreakfillpenalty)) {
    eqn.SetDouble(RA::FillPenaltyRatio, value->GetValue());
  }
}

// A mathvariant decides both bits alone. Otherwise, if only one of weight and style is given, the
// other is looked up, so that the new style does not lose it: fontweight "bold" inside inherited
// italic gives bold and italic. Defaults found by the lookup are ignored.
int32_t CRenderTreeBuilder::ApplyFontStyle(const CMathMLNode& node, const CAttrValue* fontweight,
                                           const CAttrValue* fontstyle, const CAttrValue* mathvariant) const {
  if (mathvariant != nullptr) return VariantStyle(mathvariant);
  if (fontweight == nullptr && fontstyle == nullptr) return CharStyleCode::kNone;
  bool bold = false;
  bool italic = false;
  int32_t which = 0;
  const CAttrValue* found = nullptr;
  if (fontweight != nullptr) {
    bold = ValueTextContains(fontweight, u"bold");
  } else if (node.LookupEitherAttribute(&AttrKw::Mathvariant, &AttrKw::Fontweight, which, found) !=
             CMathMLNode::kDefaultValue) {
    bold = ValueTextContains(found, u"bold");
  }
  if (fontstyle != nullptr) {
    italic = ValueTextContains(fontstyle, u"italic");
  } else if (node.LookupEitherAttribute(&AttrKw::Mathvariant, &AttrKw::Fontstyle, which, found) !=
             CMathMLNode::kDefaultValue) {
    italic = ValueTextContains(found, u"italic");
  }
  return (bold ? CharStyleCode::kBold : 0) | (italic ? CharStyleCode::kItalic : 0);
}

// Sets FontSize as a percentage for a script that moves from parentLevel to level; an unchanged
// level leaves the node untouched. With both multipliers 0.71, going from 0 to 1 gives 71, and a
// fraction in the same place, taken one level deeper, gives 50.41.
void CRenderTreeBuilder::ApplyScriptLevel(CEqnNode& eqn, const CMathMLNode& element, int32_t parentLevel,
                                          int32_t level, double m1, double m2) const {
  if (level == parentLevel) return;
  // A fraction's own reduction of its parts is replaced here, and so taken into the level; a
  // fraction in wrappers that were built as the fraction alone.
  const CMathMLNode* fraction = ThroughWrappers(&element, EWrapperReader::kLayout);
  // If the inner element was not built as this very node, the wrappers have a node of their own,
  // and the outer element is the one to judge.
  if (fraction->GetEqnNode() != &eqn) fraction = &element;
  if (fraction->GetEffectiveTag(true) == &TagKw::Mfrac) level = ApplyLevelChange(level, 1, true);
  const CAttrValue* own = nullptr;
  double ownPercent = 100;
  if (element.GetOwnAttributes().Find(&AttrKw::Mathsize, own) ||
      element.GetOwnAttributes().Find(&AttrKw::Fontsize, own)) {
    // A percentage is of the script's own size; other sizes stand as written.
    const auto* size = dynamic_cast<const CEnumDistAttrVal*>(own);
    const CDistanceUnit* unit = size != nullptr && size->IsDistance() ? size->GetUnit() : nullptr;
    if (unit == &CDistanceUnit::kPercentNorm || unit == &CDistanceUnit::kPercentFont) {
      // A size of 50% at a level factor of 71 ends as 35.5 percent; a size written as 0.5 times is
      // first turned into the same 50.
      ownPercent = size->GetNumber();
    } else if (unit == &CDistanceUnit::kTimesNorm) {
      ownPercent = size->GetNumber() * 100;
    } else {
      // Named sizes and absolute units end here, before FontSize is written, so the level does not
      // scale them.
      return;
    }
  }
  int32_t value = 0;
  bool isStep = false;
  // A signed own level moves on from the level reached so far, including a fraction's extra step;
  // an unsigned one replaces it.
  if (FindOwnScriptLevel(element, value, isStep)) level = ApplyLevelChange(level, value, isStep);
  const double percent = level == parentLevel ? 100.0 : ScriptSizeFactor(parentLevel, level, m1, m2);
  eqn.SetLength(RA::FontSize, percent * ownPercent / 100, CDistanceUnit::kPercentFont);
}

// Every path writes one entry for the key: a keyword for a named space, a length when there is a
// number with a unit, or kNoKeyword for anything else.
void CRenderTreeBuilder::SetDistanceRenderAttr(CEqnNode& eqn, const CRenderAttrKey& key, const CAttrValue& value) {
  if (const auto* distance = dynamic_cast<const CEnumDistAttrVal*>(&value)) {
    uint32_t named = 0;
    const auto* namedspace = dynamic_cast<const CReqNamedspaceAttrVal*>(distance);
    if (namedspace != nullptr && namedspace->GetNamedspace(named) && named >= 1 && named <= 7) {
      // Named spaces 1 to 7 become keywords 3 to 9, the same shift that MapColumnWidth applies.
      eqn.SetKeyword(key, static_cast<int32_t>(named) + 2);
      return;
    }
    if (distance->IsDistance() && distance->GetUnit() != nullptr) {
      eqn.SetLength(key, distance->GetNumber(), *distance->GetUnit());
      return;
    }
  } else if (const auto* length = dynamic_cast<const CReqDistanceAttrVal*>(&value)) {
    if (length->IsSet() && length->GetUnit() != nullptr) {
      eqn.SetLength(key, length->GetNumber(), *length->GetUnit());
      return;
    }
  }
  eqn.SetKeyword(key, kNoKeyword);
}

void CRenderTreeBuilder::SetTextRenderAttr(CEqnNode& eqn, const CRenderAttrKey& key, const CWString& text) {
  eqn.SetPointer(key, eqn.KeepText(text));
}

// Returns the size at level `to` as a percentage of the size at `from`. An unusable multiplier
// counts as 1, so its steps leave the size alone. From 0 to 10 the target is clamped to 3, and
// with 0.71 twice the result is 50.41, the same as for level 2.
double ScriptSizeFactor(int32_t from, int32_t to, double m1, double m2) {
  if (!IsUsableMultiplier(m1)) m1 = 1;
  if (!IsUsableMultiplier(m2)) m2 = 1;
  // Steps beyond levels -2 to 2 change nothing, so the walk never needs more than six.
  from = std::clamp(from, -3, 3);
  to = std::clamp(to, -3, 3);
  double factor = 1;
  for (int32_t level = from; level < to; ++level) {
    // The steps on either side of level 0 use m1, and the outer ones, -2 to -1 and 1 to 2, use m2.
    if (level == -1 || level == 0) factor *= m1;
    if (level == -2 || level == 1) factor *= m2;
  }
  // Each step down divides by what the same step up multiplies by, so the two loops must be
  // changed together. From 1 to 0 with m1 at 0.71 gives about 140.8.
  for (int32_t level = from; level > to; --level) {
    if (level == 0 || level == 1) factor /= m1;
    if (level == -1 || level == 2) factor /= m2;
  }
  return factor * 100;
}

void GetScriptSizeMultipliers(const CMathMLNode& element, double& m1, double& m2) {
  const CDoubleAttrVal* value = nullptr;
  // Only a value that is not the default overrides both multipliers; accepting a default would
  // hide the two separate attributes read below.
  if (element.LookupAttributeAs(&AttrKw::Scriptsizemultiplier, value) != CMathMLNode::kDefaultValue &&
      value != nullptr && IsUsableMultiplier(value->GetValue())) {
    m1 = m2 = value->GetValue();
    return;
  }
  element.LookupAttributeAs(&AttrKw::QxiScriptsizemultiplier1, value);
  m1 = value != nullptr && IsUsableMultiplier(value->GetValue()) ? value->GetValue() : kDefaultMultiplier;
  element.LookupAttributeAs(&AttrKw::QxiScriptsizemultiplier2, value);
  m2 = value != nullptr && IsUsableMultiplier(value->GetValue()) ? value->GetValue() : kDefaultMultiplier;
}

// Looks through neutral wrappers first, so an inner element's level wins over one on the wrapper,
// which counts only if nothing is found inside. `value` and `isStep` are written only when the
// result is true.
bool FindOwnScriptLevel(const CMathMLNode& element, int32_t& value, bool& isStep) {
  // A wrapper that changes nothing gives way to its element, whose own level then counts for
  // it; the MathML tree itself is left as the source wrote it.
  if (IsNeutralWrapper(element, EWrapperReader::kLayout) && FindOwnScriptLevel(*element.GetFirstChild(), value, isStep)) {
    return true;
  }
  const auto* own = FindOwn<CSignedIntAttrVal>(element, AttrKw::Scriptlevel);
  if (own == nullptr || !own->IsSet()) return false;
  value = own->GetValue();
  // A written sign makes the number relative: "+1" is one step deeper, while "1" is level 1
  // itself.
  isStep = own->GetSignMode() != CSignedIntAttrVal::kNoSign;
  return true;
}

int32_t ApplyLevelChange(int32_t level, int32_t value, bool isStep) {
  // The sum is formed in 64 bits so that it cannot overflow before it is clamped to the limit on
  // either side.
  const int64_t result = isStep ? static_cast<int64_t>(level) + value : value;
  return static_cast<int32_t>(std::clamp<int64_t>(result, -kLevelLimit, kLevelLimit));
}

bool VariantAsksForFaceClass(const CAttrValue* mathvariant) {
  const auto* variant = dynamic_cast<const TEnumAttrVal<CFontVariant>*>(mathvariant);
  return variant != nullptr && variant->IsSet() && VariantFontClass(variant->GetValue()) != 1;
}

// Tries the given family, then the one looked up from the node, accepting each only if its class
// fits the variant, and then the system font list's font for that class. A monospace variant with
// a class 1 family therefore skips that family. The result may be null.
CSystemFont* ChooseFont(const CMathMLNode& node, const CAttrValue* fontfamily, const CAttrValue* mathvariant) {
  const auto* variant = dynamic_cast<const TEnumAttrVal<CFontVariant>*>(mathvariant);
  if (variant != nullptr && variant->IsSet()) {
    const int fontClass = VariantFontClass(variant->GetValue());
    if (fontfamily != nullptr) {
      CSystemFont* font = FindFontByFamily(fontfamily);
      if (font != nullptr && font->GetClass() == fontClass) return font;
    }
    const CAttrValue* found = nullptr;
    node.LookupAttribute(&AttrKw::Fontfamily, found);
    CSystemFont* font = FindFontByFamily(found);
    if (font != nullptr && font->GetClass() == fontClass) return font;
    if (CSystemFont* classFont = GetSystemFontList().GetFontForClass(fontClass)) return classFont;
  }
  // Reached without a set variant or when the class has no font: the given family is then taken
  // whatever its class.
  return fontfamily != nullptr ? FindFontByFamily(fontfamily) : nullptr;
}

void SetAttributeText(CMathMLNode& node, const CAttrKeyword& keyword, const CWString& text) {
  node.SetAttributeFromText(&keyword, text);
}

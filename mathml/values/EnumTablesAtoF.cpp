// mathml/values/EnumTablesAtoF.cpp: the keyword tables of the enumerations CActionType to
// CForm, and their value classes.

#include "mathml/values/EnumAttrVal.h"

namespace Ulvo {

// Each GetRecords hands out a span over its own constant array; Parse scans that span for a
// keyword and ToText scans it for a number. The arrays are static because the span only refers to
// them, and an automatic array would be gone before the scan began. The numbers come from the
// class enums, not from row positions. The instantiations at the end provide the member code that
// the header declares extern.
TEnumRecords CActionType::GetRecords() {
  // The empty row makes Parse accept empty text as number 0 and mark the value set; without it,
  // empty text would give kAttrInvalid.
  static constexpr SEnumRecord kRecords[] = {
      {kEmpty, u""},
      {kToggle, u"toggle"},
      {kStatusline, u"statusline"},
      {kTooltip, u"tooltip"},
      {kHighlight, u"highlight"},
      {kMenu, u"menu"},
      {kLink, u"link"},
  };
  return kRecords;
}

TEnumRecords CCharSpacing::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kTight, u"tight"},
      {kMedium, u"medium"},
      {kLoose, u"loose"},
  };
  return kRecords;
}

TEnumRecords CClosure::GetRecords() {
  // Rows are not in numeric order: "open-closed" is the third row but yields 3, and "closed-open"
  // is the fourth but yields 2. Indexing the table by number would swap these two.
  static constexpr SEnumRecord kRecords[] = {
      {kOpen, u"open"},
      {kClosed, u"closed"},
      {kOpenClosed, u"open-closed"},
      {kClosedOpen, u"closed-open"},
  };
  return kRecords;
}

TEnumRecords CColWidth::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kEmpty, u""},
      {kFit, u"fit"},
      {kAuto, u"auto"},
  };
  return kRecords;
}

TEnumRecords CCrossout::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kNone, u"none"},
      {kUpDiagonalStrike, u"updiagonalstrike"},
      {kDownDiagonalStrike, u"downdiagonalstrike"},
      {kVerticalStrike, u"verticalstrike"},
      {kHorizontalStrike, u"horizontalstrike"},
  };
  return kRecords;
}

TEnumRecords CDir::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kLtr, u"ltr"},
      {kRtl, u"rtl"},
  };
  return kRecords;
}

TEnumRecords CDisplay::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kBlock, u"block"},
      {kInline, u"inline"},
  };
  return kRecords;
}

TEnumRecords CEdge::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kLeft, u"left"},
      {kRight, u"right"},
  };
  return kRecords;
}

TEnumRecords CFontStyle::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kNormal, u"normal"},
      {kItalic, u"italic"},
  };
  return kRecords;
}

TEnumRecords CFontVariant::GetRecords() {
  // Keywords that begin alike need no special order, since the whole text is compared:
  // "bold-italic" fails against "bold" and goes on to yield 3.
  static constexpr SEnumRecord kRecords[] = {
      {kNormal, u"normal"},
      {kBold, u"bold"},
      {kItalic, u"italic"},
      {kBoldItalic, u"bold-italic"},
      {kFraktur, u"fraktur"},
      {kBoldFraktur, u"bold-fraktur"},
      {kScript, u"script"},
      {kBoldScript, u"bold-script"},
      {kDoubleStruck, u"double-struck"},
      {kSansSerif, u"sans-serif"},
      {kBoldSansSerif, u"bold-sans-serif"},
      {kSansSerifItalic, u"sans-serif-italic"},
      {kSansSerifBoldItalic, u"sans-serif-bold-italic"},
      {kMonospace, u"monospace"},
  };
  return kRecords;
}

TEnumRecords CFontWeight::GetRecords() {
  // No row has number 0, so a default-constructed value finds no keyword and ToText leaves its
  // output alone.
  static constexpr SEnumRecord kRecords[] = {
      {kNormal, u"normal"},
      {kBold, u"bold"},
  };
  return kRecords;
}

TEnumRecords CForm::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kPrefix, u"prefix"},
      {kInfix, u"infix"},
      {kPostfix, u"postfix"},
  };
  return kRecords;
}

// The header's extern declarations suppress implicit instantiation, so each class needs one such
// definition in the program; dropping one leads to unresolved symbols at link time.
template class TEnumAttrVal<CActionType>;
template class TEnumAttrVal<CCharSpacing>;
template class TEnumAttrVal<CClosure>;
template class TEnumAttrVal<CColWidth>;
template class TEnumAttrVal<CCrossout>;
template class TEnumAttrVal<CDir>;
template class TEnumAttrVal<CDisplay>;
template class TEnumAttrVal<CEdge>;
template class TEnumAttrVal<CFontStyle>;
template class TEnumAttrVal<CFontVariant>;
template class TEnumAttrVal<CFontWeight>;
template class TEnumAttrVal<CForm>;

}  // namespace Ulvo

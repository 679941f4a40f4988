// mathml/values/EnumTablesMtoZ.cpp: the keyword tables of the enumerations CMathSize to
// CVAlignment, and their value classes.

#include "mathml/values/EnumAttrVal.h"

namespace Ulvo {

// Parse and ToText of the value classes instantiated below read these tables in opposite
// directions, keyword to number and number to keyword. Each table is a static constant array, so
// the returned span outlives the call. Most enumerations here start at 0, the number of a
// default-constructed value, which ToText then prints as that row's keyword; those without a 0 row
// print nothing until a number is given.
TEnumRecords CMathSize::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kSmall, u"small"},
      {kNormal, u"normal"},
      {kBig, u"big"},
  };
  return kRecords;
}

TEnumRecords CMode::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kDisplay, u"display"},
      {kInline, u"inline"},
  };
  return kRecords;
}

TEnumRecords CNamedspace::GetRecords() {
  // Numbering starts at 1, so 0 has no row and ToText leaves the output unchanged for a
  // default-constructed value. Parsing "thinmathspace" yields 3, while plain "thin" is rejected
  // because the full keyword is compared.
  static constexpr SEnumRecord kRecords[] = {
      {kVeryVeryThin, u"veryverythinmathspace"},
      {kVeryThin, u"verythinmathspace"},
      {kThin, u"thinmathspace"},
      {kMedium, u"mediummathspace"},
      {kThick, u"thickmathspace"},
      {kVeryThick, u"verythickmathspace"},
      {kVeryVeryThick, u"veryverythickmathspace"},
  };
  return kRecords;
}

TEnumRecords CNotation::GetRecords() {
  // The strike keywords also occur in CCrossout under other numbers: "updiagonalstrike" is 10 here
  // and 1 there. A number from one class must not be looked up in the other.
  static constexpr SEnumRecord kRecords[] = {
      {kLongDiv, u"longdiv"},
      {kActuarial, u"actuarial"},
      {kRadical, u"radical"},
      {kBox, u"box"},
      {kRoundedBox, u"roundedbox"},
      {kCircle, u"circle"},
      {kLeft, u"left"},
      {kRight, u"right"},
      {kTop, u"top"},
      {kBottom, u"bottom"},
      {kUpDiagonalStrike, u"updiagonalstrike"},
      {kDownDiagonalStrike, u"downdiagonalstrike"},
      {kVerticalStrike, u"verticalstrike"},
      {kHorizontalStrike, u"horizontalstrike"},
      {kMadruwb, u"madruwb"},
      {kUpDiagonalArrow, u"updiagonalarrow"},
      {kPhasorAngle, u"phasorangle"},
      {kNorthEastArrow, u"northeastarrow"},
  };
  return kRecords;
}

TEnumRecords CNumType::GetRecords() {
  // The last row holds number 0, so a default-constructed value prints as "e-notation", not
  // "integer", which is 1. Moving the row would change neither lookup, as no two rows share a
  // number or a keyword.
  static constexpr SEnumRecord kRecords[] = {
      {kInteger, u"integer"},
      {kRational, u"rational"},
      {kReal, u"real"},
      {kFloat, u"float"},
      {kComplex, u"complex"},
      {kComplexPolar, u"complex-polar"},
      {kComplexCartesian, u"complex-cartesian"},
      {kConstant, u"constant"},
      {kENotation, u"e-notation"},
  };
  return kRecords;
}

TEnumRecords COverflow::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kScroll, u"scroll"},
      {kElide, u"elide"},
      {kTruncate, u"truncate"},
      {kScale, u"scale"},
      {kLineBreak, u"linebreak"},
  };
  return kRecords;
}

TEnumRecords CSetType::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kNormal, u"normal"},
      {kMultiset, u"multiset"},
  };
  return kRecords;
}

TEnumRecords CSide::GetRecords() {
  // "leftoverlap" is not caught by the "left" row, as the comparison covers the whole text; it
  // yields 2.
  static constexpr SEnumRecord kRecords[] = {
      {kLeft, u"left"},
      {kRight, u"right"},
      {kLeftOverlap, u"leftoverlap"},
      {kRightOverlap, u"rightoverlap"},
  };
  return kRecords;
}

TEnumRecords CStretchBy::GetRecords() {
  // As 0 has no row here, a default-constructed value has no text; "segments" starts at 1.
  static constexpr SEnumRecord kRecords[] = {
      {kSegments, u"segments"},
      {kScaling, u"scaling"},
  };
  return kRecords;
}

TEnumRecords CStretchSizing::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kExact, u"exact"},
      {kLevels, u"levels"},
  };
  return kRecords;
}

TEnumRecords CTableWidth::GetRecords() {
  // A single keyword numbered 0: after a failed Parse the number is still 0, so GetValue alone
  // cannot tell "auto" from unrecognized text; the parse result does.
  static constexpr SEnumRecord kRecords[] = {
      {kAuto, u"auto"},
  };
  return kRecords;
}

TEnumRecords CTendsType::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kAbove, u"above"},
      {kBelow, u"below"},
      {kTwoSided, u"two-sided"},
  };
  return kRecords;
}

TEnumRecords CVAlign::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kTop, u"top"},
      {kBottom, u"bottom"},
      {kCenter, u"center"},
      {kBaseline, u"baseline"},
      {kAxis, u"axis"},
  };
  return kRecords;
}

TEnumRecords CVAlignment::GetRecords() {
  // Number 2 is "middle" here but "center" in CVAlign, and neither table accepts the other's word.
  static constexpr SEnumRecord kRecords[] = {
      {kTop, u"top"},
      {kBottom, u"bottom"},
      {kMiddle, u"middle"},
  };
  return kRecords;
}

// Each line emits ToText, Parse and Clone for one enumeration; the header's extern declarations
// keep other files from generating them, so a line removed here leaves their uses unresolved at
// link time.
template class TEnumAttrVal<CMathSize>;
template class TEnumAttrVal<CMode>;
template class TEnumAttrVal<CNamedspace>;
template class TEnumAttrVal<CNotation>;
template class TEnumAttrVal<CNumType>;
template class TEnumAttrVal<COverflow>;
template class TEnumAttrVal<CSetType>;
template class TEnumAttrVal<CSide>;
template class TEnumAttrVal<CStretchBy>;
template class TEnumAttrVal<CStretchSizing>;
template class TEnumAttrVal<CTableWidth>;
template class TEnumAttrVal<CTendsType>;
template class TEnumAttrVal<CVAlign>;
template class TEnumAttrVal<CVAlignment>;

}  // namespace Ulvo

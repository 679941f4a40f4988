// mathml/values/EnumTablesGtoL.cpp: the keyword tables of the enumerations CGroupAlign to
// CLongDivStyle, and their value classes.

#include "mathml/values/EnumAttrVal.h"

namespace Ulvo {

// These tables turn attribute keywords into numbers and back for TEnumAttrVal, which fetches them
// through GetRecords on each Parse and ToText. The spans stay valid after the return because the
// arrays have static storage. Numbers are meaningful only within their own class, as the same
// keyword can carry different numbers in different tables. Where two rows share a number, the
// earlier one is printed.
TEnumRecords CGroupAlign::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kLeft, u"left"},
      {kCenter, u"center"},
      {kRight, u"right"},
      {kDecimalPoint, u"decimalpoint"},
  };
  return kRecords;
}

TEnumRecords CHAlign::GetRecords() {
  // "decimalpoint" is unknown here, unlike in CGroupAlign, though the three shared keywords have
  // equal numbers in both.
  static constexpr SEnumRecord kRecords[] = {
      {kLeft, u"left"},
      {kCenter, u"center"},
      {kRight, u"right"},
  };
  return kRecords;
}

TEnumRecords CHighlight::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kFill, u"fill"},
      {kFrame, u"frame"},
  };
  return kRecords;
}

TEnumRecords CIndentAlign::GetRecords() {
  // "left" is 1 here but 0 in CGroupAlign and CHAlign, because "auto" takes 0; numbers must not be
  // carried across these classes.
  static constexpr SEnumRecord kRecords[] = {
      {kAuto, u"auto"},
      {kLeft, u"left"},
      {kCenter, u"center"},
      {kRight, u"right"},
      {kId, u"id"},
      {kLineBreakOp, u"qxi-linebreakop"},
      {kIndentStyle, u"indentstyle"},
  };
  return kRecords;
}

TEnumRecords CIndentShift::GetRecords() {
  // The only keyword has number 0, which is also the default, so ToText prints "indentoffset" even
  // for a value that was never set.
  static constexpr SEnumRecord kRecords[] = {
      {kIndentOffset, u"indentoffset"},
  };
  return kRecords;
}

TEnumRecords CInfinity::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kInfinity, u"infinity"},
  };
  return kRecords;
}

TEnumRecords CInfixLineBreakStyle::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kBefore, u"before"},
      {kAfter, u"after"},
      {kDuplicate, u"duplicate"},
  };
  return kRecords;
}

TEnumRecords CLineBreak::GetRecords() {
  // "qxi-linebreakop" is 6 here and 5 in CIndentAlign.
  static constexpr SEnumRecord kRecords[] = {
      {kAuto, u"auto"},
      {kNewline, u"newline"},
      {kIndentingNewline, u"indentingnewline"},
      {kNoBreak, u"nobreak"},
      {kGoodBreak, u"goodbreak"},
      {kBadBreak, u"badbreak"},
      {kLineBreakOp, u"qxi-linebreakop"},
  };
  return kRecords;
}

TEnumRecords CLineBreakStyle::GetRecords() {
  // Each keyword shared with CInfixLineBreakStyle is one higher here, since "infixlinebreakstyle"
  // takes 0: "after" is 2 here and 1 there.
  static constexpr SEnumRecord kRecords[] = {
      {kInfixLineBreakStyle, u"infixlinebreakstyle"},
      {kBefore, u"before"},
      {kAfter, u"after"},
      {kDuplicate, u"duplicate"},
  };
  return kRecords;
}

TEnumRecords CLineStyle::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kNone, u"none"},
      {kSolid, u"solid"},
      {kDashed, u"dashed"},
      {kDotted, u"dotted"},
  };
  return kRecords;
}

TEnumRecords CLineThick::GetRecords() {
  static constexpr SEnumRecord kRecords[] = {
      {kThin, u"thin"},
      {kMedium, u"medium"},
      {kThick, u"thick"},
  };
  return kRecords;
}

TEnumRecords CListOrder::GetRecords() {
  // Both spellings yield 1, and ToText for 1 stops at the upper row. Swapping the two rows would
  // make the misspelling the printed form.
  static constexpr SEnumRecord kRecords[] = {
      {kEmpty, u""},
      {kLexicographic, u"lexicographic"},
      // A misspelling some markup carries; read, never written.
      {kLexicographic, u"lexographic"},
      {kNumeric, u"numeric"},
  };
  return kRecords;
}

TEnumRecords CLocation::GetRecords() {
  // One-letter keywords do not shadow longer ones: "ne" differs from "n" as a whole text, so the
  // scan goes on and yields 3.
  static constexpr SEnumRecord kRecords[] = {
      {kW, u"w"},
      {kNW, u"nw"},
      {kN, u"n"},
      {kNE, u"ne"},
      {kE, u"e"},
      {kSE, u"se"},
      {kS, u"s"},
      {kSW, u"sw"},
  };
  return kRecords;
}

TEnumRecords CLongDivStyle::GetRecords() {
  // The doubled backslash in the source is a single character in the keyword, so the text to match
  // has eleven characters: "left", a slash, a backslash and "right". The punctuation in this and
  // the next two rows is matched literally.
  static constexpr SEnumRecord kRecords[] = {
      {kLeftTop, u"lefttop"},
      {kStackedRightRight, u"stackedrightright"},
      {kMediumStackedRightRight, u"mediumstackedrightright"},
      {kShortStackedRightRight, u"shortstackedrightright"},
      {kRightTop, u"righttop"},
      {kLeftSlashRight, u"left/\\right"},
      {kLeftParenRight, u"left)(right"},
      {kColonRightEqualsRight, u":right=right"},
      {kStackedLeftLeft, u"stackedleftleft"},
      {kStackedLeftLineTop, u"stackedleftlinetop"},
  };
  return kRecords;
}

// These must match the extern declarations in the header; a new enumeration needs both, plus its
// table, before other files can link against its value class.
template class TEnumAttrVal<CGroupAlign>;
template class TEnumAttrVal<CHAlign>;
template class TEnumAttrVal<CHighlight>;
template class TEnumAttrVal<CIndentAlign>;
template class TEnumAttrVal<CIndentShift>;
template class TEnumAttrVal<CInfinity>;
template class TEnumAttrVal<CInfixLineBreakStyle>;
template class TEnumAttrVal<CLineBreak>;
template class TEnumAttrVal<CLineBreakStyle>;
template class TEnumAttrVal<CLineStyle>;
template class TEnumAttrVal<CLineThick>;
template class TEnumAttrVal<CListOrder>;
template class TEnumAttrVal<CLocation>;
template class TEnumAttrVal<CLongDivStyle>;

}  // namespace Ulvo

// mathml/values/Enumerations.h: the forty keyword sets of enumerated attribute values. Each
// class names its numbers and hands out its keyword table; the numbers are what layout, the
// renderer and content conversion compare against, and the order of the records decides which
// keyword a number prints as (the first record with that number).
#pragma once

#include <cstdint>
#include <span>

namespace Ulvo {

/// One keyword of an enumeration; a keyword may be the empty text.
struct SEnumRecord {
  uint32_t value;
  const char16_t* keyword;
};

using TEnumRecords = std::span<const SEnumRecord>;

/// "actiontype" of maction.
class CActionType {
 public:
  enum : uint32_t {
    kEmpty = 0, kToggle = 1, kStatusline = 2, kTooltip = 3, kHighlight = 4, kMenu = 5, kLink = 6
  };
  static TEnumRecords GetRecords();
};

/// "charspacing" (with a length).
class CCharSpacing {
 public:
  enum : uint32_t { kTight = 0, kMedium = 1, kLoose = 2 };
  static TEnumRecords GetRecords();
};

/// "closure".
class CClosure {
 public:
  enum : uint32_t { kOpen = 0, kClosed = 1, kOpenClosed = 3, kClosedOpen = 2 };
  static TEnumRecords GetRecords();
};

/// The items of "columnwidth" (each with a length).
class CColWidth {
 public:
  enum : uint32_t { kEmpty = 0, kFit = 1, kAuto = 2 };
  static TEnumRecords GetRecords();
};

/// The items of "crossout".
class CCrossout {
 public:
  enum : uint32_t {
    kNone = 0, kUpDiagonalStrike = 1, kDownDiagonalStrike = 2, kVerticalStrike = 3, kHorizontalStrike = 4
  };
  static TEnumRecords GetRecords();
};

/// "dir".
class CDir {
 public:
  enum : uint32_t { kLtr = 0, kRtl = 1 };
  static TEnumRecords GetRecords();
};

/// "display".
class CDisplay {
 public:
  enum : uint32_t { kBlock = 0, kInline = 1 };
  static TEnumRecords GetRecords();
};

/// "edge".
class CEdge {
 public:
  enum : uint32_t { kLeft = 0, kRight = 1 };
  static TEnumRecords GetRecords();
};

/// "fontstyle".
class CFontStyle {
 public:
  enum : uint32_t { kNormal = 0, kItalic = 1 };
  static TEnumRecords GetRecords();
};

/// "mathvariant".
class CFontVariant {
 public:
  enum : uint32_t {
    kNormal = 0, kBold = 1, kItalic = 2, kBoldItalic = 3, kFraktur = 4, kBoldFraktur = 5, kScript = 6,
    kBoldScript = 7, kDoubleStruck = 8, kSansSerif = 9, kBoldSansSerif = 10, kSansSerifItalic = 11,
    kSansSerifBoldItalic = 12, kMonospace = 13
  };
  static TEnumRecords GetRecords();
};

/// "fontweight"; 0 has no keyword.
class CFontWeight {
 public:
  enum : uint32_t { kNormal = 1, kBold = 2 };
  static TEnumRecords GetRecords();
};

/// "form".
class CForm {
 public:
  enum : uint32_t { kPrefix = 0, kInfix = 1, kPostfix = 2 };
  static TEnumRecords GetRecords();
};

/// "groupalign" (single, list and groups), "stackalign".
class CGroupAlign {
 public:
  enum : uint32_t { kLeft = 0, kCenter = 1, kRight = 2, kDecimalPoint = 3 };
  static TEnumRecords GetRecords();
};

/// "charalign", "denomalign", "numalign", the items of "columnalign".
class CHAlign {
 public:
  enum : uint32_t { kLeft = 0, kCenter = 1, kRight = 2 };
  static TEnumRecords GetRecords();
};

/// "qxi:backgroundstyle".
class CHighlight {
 public:
  enum : uint32_t { kFill = 0, kFrame = 1 };
  static TEnumRecords GetRecords();
};

/// "indentalign", "indentalignfirst", "indentalignlast".
class CIndentAlign {
 public:
  enum : uint32_t {
    kAuto = 0, kLeft = 1, kCenter = 2, kRight = 3, kId = 4, kLineBreakOp = 5, kIndentStyle = 6
  };
  static TEnumRecords GetRecords();
};

/// "indentshiftfirst", "indentshiftlast" (with a length).
class CIndentShift {
 public:
  enum : uint32_t { kIndentOffset = 0 };
  static TEnumRecords GetRecords();
};

/// "maxsize" (with a length).
class CInfinity {
 public:
  enum : uint32_t { kInfinity = 0 };
  static TEnumRecords GetRecords();
};

/// "infixlinebreakstyle".
class CInfixLineBreakStyle {
 public:
  enum : uint32_t { kBefore = 0, kAfter = 1, kDuplicate = 2 };
  static TEnumRecords GetRecords();
};

/// "linebreak".
class CLineBreak {
 public:
  enum : uint32_t {
    kAuto = 0, kNewline = 1, kIndentingNewline = 2, kNoBreak = 3, kGoodBreak = 4, kBadBreak = 5,
    kLineBreakOp = 6
  };
  static TEnumRecords GetRecords();
};

/// "linebreakstyle".
class CLineBreakStyle {
 public:
  enum : uint32_t { kInfixLineBreakStyle = 0, kBefore = 1, kAfter = 2, kDuplicate = 3 };
  static TEnumRecords GetRecords();
};

/// "frame", the items of "columnlines" and "rowlines".
class CLineStyle {
 public:
  enum : uint32_t { kNone = 0, kSolid = 1, kDashed = 2, kDotted = 3 };
  static TEnumRecords GetRecords();
};

/// "linethickness", "mslinethickness" (with a length).
class CLineThick {
 public:
  enum : uint32_t { kThin = 0, kMedium = 1, kThick = 2 };
  static TEnumRecords GetRecords();
};

/// "order"; "lexographic" is read as "lexicographic".
class CListOrder {
 public:
  enum : uint32_t { kEmpty = 0, kLexicographic = 1, kNumeric = 2 };
  static TEnumRecords GetRecords();
};

/// "location".
class CLocation {
 public:
  enum : uint32_t { kW = 0, kNW = 1, kN = 2, kNE = 3, kE = 4, kSE = 5, kS = 6, kSW = 7 };
  static TEnumRecords GetRecords();
};

/// "longdivstyle".
class CLongDivStyle {
 public:
  enum : uint32_t {
    kLeftTop = 0, kStackedRightRight = 1, kMediumStackedRightRight = 2, kShortStackedRightRight = 3,
    kRightTop = 4, kLeftSlashRight = 5, kLeftParenRight = 6, kColonRightEqualsRight = 7,
    kStackedLeftLeft = 8, kStackedLeftLineTop = 9
  };
  static TEnumRecords GetRecords();
};

/// "mathsize" (with a length).
class CMathSize {
 public:
  enum : uint32_t { kSmall = 0, kNormal = 1, kBig = 2 };
  static TEnumRecords GetRecords();
};

/// "mode".
class CMode {
 public:
  enum : uint32_t { kDisplay = 0, kInline = 1 };
  static TEnumRecords GetRecords();
};

/// The named spaces inside length values; 0 has no keyword.
class CNamedspace {
 public:
  enum : uint32_t {
    kVeryVeryThin = 1, kVeryThin = 2, kThin = 3, kMedium = 4, kThick = 5, kVeryThick = 6,
    kVeryVeryThick = 7
  };
  static TEnumRecords GetRecords();
};

/// The items of "notation".
class CNotation {
 public:
  enum : uint32_t {
    kLongDiv = 0, kActuarial = 1, kRadical = 2, kBox = 3, kRoundedBox = 4, kCircle = 5, kLeft = 6,
    kRight = 7, kTop = 8, kBottom = 9, kUpDiagonalStrike = 10, kDownDiagonalStrike = 11,
    kVerticalStrike = 12, kHorizontalStrike = 13, kMadruwb = 14, kUpDiagonalArrow = 15, kPhasorAngle = 16,
    kNorthEastArrow = 17
  };
  static TEnumRecords GetRecords();
};

/// "type" of cn.
class CNumType {
 public:
  enum : uint32_t {
    kInteger = 1, kRational = 2, kReal = 3, kFloat = 4, kComplex = 5, kComplexPolar = 6,
    kComplexCartesian = 7, kConstant = 8, kENotation = 0
  };
  static TEnumRecords GetRecords();
};

/// "overflow".
class COverflow {
 public:
  enum : uint32_t { kScroll = 0, kElide = 1, kTruncate = 2, kScale = 3, kLineBreak = 4 };
  static TEnumRecords GetRecords();
};

/// "type" of set.
class CSetType {
 public:
  enum : uint32_t { kNormal = 0, kMultiset = 1 };
  static TEnumRecords GetRecords();
};

/// "side".
class CSide {
 public:
  enum : uint32_t { kLeft = 0, kRight = 1, kLeftOverlap = 2, kRightOverlap = 3 };
  static TEnumRecords GetRecords();
};

/// "qxi:stretchby"; 0 has no keyword.
class CStretchBy {
 public:
  enum : uint32_t { kSegments = 1, kScaling = 2 };
  static TEnumRecords GetRecords();
};

/// "qxi:stretchsizing"; 0 has no keyword.
class CStretchSizing {
 public:
  enum : uint32_t { kExact = 1, kLevels = 2 };
  static TEnumRecords GetRecords();
};

/// "width" of mtable (with a length).
class CTableWidth {
 public:
  enum : uint32_t { kAuto = 0 };
  static TEnumRecords GetRecords();
};

/// "type" of tendsto.
class CTendsType {
 public:
  enum : uint32_t { kAbove = 0, kBelow = 1, kTwoSided = 2 };
  static TEnumRecords GetRecords();
};

/// The items of "rowalign", the keyword of "align".
class CVAlign {
 public:
  enum : uint32_t { kTop = 0, kBottom = 1, kCenter = 2, kBaseline = 3, kAxis = 4 };
  static TEnumRecords GetRecords();
};

/// "valign", "altimg-valign" (with a length).
class CVAlignment {
 public:
  enum : uint32_t { kTop = 0, kBottom = 1, kMiddle = 2 };
  static TEnumRecords GetRecords();
};

}  // namespace Ulvo

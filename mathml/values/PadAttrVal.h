// mathml/values/PadAttrVal.h: the signed length of a padded box ("+2 width", "50% depth",
// "2 thinmathspace") and the pair of lengths of a table's frame spacing.
#pragma once

#include "mathml/values/DistanceAttrVal.h"

#include <cstdint>

namespace Ulvo {

/// A length that may add to a dimension of the padded child and may be relative to one of its
/// dimensions (a pseudo-unit) or a multiple of a named space.
class CPadNamedspaceAttrVal : public CReqNamedspaceAttrVal {
 public:
  enum EDimension : int32_t { kNone = -1, kWidth = 0, kLspace = 1, kHeight = 2, kDepth = 3, kVoffset = 4 };

  /// Reference dimension -1, not set.
  CPadNamedspaceAttrVal() = default;

  /// The length, with "+" in front of an increment that is not negative, then " " and the
  /// pseudo-unit, or " " and the named space.
  void ToText(CWString& out) const override;
  /// A lenient length; a bare number may be followed by "%", then by a pseudo-unit ("width",
  /// "lspace", "height", "depth") or a named space of the padding table, and by nothing else.
  /// A leading "+" or "-" makes the length an increment.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;
  void Reset() override;

  /// The held length's number; 0 when none.
  double GetPadNumber() const { return GetNumber(); }
  /// Holds the length as SetDistance does, with the increment flag and reference dimension.
  void SetPadDistance(double number, const CDistanceUnit* unit, bool increment, int32_t referenceDimension);

  bool IsIncrement() const { return m_increment; }
  /// An EDimension; kNone when the text named none.
  int32_t GetReferenceDimension() const { return m_referenceDimension; }
  /// A value of the padding named-space table (Distance.h) that the number multiplies; 0 for
  /// none.
  uint32_t GetNamedSpaceUnit() const { return m_namedSpaceUnit; }

 private:
  bool m_increment = false;
  int32_t m_referenceDimension = kNone;
  uint32_t m_namedSpaceUnit = 0;
};

/// Diagnostic name of a reference dimension: "padWidth", "padLeftSpace", "padAscent",
/// "padDescent", "padVoffset", or "(none)".
const char* PadDimensionName(int32_t dimension);

/// Two lengths (or named spaces), separated by white space or commas.
class CDualNamedspaceAttrVal : public CAttrValue {
 public:
  CDualNamedspaceAttrVal() = default;
  /// Both lengths; set.
  CDualNamedspaceAttrVal(double number1, const CDistanceUnit* unit1, double number2, const CDistanceUnit* unit2)
      : m_first(number1, unit1), m_second(number2, unit2) {
    MarkSet();
  }

  /// First, one blank, second.
  void ToText(CWString& out) const override;
  /// The first two tokens; a third and later ones are ignored. A failing second token leaves
  /// what the first parsed.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  const CReqNamedspaceAttrVal& GetFirst() const { return m_first; }
  const CReqNamedspaceAttrVal& GetSecond() const { return m_second; }

 private:
  CReqNamedspaceAttrVal m_first;
  CReqNamedspaceAttrVal m_second;
};

}  // namespace Ulvo

// mathml/values/Distance.h: lengths. Ulvo::CDistanceUnit is the constant record of one unit, and
// the units that attribute text can name form one fixed list; Ulvo::CDistance is a number with
// its unit; Ulvo::CPadValue is one padded dimension as the padding box evaluates it; and the
// padding named-space table names the spaces a padded length may be a multiple of.
//
// Absolute units carry their size in points. Relative units (em, ex, "% font", "% norm",
// "x norm") carry none: layout resolves them against the font or the attribute's normal value.
#pragma once

#include <cstdint>
#include <string_view>

namespace Ulvo {

class CWString;

/// The unit records are constant data that exist before `main`; they are compared by address.
class CDistanceUnit {
 public:
  // The records, in the order of the unit list from its end: a lookup walks from kAbsolute back
  // to kPt, so "%" finds kPercentNorm before kPercentFont.
  static const CDistanceUnit kPt;
  /// A screen pixel: 72 / 96 pt, the display-free screen's resolution.
  static const CDistanceUnit kPx;
  static const CDistanceUnit kCm;
  static const CDistanceUnit kEm;
  static const CDistanceUnit kEx;
  static const CDistanceUnit kIn;
  static const CDistanceUnit kMm;
  static const CDistanceUnit kPi;
  static const CDistanceUnit kPc;
  /// Percent of the font size; written "%", but reading "%" gives kPercentNorm.
  static const CDistanceUnit kPercentFont;
  /// Percent of the attribute's normal value: what "%" in attribute text means.
  static const CDistanceUnit kPercentNorm;
  /// A multiple of the attribute's normal value: a bare number read leniently. Never found.
  static const CDistanceUnit kTimesNorm;
  /// A plain number treated as points, for built-in defaults. Never found.
  static const CDistanceUnit kAbsolute;
  /// 1/32 pt, between points and device pixels; outside the list.
  static const CDistanceUnit kHpt;

  /// The last record of the list (kAbsolute); each record links to the one before it.
  static const CDistanceUnit* GetListHead();
  /// The listed unit whose parse name is the whole text, case-sensitive; kTimesNorm and
  /// kAbsolute are passed over, so the empty text finds nothing. Writes the name's length.
  static const CDistanceUnit* FindByName(std::u16string_view text, int* length = nullptr);
  static const CDistanceUnit* FindByName(const char16_t* text, int* length = nullptr);
  /// FindByName with white space before and after the name ignored.
  static const CDistanceUnit* FindByPaddedName(const char16_t* text);

  /// The spelling in attribute text and after a printed number; empty for the internal units,
  /// null for kHpt.
  const char16_t* GetParseName() const { return m_parseName; }
  const char* GetDisplayName() const { return m_displayName; }
  /// Points per unit; 0 for a relative unit.
  double GetFactor() const { return m_factor; }
  bool IsRelative() const { return m_factor == 0; }
  const CDistanceUnit* GetNext() const { return m_next; }

  /// A length in points expressed in this unit; 0 for a relative unit.
  double FromPoints(double points) const;

  CDistanceUnit(const CDistanceUnit&) = delete;
  CDistanceUnit& operator=(const CDistanceUnit&) = delete;

 private:
  constexpr CDistanceUnit(const char16_t* parseName, const char* displayName, double factor,
                          const CDistanceUnit* next)
      : m_parseName(parseName), m_displayName(displayName), m_factor(factor), m_next(next) {}

  const char16_t* m_parseName;
  const char* m_displayName;
  double m_factor;
  const CDistanceUnit* m_next;
};

/// A number in a unit. The unit is null in a default distance and in one read from text that
/// names no unit; every conversion answers 0 for such a distance.
class CDistance {
 public:
  constexpr CDistance() = default;
  constexpr CDistance(double value, const CDistanceUnit* unit) : m_value(value), m_unit(unit) {}
  /// A number (white space, sign, decimals and exponent allowed; 0 when there is none or it is
  /// beyond a double's range) and, after optional white space, the name of a listed unit; any
  /// other rest leaves the unit null. White space after the unit name is ignored.
  explicit CDistance(const char16_t* text);

  /// Same unit record and equal numbers.
  bool IsEqual(const CDistance& other) const { return m_unit == other.m_unit && m_value == other.m_value; }
  /// The length in an absolute unit; 0 when either unit is relative or this one is null. A
  /// length near a double's limit may convert to infinity: callers clamp before rounding.
  double ValueIn(const CDistanceUnit& target) const;

  double GetValue() const { return m_value; }
  const CDistanceUnit* GetUnit() const { return m_unit; }
  void SetValue(double value) { m_value = value; }
  void SetUnit(const CDistanceUnit* unit) { m_unit = unit; }

 private:
  double m_value = 0;
  const CDistanceUnit* m_unit = nullptr;
};

/// One padded dimension of the padding box (width, lspace, height, depth, voffset).
struct CPadValue {
  /// Named space 0, 0 pt, no increment, reference dimension -1 (the child's dimension stays).
  CPadValue() = default;
  CPadValue(const CDistance& amount_, uint32_t namedSpace_, bool increment_, int32_t referenceDimension_)
      : namedSpace(namedSpace_), amount(amount_), increment(increment_), referenceDimension(referenceDimension_) {}

  /// A value of the padding named-space table that the amount multiplies; 0 for none.
  uint32_t namedSpace = 0;
  CDistance amount{0, &CDistanceUnit::kPt};
  /// The amount is added to the child's dimension instead of replacing it.
  bool increment = false;
  /// What "% norm" and "x norm" amounts are relative to: 0 width, 1 lspace, 2 height, 3 depth,
  /// 4 voffset; -1 when the attribute is absent.
  int32_t referenceDimension = -1;
};

/// The padding named-space table: 0 "explicit", 1 "auto", 2 "fit", 3 "veryverythinmathspace"
/// to 9 "veryverythickmathspace" in order of width. Not the numbering of CNamedspace (1-7).
inline constexpr uint32_t kPadNamedSpaceCount = 10;

/// The first name of the table, in table order, that begins the text (which may go on); false
/// when none does.
bool FindNamedSpaceByPrefix(const char16_t* text, uint32_t& value);
/// The name of a table value; false and the empty text for a value past the table.
bool GetNamedSpaceName(uint32_t value, CWString& out);

}  // namespace Ulvo

// mathml/values/DistanceAttrVal.h: attribute values that hold a length: a plain length, a length
// or a named space ("thinmathspace"), and a keyword of an enumeration or else a named space or a
// length ("mathsize" "big", "linethickness" "thin"). Readers ask IsDistance, then GetNumber and
// GetUnit for a length (or a keyword that stands for one), GetNamedspace for a named space.
//
// Text behind a length must be white space: "2 junk" and "1em width" are no lengths.
#pragma once

#include "mathml/values/AttrValue.h"
#include "mathml/values/Distance.h"
#include "mathml/values/Enumerations.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Ulvo {

struct CLengthParseResult;

/// A number and its unit (never null).
class CReqDistanceAttrVal : public CAttrValue {
 public:
  /// 0 "x norm", not set.
  CReqDistanceAttrVal() = default;
  /// Set.
  CReqDistanceAttrVal(double number, const CDistanceUnit* unit) : m_number(number), m_unit(unit) { MarkSet(); }

  /// The number with as many decimals as it needs (at most three past its leading ones), then
  /// the unit's parse name, which a unitless zero read strictly leaves out.
  void ToText(CWString& out) const override;
  /// Strict: a number without a unit must be 0.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  /// Stores both and marks the value set; the unitless-zero flag is kept.
  EAttrParse SetDistance(double number, const CDistanceUnit* unit);
  /// Reset, then reads the start of the text as a length; what follows the part `result`
  /// reports as consumed is the caller's to check.
  EAttrParse ParseText(const char16_t* text, bool strict, CLengthParseResult& result);
  /// ParseText that also refuses text after the length other than white space.
  EAttrParse ParseText(const char16_t* text, bool strict);

  double GetNumber() const { return m_number; }
  const CDistanceUnit* GetUnit() const { return m_unit; }
  CDistance GetDistance() const { return CDistance(m_number, m_unit); }
  /// The text was a lone 0 read strictly, held as 0 pt.
  bool IsBareZero() const { return m_bareZero; }

 private:
  double m_number = 0;
  const CDistanceUnit* m_unit = &CDistanceUnit::kTimesNorm;
  bool m_bareZero = false;
};

/// A negative named space of MathML 3 ("negativethinmathspace"): the length of -1/18 em to
/// -7/18 em it names, which prints as its name.
class CNegativeSpaceAttrVal : public CReqDistanceAttrVal {
 public:
  /// The negative of CNamedspace number `namedspace` (1-7); set.
  explicit CNegativeSpaceAttrVal(uint32_t namedspace);

  void ToText(CWString& out) const override;
  /// A negative named space, else a strict length (which then prints as a length).
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  /// The CNamedspace number of the negative named space that is the whole text; 0 for any other.
  static uint32_t Find(const char16_t* text);

 private:
  uint32_t m_namedspace = 0;
};

/// A length or a keyword, held as an owned inner value.
class CEnumDistAttrVal : public CAttrValue {
 public:
  ~CEnumDistAttrVal() override;

  /// The inner value's text; `out` is left as it was when nothing is held.
  void ToText(CWString& out) const override;
  /// ParseText in strict mode.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  /// Also deletes the inner value.
  void Reset() override;

  /// Holds a length (or, in some derived classes, a keyword that stands for one).
  virtual bool IsDistance() const { return IsSet() && m_isDistance; }
  /// Replaces whatever is held by a length; set.
  virtual EAttrParse SetDistance(double number, const CDistanceUnit* unit);
  virtual EAttrParse ParseText(const char16_t* text, bool strict) = 0;
  /// The number of the held length; 0 when none is held.
  virtual double GetNumber() const;
  /// The unit in which keyword numbers are expressed: "x norm".
  virtual const CDistanceUnit* GetNamedUnit() const;

  /// The held length's unit, else GetNamedUnit.
  const CDistanceUnit* GetUnit() const;
  /// The inner value: a CReqDistanceAttrVal, a TEnumAttrVal or null.
  const CAttrValue* GetInner() const { return m_inner.get(); }

 protected:
  CEnumDistAttrVal() = default;
  /// Holds a length; set.
  CEnumDistAttrVal(double number, const CDistanceUnit* unit);
  CEnumDistAttrVal(const CEnumDistAttrVal& other);
  CEnumDistAttrVal& operator=(const CEnumDistAttrVal& other);

  /// Takes a parsed inner value as what the value holds; set.
  void Hold(std::unique_ptr<CAttrValue> inner, bool isDistance);
  const CReqDistanceAttrVal* GetLength() const;

 private:
  std::unique_ptr<CAttrValue> m_inner;
  bool m_isDistance = false;
};

/// A named space (CNamedspace), a negative named space (a length) or a length; reads a bare
/// number as a multiple of the normal value.
class CReqNamedspaceAttrVal : public CEnumDistAttrVal {
 public:
  CReqNamedspaceAttrVal() = default;
  /// Holds the named space (CNamedspace number 1-7); set.
  explicit CReqNamedspaceAttrVal(uint32_t namedspace);
  /// Holds a length; set.
  CReqNamedspaceAttrVal(double number, const CDistanceUnit* unit) : CEnumDistAttrVal(number, unit) {}

  /// ParseText in lenient mode.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;
  /// Reset; a named-space keyword, a negative one, else a length in the given mode.
  EAttrParse ParseText(const char16_t* text, bool strict) override;

  /// True and the CNamedspace number when a named space is held.
  bool GetNamedspace(uint32_t& namedspace) const;
  /// The held named space's number; 0 for anything else.
  uint32_t GetNamedspaceOrZero() const;
};

/// Holds what CReqNamedspaceAttrVal holds; the class of its own attribute ("minsize").
class COptNamedspaceAttrVal : public CReqNamedspaceAttrVal {
 public:
  using CReqNamedspaceAttrVal::CReqNamedspaceAttrVal;
  std::unique_ptr<CAttrValue> Clone() const override;
};

/// A keyword of E first, then a named space, then a length. The second argument is 0 in every
/// use and changes nothing.
template <class E, int Unused = 0>
class TDistanceAndEnumAttrVal : public CReqNamedspaceAttrVal {
 public:
  TDistanceAndEnumAttrVal() = default;
  /// Holds the keyword of that number; set.
  explicit TDistanceAndEnumAttrVal(uint32_t keyword);
  /// Holds a length; set.
  TDistanceAndEnumAttrVal(double number, const CDistanceUnit* unit) : CReqNamedspaceAttrVal(number, unit) {}

  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;
  void Reset() override;
  /// The length's number, else the number the keyword stands for, else 0.
  double GetNumber() const override;
  /// The number a keyword stands for: 0 here.
  virtual double EnumToNumber(uint32_t keyword) const;

  bool IsKeyword() const { return IsSet() && m_isKeyword; }
  /// The held keyword's number; 0 when no keyword is held.
  uint32_t GetKeyword() const;

 private:
  bool m_isKeyword = false;
};

using TKeywordNumbers = std::span<const double>;

/// The numbers that the keywords of E stand for, indexed by keyword number.
template <class E>
TKeywordNumbers GetKeywordNumbers();
template <>
TKeywordNumbers GetKeywordNumbers<CMathSize>();
template <>
TKeywordNumbers GetKeywordNumbers<CInfinity>();
template <>
TKeywordNumbers GetKeywordNumbers<CCharSpacing>();
template <>
TKeywordNumbers GetKeywordNumbers<CLineThick>();

/// Keywords that stand for lengths: their numbers in "x norm" (S = 1) or "% font" (S = 0).
template <class E, int S, int Unused = 0>
class TDistanceAndNumberEnumAttrVal : public TDistanceAndEnumAttrVal<E, Unused> {
 public:
  using TDistanceAndEnumAttrVal<E, Unused>::TDistanceAndEnumAttrVal;

  std::unique_ptr<CAttrValue> Clone() const override;
  /// A keyword counts as a length.
  bool IsDistance() const override;
  const CDistanceUnit* GetNamedUnit() const override;
  double EnumToNumber(uint32_t keyword) const override;
};

extern template class TDistanceAndEnumAttrVal<CCharSpacing>;
extern template class TDistanceAndEnumAttrVal<CColWidth>;
extern template class TDistanceAndEnumAttrVal<CIndentShift>;
extern template class TDistanceAndEnumAttrVal<CInfinity>;
extern template class TDistanceAndEnumAttrVal<CLineThick>;
extern template class TDistanceAndEnumAttrVal<CMathSize>;
extern template class TDistanceAndEnumAttrVal<CTableWidth>;
extern template class TDistanceAndEnumAttrVal<CVAlignment>;
extern template class TDistanceAndNumberEnumAttrVal<CCharSpacing, 0>;
extern template class TDistanceAndNumberEnumAttrVal<CInfinity, 1>;
extern template class TDistanceAndNumberEnumAttrVal<CLineThick, 0>;
extern template class TDistanceAndNumberEnumAttrVal<CMathSize, 1>;

}  // namespace Ulvo

// mathml/values/ScalarAttrVal.h: the scalar attribute values: booleans, numbers, single
// characters, integers with and without a written sign, free text and the "error"
// pseudo-attribute's record.
#pragma once

#include "mathml/values/AttrValue.h"

#include "framework/text/String.h"

#include <cstdint>

namespace Ulvo {

/// "true" or "false", exactly.
class CBoolAttrVal : public CAttrValue {
 public:
  CBoolAttrVal() = default;
  /// Set.
  explicit CBoolAttrVal(bool value) : m_value(value) { MarkSet(); }

  void ToText(CWString& out) const override;
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  bool GetValue() const { return m_value; }

 private:
  bool m_value = false;
};

/// A decimal number with an optional exponent; leading white space is allowed, trailing is not.
class CDoubleAttrVal : public CAttrValue {
 public:
  CDoubleAttrVal() = default;
  /// Set.
  explicit CDoubleAttrVal(double value) : m_value(value) { MarkSet(); }

  /// Without decimals when the number is a 32-bit integer, else with two.
  void ToText(CWString& out) const override;
  /// The empty text is 0 and valid; a number beyond a double's range answers kAttrOutOfRange.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  double GetValue() const { return m_value; }

 private:
  double m_value = 0;
};

/// One UTF-16 code unit: the first of the text; the rest is ignored.
class CCharAttrVal : public CAttrValue {
 public:
  CCharAttrVal() = default;
  /// Set.
  explicit CCharAttrVal(char16_t value) : m_value(value) { MarkSet(); }

  /// The character; the NUL unit prints as the empty text.
  void ToText(CWString& out) const override;
  /// Never fails; the empty text holds NUL.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  char16_t GetValue() const { return m_value; }

 private:
  char16_t m_value = 0;
};

/// A base-10 32-bit signed integer; leading white space is allowed, trailing is not.
class CIntAttrVal : public CAttrValue {
 public:
  CIntAttrVal() = default;
  /// Set.
  explicit CIntAttrVal(int32_t value) : m_value(value) { MarkSet(); }

  void ToText(CWString& out) const override;
  /// A number outside the 32-bit range is stored as the nearest limit and answers
  /// kAttrOutOfRange.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  int32_t GetValue() const { return m_value; }

 protected:
  /// Reset, then the integer grammar; shared by the derived kinds.
  EAttrParse ParseInteger(const char16_t* text);

  int32_t m_value = 0;
};

/// An integer that remembers whether its text began with "+" or "-" (script levels, shifts):
/// "+1" is a step, "1" an absolute level.
class CSignedIntAttrVal : public CIntAttrVal {
 public:
  enum ESignMode : int32_t { kNoSign = 0, kPlus = 1, kMinus = 2 };

  /// 0 without a sign, set.
  CSignedIntAttrVal() { MarkSet(); }
  /// Set.
  CSignedIntAttrVal(int32_t value, int32_t signMode) : CIntAttrVal(value), m_signMode(signMode) {}

  /// "%d", with "+" in front in sign mode 1; in sign mode 2 a zero prints "-0", so that a
  /// relative level of nought stays relative.
  void ToText(CWString& out) const override;
  /// The sign mode comes from the first character ("+", "-", anything else: none).
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  int32_t GetSignMode() const { return m_signMode; }

 private:
  int32_t m_signMode = kNoSign;
};

/// A non-negative integer (spans, indexes, counts); 0 is accepted.
class CPosIntAttrVal : public CIntAttrVal {
 public:
  /// 0, set.
  CPosIntAttrVal() { MarkSet(); }
  /// Set, also for a negative number.
  explicit CPosIntAttrVal(int32_t value) : CIntAttrVal(value) {}

  /// A negative number answers kAttrInvalid and leaves the value not set.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  /// A negative number answers kAttrInvalid and leaves the value not set; otherwise set.
  EAttrParse SetValue(int32_t value);
};

/// Free text, copied unchanged.
class CStringAttrVal : public CAttrValue {
 public:
  CStringAttrVal() = default;
  /// Set.
  explicit CStringAttrVal(const char16_t* text) : m_text(text) { MarkSet(); }

  void ToText(CWString& out) const override;
  /// Never fails.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  const CWString& GetText() const { return m_text; }

 private:
  CWString m_text;
};

/// The value of the "error" pseudo-attribute: which attribute was wrong, its text and why.
class CErrorAttrVal : public CAttrValue {
 public:
  enum ECode : int32_t { kUnknownAttribute = 0, kIllegalValue = 1, kMissingAttribute = 2 };

  CErrorAttrVal() = default;
  /// Set.
  CErrorAttrVal(const char16_t* attributeName, const char16_t* text, int32_t code)
      : m_attributeName(attributeName), m_text(text), m_code(code) {
    MarkSet();
  }

  /// Attribute name, "=", offending text.
  void ToText(CWString& out) const override;
  /// Always kAttrInvalid: error records come from the program, never from markup.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  const CWString& GetAttributeName() const { return m_attributeName; }
  const CWString& GetText() const { return m_text; }
  int32_t GetCode() const { return m_code; }

 private:
  CWString m_attributeName;
  CWString m_text;
  int32_t m_code = kUnknownAttribute;
};

}  // namespace Ulvo

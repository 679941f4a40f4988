// mathml/values/AttrValue.h: Ulvo::CAttrValue, the base of every typed MathML attribute value,
// and the results its Parse answers. Keywords make empty values, the tree builder parses the
// attribute text into them, attribute collections own them and the writer prints them back.
#pragma once

#include <cstdint>
#include <memory>

namespace Ulvo {

class CWString;

/// Answers of CAttrValue::Parse; callers treat every non-zero answer as an illegal value.
enum EAttrParse : int32_t {
  kAttrValid = 0,
  /// The text is not valid for the value's kind.
  kAttrInvalid = 1,
  /// A number in the text is out of range for the kind.
  kAttrOutOfRange = 3,
};

/// A value is a heap object with exactly one owner (a keyword's default, a collection entry, a
/// list or an enclosing value); Clone is the only way to hand its content to another owner.
class CAttrValue {
 public:
  virtual ~CAttrValue() = default;

  /// Replaces `out` by the value as attribute text; prints the fields whether set or not.
  virtual void ToText(CWString& out) const = 0;
  /// Reads attribute text exactly as the markup gave it (nothing trimmed before).
  [[nodiscard]] virtual EAttrParse Parse(const char16_t* text) = 0;
  /// A deep copy of the same class, owned by the caller.
  virtual std::unique_ptr<CAttrValue> Clone() const = 0;
  /// Clears the set flag; classes with inner values or extra flags clear those too.
  virtual void Reset() { m_isSet = false; }

  /// True when the value holds something given: text that parsed, or a constructor's value.
  bool IsSet() const { return m_isSet; }
  void MarkSet() { m_isSet = true; }

 protected:
  CAttrValue() = default;
  CAttrValue(const CAttrValue&) = default;
  CAttrValue& operator=(const CAttrValue&) = default;

  bool m_isSet = false;
};

}  // namespace Ulvo

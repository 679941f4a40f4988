// rules/values/RuleValue.h: Ulvo::CRuleValue, the one typed value of the rule language. Every
// expression evaluates into one, every attribute of the attributed tree reads back as one, and
// the rule functions take and return them.
//
// Numbers are signed 32-bit and wrap modulo 2^32. A node reference does not own its node; an
// attribute reference names an attribute of a node without reading it (the target of an
// assignment). Every failure throws Ulvo::CErrorMessage whose text is a list of items; the
// code that passes an error on appends its own items.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/text/String.h"

namespace Ulvo {

class CAttrTreeNode;
class CStream;

class CRuleValue {
 public:
  /// Kind codes; their order matters to Equals (the lower kind is converted up).
  enum EKind : uint32_t {
    kNone = 0,
    kString = 1,
    kBoolean = 2,
    kNumber = 3,
    kNodeRef = 4,
    kAttrRef = 5,
  };
  /// Print modes: plain, or annotated (numbers with their hex and character, for dumps).
  enum EPrintMode : int { kPlain = 0, kAnnotated = 2 };
  /// Compare operators.
  enum ECompare : int { kLess = 0, kGreater = 1, kLessEqual = 2, kGreaterEqual = 3 };
  /// MultiplyDivide operators.
  enum EMultiply : int { kMultiply = 0, kDivide = 1, kModulo = 2 };

  CRuleValue() = default;
  CRuleValue(const CRuleValue&) = default;
  CRuleValue(CRuleValue&&) noexcept = default;
  CRuleValue& operator=(const CRuleValue&);
  CRuleValue& operator=(CRuleValue&& other) noexcept;

  uint32_t GetKind() const { return m_kind; }
  bool Is(uint32_t kind) const { return m_kind == kind; }
  /// The number (kind number) or the boolean (kind boolean: non-zero is true).
  int32_t GetInteger() const { return m_integer; }
  /// The string (kind string) or the attribute's name (attribute reference).
  const CWString& GetText() const { return m_text; }
  /// The node (node reference) or the attribute's owner (attribute reference).
  CAttrTreeNode* GetNode() const { return m_node; }

  // Each setter first clears the value, then sets the kind and its one field.
  void SetNone();
  void SetString(const char16_t* text);
  void SetString(const CWString& text);
  /// `length` characters of `text`, which must not be this value's own text.
  void SetString(const char16_t* text, int32_t length);
  void SetBoolean(bool flag);
  void SetNumber(int32_t n);
  void SetNode(CAttrTreeNode* node);
  void SetAttributeReference(CAttrTreeNode* node, const char16_t* name);

  /// Converts in place to `kind`; throws "can't convert ..." and leaves the value as it was
  /// when the conversion is not defined.
  void ConvertTo(uint32_t kind);

  /// The printed form; mode kAnnotated annotates numbers, any other mode is plain.
  void Print(CWString& text, int mode) const;
  void Print(CStream& stream, int mode) const;

  // Operations on two operands; the operands are never changed (conversions work on copies).
  static void Equals(const CRuleValue& a, const CRuleValue& b, CRuleValue& result);
  static void NotEquals(const CRuleValue& a, const CRuleValue& b, CRuleValue& result);
  /// Ordering by ECompare; two node references compare by their places among siblings.
  static void Compare(int op, const CRuleValue& a, const CRuleValue& b, CRuleValue& result);
  /// EMultiply; division and remainder truncate toward zero and throw "divide by zero".
  static void MultiplyDivide(int op, const CRuleValue& a, const CRuleValue& b, CRuleValue& result);
  /// Numbers add; a node plus a number is a sibling; anything else concatenates as strings.
  static void Add(const CRuleValue& a, const CRuleValue& b, CRuleValue& result);
  /// What Add gives for this string and a string of text `tail`, in place.
  void AppendString(std::u16string_view tail);
  /// Numbers subtract; node minus node is a sibling distance; node minus number a sibling.
  static void Subtract(const CRuleValue& a, const CRuleValue& b, CRuleValue& result);

  // Unary operations.
  static void Not(const CRuleValue& a, CRuleValue& result);
  static void Negate(const CRuleValue& a, CRuleValue& result);
  static void ToNumber(const CRuleValue& a, CRuleValue& result);
  static void Parent(const CRuleValue& a, CRuleValue& result);
  /// The parent Parent gives for a node; throws as it does.
  static CAttrTreeNode* ParentOf(CAttrTreeNode* node);

 private:
  /// A copy of `a` converted to a number (throws like ConvertTo).
  static int32_t AsNumber(const CRuleValue& a);
  static void SiblingAt(CAttrTreeNode* node, int64_t offset, CRuleValue& result);
  [[noreturn]] void ThrowConversion(uint32_t target) const;

  uint32_t m_kind = kNone;
  int32_t m_integer = 0;
  CWString m_text;
  CAttrTreeNode* m_node = nullptr;
};

/// The kind's name in messages: "(none)", "string", "boolean", "number", "node reference",
/// otherwise (attribute references included) "(unknown)".
const char16_t* GetValueKindName(uint32_t kind);

/// Optional "-", then decimal digits only, accumulated modulo 2^32; "-" alone is 0. False for
/// the empty text and for any other character.
bool ParseRuleNumber(const char16_t* text, int32_t& number);

}  // namespace Ulvo

// rules/functions/RuleEngineFunction.h: the functions rule programs call by name: the interface,
// a base that holds the name, and a base that checks, evaluates and converts a fixed list of
// arguments before it computes. The built-in functions and the speech functions derive from
// these bases.
//
// Call protocol: a function gets its argument expressions unevaluated. It answers true with
// the result set, or false with its message appended to the error text as a list item; the
// caller then throws the error text with "while evaluating '<name>' function" appended.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/text/String.h"

namespace Ulvo {

class CEvalContext;
class CRuleValue;
class CValueExprList;

class IRuleEngineFunction {
 public:
  virtual ~IRuleEngineFunction() = default;
  /// The name rule programs call it by (compared exactly).
  virtual const char16_t* GetName() const = 0;
  /// `error` starts empty. Evaluation errors of the arguments may also be thrown
  /// (Ulvo::CErrorMessage, or the silent abort of CEvalContext, passed on untouched).
  virtual bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) = 0;
  /// Call, for a caller that only reads a string result: a function whose result is a text
  /// held in the trees may set `lent` to it (and `lending`) instead of making the value.
  virtual bool CallLending(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result,
                           std::u16string_view&, bool& lending, CWString& error) {
    lending = false;
    return Call(context, arguments, result, error);
  }
};

class CNamedRuleEngineFunction : public IRuleEngineFunction {
 public:
  explicit CNamedRuleEngineFunction(const char16_t* name) : m_name(name ? name : u"") {}
  const char16_t* GetName() const override { return m_name.GetText(); }

 private:
  CWString m_name;
};

/// A fixed number of arguments, each evaluated in order and converted to its declared kind
/// (CRuleValue kinds 1 to 4; 0 and 5 take the value as it is evaluated).
class CSimpleRuleEngineFunction : public CNamedRuleEngineFunction {
 public:
  static constexpr int kMaxArguments = 10;

  /// Copies `count` kinds; a count outside 0..10 throws Ulvo::CErrorMessage.
  CSimpleRuleEngineFunction(const char16_t* name, int count, const uint32_t* kinds);

  /// Refuses another argument count ("wrong number of arguments for '<name>' function"),
  /// evaluates and converts the arguments ("while evaluating argument <i>, expecting <kind>"
  /// after a failure), then answers what Compute answers.
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) override;
  bool CallLending(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result,
                   std::u16string_view& lent, bool& lending, CWString& error) override;
  /// The values are converted to the declared kinds.
  virtual bool Compute(int count, CRuleValue* values, CRuleValue& result, CWString& error) = 0;
  /// Compute for CallLending; the base computes.
  virtual bool ComputeLending(int count, CRuleValue* values, CRuleValue& result, std::u16string_view& lent,
                              bool& lending, CWString& error);

  int GetArgumentCount() const { return m_count; }
  uint32_t GetArgumentKind(int index) const { return index >= 0 && index < m_count ? m_kinds[index] : 0; }

 private:
  /// Checks, evaluates and converts the arguments, then computes (lending when `lent` is given).
  bool Run(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, std::u16string_view* lent,
           bool& lending, CWString& error);

  int m_count;
  uint32_t m_kinds[kMaxArguments] = {};
};

}  // namespace Ulvo

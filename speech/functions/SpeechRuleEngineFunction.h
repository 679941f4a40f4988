// speech/functions/SpeechRuleEngineFunction.h: CSpeechRuleEngineFunction, the base of speech
// functions whose argument list is longer than the rule engine's simple base allows.
//
// Call protocol: the declared arguments are evaluated in order and converted to their
// declared kinds (0 and 5 are taken as evaluated); argument expressions beyond the declared
// count are not evaluated. A failing argument i ends the call with its message and the item
// "while evaluating argument i, expecting <kind>". A call with fewer expressions than declared
// fails before anything is evaluated.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/functions/RuleEngineFunction.h"
#include "rules/values/RuleValue.h"

class CSpeechRuleEngineFunction : public Ulvo::CNamedRuleEngineFunction {
 public:
  /// Copies `count` kind codes from `kinds`.
  CSpeechRuleEngineFunction(const char16_t* name, uint32_t count, const uint32_t* kinds);

  bool Call(Ulvo::CEvalContext& context, const Ulvo::CValueExprList& arguments, Ulvo::CRuleValue& result,
            Ulvo::CWString& error) override;
  /// Receives the converted values in declaration order, as its own copy.
  virtual bool Compute(uint32_t count, std::vector<Ulvo::CRuleValue> values, Ulvo::CRuleValue& result,
                       Ulvo::CWString& error) = 0;

  uint32_t GetArgumentCount() const { return m_count; }
  /// 0 past the declared arguments.
  uint32_t GetArgumentKind(uint32_t index) const { return index < m_count ? m_kinds[index] : 0; }

 private:
  uint32_t m_count;
  std::vector<uint32_t> m_kinds;
};

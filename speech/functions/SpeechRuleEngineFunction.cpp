// speech/functions/SpeechRuleEngineFunction.cpp: the argument protocol of the long speech
// functions.

#include "speech/functions/SpeechRuleEngineFunction.h"

#include "rules/expr/ValueExpr.h"

#include "framework/text/ErrorMessage.h"

using Ulvo::CRuleValue;
using Ulvo::CWString;

// Turns a call's argument expressions into typed values and hands them to the derived class's
// Compute. The constructor gives each declared argument one kind, so Call can use the same index
// for expressions, values and kinds. Too few expressions or a failing argument returns false
// before Compute runs.
CSpeechRuleEngineFunction::CSpeechRuleEngineFunction(const char16_t* name, uint32_t count, const uint32_t* kinds)
    : CNamedRuleEngineFunction(name), m_count(count) {
  // Without a kind list every argument is taken as evaluated.
  if (kinds) m_kinds.assign(kinds, kinds + count);
  else m_kinds.assign(count, CRuleValue::kNone);
}

bool CSpeechRuleEngineFunction::Call(Ulvo::CEvalContext& context, const Ulvo::CValueExprList& arguments,
                                     CRuleValue& result, CWString& error) {
  const int given = arguments.GetCount();
  // The sign is tested first, since -1 cast to unsigned would pass as 4294967295 arguments.
  if (given < 0 || static_cast<uint32_t>(given) < m_count) {
    // Reading the missing expressions would run past the call's argument list.
    error.AppendListItemFormat(u"too few arguments for '%S' function: %d given, %u expected", GetName(), given,
                               m_count);
    return false;
  }
  std::vector<CRuleValue> values(m_count);
  for (uint32_t i = 0; i < m_count; ++i) {
    try {
      arguments.Get(static_cast<int>(i))->Evaluate(context, values[i]);
      const uint32_t kind = m_kinds[i];
      // ConvertTo stays inside the try, so a failed conversion is reported with its argument's
      // index as well.
      if (kind != CRuleValue::kNone && kind != CRuleValue::kAttrRef && !values[i].Is(kind)) values[i].ConvertTo(kind);
    } catch (const Ulvo::CErrorMessage& failure) {
      CWString message = failure.GetMessage();
      message.AppendListItemFormat(u"while evaluating argument %u, expecting %S", i, Ulvo::GetValueKindName(m_kinds[i]));
      // Replaces whatever the error held before.
      error = message;
      return false;
    }
  }
  // Outside the try: an exception from Compute passes to the caller.
  return Compute(m_count, values, result, error);
}

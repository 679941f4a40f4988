// rules/functions/RuleEngineFunction.cpp: the argument protocol of simple functions.

#include "rules/functions/RuleEngineFunction.h"

#include <new>

#include "rules/expr/ValueExpr.h"

#include "framework/text/ErrorMessage.h"

namespace Ulvo {

namespace {

// The argument values of one call, only as many as it has: most calls take one or two, and
// every value made costs its text buffer's making and freeing.
class CArgumentValues {
 public:
  // Slots from count on stay raw bytes, so count must not exceed kMaxArguments;
  // CSimpleRuleEngineFunction refuses larger counts when it is constructed.
  explicit CArgumentValues(int count) : m_count(count) {
    for (int i = 0; i < count; ++i) new (&m_storage[i]) CRuleValue();
  }
  ~CArgumentValues() {
    // Destroys just the values that were constructed, the last one first.
    for (int i = m_count; i-- > 0;) Get()[i].~CRuleValue();
  }
  CArgumentValues(const CArgumentValues&) = delete;
  CArgumentValues& operator=(const CArgumentValues&) = delete;

  // The array is declared as byte slots, so the pointer has to go through std::launder to reach
  // the values that placement new made there.
  CRuleValue* Get() { return std::launder(reinterpret_cast<CRuleValue*>(m_storage)); }

 private:
  struct alignas(CRuleValue) SSlot {
    unsigned char bytes[sizeof(CRuleValue)];
  };
  int m_count;
  SSlot m_storage[CSimpleRuleEngineFunction::kMaxArguments];
};

}  // namespace

CSimpleRuleEngineFunction::CSimpleRuleEngineFunction(const char16_t* name, int count, const uint32_t* kinds)
    : CNamedRuleEngineFunction(name), m_count(count) {
  // Checked before the copy below, because m_kinds has room for kMaxArguments entries. A null
  // kinds is accepted only together with a count of 0.
  if (count < 0 || count > kMaxArguments || (count > 0 && !kinds)) {
    throw CErrorMessage(u"function '%S' declares %d arguments; a simple function takes 0 to %d", GetName(), count,
                        kMaxArguments);
  }
  for (int i = 0; i < count; ++i) m_kinds[i] = kinds[i];
}

bool CSimpleRuleEngineFunction::Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result,
                                     CWString& error) {
  // Run needs somewhere to put the flag, but with a null lent it goes to Compute, so nothing is
  // lent and the flag can be dropped.
  bool lending = false;
  return Run(context, arguments, result, nullptr, lending, error);
}

bool CSimpleRuleEngineFunction::CallLending(CEvalContext& context, const CValueExprList& arguments,
                                            CRuleValue& result, std::u16string_view& lent, bool& lending,
                                            CWString& error) {
  return Run(context, arguments, result, &lent, lending, error);
}

bool CSimpleRuleEngineFunction::ComputeLending(int count, CRuleValue* values, CRuleValue& result,
                                               std::u16string_view&, bool& lending, CWString& error) {
  lending = false;
  return Compute(count, values, result, error);
}

bool CSimpleRuleEngineFunction::Run(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result,
                                    std::u16string_view* lent, bool& lending, CWString& error) {
  // Cleared first, so that a refused argument count or a failed argument also leaves the caller
  // with nothing lent.
  lending = false;
  if (arguments.GetCount() != m_count) {
    error.AppendListItemFormat(u"wrong number of arguments for '%S' function", GetName());
    return false;
  }
  CArgumentValues storage(m_count);
  CRuleValue* values = storage.Get();
  for (int i = 0; i < m_count; ++i) {
    try {
      const uint32_t kind = m_kinds[i];
      if (kind == CRuleValue::kNodeRef) {
        // Node arguments are mostly "match" or its parent: no value on the way.
        values[i].SetNode(arguments.Get(i)->EvaluateNode(context));
        continue;
      }
      arguments.Get(i)->Evaluate(context, values[i]);
      // Declared kinds outside this range leave the value as it was evaluated, and a value already
      // of the declared kind skips the conversion.
      if (kind >= CRuleValue::kString && kind < CRuleValue::kNodeRef && !values[i].Is(kind)) values[i].ConvertTo(kind);
    } catch (const CErrorMessage& failure) {
      // The thrown message replaces the error text before the note is appended. The index counts
      // from 0, so a failure in the second argument is reported as argument 1.
      error = failure.GetMessage();
      error.AppendListItemFormat(u"while evaluating argument %d, expecting %S", i, GetValueKindName(m_kinds[i]));
      return false;
    }
  }
  // Stands outside the try block, so an exception thrown by the computation gets no note about an
  // argument.
  return lent ? ComputeLending(m_count, values, result, *lent, lending, error) : Compute(m_count, values, result, error);
}

}  // namespace Ulvo

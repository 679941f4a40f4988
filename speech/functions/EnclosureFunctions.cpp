// speech/functions/EnclosureFunctions.cpp: the notations of an enclosure: known_notations.

#include <cstdint>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/values/ListAttrVal.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

constexpr uint32_t kString[] = {CRuleValue::kString};

}  // namespace

/// known_notations(text): the enclosure notations of a notation list that the engine knows, as
/// the drawing reads them (each once, a cross's strikes side by side), one blank between them.
class CFunction_known_notations : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_known_notations() : CSimpleRuleEngineFunction(u"known_notations", 1, kString) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    Ulvo::CNotationListAttrVal notations;
    CWString known;
    if (notations.Parse(values[0].GetText().GetText()) == Ulvo::kAttrValid) notations.KnownToText(known);
    result.SetString(known);
    return true;
  }
};

void RegisterEnclosureFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_known_notations knownNotations;
  functions.push_back(&knownNotations);
}

}  // namespace SpeechFunctions

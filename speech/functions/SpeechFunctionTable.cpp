// speech/functions/SpeechFunctionTable.cpp: the table of speech functions and their names.

#include "speech/functions/SpeechFunctionTable.h"

#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "framework/text/WideChar.h"
#include "rules/functions/BuiltinFunctions.h"
#include "rules/functions/RuleEngineFunction.h"

// Gathers the objects that the families register, filters them by name into a null-terminated
// table and keeps both lists for the life of the process. SpeechFunctionTable asks
// GetSpeechFunctionTable, which on its first call hands the registered objects to
// BuildSpeechFunctionTable. A name clash does not stop the build but is recorded in the table's
// faults, so a caller has to look there before relying on the functions.
std::span<Ulvo::IRuleEngineFunction* const> RegisteredSpeechFunctions() {
  static const std::vector<Ulvo::IRuleEngineFunction*> registered = [] {
    std::vector<Ulvo::IRuleEngineFunction*> functions;
    using namespace SpeechFunctions;
    for (FRegisterFunctions* family :
         {RegisterNavigationFunctions, RegisterNumberFunctions, RegisterTextFunctions, RegisterCharacterFunctions,
          RegisterTokenFunctions, RegisterScriptFunctions, RegisterAccentFunctions, RegisterOperatorFunctions,
          RegisterFenceFunctions, RegisterEnclosureFunctions, RegisterNestingFunctions, RegisterTableFunctions,
          RegisterProsodyFunctions}) {
      // The families append to one vector, so their order in the list above decides the table's
      // order.
      family(functions);
    }
    return functions;
  }();
  return registered;
}

namespace {

bool IsBuiltinName(const char16_t* name) {
  // The built-in list has no count; a null pointer ends it.
  for (Ulvo::IRuleEngineFunction* const* builtin = Ulvo::GetBuiltinFunctions(); *builtin; ++builtin) {
    if (Ulvo::WcsCmp((*builtin)->GetName(), name) == 0) return true;
  }
  return false;
}

}  // namespace

SSpeechFunctionTable BuildSpeechFunctionTable(std::span<Ulvo::IRuleEngineFunction* const> registered) {
  SSpeechFunctionTable table;
  std::set<std::u16string_view> names;
  std::set<std::u16string_view> reported;
  for (Ulvo::IRuleEngineFunction* function : registered) {
    const char16_t* name = function->GetName();
    // The sets hold views, not copies, so the name strings must outlive this call. A built-in's
    // name is entered here too, so its second registration is reported as a duplicate.
    if (!names.insert(name).second) {
      // A name registered three times still gives one fault.
      if (reported.insert(name).second) {
        table.faults.AppendListItemFormat(u"more than one speech function is registered as '%S'", name);
      }
    } else if (IsBuiltinName(name)) {
      // The compiler finds the built-in first: the speech function would never be called.
      table.faults.AppendListItemFormat(u"the speech function name '%S' is a built-in function's", name);
    } else {
      table.functions.push_back(function);
    }
  }
  // Added even when no function was accepted, so a reader finds the end at once.
  table.functions.push_back(nullptr);
  return table;
}

const SSpeechFunctionTable& GetSpeechFunctionTable() {
  static const SSpeechFunctionTable table = BuildSpeechFunctionTable(RegisteredSpeechFunctions());
  return table;
}

// The pointer stays valid because the static table is not changed after it is built.
Ulvo::IRuleEngineFunction* const* SpeechFunctionTable() { return GetSpeechFunctionTable().functions.data(); }

void ResetSpeechFunctionState() { SpeechFunctions::ResetProsodyStacks(); }

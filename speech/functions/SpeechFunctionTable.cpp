// speech/functions/SpeechFunctionTable.cpp: the table of speech functions and their names.

#include "speech/functions/SpeechFunctionTable.h"

#include <span>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "framework/text/WideChar.h"
#include "rules/functions/BuiltinFunctions.h"
#include "rules/functions/RuleEngineFunction.h"

// The names the rules may call, in table order: each must be registered by exactly one function.
const char16_t* const kSpeechFunctionNames[kSpeechFunctionCount] = {
    u"mod",
    u"pow",
    u"rootof",
    u"descendant_count",
    u"is_edge",
    u"toStr",
    u"child",
    u"compute_bookmark",
    u"has_parent",
    u"has_previous",
    u"previous",
    u"has_next",
    u"next",
    u"sum",
    u"fraction_nesting_level",
    u"radical_nesting_level",
    u"create_script_string",
    u"compute_table_rows_column_indexes",
    u"compute_compute_elem_math_attrs_and_normalize",
    u"compute_script_position",
    u"convert_mfenced_to_mrow",
    u"is_large_op",
    u"digit_to_string",
    u"is_continued_fraction",
    u"charAt",
    u"rate_change",
    u"rate_change_sapi5",
    u"pitch_change",
    u"pitch_change_sapi5",
    u"volume_change",
    u"sapi5_pause",
    u"is_simple_nested_modifier",
    u"is_upper_word",
    u"is_upper_letter",
    u"matches",
    u"is_roman",
    u"contains_character",
    u"char_style",
    u"plain_char",
    u"variant_style",
    u"char_name",
    u"compute_fence_roles",
    u"word_at",
    u"is_accent",
    u"limit_name",
    u"function_name",
    u"accent_word",
    u"is_blank",
    u"is_mark_script",
    u"is_accent_script",
    u"is_script_base",
    u"is_prescript",
    u"ends_expression",
    u"known_notations",
    u"prepare_tokens",
    u"char_set",
    u"is_space",
    u"is_invisible",
    u"is_relation",
    u"script_kind",
    u"script_place",
    u"is_mixed_fraction",
    u"is_fenced",
    u"limit_kind",
    u"number_style",
    u"slanted_fraction",
    u"row_label",
};

std::span<Ulvo::IRuleEngineFunction* const> RegisteredSpeechFunctions() {
  static const std::vector<Ulvo::IRuleEngineFunction*> registered = [] {
    std::vector<Ulvo::IRuleEngineFunction*> functions;
    using namespace SpeechFunctions;
    for (FRegisterFunctions* family :
         {RegisterNavigationFunctions, RegisterNumberFunctions, RegisterTextFunctions, RegisterCharacterFunctions,
          RegisterTokenFunctions, RegisterScriptFunctions, RegisterAccentFunctions, RegisterOperatorFunctions,
          RegisterFenceFunctions, RegisterEnclosureFunctions, RegisterNestingFunctions, RegisterTableFunctions,
          RegisterProsodyFunctions}) {
      family(functions);
    }
    return functions;
  }();
  return registered;
}

namespace {

bool IsBuiltinName(const char16_t* name) {
  for (Ulvo::IRuleEngineFunction* const* builtin = Ulvo::GetBuiltinFunctions(); *builtin; ++builtin) {
    if (Ulvo::WcsCmp((*builtin)->GetName(), name) == 0) return true;
  }
  return false;
}

}  // namespace

SSpeechFunctionTable BuildSpeechFunctionTable(std::span<const char16_t* const> names,
                                              std::span<Ulvo::IRuleEngineFunction* const> registered) {
  SSpeechFunctionTable table;
  std::vector<bool> listed(registered.size(), false);
  for (size_t n = 0; n < names.size(); ++n) {
    Ulvo::IRuleEngineFunction* found = nullptr;
    int count = 0;
    for (size_t r = 0; r < registered.size(); ++r) {
      if (Ulvo::WcsCmp(registered[r]->GetName(), names[n]) != 0) continue;
      if (count++ == 0) found = registered[r];
      listed[r] = true;
    }
    bool listedBefore = false;
    for (size_t m = 0; m < n && !listedBefore; ++m) listedBefore = Ulvo::WcsCmp(names[m], names[n]) == 0;
    if (listedBefore) {
      table.faults.AppendListItemFormat(u"the speech function name '%S' is listed twice", names[n]);
    } else if (IsBuiltinName(names[n])) {
      // The compiler finds the built-in first: the speech function would never be called.
      table.faults.AppendListItemFormat(u"the speech function name '%S' is a built-in function's", names[n]);
    } else if (found == nullptr) {
      table.faults.AppendListItemFormat(u"no speech function is registered as '%S'", names[n]);
    } else {
      if (count > 1) table.faults.AppendListItemFormat(u"more than one speech function is registered as '%S'", names[n]);
      table.functions.push_back(found);
    }
  }
  for (size_t r = 0; r < registered.size(); ++r) {
    if (!listed[r]) {
      table.faults.AppendListItemFormat(u"the speech function '%S' is registered but not listed",
                                        registered[r]->GetName());
    }
  }
  table.functions.push_back(nullptr);
  return table;
}

const SSpeechFunctionTable& GetSpeechFunctionTable() {
  static const SSpeechFunctionTable table = BuildSpeechFunctionTable(kSpeechFunctionNames, RegisteredSpeechFunctions());
  return table;
}

Ulvo::IRuleEngineFunction* const* SpeechFunctionTable() { return GetSpeechFunctionTable().functions.data(); }

void ResetSpeechFunctionState() { SpeechFunctions::ResetProsodyStacks(); }

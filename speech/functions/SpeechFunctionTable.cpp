// speech/functions/SpeechFunctionTable.cpp: the table of speech functions and their names.

#include "speech/functions/SpeechFunctionTable.h"

#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "framework/text/WideChar.h"
#include "rules/functions/RuleEngineFunction.h"

// ORDER SPEECH FUNCTIONS: the names and the table rows stand in the same order.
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
    u"point_role",
    u"is_mixed_fraction",
    u"is_fenced",
};

Ulvo::IRuleEngineFunction* const* SpeechFunctionTable() {
  // Each family hands over its objects; the table stands in the order of the names above.
  static const std::vector<Ulvo::IRuleEngineFunction*> table = [] {
    std::vector<Ulvo::IRuleEngineFunction*> functions;
    AppendNavigationFunctions(functions);
    AppendNumberFunctions(functions);
    AppendAnnotationFunctions(functions);
    AppendElemMathFunctions(functions);
    AppendProsodyFunctions(functions);
    AppendCharacterFunctions(functions);
    AppendTokenFunctions(functions);
    std::vector<Ulvo::IRuleEngineFunction*> ordered;
    for (const char16_t* name : kSpeechFunctionNames) {
      for (Ulvo::IRuleEngineFunction* function : functions) {
        if (Ulvo::WcsCmp(function->GetName(), name) == 0) ordered.push_back(function);
      }
    }
    ordered.push_back(nullptr);
    return ordered;
  }();
  return table.data();
}

void ResetSpeechFunctionState() { ResetProsodyStacks(); }

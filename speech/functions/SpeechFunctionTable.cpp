// speech/functions/SpeechFunctionTable.cpp: the table of speech functions and their names.

#include "speech/functions/SpeechFunctionTable.h"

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
};

Ulvo::IRuleEngineFunction* const* SpeechFunctionTable() {
  // ORDER SPEECH FUNCTIONS: one row per function object, in the order of the names above; a
  // function joins by the address of its process-wide object.
  static Ulvo::IRuleEngineFunction* const table[] = {
      nullptr,
  };
  return table;
}

void ResetSpeechFunctionState() {
  // The prosody functions empty their value stacks here.
}

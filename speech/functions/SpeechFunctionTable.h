// speech/functions/SpeechFunctionTable.h: the speech functions that rule files may call, as the
// one null-terminated table every pass compile receives. The rule compiler searches its own
// built-in functions first and then this table, in table order, comparing names exactly.
#pragma once

namespace Ulvo {
class IRuleEngineFunction;
}

/// The number of speech functions and their registered names, in table order. Rule files use
/// these spellings ("is_edge", "create_script_string", "radical_nesting_level",
/// "compute_compute_elem_math_attrs_and_normalize" among them).
inline constexpr int kSpeechFunctionCount = 64;
extern const char16_t* const kSpeechFunctionNames[kSpeechFunctionCount];

/// The process-wide function objects, null-terminated, in the order of kSpeechFunctionNames.
Ulvo::IRuleEngineFunction* const* SpeechFunctionTable();

/// Forgets what the speech functions keep between expressions (the prosody value stacks);
/// called before each expression is spoken.
void ResetSpeechFunctionState();

// speech/functions/SpeechFunctionTable.h: the speech functions that rule files may call, as the
// one null-terminated table every pass compile receives. The rule compiler searches its own
// built-in functions first and then this table, in table order, comparing names exactly.
#pragma once

#include <span>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {
class IRuleEngineFunction;
}

/// The number of speech functions and their registered names, in table order. Rule files use
/// these spellings ("is_edge", "create_script_string", "radical_nesting_level",
/// "compute_compute_elem_math_attrs_and_normalize" among them).
inline constexpr int kSpeechFunctionCount = 67;
extern const char16_t* const kSpeechFunctionNames[kSpeechFunctionCount];

struct SSpeechFunctionTable {
  /// In the order of the names, null-terminated.
  std::vector<Ulvo::IRuleEngineFunction*> functions;
  /// Empty, or what keeps the table from standing for the names, as list items: a name that no
  /// function registers, a name registered or listed twice, a name a built-in function takes, a
  /// function whose name is not listed.
  Ulvo::CWString faults;
};

/// The functions of `names` among `registered`, and the faults of the two against each other.
SSpeechFunctionTable BuildSpeechFunctionTable(std::span<const char16_t* const> names,
                                              std::span<Ulvo::IRuleEngineFunction* const> registered);

/// The process-wide function objects as every function file registers them, in file order.
std::span<Ulvo::IRuleEngineFunction* const> RegisteredSpeechFunctions();

/// The table of kSpeechFunctionNames over the registered functions, built once; the speech
/// program compiles no rules while it has faults.
const SSpeechFunctionTable& GetSpeechFunctionTable();
/// GetSpeechFunctionTable()'s functions.
Ulvo::IRuleEngineFunction* const* SpeechFunctionTable();

/// Forgets what the speech functions keep between expressions (the prosody value stacks);
/// called before each expression is spoken.
void ResetSpeechFunctionState();

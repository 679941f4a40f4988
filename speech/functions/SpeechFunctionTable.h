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

struct SSpeechFunctionTable {
  /// In the order of their registration, each name once, null-terminated.
  std::vector<Ulvo::IRuleEngineFunction*> functions;
  /// Empty, or what keeps the table from standing for the registered functions, as list items:
  /// a name registered twice, a name a built-in function takes.
  Ulvo::CWString faults;
};

/// The table of the registered functions, by their names alone, and its faults. Rule files call
/// them by these names ("is_edge", "create_script_string", "radical_nesting_level",
/// "compute_compute_elem_math_attrs_and_normalize" among them).
SSpeechFunctionTable BuildSpeechFunctionTable(std::span<Ulvo::IRuleEngineFunction* const> registered);

/// The process-wide function objects as every function file registers them, in file order.
std::span<Ulvo::IRuleEngineFunction* const> RegisteredSpeechFunctions();

/// The table of the registered functions, built once; the speech program compiles no rules
/// while it has faults.
const SSpeechFunctionTable& GetSpeechFunctionTable();
/// GetSpeechFunctionTable()'s functions.
Ulvo::IRuleEngineFunction* const* SpeechFunctionTable();

/// Forgets what the speech functions keep between expressions (the prosody value stacks);
/// called before each expression is spoken.
void ResetSpeechFunctionState();

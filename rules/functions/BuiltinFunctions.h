// rules/functions/BuiltinFunctions.h: the seventeen functions every rule program can call
// (error, exists, name, count, parent, root, index, find_attribute, concat_attributes,
// check_attributes, delete_attributes, copy_attributes, min, max, is_range_start,
// is_range_end, is_in_range). They are process-wide objects that keep no state.
#pragma once

namespace Ulvo {

class IRuleEngineFunction;

/// The built-in functions in the order above, null-terminated. A program looks names up
/// here before its own extra table.
IRuleEngineFunction* const* GetBuiltinFunctions();

}  // namespace Ulvo

// rules/functions/BuiltinFunctions.cpp: the one table of built-in functions, in the order in
// which programs find them.

#include "rules/functions/BuiltinFunctions.h"

#include "rules/internal/BuiltinFunctionObjects.h"

namespace Ulvo {

IRuleEngineFunction* const* GetBuiltinFunctions() {
  static IRuleEngineFunction* const table[] = {
      &FunctionError(),          &FunctionExists(),          &FunctionName(),
      &FunctionCount(),          &FunctionParent(),          &FunctionRoot(),
      &FunctionIndex(),          &FunctionFindAttribute(),   &FunctionConcatAttributes(),
      &FunctionCheckAttributes(), &FunctionDeleteAttributes(), &FunctionCopyAttributes(),
      &FunctionMin(),            &FunctionMax(),             &FunctionIsRangeStart(),
      &FunctionIsRangeEnd(),     &FunctionIsInRange(),       nullptr,
  };
  return table;
}

}  // namespace Ulvo

// rules/internal/BuiltinFunctionObjects.h: the process-wide objects of the built-in functions,
// defined beside their behaviour and gathered into one table by BuiltinFunctions.cpp.
#pragma once

namespace Ulvo {

class IRuleEngineFunction;

// NodeFunctions.cpp
IRuleEngineFunction& FunctionError();
IRuleEngineFunction& FunctionExists();
IRuleEngineFunction& FunctionName();
IRuleEngineFunction& FunctionCount();
IRuleEngineFunction& FunctionParent();
IRuleEngineFunction& FunctionRoot();
IRuleEngineFunction& FunctionIndex();
IRuleEngineFunction& FunctionMin();
IRuleEngineFunction& FunctionMax();

// AttributeFunctions.cpp
IRuleEngineFunction& FunctionFindAttribute();
IRuleEngineFunction& FunctionConcatAttributes();
IRuleEngineFunction& FunctionCheckAttributes();
IRuleEngineFunction& FunctionDeleteAttributes();
IRuleEngineFunction& FunctionCopyAttributes();
IRuleEngineFunction& FunctionIsRangeStart();
IRuleEngineFunction& FunctionIsRangeEnd();
IRuleEngineFunction& FunctionIsInRange();

}  // namespace Ulvo

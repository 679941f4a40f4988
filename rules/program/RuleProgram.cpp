// rules/program/RuleProgram.cpp: construction and destruction of rule programs.

#include "rules/program/RuleProgram.h"

namespace Ulvo {

CRuleProgram::CRuleProgram(IRuleEngineFunction* const* extraFunctions) : m_extraFunctions(extraFunctions) {}

CRuleProgram::~CRuleProgram() = default;

}  // namespace Ulvo

// rules/internal/ParserNesting.h: the recursion guard of the rule parser. Every grammar
// procedure that can recurse enters one level; past the program's syntax depth limit the
// guard reports "expression nested too deeply" and the procedure fails without recursing.
#pragma once

#include "rules/program/RuleProgram.h"

namespace Ulvo {

class CRuleProgram::CNesting {
 public:
  explicit CNesting(CRuleProgram& program) : m_program(program) {
    try {
      m_tooDeep = ++program.m_nesting > kMaxSyntaxDepth && program.TooDeep(program.m_nesting);
    } catch (...) {
      // A stopping sink throws from the report; this level was never entered.
      --program.m_nesting;
      throw;
    }
  }
  ~CNesting() { --m_program.m_nesting; }
  CNesting(const CNesting&) = delete;
  CNesting& operator=(const CNesting&) = delete;
  bool TooDeep() const { return m_tooDeep; }

 private:
  CRuleProgram& m_program;
  bool m_tooDeep;
};

}  // namespace Ulvo

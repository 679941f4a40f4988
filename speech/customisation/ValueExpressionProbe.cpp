// speech/customisation/ValueExpressionProbe.cpp: whether a submitted condition may go into a
// user translator as code. It is compiled in the very place it will stand, as the value of an
// assignment in a node output's statements; it passes only when that compiles and yields one
// rule with one node output holding that one assignment, so no text can close the statement
// and add others, open a comment or a literal that swallows the rest, or include a file.

#include "speech/customisation/SpeechFileCreator.h"

#include <memory>

#include "speech/functions/SpeechFunctionTable.h"

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/InputSource.h"
#include "rules/expr/ValueExpr.h"
#include "rules/output/OutputExpr.h"
#include "rules/program/RuleProgram.h"
#include "rules/program/Statements.h"
#include "rules/program/TopDownRule.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/MemStream.h"

namespace {

/// Reads nothing but the probe: every include fails.
class CProbeContext : public Ulvo::CCompilerContext {
 public:
  CProbeContext() : CCompilerContext(false, true, &m_ignore) {}
  Ulvo::CSourceEntry* OpenSource(const char*, const Ulvo::CSourceEntry*) override { return nullptr; }

 private:
  Ulvo::CIgnoreErrors m_ignore;
};

bool HoldsOneAssignment(const Ulvo::CRuleProgram& program) {
  const Ulvo::CTopDownRuleList& rules = program.GetTopDownRules();
  if (rules.GetCount() != 1 || rules.Get(0)->GetOutputs().GetCount() != 1) return false;
  const auto* node = dynamic_cast<const Ulvo::CNodeOutputExpr*>(rules.Get(0)->GetOutputs().Get(0));
  if (!node || node->GetOutputs().GetCount() != 0 || node->GetStatements().GetCount() != 1) return false;
  const auto* statement = dynamic_cast<const Ulvo::CExprStatement*>(node->GetStatements().Get(0));
  const auto* assignment = statement ? dynamic_cast<const Ulvo::CBinaryValueExpr*>(statement->GetExpression()) : nullptr;
  if (!assignment || Ulvo::CWString(assignment->KindName()) != u" = ") return false;
  const auto* name = dynamic_cast<const Ulvo::CIdRefValueExpr*>(assignment->Operand(0));
  return name && name->GetName() == u"testIsTrue" && assignment->Operand(1);
}

}  // namespace

bool CSpeechFileCreator::IsSingleValueExpression(const Ulvo::CWString& test) {
  if (test.IsEmpty()) return false;
  Ulvo::CWString source = u"outputs {\nUIWord => UIInput{testIsTrue=";
  source += test;
  source += u"; }\n;\n}\n";
  Ulvo::CString bytes = "\xEF\xBB\xBF";
  Ulvo::CString text;
  text.AssignWide(source.GetText(), source.GetLength());
  bytes += text;
  try {
    auto stream = std::make_unique<Ulvo::CMemStream>(Ulvo::CStream::kTranslateLineEnds);
    uint32_t written = 0;
    if (!stream->Write(static_cast<uint32_t>(bytes.GetLength()), bytes.GetText(), written)) return false;
    stream->SetPos(0);
    stream->DetectTextEncoding();
    CProbeContext context;
    if (!context.SetMainSource(new Ulvo::CSourceEntry(stream.release(), true, "condition"))) return false;
    Ulvo::CRuleProgram program(SpeechFunctionTable());
    return program.Compile(context, nullptr, false) && context.GetErrorCount() == 0 && HoldsOneAssignment(program);
  } catch (const Ulvo::CErrorMessage&) {
    return false;
  }
}

// rules/program/Statements.cpp: executing and listing statements.

#include "rules/program/Statements.h"

#include "rules/expr/ValueExpr.h"
#include "rules/internal/DumpIndent.h"

#include "framework/text/Stream.h"

namespace Ulvo {

// Runs and prints the statements of a rule program. A statement holds one expression and passes
// execution and printing on to it, while a list walks its statements in order and wraps their
// output in a titled block.
CExprStatement::CExprStatement(const CSourcePosition& position, CValueExpr* expression)
    : CImperativeStatement(position), m_expression(expression) {}

// Defined here because the header only forward-declares CValueExpr, and destroying the owned
// expression needs the full type.
CExprStatement::~CExprStatement() = default;

void CExprStatement::Execute(CRuleRunContext&, CEvalContext& context) const { m_expression->EvaluateForEffect(context); }

void CExprStatement::Print(CStream& stream) const {
  m_expression->Print(stream);
  stream.WriteWChar(u';');
}

void CExprStatement::Dump(CStream& log, int flags) const {
  log.WriteWString(u"statement {\n");
  {
    CDumpIndent indent(log);
    log.WriteWString(u"source code: ");
    Print(log);
    log.WriteWChar(u'\n');
    // Only bit 0 counts: flags of 1 or 3 add the tree, 0 or 2 leave it out.
    if (flags & 1) {
      log.WriteWString(u"syntax tree {\n");
      {
        CDumpIndent tree(log);
        m_expression->Dump(log);
      }
      log.WriteWString(u"} // syntax tree\n");
    }
  }
  log.WriteWString(u"} // statement\n");
}

void CStatementList::Execute(CRuleRunContext& run, CEvalContext& context) const {
  for (int32_t i = 0; i < GetCount(); ++i) Get(i)->Execute(run, context);
}

void CStatementList::Dump(CStream& log, int flags, const char16_t* title) const {
  if (IsEmpty()) return;
  log.PrintfW(u"%S {\n", title);
  {
    CDumpIndent indent(log);
    for (int32_t i = 0; i < GetCount(); ++i) Get(i)->Dump(log, flags);
  }
  // No newline follows the closing line, unlike a single statement's dump, so the caller must end
  // it before writing more.
  log.PrintfW(u"} // %S", title);
}

void CStatementList::Print(CStream& stream, const char16_t* title) const {
  if (IsEmpty()) return;
  stream.PrintfW(u"%S {\n", title);
  {
    CDumpIndent indent(stream);
    for (int32_t i = 0; i < GetCount(); ++i) {
      Get(i)->Print(stream);
      stream.WriteWChar(u'\n');
    }
  }
  stream.PrintfW(u"} // %S", title);
}

}  // namespace Ulvo

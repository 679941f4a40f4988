// rules/program/RuleProgram.cpp: construction and destruction of rule programs.

#include "rules/program/RuleProgram.h"

#include "rules/functions/BuiltinFunctions.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/internal/DumpIndent.h"
#include "rules/run/RuleRunContext.h"

#include "framework/text/Stream.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace Ulvo {

// Sets up a rule program with its default run limits and answers lookups by name: namespace
// prefixes from a sorted map, functions from an index over the built-in and extra tables. The
// first function lookup fills the index; once it holds a name it is not rebuilt, so later table
// changes go unnoticed.
CRuleProgram::CRuleProgram(IRuleEngineFunction* const* extraFunctions)
    : m_extraFunctions(extraFunctions),
      m_runTimeLimit(CRuleRunContext::kFullRunTimeLimit),
      m_runNodeLimit(CRuleRunContext::kMaxNodesMade) {}

CRuleProgram::~CRuleProgram() = default;

void CRuleProgram::ResetGlobals() { m_globals.SetRoot(new CAttrTreeNode(u"globals"), true); }

const CWString* CRuleProgram::FindNamespace(const char16_t* prefix) const {
  // A null prefix is looked up as the empty one, the key AddNamespace stores it under.
  auto found = m_namespaces.find(CWString(prefix ? prefix : u""));
  return found == m_namespaces.end() ? nullptr : &found->second;
}

void CRuleProgram::AddNamespace(const char16_t* prefix, const char16_t* uri) {
  m_namespaces.emplace(CWString(prefix ? prefix : u""), CWString(uri ? uri : u""));
}

void CRuleProgram::DumpNamespaces(CStream& stream) const {
  stream.WriteWString(u"namespaces {\n");
  {
    CDumpIndent indent(stream);
    for (const auto& [prefix, uri] : m_namespaces) {
      stream.WriteWString(u"namespace ");
      stream.WriteWString(prefix.GetText(), prefix.GetLength());
      stream.WriteWString(u" = \"");
      stream.WriteWString(uri.GetText(), uri.GetLength());
      stream.WriteWString(u"\";\n");
    }
  }
  stream.WriteWString(u"}\n\n");
}

namespace {

// A name's place among the (length, first character) pairs; a name too long for one shares
// the last length.
size_t FunctionShape(std::u16string_view name) {
  // A three-character name starting with 'a' (97 % 64 = 33) gives 3 * 64 + 33 = 225; the largest
  // result, 63 * 64 + 63 = 4095, is the last bit of m_functionShapes.
  return std::min<size_t>(name.size(), 63) * 64 + (name.empty() ? 0 : name[0] % 64);
}

}  // namespace

IRuleEngineFunction* CRuleProgram::FindFunction(const char16_t* name) const {
  if (m_functionIndex.empty()) {
    // The first of a name wins: built-in functions before the extra table's.
    for (IRuleEngineFunction* const* table : {GetBuiltinFunctions(), m_extraFunctions}) {
      for (; table && *table; ++table) {
        if (const char16_t* own = (*table)->GetName()) {
          // The key is a view, not a copy, so the name's text must outlive the index.
          m_functionIndex.emplace(own, *table);
          m_functionShapes.set(FunctionShape(own));
        }
      }
    }
  }
  const std::u16string_view wanted(name ? name : u"");
  // A clear bit proves the name absent; a set one may belong to another name of the same shape.
  if (!m_functionShapes.test(FunctionShape(wanted))) return nullptr;
  auto found = m_functionIndex.find(wanted);
  return found == m_functionIndex.end() ? nullptr : found->second;
}

}  // namespace Ulvo

// speech/inspection/PassInspection.cpp: the table walks applied to a pass's compiled program.

#include "speech/inspection/RuleInspection.h"
#include "speech/program/SpeechProgram.h"

namespace {

// A null pass gives a null program, the same as a pass that has none, so the methods below test
// one pointer for both cases and then return false or do nothing.
const Ulvo::CRuleProgram* ProgramOf(const CSpeechPass* pass) { return pass ? pass->GetProgram() : nullptr; }

}  // namespace

bool CSpeechProgram::CollectRuleRefValues(const CSpeechPass* pass, Ulvo::CAttrTreeNode& node) {
  // The pointer keeps its own type here because GetRuleRefValues is called through it; ProgramOf
  // would hand back only the general rule program.
  const CSpeechRuleProgram* program = pass ? pass->GetProgram() : nullptr;
  // No rules are walked: the list comes from the program. False can also mean that the node
  // already had each of the names.
  return program && AddRuleValues(program->GetRuleRefValues(), node);
}

bool CSpeechProgram::CollectHeadingValues(const CSpeechPass* pass, Ulvo::CAttrTreeNode& node) {
  const Ulvo::CRuleProgram* program = ProgramOf(pass);
  return program && CollectRuleValues(*program, node, u"Headings");
}

bool CSpeechProgram::CollectCharactersTabValues(const CSpeechPass* pass, Ulvo::CAttrTreeNode& node) {
  const Ulvo::CRuleProgram* program = ProgramOf(pass);
  return program && CollectRuleValues(*program, node, u"CharactersTab");
}

void CSpeechProgram::PrintUITemplateRules(const CSpeechPass* pass, Ulvo::CStream& stream) {
  if (const Ulvo::CRuleProgram* program = ProgramOf(pass)) PrintNamedRules(*program, stream, u"UITemplate");
}

void CSpeechProgram::PrintHeadingRules(const CSpeechPass* pass, Ulvo::CStream& stream) {
  if (const Ulvo::CRuleProgram* program = ProgramOf(pass)) PrintNamedRules(*program, stream, u"Headings");
}

void CSpeechProgram::PrintCharactersTabRules(const CSpeechPass* pass, Ulvo::CStream& stream) {
  if (const Ulvo::CRuleProgram* program = ProgramOf(pass)) PrintNamedRules(*program, stream, u"CharactersTab");
}

void CSpeechProgram::PrintUIWordRules(const CSpeechPass* pass, const Ulvo::CWString& ruleRef, Ulvo::CStream& stream) {
  // The leading :: is needed: without it the name would find this member first, whose parameters
  // do not fit, and the call would not compile.
  if (const Ulvo::CRuleProgram* program = ProgramOf(pass)) ::PrintUIWordRules(*program, ruleRef, stream);
}

void CSpeechProgram::CollectCharRuleTexts(const CSpeechPass* pass, std::map<Ulvo::CWString, Ulvo::CWString>& texts) {
  if (const Ulvo::CRuleProgram* program = ProgramOf(pass)) ::CollectCharRuleTexts(*program, texts);
}

void CSpeechProgram::BuildUITemplateTree(const CSpeechPass* pass, Ulvo::CAttrTreeNode& parent) {
  if (const Ulvo::CRuleProgram* program = ProgramOf(pass)) ::BuildUITemplateTree(*program, parent);
}

void CSpeechProgram::CollectUIWordRuleRefs(const CSpeechPass* pass, std::vector<Ulvo::CWString>& refs) {
  // References already in `refs` count as known, so one vector passed for several passes gathers
  // them without repeats.
  if (const Ulvo::CRuleProgram* program = ProgramOf(pass)) ::CollectUIWordRuleRefs(*program, refs);
}

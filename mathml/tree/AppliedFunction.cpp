// mathml/tree/AppliedFunction.cpp: a function name and its application inside a script's base.

#include "mathml/tree/AppliedFunction.h"

#include "mathml/dictionaries/ScriptElements.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"

bool IsFunctionApplication(const CMathMLNode& node) {
  const Ulvo::CWString& text = node.GetText();
  return node.GetTag() == &TagKw::Mo && text.GetLength() == 1 && text[0] == 0x2061 && node.GetFirstChild() == nullptr;
}

SApplicationInBase FindApplicationInBase(const CMathMLNode& script, EWrapperReader reader) {
  const SScriptElement* element = FindScriptElement(script.GetTag());
  if (element == nullptr || element->pairs) return {};
  const CMathMLNode* row = ThroughWrappers(script.GetFirstChild(), reader);
  if (row == nullptr || row->GetTag() != &TagKw::Mrow) return {};
  const CMathMLNode* name = row->GetFirstChild();
  const CMathMLNode* application = name != nullptr ? name->GetNext() : nullptr;
  if (application == nullptr || application != row->GetLastChild()) return {};
  const CMathMLNode* inner = ThroughWrappers(application, reader);
  if (!IsFunctionApplication(*inner) || IsFunctionApplication(*ThroughWrappers(name, reader))) return {};
  return {row, name, application};
}

// mathml/tree/AppliedFunction.cpp: what a function application applies, and to what.

#include "mathml/tree/AppliedFunction.h"

#include "framework/text/CodePage.h"
#include "framework/text/CombiningMarks.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/ScriptElements.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/MoNode.h"

namespace {

/// A text of two characters or more: a surrogate pair and a character with its marks are one.
bool IsWordText(const Ulvo::CWString& text) {
  int characters = 0;
  for (int i = 0; i < text.GetLength() && characters < 2; ++i) {
    const char16_t c = text[i];
    if (!Ulvo::IsLowSurrogate(c) && Ulvo::GetCombiningClass(c) == Ulvo::kNotAMark) ++characters;
  }
  return characters >= 2;
}

/// A word written as a token, bare, as a script's base or in groups of its own; a padded box
/// around it trims its box, not what it is.
bool IsFunctionName(const CMathMLNode* node) {
  while (node != nullptr && node->GetFirstChild() != nullptr) {
    const bool group = IsGroup(*node) && node->GetFirstChild() == node->GetLastChild();
    if (!group && !IsScriptElement(node->GetTag())) return false;
    node = node->GetFirstChild();
  }
  if (node == nullptr) return false;
  const CTagKeyword* tag = node->GetTag();
  return (tag == &TagKw::Mi || tag == &TagKw::Mo || tag == &TagKw::Mtext) && IsWordText(node->GetText());
}

/// An operator that an argument may begin with: an opening fence, a large or a prefix operator
/// (¬, ∂, one written before its operand), a name written as an operator ("lim"), or a minus
/// sign, which right after a name is its argument's sign (sin −x) as TeX sets it.
bool BeginsOperand(const CMoNode& core) {
  const COpKeyword& record = core.GetOperatorEntry();
  if ((record.flags & (COpKeyword::kOpeningFence | COpKeyword::kLargeOp)) != 0) return true;
  const Ulvo::CWString& text = core.GetText();
  if (text.GetLength() == 1 && IsMinusSign(text[0])) return true;
  return CMathMLOpDictionary::GetForm(record) == EOpForm::kPrefix || IsWordText(text);
}

/// Whether the application in its outermost wrapper stands in a row between an identifier and
/// a letter or a number.
bool IsSpacedApart(const CMathMLNode& outer, EWrapperReader reader) {
  const CMathMLNode* row = outer.GetParent();
  if (row == nullptr || (row->GetEffectiveTag(true) != &TagKw::Mrow && row->GetEffectiveTag(true) != &TagKw::Mstyle)) {
    return false;
  }
  const CMathMLNode* before = ThroughWrappers(outer.GetPrevious(), reader);
  const CMathMLNode* after = ThroughWrappers(outer.GetNext(), reader);
  const auto is = [](const CMathMLNode* node, const CTagKeyword& tag) {
    return node != nullptr && node->GetEffectiveTag(true) == &tag;
  };
  return is(before, TagKw::Mi) && (is(after, TagKw::Mi) || is(after, TagKw::Mn));
}

/// What follows `at` in a row to apply to, past spaces and out of the groups it ends.
const CMathMLNode* FindArgument(const CMathMLNode* at, EWrapperReader reader) {
  const CMathMLNode* next = RowNeighbour(at, true);
  if (next == nullptr) return nullptr;
  next = ThroughWrappers(next, reader);
  const CMoNode* core = next->GetCoreOperator();
  return core == nullptr || BeginsOperand(*core) ? next : nullptr;
}

/// The function application whose search for an argument could reach `next`: the one that
/// stands before it in its row, ends the groups before it, or ends the base of the script
/// element before it. Only candidates: FindAppliedFunction says what each applies to.
const CMathMLNode* ApplicationBefore(const CMathMLNode& next, EWrapperReader reader) {
  const CMathMLNode* before = next.GetPrevious();
  for (;;) {
    while (before != nullptr && (IsSpaceElement(*before) || IsHiddenContent(*before))) before = before->GetPrevious();
    if (before == nullptr) return nullptr;
    if (!IsGroup(*before) || before->GetLastChild() == nullptr) break;
    before = before->GetLastChild();
  }
  if (IsFunctionApplication(*before)) return before;
  const CMathMLNode* inBase = FindApplicationInBase(*before, reader).application;
  return inBase != nullptr ? ThroughWrappers(inBase, reader) : nullptr;
}

}  // namespace

bool IsFunctionApplication(const CMathMLNode& node) {
  const Ulvo::CWString& text = node.GetText();
  return node.GetTag() == &TagKw::Mo && text.GetLength() == 1 && text[0] == 0x2061 && node.GetFirstChild() == nullptr;
}

SApplicationInBase FindApplicationInBase(const CMathMLNode& script, EWrapperReader reader) {
  if (!IsScriptElement(script.GetTag(), EScriptKind::kFixed)) return {};
  const CMathMLNode* row = ThroughWrappers(script.GetFirstChild(), reader);
  if (row == nullptr || row->GetTag() != &TagKw::Mrow) return {};
  const CMathMLNode* name = row->GetFirstChild();
  const CMathMLNode* application = name != nullptr ? name->GetNext() : nullptr;
  if (application == nullptr || application != row->GetLastChild()) return {};
  const CMathMLNode* inner = ThroughWrappers(application, reader);
  if (!IsFunctionApplication(*inner) || IsFunctionApplication(*ThroughWrappers(name, reader))) return {};
  return {row, name, application};
}

SAppliedFunction FindAppliedFunction(const CMathMLNode& application, EWrapperReader reader) {
  if (!IsFunctionApplication(application)) return {};
  const CMathMLNode* outer = &OutermostWrapper(application, reader);
  SAppliedFunction applied;
  applied.name = outer->GetPrevious();
  const CMathMLNode* named = applied.name;
  // Ending a script's base with the name, it applies the script element.
  if (const CMathMLNode* row = outer->GetParent(); row != nullptr && applied.name != nullptr) {
    const CMathMLNode* base = &OutermostWrapper(*row, reader);
    const CMathMLNode* script = base->GetParent();
    if (script != nullptr && script->GetFirstChild() == base) {
      const SApplicationInBase found = FindApplicationInBase(*script, reader);
      if (found.application == outer) {
        applied.name = script;
        named = found.name;
        outer = script;
      }
    }
  }
  applied.word = IsFunctionName(named);
  applied.argument = FindArgument(outer, reader);
  if (const CMathMLNode* name = ThroughWrappers(applied.name, reader)) {
    applied.scripted = IsScriptElement(name->GetTag(), EScriptKind::kFixed);
  }
  applied.spaced = applied.word && IsSpacedApart(OutermostWrapper(application, reader), reader);
  return applied;
}

bool BeginsAppliedArgument(const CMathMLNode& element, EWrapperReader reader) {
  for (const CMathMLNode* at = &element;;) {
    const CMathMLNode* parent = at->GetParent();
    if (parent == nullptr) return false;
    if (parent->GetEffectiveTag(true) == &TagKw::Mrow) {
      const CMathMLNode* application = ApplicationBefore(*at, reader);
      if (application != nullptr && FindAppliedFunction(*application, reader).argument == ThroughWrappers(at, reader)) {
        return true;
      }
    }
    // On through the groups that the element begins.
    if (!IsGroup(*parent)) return false;
    const CMathMLNode* first = parent->GetFirstChild();
    while (first != nullptr && IsSpaceElement(*first)) first = first->GetNext();
    if (first != at) return false;
    at = parent;
  }
}

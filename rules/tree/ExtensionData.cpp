// rules/tree/ExtensionData.cpp: extension data of rule trees: the name=value text that becomes
// an extension node, attaching such nodes beside the tree proper, and linking nodes to them.

#include "rules/tree/RuleEngineTree.h"

#include <utility>

#include "rules/values/RuleValue.h"

namespace Ulvo {

namespace {

// Turns name=value text into an extension node, hangs it beside the top node, and ties other nodes
// to such nodes by number. Text is parsed into a detached node first, so a refused text leaves the
// tree as it was. Parsing and copying both end in AttachExtensionNode, which decides what is
// accepted. Linking looks its target up in the tree, so extension nodes must be attached before
// references to them are resolved.
bool IsNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool AllDigits(std::u16string_view text) {
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

bool CRuleEngineTree::SetExtensionData(const char16_t* text) {
  auto node = std::make_unique<CAttrTreeNode>(u"#ExtensionData");
  std::u16string_view rest(text ? text : u"");
  for (;;) {
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) break;
    CWString name;
    if (rest.front() == u'#') {
      name.AppendChar(u'_');
      rest.remove_prefix(1);
    }
    // A name runs up to "=", so a ";" or a blank inside it refuses the whole text; a last name
    // without "=" gets an empty value.
    while (!rest.empty() && rest.front() != u'=') {
      if (!IsNameCharacter(rest.front())) return false;
      name.AppendChar(rest.front());
      rest.remove_prefix(1);
    }
    if (!rest.empty()) rest.remove_prefix(1);
    size_t end = rest.find(u';');
    std::u16string_view value = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    CWString valueText(value);
    int32_t number = 0;
    // "#range=12" gives "_range" the number 12 and "#start=" gives 0, while "id=12" stays a
    // string; digits that ParseRuleNumber refuses stay a string too.
    if (name[0] == u'_' && AllDigits(value) && (value.empty() || ParseRuleNumber(valueText.GetText(), number))) {
      node->SetNumberAttribute(name.GetText(), number);
    } else {
      node->SetStringAttribute(name.GetText(), valueText.GetText());
    }
  }
  return AttachExtensionNode(std::move(node));
}

bool CRuleEngineTree::AttachExtensionNode(std::unique_ptr<CAttrTreeNode> node) {
  if (!node || !IsExtensionNode(node.get()) || !m_root || !m_ownsRoot) return false;
  if (m_root->GetName() != u"#Root") {
    auto root = std::make_unique<CAttrTreeNode>(u"#Root");
    // The old root goes in first, since GetTopNode takes child 0 of "#Root" as the top node.
    root->InsertChild(m_root);
    m_root = root.release();
  }
  m_root->InsertChild(node.release());
  return true;
}

bool CRuleEngineTree::ResolveExtensionReferences() {
  CAttrTreeNode* top = GetTopNode();
  if (!top) return false;
  bool linked = true;
  for (int i = 0; CAttrTreeNode* child = top->GetChild(i); ++i) {
    CAttrTreeAttribute* classes = child->FindAttribute(u"class");
    if (!classes) continue;
    std::u16string_view text = classes->GetText().View();
    size_t at = text.find(u"_ext_");
    if (at == std::u16string_view::npos) continue;
    // "cell_ext_12b" gives 12: the 5 skips "_ext_", and only the first "_ext_" of the text is
    // looked at.
    std::u16string_view digits = text.substr(at + 5);
    size_t length = 0;
    while (length < digits.size() && digits[length] >= u'0' && digits[length] <= u'9') ++length;
    if (length == 0) continue;
    int32_t number = 0;
    ParseRuleNumber(CWString(digits.substr(0, length)).GetText(), number);
    // A missing target makes the result false but does not stop later children from being linked.
    if (!LinkRange(child, number)) linked = false;
  }
  return linked;
}

bool CRuleEngineTree::CopyExtensionData(const CRuleEngineTree& source) {
  if (!source.m_root) return false;
  bool attached = false;
  for (int i = 0; CAttrTreeNode* extension = source.m_root->GetTopLevelNode(i); ++i) {
    // Only extension nodes are copied; links held by this tree's nodes are not re-pointed here,
    // which FixRanges does node by node.
    attached |= AttachExtensionNode(std::unique_ptr<CAttrTreeNode>(extension->Clone(true)));
  }
  return attached;
}

bool CRuleEngineTree::LinkRange(CAttrTreeNode* node, int32_t number) {
  CAttrTreeNode* extension = FindRangeNode(number);
  if (!extension || !node) return false;
  CWString name;
  name.Format(u"_range%d", static_cast<int>(number));
  node->SetNodeAttribute(name.GetText(), extension);
  return true;
}

}  // namespace Ulvo

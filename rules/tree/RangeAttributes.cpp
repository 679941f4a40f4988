// rules/tree/RangeAttributes.cpp: range attributes, which tie nodes of a tree to the extension
// nodes beside it, and the look-ups over them.

#include "rules/tree/RuleEngineTree.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/values/RuleValue.h"

#include "framework/text/StringUtils.h"

namespace Ulvo {

namespace {

// Walks the attributes whose names start with "_range" and hands each to a visitor with the number
// read from its name. One visitor searches a node's references for a namespace, the other
// re-points them at the same-numbered nodes of another tree. Visitors keep their result in their
// own fields, which FindNodeExtData and FixRanges read after the walk; the value returned by a
// visit only says whether to go on.
constexpr std::u16string_view kRangePrefix = u"_range";

// The number after the prefix as the C library's wide strtol reads it, limited to 32 bits.
int32_t ParseRangeNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Capping after each digit keeps the 64-bit value from overflowing; the cap is one above
    // INT32_MAX so that "-2147483648" still reads exactly, while "2147483648" comes out as
    // 2147483647.
    if (value > INT32_MAX + int64_t{1}) value = INT32_MAX + int64_t{1};
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

bool CAttrTreeNode::VisitRangeAttributes(CRangeOnNodeVisitor& visitor) {
  // A visitor may delete the attribute it visits, so the names are taken first.
  std::vector<std::pair<CWString, int32_t>> ranges;
  for (const auto& attribute : m_attributes) {
    std::u16string_view name = attribute->GetName().View();
    if (name.substr(0, kRangePrefix.size()) == kRangePrefix) {
      // The bare name "_range" also gets here, with 0 as its number, as does a suffix that does
      // not begin with a number.
      ranges.emplace_back(attribute->GetName(), ParseRangeNumber(name.substr(kRangePrefix.size())));
    }
  }
  for (const auto& [name, range] : ranges) {
    // An earlier visit may have deleted this one.
    if (!FindAttribute(name.GetText())) continue;
    if (!visitor.Visit(this, name.GetText(), range)) return false;
  }
  return true;
}

bool IsExtensionNode(const CAttrTreeNode* node) {
  if (!node || !node->FindAttribute(u"_ns")) return false;
  return (node->FindAttribute(u"_start") != nullptr) == (node->FindAttribute(u"_end") != nullptr);
}

CAttrTreeNode* CRuleEngineTree::FindRangeNode(int32_t number) const {
  if (!m_root) return nullptr;
  for (int i = 0;; ++i) {
    CAttrTreeNode* node = m_root->GetTopLevelNode(i);
    if (!node) return nullptr;
    int32_t range = 0;
    // A node without "_range" is passed over rather than taken for number 0; among duplicates the
    // first one wins.
    if (node->GetNumberAttribute(u"_range", range) && range == number) return node;
  }
}

CAttrTreeNode* CRuleEngineTree::FindNamespaceNode(const CAttrTreeNode* root, const char16_t* uri) {
  if (!root) return nullptr;
  for (int i = 0;; ++i) {
    CAttrTreeNode* node = root->GetTopLevelNode(i);
    if (!node) return nullptr;
    CAttrTreeAttribute* ns = node->FindAttribute(u"_ns");
    // This comparison is exact, unlike the one in CFindNodeExtDataVisitor, which ignores case.
    if (!node->FindAttribute(u"_range") && ns && ns->GetText() == uri) return node;
  }
}

bool CFindNodeExtDataVisitor::Visit(CAttrTreeNode* node, const char16_t* attributeName, int32_t range) {
  CAttrTreeNode* record = nullptr;
  node->GetNodeAttribute(attributeName, record);
  CAttrTreeAttribute* ns = record ? record->FindAttribute(u"_ns") : nullptr;
  // True means keep looking: there is no record, no "_ns", or another namespace.
  if (!ns || WcsICmp(ns->GetText().GetText(), m_uri.GetText()) != 0) return true;
  m_found = record;
  m_range = range;
  return false;
}

bool CFixRangeVisitor::Visit(CAttrTreeNode* node, const char16_t* attributeName, int32_t range) {
  if (CAttrTreeNode* counterpart = m_tree.FindRangeNode(range)) {
    // The attribute keeps its name and number; only the node it refers to changes.
    node->SetNodeAttribute(attributeName, counterpart);
  } else {
    node->DeleteAttribute(attributeName);
  }
  // Deleting counts as fixing too.
  m_fixed = true;
  return true;
}

CAttrTreeNode* FindNodeExtData(CAttrTreeNode* node, const char16_t* uri, int32_t& range) {
  // Set before the null check so that the caller gets -1 in that case too.
  range = -1;
  if (!node) return nullptr;
  CFindNodeExtDataVisitor visitor(uri);
  node->VisitRangeAttributes(visitor);
  range = visitor.GetFoundRange();
  return visitor.GetFound();
}

bool FixRanges(const CRuleEngineTree& tree, CAttrTreeNode* node) {
  if (!node) return false;
  CFixRangeVisitor visitor(tree);
  node->VisitRangeAttributes(visitor);
  return visitor.FixedSomething();
}

}  // namespace Ulvo

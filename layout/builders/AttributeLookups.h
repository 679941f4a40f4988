// layout/builders/AttributeLookups.h: the small attribute and tag queries the builders share.
#pragma once

#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/values/ScalarAttrVal.h"

namespace BuilderLookup {

/// The element's own value of the keyword when it is a V; null otherwise.
template <class V>
const V* FindOwn(const CMathMLNode& node, const Ulvo::CAttrKeyword& keyword) {
  const V* value = nullptr;
  return node.FindOwnAttributeAs(&keyword, value) ? value : nullptr;
}

inline bool HasOwn(const CMathMLNode& node, const Ulvo::CAttrKeyword& keyword) {
  return node.GetOwnAttributes().Find(&keyword) != nullptr;
}

/// The boolean found for the node (own, inherited or default); false when none is set.
inline bool LookupBool(const CMathMLNode& node, const Ulvo::CAttrKeyword& keyword) {
  const Ulvo::CBoolAttrVal* value = nullptr;
  node.LookupAttributeAs(&keyword, value);
  return value != nullptr && value->IsSet() && value->GetValue();
}

/// The node's effective tag (a csymbol naming an element counts as it) is `tag`.
inline bool IsTag(const CMathMLNode& node, const CTagKeyword& tag) { return node.GetEffectiveTag(true) == &tag; }

/// An attribute set on an element while its subtree is built, and removed again whatever
/// happens: the MathML tree is left as it was written. Nothing is set when `wanted` is false.
/// It goes on the element inside the element's neutral wrappers, which build no node of their
/// own and would build one with it.
class CTemporaryAttribute {
 public:
  CTemporaryAttribute(CMathMLNode* node, const Ulvo::CAttrKeyword& keyword, const char16_t* text, bool wanted)
      : m_keyword(keyword) {
    while (node != nullptr && IsNeutralWrapper(*node, EWrapperReader::kLayout)) node = node->GetFirstChild();
    if (node == nullptr || !wanted || HasOwn(*node, keyword)) return;
    node->SetAttributeFromText(&keyword, text);
    m_node = node;
  }
  ~CTemporaryAttribute() {
    if (m_node != nullptr) m_node->GetOwnAttributes().Remove(&m_keyword);
  }
  CTemporaryAttribute(const CTemporaryAttribute&) = delete;
  CTemporaryAttribute& operator=(const CTemporaryAttribute&) = delete;

 private:
  const Ulvo::CAttrKeyword& m_keyword;
  CMathMLNode* m_node = nullptr;
};

}  // namespace BuilderLookup

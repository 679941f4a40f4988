// layout/builders/AttributeLookups.h: the small attribute and tag queries the builders share.
#pragma once

#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/tree/MathMLNode.h"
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

}  // namespace BuilderLookup

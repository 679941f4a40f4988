// layout/tables/TableEqnNode.cpp: the table's scoped render attribute lookups.

#include "layout/tables/TableEqnNode.h"

#include "layout/base/RenderAttrDefaults.h"

CTableEqnNode::CTableEqnNode() { InitTableRenderAttrDefaults(); }

const CTableAttrValue* CTableEqnNode::FindTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const {
  if (const CTableAttrValue* own = CTableAttrList::Find(scope, key)) return own;
  return GetTableRenderAttrDefaults().Find(scope, key);
}

const CRenderAttrData& CTableEqnNode::GetTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const {
  static const CRenderAttrData zero;
  const CTableAttrValue* entry = FindTableAttr(scope, key);
  return entry ? entry->value : zero;
}

int32_t CTableEqnNode::GetTableAttrPixels(const CTableAttrScope& scope, const CRenderAttrKey& key, int32_t* keyword,
                                          std::optional<int32_t> base) const {
  const CTableAttrValue* entry = FindTableAttr(scope, key);
  if (entry == nullptr) {
    if (keyword) *keyword = kNoKeyword;
    return 0;
  }
  return RenderAttrToPixels(key, entry->value, this, keyword, base);
}

const CRenderAttrValue* CTableEqnNode::FindRenderAttr(const CRenderAttrKey& key, const CEqnNode*& owner) const {
  if (const CTableAttrValue* entry = FindTableAttr(CTableAttrScope::WholeTable(), key)) {
    // No owner: a relative table-wide value is resolved against the table defaults.
    owner = nullptr;
    return entry;
  }
  return CEqnNode::FindRenderAttr(key, owner);
}

// layout/tables/TableEqnNode.h: CTableEqnNode, the table, with its table-scoped render
// attributes: entries for a cell, a row, a column or the whole table, looked up before the
// table-wide defaults. The grid of cells and its layout are not here yet.
#pragma once

#include <cstdint>
#include <optional>

#include "layout/base/EqnNode.h"
#include "layout/base/TableAttrList.h"

class CTableEqnNode : public CEqnNode, public CTableAttrList {
 public:
  /// Builds the process-wide table defaults on the first call.
  CTableEqnNode();

  using CRenderAttrList::Find;
  using CTableAttrList::Find;

  /// The table's own entry covering the scope, else the table-wide default; null when neither.
  /// Sort the list before the first lookup.
  const CTableAttrValue* FindTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const;
  /// The value found, else an all-zero value.
  const CRenderAttrData& GetTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const;
  /// As GetRenderAttrPixels, with the value from FindTableAttr; relative lengths refer to the
  /// table node.
  int32_t GetTableAttrPixels(const CTableAttrScope& scope, const CRenderAttrKey& key, int32_t* keyword = nullptr,
                             std::optional<int32_t> base = std::nullopt) const;

  /// A whole-table entry first, then the ordinary lookup.
  const CRenderAttrValue* FindRenderAttr(const CRenderAttrKey& key, const CEqnNode*& owner) const override;
};

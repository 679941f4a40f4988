// layout/base/TableAttrList.h: table-scoped render attributes. A table node keeps entries that
// apply to a cell, a row, a column or the whole table; once sorted, the first entry whose scope
// covers a query is the most specific one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/base/RenderAttr.h"

/// Rows and columns are numbered from 0; a last index of -1 reaches to the last row or column.
struct CTableAttrScope {
  enum : uint32_t { kCell = 10, kRow = 20, kColumn = 30, kTable = 40 };

  uint32_t kind = kTable;
  int32_t firstRow = 0;
  int32_t lastRow = -1;
  int32_t firstColumn = 0;
  int32_t lastColumn = -1;

  static constexpr CTableAttrScope Cell(int32_t row, int32_t column) { return {kCell, row, row, column, column}; }
  static constexpr CTableAttrScope Row(int32_t row) { return {kRow, row, row, 0, -1}; }
  static constexpr CTableAttrScope Column(int32_t column) { return {kColumn, 0, -1, column, column}; }
  static constexpr CTableAttrScope WholeTable() { return {kTable, 0, -1, 0, -1}; }

  /// Both ranges of `query` lie within this scope's; the kind is not compared.
  bool Covers(const CTableAttrScope& query) const;

  friend constexpr bool operator==(const CTableAttrScope&, const CTableAttrScope&) = default;
};

/// A range {first, last} covers {b0, b1}: when bounded, b0 and b1 lie in it (neither is -1); when
/// it reaches to the end (last -1), b0 and b1 are each -1 or at least `first`.
bool TableRangeCovers(int32_t first, int32_t last, int32_t b0, int32_t b1);

/// A key and value with the scope they apply to; as a CRenderAttrValue it can stand for an
/// entry of a node's list.
struct CTableAttrValue : CRenderAttrValue {
  CTableAttrScope scope;
};

class CTableAttrList {
 public:
  /// Appends and clears the sorted flag; an entry of the same key and scope is not replaced.
  void Add(const CTableAttrScope& scope, const CRenderAttrKey& key, const CRenderAttrData& value);
  void AddBool(const CTableAttrScope& scope, const CRenderAttrKey& key, bool value) {
    Add(scope, key, CRenderAttrData::FromBool(value));
  }
  void AddInt(const CTableAttrScope& scope, const CRenderAttrKey& key, int32_t value) {
    Add(scope, key, CRenderAttrData::FromInt(value));
  }
  void AddColor(const CTableAttrScope& scope, const CRenderAttrKey& key, uint32_t colorRef) {
    Add(scope, key, CRenderAttrData::FromColor(colorRef));
  }
  void AddPointer(const CTableAttrScope& scope, const CRenderAttrKey& key, const void* value) {
    Add(scope, key, CRenderAttrData::FromPointer(value));
  }
  void AddKeyword(const CTableAttrScope& scope, const CRenderAttrKey& key, int32_t index) {
    Add(scope, key, CRenderAttrData::FromKeyword(index));
  }
  void AddDistance(const CTableAttrScope& scope, const CRenderAttrKey& key, const Ulvo::CDistance& value) {
    Add(scope, key, CRenderAttrData::FromDistance(value));
  }

  /// When not sorted: a stable sort by key address (larger first), then scope kind (cell first),
  /// then the scope's extent, smaller first (see the .cpp); sets the sorted flag. Entries that
  /// compare equal keep their insertion order, so the first added wins among equals.
  void Sort();
  bool IsSorted() const { return m_sorted; }

  /// The first entry in list order with the key whose scope covers `query`; null when none does.
  const CTableAttrValue* Find(const CTableAttrScope& query, const CRenderAttrKey& key) const;

  size_t GetCount() const { return m_entries.size(); }
  const CTableAttrValue& GetAt(size_t index) const { return m_entries[index]; }

 private:
  std::vector<CTableAttrValue> m_entries;
  bool m_sorted = true;
};

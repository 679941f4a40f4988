// layout/tables/HAlignList.h: CHAlignList, the group alignments of the cells of a table column or
// row (left 0, center 1, right 2, decimal point 3), one value per alignment group of a cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CHAlignList {
 public:
  enum : int32_t { kLeft = 0, kCenter = 1, kRight = 2, kDecimalPoint = 3 };

  CHAlignList() = default;
  explicit CHAlignList(std::vector<int32_t> values) : m_values(std::move(values)) {}

  size_t GetCount() const { return m_values.size(); }
  /// Throws std::out_of_range outside the list.
  int32_t operator[](size_t index) const;
  void Append(int32_t value) { m_values.push_back(value); }
  /// What a GroupAlignList entry points at.
  const std::vector<int32_t>& GetValues() const { return m_values; }

  /// The alignment of group `index` by a list: its entry, the last entry for groups beyond it,
  /// left for an empty or missing list.
  static int32_t AlignmentOfGroup(const std::vector<int32_t>* list, size_t index);

 private:
  std::vector<int32_t> m_values;
};

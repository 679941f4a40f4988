// layout/tables/HAlignList.cpp: the checked access to group alignments.

#include "layout/tables/HAlignList.h"

#include <algorithm>
#include <stdexcept>

// Reads group alignments in two ways: indexing throws past the end, while lookup by group falls
// back to the last entry or to left.
int32_t CHAlignList::operator[](size_t index) const {
  if (index >= m_values.size()) throw std::out_of_range("CHAlignList::operator[]");
  return m_values[index];
}

int32_t CHAlignList::AlignmentOfGroup(const std::vector<int32_t>* list, size_t index) {
  if (list == nullptr || list->empty()) return kLeft;
  return (*list)[std::min(index, list->size() - 1)];
}

// graphics/internal/PixelFormats.cpp: the run counter of the used-colour scans and the colour
// index map of the RGB pixel reader.

#include "graphics/internal/PixelFormats.h"

#include <algorithm>

namespace Ulvo::Internal {

void CRunCounter::Count(uint32_t key) {
  // Runs mostly alternate between a few colours (ink and background): try the last two first.
  for (int i = 0; i < 2; ++i)
    if (m_recent[i] < m_entries.size() && m_entries[m_recent[i]].key == key) {
      ++m_entries[m_recent[i]].count;
      if (i == 1) std::swap(m_recent[0], m_recent[1]);
      return;
    }
  const auto [it, inserted] = m_index.try_emplace(key, m_entries.size());
  m_recent[1] = m_recent[0];
  m_recent[0] = it->second;
  if (inserted) m_entries.push_back({key, 1});
  else ++m_entries[it->second].count;
}

std::vector<CRunCounter::SEntry> CRunCounter::Entries() const {
  std::vector<SEntry> sorted = m_entries;
  std::stable_sort(sorted.begin(), sorted.end(), [](const SEntry& a, const SEntry& b) { return a.count > b.count; });
  return sorted;
}

namespace {

uint32_t HashColor(uint32_t c) {
  return (c * 0x9E3779B1u) >> 8;
}

}  // namespace

void CColorIndexMap::Build(const CColorList& list) {
  size_t size = 16;
  while (size < 2 * list.size()) size *= 2;
  m_keys.assign(size, 0);
  m_values.assign(size, -1);
  m_mask = static_cast<uint32_t>(size - 1);
  for (size_t i = 0; i < list.size(); ++i) {
    const uint32_t key = (list[i].GetColorRef() & 0xFFFFFF) + 1;
    for (uint32_t slot = HashColor(key) & m_mask;; slot = (slot + 1) & m_mask) {
      if (m_keys[slot] == key) break;  // an earlier equal colour keeps its index
      if (m_keys[slot] == 0) {
        m_keys[slot] = key;
        m_values[slot] = static_cast<int32_t>(i);
        break;
      }
    }
  }
}

int32_t CColorIndexMap::Find(uint32_t colorRef) const {
  if (m_keys.empty()) return -1;
  const uint32_t key = (colorRef & 0xFFFFFF) + 1;
  for (uint32_t slot = HashColor(key) & m_mask;; slot = (slot + 1) & m_mask) {
    if (m_keys[slot] == key) return m_values[slot];
    if (m_keys[slot] == 0) return -1;
  }
}

}  // namespace Ulvo::Internal

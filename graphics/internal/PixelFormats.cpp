// graphics/internal/PixelFormats.cpp: the run counter of the used-colour scans and the colour
// index map of the RGB pixel reader.

#include "graphics/internal/PixelFormats.h"

#include <algorithm>
#include <bit>

namespace Ulvo::Internal {

// Handles a key that matches neither recent entry: it adds to the key's existing entry or appends
// one with count 1, then makes that entry the most recent.
void CRunCounter::CountElsewhere(uint32_t key) {
  // Growing before the probe keeps at least half the slots empty, so the loop below ends; with 128
  // entries, 2 * 129 exceeds 256 and the table doubles to 512.
  if (2 * (m_entries.size() + 1) > m_slots.size()) Rehash(m_slots.empty() ? 256 : 2 * m_slots.size());
  uint32_t slot = HashColor(key, m_shift);
  for (; m_slots[slot] != 0; slot = (slot + 1) & m_mask) {
    const size_t i = m_slots[slot] - 1;
    if (m_entries[i].key != key) continue;
    ++m_entries[i].count;
    m_recent[1] = m_recent[0];
    m_recent[0] = i;
    return;
  }
  m_slots[slot] = static_cast<uint32_t>(m_entries.size() + 1);
  m_recent[1] = m_recent[0];
  m_recent[0] = m_entries.size();
  m_entries.push_back({key, 1});
}

void CRunCounter::Rehash(size_t size) {
  m_slots.assign(size, 0);
  m_mask = static_cast<uint32_t>(size - 1);
  // The size must be a power of two: 256 gives shift 24, so the hash yields 8 bits.
  m_shift = static_cast<uint32_t>(32 - std::countr_zero(size));
  // The keys in m_entries are distinct, so placing them needs no comparison.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    uint32_t slot = HashColor(m_entries[i].key, m_shift);
    while (m_slots[slot] != 0) slot = (slot + 1) & m_mask;
    m_slots[slot] = static_cast<uint32_t>(i + 1);
  }
}

std::vector<CRunCounter::SEntry> CRunCounter::Entries() const {
  std::vector<SEntry> sorted = m_entries;
  std::stable_sort(sorted.begin(), sorted.end(), [](const SEntry& a, const SEntry& b) { return a.count > b.count; });
  return sorted;
}

void CColorIndexMap::Build(const CColorList& list) {
  // At most half the slots fill, so Find meets an empty one for an absent colour; 10 colours take
  // 32 slots.
  size_t size = 16;
  while (size < 2 * list.size()) size *= 2;
  m_keys.assign(size, 0);
  m_values.assign(size, -1);
  m_mask = static_cast<uint32_t>(size - 1);
  m_shift = static_cast<uint32_t>(32 - std::countr_zero(size));
  for (size_t i = 0; i < list.size(); ++i) {
    // Adding 1 keeps black, whose value is 0, apart from an empty slot.
    const uint32_t key = (list[i].GetColorRef() & 0xFFFFFF) + 1;
    for (uint32_t slot = HashColor(key, m_shift);; slot = (slot + 1) & m_mask) {
      if (m_keys[slot] == key) break;  // an earlier equal colour keeps its index
      if (m_keys[slot] == 0) {
        m_keys[slot] = key;
        m_values[slot] = static_cast<int32_t>(i);
        break;
      }
    }
  }
}

}  // namespace Ulvo::Internal

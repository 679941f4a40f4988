// layout/internal/FontKeyedCache.h: process-wide caches whose keys hold font records: the
// unbounded TFontKeyedCache and the fixed-size round-robin TFontKeyedRing. Every rebuild of a
// font list deletes records whose addresses new records may take, so both empty themselves
// whenever the list's rebuild count has moved since they were filled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "graphics/fonts/SystemFontList.h"

namespace Ulvo {

/// Remembers the font-list rebuild count; Moved answers true once for each change of it.
class CFontListWatch {
 public:
  bool Moved() {
    const uint64_t count = CSystemFontList::GetRebuildCount();
    if (count == m_rebuildCount) return false;
    m_rebuildCount = count;
    return true;
  }

 private:
  uint64_t m_rebuildCount = CSystemFontList::GetRebuildCount();
};

/// Values live in the nodes of a hash map: a reference stays valid while other values are added,
/// until the next access after a font-list rebuild.
template <class Key, class Value, class Hash = std::hash<Key>>
class TFontKeyedCache {
 public:
  /// The cached value, or null.
  const Value* Find(const Key& key) {
    Sync();
    auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
  }
  /// Adds a value for a key that Find did not find.
  const Value& Insert(const Key& key, Value value) {
    Sync();
    return m_values.emplace(key, std::move(value)).first->second;
  }
  size_t GetCount() {
    Sync();
    return m_values.size();
  }

 private:
  void Sync() {
    if (m_watch.Moved()) m_values.clear();
  }

  std::unordered_map<Key, Value, Hash> m_values;
  CFontListWatch m_watch;
};

/// N entries searched in slot order; a new key takes the slot after the one filled last (round
/// robin, not least recently used), so the N-th key after a given one evicts it.
template <class Key, class Value, size_t N>
class TFontKeyedRing {
 public:
  /// The slot holding the key, or -1.
  int32_t FindSlot(const Key& key) {
    Sync();
    for (size_t i = 0; i < m_used; ++i) {
      if (m_entries[i].first == key) return static_cast<int32_t>(i);
    }
    return -1;
  }
  const Value& GetAt(int32_t slot) const { return m_entries[static_cast<size_t>(slot)].second; }
  /// Puts a key that FindSlot did not find into the next slot; answers that slot.
  int32_t Insert(const Key& key, Value value) {
    Sync();
    const size_t slot = m_next;
    m_entries[slot] = {key, std::move(value)};
    if (m_used < N) ++m_used;
    m_next = slot + 1 == N ? 0 : slot + 1;
    return static_cast<int32_t>(slot);
  }
  size_t GetCount() {
    Sync();
    return m_used;
  }

 private:
  void Sync() {
    if (!m_watch.Moved()) return;
    m_entries = {};
    m_used = 0;
    m_next = 0;
  }

  std::array<std::pair<Key, Value>, N> m_entries{};
  size_t m_used = 0;
  size_t m_next = 0;
  CFontListWatch m_watch;
};

}  // namespace Ulvo

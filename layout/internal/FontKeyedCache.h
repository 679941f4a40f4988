// layout/internal/FontKeyedCache.h: TFontKeyedCache, a process-wide cache whose keys hold font
// records. Every rebuild of a font list deletes records whose addresses new records may take, so
// the cache empties itself whenever the list's rebuild count has moved since it was filled.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "graphics/fonts/SystemFontList.h"

namespace Ulvo {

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
    const uint64_t count = CSystemFontList::GetRebuildCount();
    if (count == m_rebuildCount) return;
    m_values.clear();
    m_rebuildCount = count;
  }

  std::unordered_map<Key, Value, Hash> m_values;
  uint64_t m_rebuildCount = CSystemFontList::GetRebuildCount();
};

}  // namespace Ulvo

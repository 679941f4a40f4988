// rules/tree/SharedNames.cpp: the table of shared names, with a per-thread cache in front of
// it keyed by where the asked text lies: callers pass the same rule-file texts again and again.

#include "rules/tree/SharedNames.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Ulvo {

namespace {

constexpr size_t kLongestSharedName = 64;
constexpr size_t kMostSharedNames = 1 << 14;
constexpr size_t kCacheSlots = 256;

struct STable {
  std::mutex mutex;
  // The keys view the texts of the values, which never change.
  std::unordered_map<std::u16string_view, std::unique_ptr<CWString>> names;
};

STable& Table() {
  // Never destroyed: nodes in static objects may outlive any other static.
  static STable* table = new STable;
  return *table;
}

struct SCacheSlot {
  const char16_t* text = nullptr;
  const CWString* shared = nullptr;
};

const CWString* FindInTable(std::u16string_view name) {
  STable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.names.find(name);
  if (found != table.names.end()) return found->second.get();
  if (table.names.size() >= kMostSharedNames) return nullptr;
  auto copy = std::make_unique<CWString>(name);
  const CWString* shared = copy.get();
  table.names.emplace(shared->View(), std::move(copy));
  return shared;
}

}  // namespace

const CWString* FindSharedName(std::u16string_view name) {
  if (name.size() > kLongestSharedName) return nullptr;
  thread_local SCacheSlot cache[kCacheSlots];
  SCacheSlot& slot = cache[(std::hash<const void*>()(name.data()) >> 4) % kCacheSlots];
  // The same place may hold another text by now: the text decides.
  if (slot.text == name.data() && slot.shared->View() == name) return slot.shared;
  const CWString* shared = FindInTable(name);
  if (shared) slot = {name.data(), shared};
  return shared;
}

}  // namespace Ulvo

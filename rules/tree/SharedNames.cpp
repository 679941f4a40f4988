// rules/tree/SharedNames.cpp: the table of shared names. Every node and record asks it, mostly
// for names it already holds, so finding takes no lock: the table is open addressing over slots
// that are written once, under a lock, and read without one.

#include "rules/tree/SharedNames.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Ulvo {

namespace {

constexpr size_t kLongestSharedName = 64;
constexpr size_t kMostSharedNames = 1 << 14;
// Twice the names at most: probe runs stay short.
constexpr size_t kSlotCount = kMostSharedNames * 2;

struct SEntry {
  uint32_t hash;
  CWString text;
};

struct STable {
  std::mutex mutex;
  size_t count = 0;
  // Zeroed by calloc, so that only the pages in use are ever touched; read through atomic_ref.
  const SEntry** slots = static_cast<const SEntry**>(std::calloc(kSlotCount, sizeof(const SEntry*)));
};

STable& Table() {
  // Never destroyed: nodes in static objects may outlive any other static.
  static STable* table = new STable;
  return *table;
}

bool SameText(const SEntry& entry, uint32_t hash, std::u16string_view name) {
  return entry.hash == hash && static_cast<size_t>(entry.text.GetLength()) == name.size() &&
         std::memcmp(entry.text.GetText(), name.data(), name.size() * sizeof(char16_t)) == 0;
}

// Past the slots that were full when read: adds the name unless another thread did.
[[gnu::noinline]] const CWString* Add(STable& table, size_t index, uint32_t hash, std::u16string_view name) {
  std::lock_guard<std::mutex> lock(table.mutex);
  for (;;) {
    const SEntry* entry = std::atomic_ref<const SEntry*>(table.slots[index]).load(std::memory_order_relaxed);
    if (!entry) break;
    if (SameText(*entry, hash, name)) return &entry->text;
    index = (index + 1) & (kSlotCount - 1);
  }
  if (table.count >= kMostSharedNames) return nullptr;
  const SEntry* entry = new SEntry{hash, CWString(name)};
  std::atomic_ref<const SEntry*>(table.slots[index]).store(entry, std::memory_order_release);
  ++table.count;
  return &entry->text;
}

const CWString* Find(uint32_t hash, std::u16string_view name) {
  STable& table = Table();
  if (!table.slots) return nullptr;
  size_t index = hash & (kSlotCount - 1);
  for (;;) {
    const SEntry* entry = std::atomic_ref<const SEntry*>(table.slots[index]).load(std::memory_order_acquire);
    if (!entry) return Add(table, index, hash, name);
    if (SameText(*entry, hash, name)) return &entry->text;
    index = (index + 1) & (kSlotCount - 1);
  }
}

// FNV-1a over the code units.
inline uint32_t Mix(uint32_t hash, char16_t c) { return (hash ^ c) * 16777619u; }
constexpr uint32_t kHashStart = 2166136261u;

}  // namespace

const CWString* FindSharedName(std::u16string_view name) {
  if (name.size() > kLongestSharedName) return nullptr;
  uint32_t hash = kHashStart;
  for (char16_t c : name) hash = Mix(hash, c);
  return Find(hash, name);
}

const CWString* FindSharedName(const char16_t* name) {
  if (!name) name = u"";
  uint32_t hash = kHashStart;
  size_t length = 0;
  // Length and hash in one pass; a longer text is given up at the limit.
  for (; name[length]; ++length) {
    if (length == kLongestSharedName) return nullptr;
    hash = Mix(hash, name[length]);
  }
  return Find(hash, std::u16string_view(name, length));
}

}  // namespace Ulvo

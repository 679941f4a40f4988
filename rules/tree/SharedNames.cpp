// rules/tree/SharedNames.cpp: the table of shared names. Every node and record asks it, mostly
// for names it already holds, so finding takes no lock: the table is open addressing over slots
// that are written once, under a lock, and read without one. It starts small (a short run
// touches few pages) and doubles at half full; an outgrown slot array is kept, since a reader
// may still be in it, and stays correct there: its names are all in the new one too.

#include "rules/tree/SharedNames.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace Ulvo {

namespace {

constexpr size_t kLongestSharedName = 64;
constexpr size_t kMostSharedNames = 1 << 14;
constexpr size_t kMostSharedValues = kMostSharedNames / 2;
constexpr size_t kFirstSlotCount = 1024;

struct SEntry {
  uint32_t hash;
  CWString text;
};

struct SSlots {
  explicit SSlots(size_t count) : mask(count - 1), slots(new const SEntry*[count]()) {}
  size_t mask;
  // Read through atomic_ref.
  const SEntry** slots;
  /// The array this one replaced, kept for readers still in it.
  const SSlots* outgrown = nullptr;
};

struct STable {
  std::mutex mutex;
  size_t count = 0;
  std::atomic<const SSlots*> current{new SSlots(kFirstSlotCount)};
};

STable& Table() {
  // Never destroyed: nodes in static objects may outlive any other static.
  static STable* table = new STable;
  return *table;
}

const SEntry* LoadSlot(const SSlots& slots, size_t index, std::memory_order order) {
  return std::atomic_ref<const SEntry*>(slots.slots[index]).load(order);
}

bool SameText(const SEntry& entry, uint32_t hash, std::u16string_view name) {
  return entry.hash == hash && static_cast<size_t>(entry.text.GetLength()) == name.size() &&
         std::memcmp(entry.text.GetText(), name.data(), name.size() * sizeof(char16_t)) == 0;
}

// The slot of `hash` in `slots`: where its entry lies, or the empty slot where it would go.
[[gnu::always_inline]] inline size_t Probe(const SSlots& slots, uint32_t hash, std::u16string_view name,
                                           const SEntry*& entry, std::memory_order order) {
  size_t index = hash & slots.mask;
  for (;;) {
    entry = LoadSlot(slots, index, order);
    if (!entry || SameText(*entry, hash, name)) return index;
    index = (index + 1) & slots.mask;
  }
}

// Doubles the slots under the lock; the new array is filled before it is published.
const SSlots* Grow(STable& table, const SSlots& old) {
  auto* grown = new SSlots((old.mask + 1) * 2);
  grown->outgrown = &old;
  for (size_t i = 0; i <= old.mask; ++i) {
    const SEntry* entry = LoadSlot(old, i, std::memory_order_relaxed);
    if (!entry) continue;
    size_t index = entry->hash & grown->mask;
    while (grown->slots[index]) index = (index + 1) & grown->mask;
    grown->slots[index] = entry;
  }
  table.current.store(grown, std::memory_order_release);
  return grown;
}

// Not found without the lock: adds the name unless another thread did.
[[gnu::noinline]] const CWString* Add(STable& table, uint32_t hash, std::u16string_view name, size_t most) {
  std::lock_guard<std::mutex> lock(table.mutex);
  const SSlots* slots = table.current.load(std::memory_order_relaxed);
  const SEntry* found = nullptr;
  Probe(*slots, hash, name, found, std::memory_order_relaxed);
  if (found) return &found->text;
  if (table.count >= most) return nullptr;
  if ((table.count + 1) * 2 > slots->mask + 1) slots = Grow(table, *slots);
  const size_t index = Probe(*slots, hash, name, found, std::memory_order_relaxed);
  const SEntry* entry = new SEntry{hash, CWString(name)};
  std::atomic_ref<const SEntry*>(slots->slots[index]).store(entry, std::memory_order_release);
  ++table.count;
  return &entry->text;
}

const CWString* Find(uint32_t hash, std::u16string_view name, size_t most = kMostSharedNames) {
  STable& table = Table();
  const SSlots* slots = table.current.load(std::memory_order_acquire);
  const SEntry* entry = nullptr;
  Probe(*slots, hash, name, entry, std::memory_order_acquire);
  return entry ? &entry->text : Add(table, hash, name, most);
}

// FNV-1a over the code units.
inline uint32_t Mix(uint32_t hash, char16_t c) { return (hash ^ c) * 16777619u; }
constexpr uint32_t kHashStart = 2166136261u;

uint32_t HashOf(std::u16string_view name) {
  uint32_t hash = kHashStart;
  for (char16_t c : name) hash = Mix(hash, c);
  return hash;
}

}  // namespace

const CWString* FindSharedName(std::u16string_view name) {
  if (name.size() > kLongestSharedName) return nullptr;
  return Find(HashOf(name), name);
}

const CWString* FindSharedValue(std::u16string_view text) {
  if (text.size() > kLongestSharedName) return nullptr;
  return Find(HashOf(text), text, kMostSharedValues);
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

// mathml/dictionaries/Dictionary.h: the base of the built-in dictionaries (tags, operators) and
// their lookup, a binary search by exact UTF-16 name over a table of static records sorted by
// code units.
#pragma once

#include <cstddef>
#include <type_traits>

/// The record of `table` (count pointers, sorted by name in ascending UTF-16 code-unit order)
/// whose name equals key exactly, or null. T must keep its name, a null-terminated UTF-16 string,
/// as its first member `name`. A null or empty key finds nothing.
template <class T>
const T* FindNamedEntry(const char16_t* key, const T* const* table, int count) {
  static_assert(std::is_standard_layout_v<T> && offsetof(T, name) == 0,
                "a dictionary record keeps its name as its first member");
  if (key == nullptr || key[0] == 0 || table == nullptr) return nullptr;
  int low = 0;
  int high = count - 1;
  while (high >= low) {
    const int mid = (low + high) / 2;
    const char16_t* entry = table[mid]->name;
    if (key[0] != entry[0]) {
      if (key[0] < entry[0]) {
        high = mid - 1;
      } else {
        low = mid + 1;
      }
      continue;
    }
    // Most probes end at the first unit; the rest compare the whole strings.
    int i = 1;
    while (key[i] != 0 && key[i] == entry[i]) ++i;
    if (key[i] == entry[i]) return table[mid];
    if (key[i] < entry[i]) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return nullptr;
}

/// A process-wide dictionary of static records of type T. The instances are constant data,
/// usable before `main` and never destroyed; their records live as long as the process.
template <class T>
class TDictionary {
 public:
  /// The first of GetCount() record pointers, sorted by name in UTF-16 code-unit order.
  virtual const T* const* GetTable() const = 0;
  virtual int GetCount() const = 0;

  /// The record named exactly `name` (case-sensitive, no trimming), or null.
  const T* Find(const char16_t* name) const { return FindNamedEntry(name, GetTable(), GetCount()); }

 protected:
  constexpr TDictionary() = default;
  // Not virtual: the instances are static and nobody deletes one through this base, which keeps
  // them free of destructors at exit.
  ~TDictionary() = default;
};

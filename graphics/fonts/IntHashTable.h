// graphics/fonts/IntHashTable.h: a fixed-size open-addressing table from 32-bit keys to 32-bit
// values with one overflow probe, for the character composition lookups that run for every
// character laid out.
//
// Design: `size` first-probe slots and `size` overflow slots, one per first slot. A key goes to
// its first slot, or to that slot's overflow slot when the first is taken; a later key of the
// same first slot replaces the overflow entry. Lookups cost at most two probes. Key 0 marks an
// empty slot and cannot be stored. Tables are built once from constant data, so the constants
// (multiplier, modulus, size) are chosen for that data; Insert reports every entry it evicts so
// that a builder can tell (and tests prove) that none is lost.
#pragma once

#include <cstdint>
#include <memory>

namespace Ulvo {

class CIntHashTable {
 public:
  /// Applied to a key before hashing.
  using FKeyFunction = uint32_t (*)(uint32_t key);

  /// Size and modulus below 1 count as 1.
  CIntHashTable(uint32_t multiplier, uint32_t modulus, uint32_t size, uint32_t defaultValue,
                FKeyFunction keyFunction = nullptr);

  /// The entry a call of Insert evicted.
  struct SEvicted {
    uint32_t key = 0;
    uint32_t value = 0;
  };

  /// Stores the pair in its first slot, or else in the overflow slot. Returns the entry of
  /// another key that it replaced there (key 0 when none was lost).
  SEvicted Insert(uint32_t key, uint32_t value);
  /// The value of the key, or the default value.
  uint32_t Lookup(uint32_t key) const;

  /// The first-probe slot of a key (0 .. size-1).
  uint32_t GetSlot(uint32_t key) const;
  uint32_t GetSize() const { return m_size; }
  uint32_t GetDefaultValue() const { return m_defaultValue; }

 private:
  std::unique_ptr<uint32_t[]> m_keys;
  std::unique_ptr<uint32_t[]> m_values;
  uint32_t m_multiplier;
  uint32_t m_modulus;
  uint32_t m_size;
  uint32_t m_defaultValue;
  FKeyFunction m_keyFunction;
};

/// A holder that may own its table. Assigning another holder deletes the held table when it
/// owns it and it differs, then takes pointer and ownership over; the source keeps the pointer
/// but no longer owns it.
class CIntHashTablePtr {
 public:
  CIntHashTablePtr() = default;
  explicit CIntHashTablePtr(CIntHashTable* table, bool owns = true) : m_owns(owns), m_table(table) {}
  CIntHashTablePtr(const CIntHashTablePtr&) = delete;
  ~CIntHashTablePtr() { Release(); }

  CIntHashTablePtr& operator=(CIntHashTablePtr& source);
  CIntHashTablePtr& operator=(const CIntHashTablePtr&) = delete;

  CIntHashTable* Get() const { return m_table; }
  CIntHashTable* operator->() const { return m_table; }
  bool Owns() const { return m_owns; }

 private:
  void Release();

  bool m_owns = false;
  CIntHashTable* m_table = nullptr;
};

}  // namespace Ulvo

// graphics/fonts/IntHashTable.cpp: the integer hash table with one overflow probe and its
// owning holder.

#include "graphics/fonts/IntHashTable.h"

#include <algorithm>

namespace Ulvo {

// Keeps keys and values in two parallel arrays of twice the size, where an overflow slot lies
// m_size entries after its first slot. Insert and Lookup meet at the same place because both go
// through GetSlot, whose constants are fixed at construction. The holder's assignment moves the
// duty to delete, leaving the source with a plain pointer.
CIntHashTable::CIntHashTable(uint32_t multiplier, uint32_t modulus, uint32_t size, uint32_t defaultValue,
                             FKeyFunction keyFunction)
    : m_multiplier(multiplier),
      m_modulus(std::max<uint32_t>(modulus, 1)),
      m_size(std::max<uint32_t>(size, 1)),
      m_defaultValue(defaultValue),
      m_keyFunction(keyFunction) {
  const size_t slots = 2 * static_cast<size_t>(m_size);
  m_keys = std::make_unique<uint32_t[]>(slots);
  m_values = std::make_unique<uint32_t[]>(slots);
  // Key 0 matches an empty slot in Lookup, so the preset value makes that answer the default as
  // well.
  std::fill_n(m_values.get(), slots, m_defaultValue);
}

uint32_t CIntHashTable::GetSlot(uint32_t key) const {
  uint32_t h = m_keyFunction ? m_keyFunction(key) : key;
  // With multiplier 3, h = 10, modulus 16 and size 5: 30 % 16 = 14, and 14 % 5 gives slot 4.
  return (m_multiplier * h) % m_modulus % m_size;  // the product wraps at 2^32 on purpose
}

CIntHashTable::SEvicted CIntHashTable::Insert(uint32_t key, uint32_t value) {
  size_t slot = GetSlot(key);
  SEvicted evicted;
  if (m_keys[slot] != 0) {
    slot += m_size;
    if (m_keys[slot] != 0 && m_keys[slot] != key) evicted = {m_keys[slot], m_values[slot]};
  }
  m_keys[slot] = key;
  m_values[slot] = value;
  return evicted;
}

uint32_t CIntHashTable::Lookup(uint32_t key) const {
  size_t slot = GetSlot(key);
  if (m_keys[slot] == key) return m_values[slot];
  if (m_keys[slot + m_size] == key) return m_values[slot + m_size];
  return m_defaultValue;
}

void CIntHashTablePtr::Release() {
  if (m_owns) delete m_table;
  m_owns = false;
  m_table = nullptr;
}

CIntHashTablePtr& CIntHashTablePtr::operator=(CIntHashTablePtr& source) {
  if (&source == this) return *this;
  // Both may hold the same table; whoever owned it, this holder owns it now.
  bool sameTable = source.m_table == m_table;
  bool owns = source.m_owns || (sameTable && m_owns);
  // Release may delete the held table, so it must not run when that same table is about to be
  // kept.
  if (!sameTable) Release();
  m_table = source.m_table;
  m_owns = owns;
  source.m_owns = false;
  return *this;
}

}  // namespace Ulvo

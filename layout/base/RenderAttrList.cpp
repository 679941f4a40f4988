// layout/base/RenderAttrList.cpp: the per-node render attribute list.

#include "layout/base/RenderAttrList.h"

#include <algorithm>

// Searches and edits one node's attributes, keeping in m_keyBits a bit for every key present so
// that Find can skip needless searches.
const CRenderAttrValue* CRenderAttrList::Search(const CRenderAttrKey& key) const {
  for (const CRenderAttrValue& entry : m_entries) {
    if (entry.key == &key) return &entry;
  }
  return nullptr;
}

void CRenderAttrList::Set(const CRenderAttrKey& key, const CRenderAttrData& value) {
  if (CRenderAttrValue* entry = Find(key)) {
    entry->value = value;
    return;
  }
  // Appending may move the entries, so pointers got earlier from Find do not outlive it.
  m_entries.push_back({&key, value});
  m_keyBits |= KeyBit(key);
}

bool CRenderAttrList::Remove(const CRenderAttrKey& key) {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&key](const CRenderAttrValue& entry) { return entry.key == &key; });
  if (it == m_entries.end()) return false;
  m_entries.erase(it);
  // Two keys can share a bit, so clearing only the removed key's bit could hide another entry from
  // Find.
  m_keyBits = 0;
  for (const CRenderAttrValue& entry : m_entries) m_keyBits |= KeyBit(*entry.key);
  return true;
}

void CRenderAttrList::Assign(const CRenderAttrList& other) {
  if (&other == this) return;
  m_entries = other.m_entries;
  m_keyBits = other.m_keyBits;
}

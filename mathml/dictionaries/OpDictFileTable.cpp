// mathml/dictionaries/OpDictFileTable.cpp: operator dictionary file entries and their table.

#include "mathml/dictionaries/OpDictFileTable.h"

// Both start at -1, which IsSpacingGiven rejects, so a fresh entry gives no spacing.
COpDictFileEntry::COpDictFileEntry() : lspace(-1, &Ulvo::CDistanceUnit::kEm), rspace(-1, &Ulvo::CDistanceUnit::kEm) {}

// The bound is strict: -0.5 counts as given, -1 and -2 do not.
bool COpDictFileEntry::IsSpacingGiven(const Ulvo::CReqNamedspaceAttrVal& spacing) {
  return spacing.IsDistance() && spacing.GetNumber() > -1;
}

bool COpDictFileTable::Insert(std::u16string key, COpDictFileEntry entry) {
  return m_entries.emplace(std::move(key), std::move(entry)).second;
}

// The map's transparent std::less<> compares the view itself, so a look-up builds no string.
const COpDictFileEntry* COpDictFileTable::Find(std::u16string_view key) const {
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : &it->second;
}

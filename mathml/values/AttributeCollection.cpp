// mathml/values/AttributeCollection.cpp: a node's attribute entries and their error flags.

#include "mathml/values/AttributeCollection.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/values/ScalarAttrVal.h"

#include <algorithm>

namespace Ulvo {

// Keeps a node's attribute entries together with a 64-bit mask that lets Find skip the scan. The
// mask must hold the bit of every keyword present, or Find would miss its entry, so the methods
// that append, erase or clear entries update it too. Copying clones each value because a value has
// exactly one owner. Set raises the error flags, and neither Remove nor DeleteAll lowers them.
CAttributeCollection::CAttributeCollection(const CAttributeCollection& other)
    : m_keywordBits(other.m_keywordBits), m_unknownAttrSeen(other.m_unknownAttrSeen),
      m_badValueSeen(other.m_badValueSeen) {
  m_entries.reserve(other.m_entries.size());
  for (const CAttributeEntry& entry : other.m_entries) m_entries.push_back({entry.keyword, entry.value->Clone()});
}

CAttributeCollection& CAttributeCollection::operator=(const CAttributeCollection& other) {
  if (this != &other) {
    // All cloning is done before this object changes, so an exception while copying leaves the old
    // entries intact.
    CAttributeCollection copy(other);
    *this = std::move(copy);
  }
  return *this;
}

CAttributeCollection::~CAttributeCollection() { DeleteAll(); }

CAttributeEntry* CAttributeCollection::FindMutableEntry(const CAttrKeyword* keyword) {
  auto found = std::find_if(m_entries.begin(), m_entries.end(),
                            [keyword](const CAttributeEntry& entry) { return entry.keyword == keyword; });
  return found == m_entries.end() ? nullptr : &*found;
}

const CAttributeEntry* CAttributeCollection::FindEntry(const CAttrKeyword* keyword) const {
  return const_cast<CAttributeCollection*>(this)->FindMutableEntry(keyword);
}

void CAttributeCollection::Set(const CAttrKeyword* keyword, std::unique_ptr<CAttrValue> value) {
  if (!value) return;
  if (keyword == &AttrKw::Error) {
    if (auto* error = dynamic_cast<const CErrorAttrVal*>(value.get())) {
      if (error->GetCode() == CErrorAttrVal::kUnknownAttribute) m_unknownAttrSeen = true;
      if (error->GetCode() == CErrorAttrVal::kIllegalValue) m_badValueSeen = true;
    }
    // Appended without a search, so earlier errors are kept.
    m_entries.push_back({keyword, std::move(value)});
    m_keywordBits |= KeywordBit(keyword);
    return;
  }
  CAttributeEntry* entry = FindMutableEntry(keyword);
  if (!entry) {
    m_entries.push_back({keyword, std::move(value)});
    m_keywordBits |= KeywordBit(keyword);
    return;
  }
  // The entry owns this very object already: the second owner must let go.
  if (entry->value.get() == value.get()) {
    (void)value.release();
    return;
  }
  // The keyword stays the same, so the entry's position and the mask remain right.
  entry->value = std::move(value);
}

bool CAttributeCollection::Remove(const CAttrKeyword* keyword) {
  CAttributeEntry* entry = FindMutableEntry(keyword);
  if (!entry) return false;
  m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
  // Rebuilt, since different keywords may share a bit and further error entries may remain;
  // clearing just one bit could hide them.
  m_keywordBits = 0;
  for (const CAttributeEntry& left : m_entries) m_keywordBits |= KeywordBit(left.keyword);
  return true;
}

void CAttributeCollection::SetAll(const CAttributeCollection& other) {
  if (&other == this) {
    // Setting an error entry appends to the vector, which would invalidate a loop running over
    // that same vector.
    CAttributeCollection copy(other);
    SetAll(copy);
    return;
  }
  for (const CAttributeEntry& entry : other.m_entries) Set(entry.keyword, entry.value->Clone());
}

bool CAttributeCollection::GetText(const CAttrKeyword* keyword, CWString& out) const {
  const CAttrValue* value = Find(keyword);
  if (!value) return false;
  value->ToText(out);
  return true;
}

void CAttributeCollection::DeleteAll() {
  m_entries.clear();
  m_keywordBits = 0;
}

}  // namespace Ulvo

// rules/tree/AttrNameFilter.cpp: splitting a name text and testing names against it.

#include "rules/tree/AttrNameFilter.h"

#include "rules/tree/SharedNames.h"

namespace Ulvo {

// Splits a text of names into views and answers whether a given name passes the list. The
// constructor walks the text through AnyName and holds up to eight views; Passes compares with
// those, or scans the text again when there were more. PassesRecordName compares addresses once
// ShareHeldNames has succeeded and otherwise falls back to Passes. Include or exclude decides only
// at the end what being listed means.
CAttrNameFilter::CAttrNameFilter(const char16_t* names, bool include) {
  if (!names) return;
  m_mode = include ? kInclude : kExclude;
  m_names = names;
  AnyName([this](std::u16string_view name) {
    // The ninth name finds the array full. Setting -1 sends Passes back to the text, so the eight
    // views already held are no longer consulted.
    if (m_heldCount == kHeldNames) {
      m_heldCount = -1;
      return true;
    }
    m_held[m_heldCount++] = name;
    return false;
  });
}

CAttrNameFilter CAttrNameFilter::WithInclude(bool include) const {
  CAttrNameFilter filter = *this;
  if (m_mode != kNoFilter) filter.m_mode = include ? kInclude : kExclude;
  return filter;
}

template <typename F>
bool CAttrNameFilter::AnyName(F&& visit) const {
  const char16_t* p = m_names;
  if (!p) return false;
  while (*p) {
    while (*p == u',' || *p == u' ') ++p;
    const char16_t* start = p;
    while (*p && *p != u',' && *p != u' ') ++p;
    if (p > start && visit(std::u16string_view(start, static_cast<size_t>(p - start)))) return true;
  }
  return false;
}

void CAttrNameFilter::ShareHeldNames() {
  m_byAddress = false;
  if (m_mode == kNoFilter || m_heldCount < 0) return;
  for (int i = 0; i < m_heldCount; ++i) {
    m_heldShared[i] = FindSharedName(m_held[i]);
    // One held name without a shared copy leaves m_byAddress false, so the whole list is compared
    // as text.
    if (!m_heldShared[i]) return;
  }
  m_byAddress = true;
}

bool CAttrNameFilter::PassesRecordName(const CWString& name, bool shared) const {
  if (!m_byAddress) return Passes(name.View());
  bool listed = false;
  for (int i = 0; i < m_heldCount && shared; ++i) listed |= m_heldShared[i] == &name;
  return m_mode == kInclude ? listed : !listed;
}

bool CAttrNameFilter::Passes(const char16_t* name) const {
  return Passes(std::u16string_view(name ? name : u""));
}

bool CAttrNameFilter::Passes(std::u16string_view name) const {
  if (m_mode == kNoFilter) return true;
  bool listed = false;
  if (m_heldCount >= 0) {
    for (int i = 0; i < m_heldCount && !listed; ++i) listed = m_held[i] == name;
  } else {
    listed = AnyName([name](std::u16string_view listedName) { return listedName == name; });
  }
  return m_mode == kInclude ? listed : !listed;
}

std::vector<CWString> CAttrNameFilter::GetNames() const {
  std::vector<CWString> names;
  AnyName([&names](std::u16string_view name) {
    names.emplace_back(name.data(), static_cast<int>(name.size()));
    return false;
  });
  return names;
}

}  // namespace Ulvo

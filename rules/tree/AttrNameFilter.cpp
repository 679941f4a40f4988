// rules/tree/AttrNameFilter.cpp: splitting a name text and testing names against it.

#include "rules/tree/AttrNameFilter.h"

namespace Ulvo {

CAttrNameFilter::CAttrNameFilter(const char16_t* names, bool include) {
  if (!names) return;
  m_mode = include ? kInclude : kExclude;
  m_names = names;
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

bool CAttrNameFilter::Passes(const char16_t* name) const {
  if (m_mode == kNoFilter) return true;
  const std::u16string_view wanted(name ? name : u"");
  const bool listed = AnyName([wanted](std::u16string_view listedName) { return listedName == wanted; });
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

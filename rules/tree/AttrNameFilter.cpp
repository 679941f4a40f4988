// rules/tree/AttrNameFilter.cpp: splitting a name text and testing names against it.

#include "rules/tree/AttrNameFilter.h"

namespace Ulvo {

CAttrNameFilter::CAttrNameFilter(const char16_t* names, bool include) {
  if (!names) return;
  m_mode = include ? kInclude : kExclude;
  const char16_t* p = names;
  while (*p) {
    while (*p == u',' || *p == u' ') ++p;
    const char16_t* start = p;
    while (*p && *p != u',' && *p != u' ') ++p;
    if (p > start) m_names.emplace_back(start, static_cast<int>(p - start));
  }
}

bool CAttrNameFilter::Passes(const char16_t* name) const {
  if (m_mode == kNoFilter) return true;
  std::u16string_view wanted(name ? name : u"");
  bool listed = false;
  for (const CWString& listedName : m_names) {
    if (listedName.View() == wanted) {
      listed = true;
      break;
    }
  }
  return m_mode == kInclude ? listed : !listed;
}

}  // namespace Ulvo

// rules/tree/AttrNameFilter.h: CAttrNameFilter, a list of attribute names that lets names pass
// or keeps them out, made for one call (check, delete or copy attributes) from a text such as
// "a, b c".
#pragma once

#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CAttrNameFilter {
 public:
  enum EMode : int { kNoFilter = 0, kInclude = 1, kExclude = 2 };

  /// Null names: no filter. Otherwise the text is split at every "," and blank (runs of them
  /// and empty names are skipped); the listed names pass when `include` is set and are kept
  /// out otherwise. Any length and any number of names.
  CAttrNameFilter(const char16_t* names, bool include);

  /// Exact comparison with the listed names.
  bool Passes(const char16_t* name) const;

  int GetMode() const { return m_mode; }
  const std::vector<CWString>& GetNames() const { return m_names; }

 private:
  int m_mode = kNoFilter;
  std::vector<CWString> m_names;
};

}  // namespace Ulvo

// renderer/tests/CommaLocale.h: switches the process's LC_NUMERIC to a locale whose decimal
// point is a comma for one scope, so that tests can show that reading and writing numbers does
// not follow it. An installed locale is taken when there is one; otherwise one is compiled
// once per process with localedef into a temporary folder (LOCPATH). When neither works the
// guard stays inactive and the caller skips.
#pragma once

#include <string>

namespace RendererTesting {

class CCommaDecimalLocale {
 public:
  CCommaDecimalLocale();
  /// Restores the previous LC_NUMERIC.
  ~CCommaDecimalLocale();
  CCommaDecimalLocale(const CCommaDecimalLocale&) = delete;
  CCommaDecimalLocale& operator=(const CCommaDecimalLocale&) = delete;

  bool IsActive() const { return m_active; }

 private:
  std::string m_previous;
  bool m_active = false;
};

}  // namespace RendererTesting

// platform/tests/ScopedEnvironment.h: an environment variable set (or removed) for one scope
// of a test and given back its old value, or removed again, when the scope ends.
#pragma once

#include <cstdlib>
#include <string>

namespace Platform::Testing {

class CScopedEnvironment {
 public:
  /// Sets `name` to `value`, or removes it when `value` is null.
  CScopedEnvironment(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_old = old;
      m_had = true;
    }
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~CScopedEnvironment() {
    if (m_had) ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else ::unsetenv(m_name.c_str());
  }
  CScopedEnvironment(const CScopedEnvironment&) = delete;
  CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};

}  // namespace Platform::Testing

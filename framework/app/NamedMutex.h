// framework/app/NamedMutex.h: Ulvo::CNamedMutex, a named mutex that an application opens at
// start-up to tell whether another instance of it is running (platform/NamedMutex.h).
#pragma once

#include <cstdint>

namespace Platform {
struct SNamedMutex;
}

namespace Ulvo {

class CNamedMutex {
 public:
  /// Creates or opens the mutex without taking ownership, keeping the handle and the Win32
  /// error of the call.
  explicit CNamedMutex(const char* name);
  /// Closes the handle.
  ~CNamedMutex();
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  /// 0 when this object created the mutex, 183 when it existed already, else the failure.
  uint32_t GetError() const { return m_error; }
  /// Another holder had the mutex: a second instance.
  bool AlreadyExists() const { return m_error == 183; }
  bool IsOpen() const { return m_handle != nullptr; }

 private:
  // Before the handle: creating the handle sets it.
  uint32_t m_error = 0;
  Platform::SNamedMutex* m_handle;
};

}  // namespace Ulvo

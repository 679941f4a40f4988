// framework/app/SystemUtils.cpp: tick count and environment over the kernel stand-in.

#include "framework/app/SystemUtils.h"

#include "framework/text/String.h"
#include "platform/Kernel.h"

namespace Ulvo {

uint32_t GetTickCountMs() { return Platform::GetTickCount(); }

bool GetEnvironmentString(const char* name, CString& text) {
  const char* value = Platform::GetEnv(name);
  if (!value) {
    text.Clear();
    return false;
  }
  text = value;
  return true;
}

}  // namespace Ulvo

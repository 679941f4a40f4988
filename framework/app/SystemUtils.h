// framework/app/SystemUtils.h: small services over the operating system: tick count,
// environment.
#pragma once

#include <cstdint>

namespace Ulvo {

class CString;

/// Milliseconds since an arbitrary start (monotonic); wraps after about 49.7 days, so compare
/// unsigned differences.
uint32_t GetTickCountMs();

/// True when the variable is defined (its text may be empty); false and an empty text otherwise.
bool GetEnvironmentString(const char* name, CString& text);

}  // namespace Ulvo

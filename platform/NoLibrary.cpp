// platform/NoLibrary.cpp: the loader stand-in of a program that links the C library in. Such a
// program has no dynamic loader, so no library is ever found and callers take their fallback;
// nor are the main module's exports.

#include "platform/Library.h"

#include "platform/Kernel.h"

namespace Platform {

void* LoadLibrary(const char*) {
  SetLastError(kErrorModuleNotFound);
  return nullptr;
}

void* GetProcAddress(void*, const char*) { return nullptr; }

bool FreeLibrary(void*) { return false; }

void* GetMainModuleHandle() {
  // Only compared and handed on: nothing is looked up in it.
  static char module;
  return &module;
}

}  // namespace Platform

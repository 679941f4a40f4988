// platform/Library.cpp: the loader stand-in over dlopen, dlsym and dlclose, and the main
// module's handle, which GetProcAddress looks exports up in.

#include "platform/Library.h"

#include <dlfcn.h>

#include "platform/Kernel.h"

namespace Platform {

void* LoadLibrary(const char* path) {
  void* library = (path && *path) ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!library) SetLastError(kErrorModuleNotFound);
  return library;
}

void* GetProcAddress(void* library, const char* name) {
  if (!library || !name) return nullptr;
  return dlsym(library, name);
}

bool FreeLibrary(void* library) { return library && dlclose(library) == 0; }

void* GetMainModuleHandle() {
  static void* handle = [] {
    void* h = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    if (!h) h = dlopen(nullptr, RTLD_LAZY);
    static char fallback;
    return h ? h : static_cast<void*>(&fallback);
  }();
  return handle;
}

}  // namespace Platform

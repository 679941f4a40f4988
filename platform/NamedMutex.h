// platform/NamedMutex.h: stand-in for named kernel mutexes (CreateMutex with a name), over lock
// files. The first holder of a name holds an exclusive flock on its lock file for as long as it
// keeps the handle; later openers find the lock taken and are told the mutex exists already
// (error 183), which is what a program asks when it looks for a second instance of itself.
// Lock files live in $XDG_RUNTIME_DIR, else in the temporary folder with the user's id in the
// name; they are created without following links, readable by the user only, and left behind.
// Left out on purpose: waiting for and releasing ownership.
#pragma once

#include <cstdint>

namespace Platform {

struct SNamedMutex;

/// Creates or opens the named mutex without taking ownership. `error` receives 0 when this
/// call created it, 183 when it exists already (the handle is valid then too), or the Win32
/// error of the failure (the handle is null).
SNamedMutex* CreateNamedMutex(const char* name, uint32_t& error);
/// Closes the handle (null is ignored); the mutex ends with its creator's handle.
void CloseNamedMutex(SNamedMutex* mutex);

}  // namespace Platform

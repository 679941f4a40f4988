// platform/Library.h: stand-in for the Win32 loader (LoadLibrary, GetProcAddress, FreeLibrary)
// over dlopen. A name without "/" is looked up in the system's library folders only, never in
// the working directory; Windows library names (".dll") are never found, so callers take their
// quiet fallback. Left out: resources in libraries, reference-counted module names.
#pragma once

namespace Platform {

/// Loads a shared library with its symbols resolved at once and kept local; null, with the
/// last error 126 (module not found), when it cannot be loaded.
void* LoadLibrary(const char* path);
/// The address of an exported symbol; null when the library or the symbol is missing.
void* GetProcAddress(void* library, const char* name);
/// Unloads a library loaded by LoadLibrary; false for a null handle or a failure.
bool FreeLibrary(void* library);

}  // namespace Platform

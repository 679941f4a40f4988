// framework/app/ImportLibrary.h: Ulvo::CImportLibrary, a library loaded at run time by name or
// path (optional helpers such as a font library); callers look functions up and fall back
// quietly when the library or a function is missing.
#pragma once

#include "framework/app/ResSource.h"
#include "framework/app/Status.h"

namespace Ulvo {

class CFSPath;

/// The library's handle is never used as a resource module: the resource-source base stays
/// without module.
class CImportLibrary : public CBasicResSource {
 public:
  CImportLibrary();
  /// Loads at once; IsLoaded tells whether it worked.
  explicit CImportLibrary(const CFSPath& path);
  explicit CImportLibrary(const char* nativePath);
  /// Frees the library.
  ~CImportLibrary() override;
  CImportLibrary(const CImportLibrary&) = delete;
  CImportLibrary& operator=(const CImportLibrary&) = delete;

  /// Loads the library that the path's native text (after its "[...]" prefix) names, freeing
  /// one loaded before. Ok; E_BadArgument for an empty path; the status of the loader's error
  /// (E_NotFound) when it cannot be loaded.
  RStatus Load(const CFSPath& path);
  RStatus Load(const char* nativePath);
  bool IsLoaded() const { return m_library != nullptr; }
  /// The export's address, or null (also when nothing is loaded).
  void* GetProcAddress(const char* name) const;
  /// The export as a function pointer of type F, or null.
  template <class F>
  F GetFunction(const char* name) const {
    return reinterpret_cast<F>(GetProcAddress(name));
  }
  /// Unloads the library when loaded and forgets its handle.
  void Free();

  /// Call the library's "DllRegisterServer" / "DllUnregisterServer": E_NotFound when the export
  /// is missing, Failure when it returns a negative result, else Ok.
  RStatus RegisterServer();
  RStatus UnregisterServer();

 private:
  RStatus CallServerFunction(const char* name);

  void* m_library = nullptr;
};

}  // namespace Ulvo

// framework/app/LibModule.h: Ulvo::CLibModule, the module object of a dynamic library built on
// the framework. The library's entry code sets the exec module's state value; run-time
// libraries are unloaded only while it is 1 (see CImportLibrary::Free).
#pragma once

#include <cstdint>

#include "framework/app/ExecModule.h"

namespace Ulvo {

class CLibModule : public CExecModule {
 public:
  /// Becomes the process's library module; its exec-module resource part becomes the default
  /// resource source.
  CLibModule(const char* name, uint32_t flags);
  /// Stops being the library module (and the default resource source).
  ~CLibModule() override;

  /// The library's module handle (the main module's until the entry code sets it).
  void* GetInstanceHandle() const override { return m_libraryHandle; }
  /// True: the library may be asked for its classes.
  virtual bool LibraryQuery() { return true; }
  /// A hook for the library's own start; does nothing here.
  virtual void LibraryHook() {}

  void SetLibraryHandle(void* handle) { m_libraryHandle = handle; }
  /// The second resource part, for the library's own resources.
  CBasicResSource& GetLibraryResSource() { return m_libraryResources; }

 private:
  void* m_libraryHandle;
  CBasicResSource m_libraryResources;
};

/// The library module of the process, or null when the process is not one.
CLibModule* GetLibModule();

}  // namespace Ulvo

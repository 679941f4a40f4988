// framework/app/ImportLibrary.cpp: run-time libraries over the platform's loader.

#include "framework/app/ImportLibrary.h"

#include <cstdint>

#include "framework/app/LibModule.h"
#include "framework/files/FSPath.h"
#include "platform/Kernel.h"
#include "platform/Library.h"

namespace Ulvo {
// Loads a library by native path, hands out its exports and unloads it again; a null m_library
// means nothing is loaded. The loading constructors and the path overload all end in Load(const
// char*), and the server calls look their export up through GetFunction.
CImportLibrary::CImportLibrary() = default;

CImportLibrary::CImportLibrary(const CFSPath& path) { (void)Load(path); }

CImportLibrary::CImportLibrary(const char* nativePath) { (void)Load(nativePath); }

CImportLibrary::~CImportLibrary() { Free(); }

RStatus CImportLibrary::Load(const CFSPath& path) { return Load(path.GetTextAfterPrefix()); }

RStatus CImportLibrary::Load(const char* nativePath) {
  // Runs before the path is checked, so a failed Load also leaves the earlier library released.
  Free();
  if (!nativePath || !*nativePath) return E_BadArgument;
  m_library = Platform::LoadLibrary(nativePath);
  // The error is read straight after the failed call, before another platform call can replace it.
  if (!m_library) return StatusFromOSError(Platform::GetLastError());
  return Ok;
}

void* CImportLibrary::GetProcAddress(const char* name) const { return Platform::GetProcAddress(m_library, name); }

void CImportLibrary::Free() {
  if (!m_library) return;
  // A library module outside its running state (state 1) must not unload libraries: its
  // entry code may be running on the loader's behalf.
  CLibModule* libModule = GetLibModule();
  if (!libModule || libModule->GetState() == 1) Platform::FreeLibrary(m_library);
  // Cleared even when the unload was skipped, so a second Free does nothing.
  m_library = nullptr;
}

RStatus CImportLibrary::CallServerFunction(const char* name) {
  using ServerFunction = int32_t (*)();
  auto function = GetFunction<ServerFunction>(name);
  if (!function) return E_NotFound;
  // Only the sign counts: 0 and 1 both give Ok.
  return function() < 0 ? Failure : Ok;
}

RStatus CImportLibrary::RegisterServer() { return CallServerFunction("DllRegisterServer"); }

RStatus CImportLibrary::UnregisterServer() { return CallServerFunction("DllUnregisterServer"); }

}  // namespace Ulvo

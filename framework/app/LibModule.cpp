// framework/app/LibModule.cpp: the library module.

#include "framework/app/LibModule.h"

#include "platform/Kernel.h"

namespace Ulvo {
namespace {

// Registers the process's library module and its default resource source on construction, and
// withdraws both on destruction.
CLibModule* g_libModule = nullptr;

}  // namespace

CLibModule::CLibModule(const char* name, uint32_t flags)
    : CExecModule(name, flags), m_libraryHandle(Platform::GetMainModuleHandle()) {
  g_libModule = this;
  SetDefaultResSource(static_cast<CBasicResSource*>(this));
}

CLibModule::~CLibModule() {
  // If a later module has taken over either role, its registration must survive this destructor.
  if (g_libModule == this) g_libModule = nullptr;
  if (GetDefaultResSource() == static_cast<CBasicResSource*>(this)) SetDefaultResSource(nullptr);
}

CLibModule* GetLibModule() { return g_libModule; }

}  // namespace Ulvo

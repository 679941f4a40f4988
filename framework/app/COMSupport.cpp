// framework/app/COMSupport.cpp: the COM support object, the class factory and the module lock.

#include "framework/app/COMSupport.h"

#include <new>

#include "framework/app/ExecModule.h"
#include "framework/app/ResSource.h"
#include "framework/config/RegKey.h"
#include "framework/config/VarList.h"
#include "framework/text/BStr.h"

namespace Ulvo {
namespace {

// A class factory over the registration's creator, holding one reference for the caller; null
// when it cannot be made.
CCOMObjectNoLock<CCOMClassFactory>* NewClassFactory(const SCOMClassRegistration& registration) {
  auto* factory = new (std::nothrow) CCOMObjectNoLock<CCOMClassFactory>();
  if (!factory) return nullptr;
  factory->SetCreator(registration.creator);
  // A new object counts 0 references, and this one is the caller's. Without it, a callee that adds
  // and releases a reference would bring the count back to 0 and delete the factory while the
  // caller still uses it.
  factory->AddRef();
  return factory;
}

// Runs every class's registration (or unregistration) script; the first failure.
HRESULT ApplyRegistryScripts(const std::vector<SCOMClassRegistration>& classes, bool registering) {
  // Scripts run in the order of AddClass. A failure leaves the later classes untouched and does
  // not undo the earlier ones.
  for (const SCOMClassRegistration& registration : classes) {
    HRESULT hr = ApplyRegistryScript(registration, registering);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

CCOMSupport::CCOMSupport(uint32_t flags) : m_flags(flags) {
  if (m_flags & kServer) m_flags |= kUsesCOM;
  if (m_flags & kOleInitialized) (void)OleInitialize(nullptr);
}

CCOMSupport::~CCOMSupport() {
  // Also for a module that does not serve: it may hold cached factories.
  for (SCOMClassRegistration& registration : m_classes) (void)RevokeClassObject(registration);
  // OLE is shut down last, since revoking the class objects above needs it still running.
  if (IsOleInitialized()) OleUninitialize();
}

// This only fills the table: scripts run in RegisterServer or UnregisterServer, and factories are
// made in RegisterClassObjects or GetClassObject. The name is copied, but for `clsid` just the
// address is kept.
void CCOMSupport::AddClass(const CLSID& clsid, const char* name, FCOMCreator creator, int32_t registerScript,
                           int32_t unregisterScript, CResSource* scriptSource) {
  SCOMClassRegistration registration;
  registration.clsid = &clsid;
  registration.name = name ? name : "";
  registration.creator = creator;
  registration.registerScript = registerScript;
  registration.unregisterScript = unregisterScript;
  registration.scriptSource = scriptSource;
  m_classes.push_back(std::move(registration));
}

HRESULT CCOMSupport::RegisterServer() { return IsServer() ? ApplyRegistryScripts(m_classes, true) : S_OK; }

HRESULT CCOMSupport::UnregisterServer() { return IsServer() ? ApplyRegistryScripts(m_classes, false) : S_OK; }

HRESULT CCOMSupport::RegisterClassObjects() {
  if (!IsServer()) return S_OK;
  for (SCOMClassRegistration& registration : m_classes) {
    // This factory is made for the class table alone and is separate from the one GetClassObject
    // caches in the registration.
    auto* factory = NewClassFactory(registration);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = CoRegisterClassObject(*registration.clsid, factory, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER |
                                                                         CLSCTX_REMOTE_SERVER,
                                       REGCLS_MULTIPLEUSE, &registration.cookie);
    // Gives up the reference from NewClassFactory. After a successful registration COM holds its
    // own, which lasts until the cookie is revoked.
    factory->Release();
    // Classes registered before the failure stay registered and keep their cookies, so
    // RevokeClassObjects or the destructor can still withdraw them.
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// May be called before destruction or more than once: RevokeClassObject clears each cookie and
// factory, so a later pass finds nothing to do.
void CCOMSupport::RevokeClassObjects() {
  if (!IsServer()) return;
  for (SCOMClassRegistration& registration : m_classes) (void)RevokeClassObject(registration);
}

HRESULT CCOMSupport::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (SCOMClassRegistration& registration : m_classes) {
    // The first match decides, so a second registration of the same class identifier is not
    // reached.
    if (!(*registration.clsid == clsid)) continue;
    if (!registration.factory) {
      // The reference from NewClassFactory stays with the registration until RevokeClassObject.
      // QueryInterface below adds a separate one for the caller.
      registration.factory = NewClassFactory(registration);
      if (!registration.factory) return E_OUTOFMEMORY;
    }
    return registration.factory->QueryInterface(iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

void* CCOMClassFactory::FindInterface(REFIID iid) {
  // The cast matters because the result travels as void*: the object has two bases, and the caller
  // needs the address of the IClassFactory part. Both identifiers give the same pointer.
  if (iid == IID_IUnknown || iid == IID_IClassFactory) return static_cast<IClassFactory*>(this);
  return nullptr;
}

HRESULT CCOMClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The out pointer is already null at this point, so a refusal here or below never leaves an old
  // value in it.
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!m_creator) return E_UNEXPECTED;
  return m_creator(nullptr, iid, object);
}

// Unlocking can do more than count: when no locks or objects remain, UnlockModule asks the module
// to quit.
HRESULT CCOMClassFactory::LockServer(BOOL lock) {
  if (lock) {
    (void)LockModule();
  } else {
    (void)UnlockModule();
  }
  return S_OK;
}

HRESULT RevokeClassObject(SCOMClassRegistration& registration) {
  HRESULT hr = S_OK;
  if (registration.cookie) {
    hr = CoRevokeClassObject(registration.cookie);
    // Cleared even when the revoke failed, so the same cookie is never revoked twice; the failure
    // is still returned.
    registration.cookie = 0;
  }
  if (registration.factory) {
    // Only the cached reference is dropped. A client that obtained the factory through
    // GetClassObject keeps it alive with its own.
    registration.factory->Release();
    registration.factory = nullptr;
  }
  return hr;
}

HRESULT ApplyRegistryScript(const SCOMClassRegistration& registration, bool registering) {
  int32_t script = registering ? registration.registerScript : registration.unregisterScript;
  // A class without a script counts as a success, so ApplyRegistryScripts goes on to the next one.
  if (script == 0) return S_OK;
  CVarList variables;
  if (registration.clsid) {
    CBStr text(CLSIDToBSTR(*registration.clsid), CBStr::kTakeOver);
    CString narrow;
    BStrToString(text, narrow);
    variables.Set("CLSID", narrow.GetText());
  }
  variables.Set("ClassName", registration.name.GetText());
  void* module = registration.scriptSource
                     ? registration.scriptSource->GetModule(kResourceTypeRegistryScript, script)
                     : nullptr;
  return RunRegistryScript(script, module, true, &variables) ? S_OK : E_FAIL;
}

int32_t LockModule() {
  CExecModule* module = GetExecModule();
  if (!module) return 0;
  ++module->m_lockCount;
  // The result is the sum with the object count, not the number of locks, and is also 0 when no
  // module is running.
  return module->m_lockCount + module->m_objectCount;
}

int32_t UnlockModule() {
  CExecModule* module = GetExecModule();
  if (!module) return 0;
  --module->m_lockCount;
  int32_t sum = module->m_lockCount + module->m_objectCount;
  // Objects hold the module as locks do: with 1 lock and 2 objects the sum after this call is 2
  // and nothing happens, while with 1 lock and no objects it is 0 and the quit is requested.
  if (sum == 0) module->RequestQuit();
  return sum;
}

}  // namespace Ulvo

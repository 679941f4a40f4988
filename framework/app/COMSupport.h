// framework/app/COMSupport.h: the framework's COM support for a module: Ulvo::CCOMSupport (OLE
// initialisation and, for a module that serves COM classes, its class registrations with their
// class factories and registry scripts), Ulvo::CCOMClassFactory, and the module lock counters.
// Over the COM stand-in of platform/Com.h. The two console programs create none (their module
// flags ask for no COM support).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/text/String.h"
#include "platform/Com.h"

namespace Ulvo {

class CResSource;

/// Makes a new object for an interface (outer object, interface, out pointer); the COM
/// creation contract.
using FCOMCreator = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);

/// One COM class a module serves.
struct SCOMClassRegistration {
  const CLSID* clsid = nullptr;
  CString name;
  FCOMCreator creator = nullptr;
  /// The cookie of the registered class object; 0 when not registered.
  DWORD cookie = 0;
  /// The cached class factory (one reference), null until first asked.
  IClassFactory* factory = nullptr;
  /// Resource numbers of the registration and unregistration scripts (0: none).
  int32_t registerScript = 0;
  int32_t unregisterScript = 0;
  /// Where the scripts are; null for the default source.
  CResSource* scriptSource = nullptr;
};

class CCOMSupport {
 public:
  enum : uint32_t {
    kUsesCOM = 1,
    /// The module serves COM classes (implies kUsesCOM).
    kServer = 2,
    /// OLE was initialised by this object.
    kOleInitialized = 4,
  };

  /// Flag 4 initialises OLE.
  explicit CCOMSupport(uint32_t flags);
  /// Revokes the class objects of a serving module and uninitialises OLE when it initialised it.
  virtual ~CCOMSupport();
  CCOMSupport(const CCOMSupport&) = delete;
  CCOMSupport& operator=(const CCOMSupport&) = delete;

  /// A hook for derived supports; nothing here.
  virtual void Start() {}

  /// `clsid` must outlive the support object (normally a constant).
  void AddClass(const CLSID& clsid, const char* name, FCOMCreator creator, int32_t registerScript,
                int32_t unregisterScript, CResSource* scriptSource);
  /// Runs every class's registration (unregistration) script; E_FAIL at the first failure.
  /// S_OK at once for a module that does not serve.
  HRESULT RegisterServer();
  HRESULT UnregisterServer();
  /// Registers a class factory per class in the process's class table; the first failure.
  HRESULT RegisterClassObjects();
  void RevokeClassObjects();
  /// The class's factory (made on first use) asked for `iid`; CLASS_E_CLASSNOTAVAILABLE for a
  /// class the module does not serve. `object` is cleared first.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);

  bool IsServer() const { return (m_flags & kServer) != 0; }
  bool IsOleInitialized() const { return (m_flags & kOleInitialized) != 0; }
  uint32_t GetFlags() const { return m_flags; }
  const std::vector<SCOMClassRegistration>& GetClasses() const { return m_classes; }

 private:
  uint32_t m_flags;
  std::vector<SCOMClassRegistration> m_classes;
};

/// The base of the framework's COM objects.
class CCOMObjectBase {
 public:
  virtual ~CCOMObjectBase() = default;
};

/// A class factory over a creator function. Instantiated as CCOMObjectNoLock<CCOMClassFactory>,
/// which supplies the reference counting.
class CCOMClassFactory : public CCOMObjectBase, public IClassFactory {
 public:
  void SetCreator(FCOMCreator creator) { m_creator = creator; }
  /// E_POINTER for a null out pointer; CLASS_E_NOAGGREGATION for an outer object (before the
  /// creator runs); else the creator's result.
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  /// Locks or unlocks the running module; S_OK.
  HRESULT LockServer(BOOL lock) override;

  /// The interface map: IUnknown and IClassFactory are this object; null for others.
  void* FindInterface(REFIID iid);

 protected:
  FCOMCreator m_creator = nullptr;
};

/// The instantiable form of a COM object class: reference counting (deleting itself at 0)
/// without counting the module's objects.
template <class T>
class CCOMObjectNoLock final : public T {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = T::FindInterface(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG m_references = 0;
};

/// Revokes a registration's class object (when it has a cookie) and releases its cached
/// factory; the revoke's result, S_OK when nothing was registered.
HRESULT RevokeClassObject(SCOMClassRegistration& registration);
/// Runs the registration's script for registering (or unregistering); S_OK without a script,
/// E_FAIL when it fails. The script can use "<CLSID>" and "<ClassName>".
HRESULT ApplyRegistryScript(const SCOMClassRegistration& registration, bool registering);

/// Adds 1 to the running module's lock count; returns the sum of its lock and object counts.
int32_t LockModule();
/// Takes 1 from the lock count; asks the module to quit when both counts are then 0.
int32_t UnlockModule();

}  // namespace Ulvo

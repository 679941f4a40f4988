// Tests of the COM support object, its class factories, registry scripts and the module lock.

#include "framework/app/COMSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "framework/app/Application.h"
#include "framework/app/ResSource.h"
#include "framework/config/RegKey.h"
#include "framework/tests/TestFolder.h"
#include "platform/ComWrappers.h"

namespace Ulvo {

// The COM support object is checked as it hands out class factories, registers classes with the
// platform, runs registry scripts and takes part in counting module locks. The tests add classes
// with CreateThing as their creator, which counts its calls in g_created, so a test can tell
// whether a factory got as far as creating an object. The resources declared here feed the
// registration test through a module and a resource source.
extern const SResourceModuleData kFrameworkTestResources;

namespace {

constexpr CLSID kThing = {0xA1B2C3D4, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
// This differs from kThing in the last byte only, so a lookup that compared just a part of the
// identifier would be caught.
constexpr CLSID kOther = {0xA1B2C3D4, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 9}};

int g_created = 0;

// The count starts at 0, so the first holder's AddRef makes it 1, and the Release that brings it
// back to 0 deletes the object. The private destructor keeps instances off the stack, where that
// delete would be wrong.
class CThing final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG left = --m_refs;
    if (!left) delete this;
    return left;
  }

 private:
  ~CThing() = default;
  ULONG m_refs = 0;
};

HRESULT CreateThing(IUnknown*, REFIID iid, void** object) {
  ++g_created;
  // The pointer holds one reference during the query. If the interface is granted the count goes
  // to 2 and back to 1, which is the caller's; if it is refused, the pointer's release deletes the
  // object.
  CComPtr<IUnknown> thing(new CThing());
  return thing->QueryInterface(iid, object);
}

TEST(COMSupportTest, FlagsAndOleInitialisation) {
  // The count is compared with its earlier value, as other code in the process may have
  // initialised OLE too.
  int before = Platform::GetOleInitializeCount();
  {
    CCOMSupport support(CCOMSupport::kServer | CCOMSupport::kOleInitialized);
    EXPECT_TRUE(support.IsServer());
    EXPECT_TRUE(support.GetFlags() & CCOMSupport::kUsesCOM);
    EXPECT_TRUE(support.IsOleInitialized());
    EXPECT_EQ(Platform::GetOleInitializeCount(), before + 1);
  }
  EXPECT_EQ(Platform::GetOleInitializeCount(), before);
  CCOMSupport plain(CCOMSupport::kUsesCOM);
  EXPECT_FALSE(plain.IsServer());
  EXPECT_EQ(plain.RegisterServer(), S_OK);
}

TEST(COMSupportTest, FactoriesAnswerTheirInterfacesAndRefuseAggregation) {
  CCOMSupport support(CCOMSupport::kServer);
  support.AddClass(kThing, "Thing", CreateThing, 0, 0, nullptr);
  // The non-null start value shows that a refused request sets the output to null. It is never
  // dereferenced.
  IUnknown* object = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(support.GetClassObject(kOther, IID_IClassFactory, reinterpret_cast<void**>(&object)),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);

  CComPtr<IClassFactory> factory;
  ASSERT_EQ(support.GetClassObject(kThing, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(factory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  CComPtr<IUnknown> unknown;
  EXPECT_EQ(factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  CComPtr<IUnknown> none;
  EXPECT_EQ(factory->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&none)), E_NOINTERFACE);

  // The counter is shared by the tests, so it is reset before it is checked.
  g_created = 0;
  CComPtr<IUnknown> thing;
  // A non-null outer object is refused before the creator runs. The call with a null output
  // creates nothing either, since the count is 1 only after the last call.
  EXPECT_EQ(factory->CreateInstance(unknown, IID_IUnknown, reinterpret_cast<void**>(&thing)), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(g_created, 0);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&thing)), S_OK);
  EXPECT_EQ(g_created, 1);
}

TEST(COMSupportTest, RegisteredClassesAreCreatedThroughTheClassTable) {
  {
    CCOMSupport support(CCOMSupport::kServer);
    support.AddClass(kThing, "Thing", CreateThing, 0, 0, nullptr);
    ASSERT_EQ(support.RegisterClassObjects(), S_OK);
    EXPECT_NE(support.GetClasses()[0].cookie, 0u);
    CComPtr<IUnknown> thing;
    EXPECT_EQ(CoCreateInstance(kThing, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&thing)), S_OK);
  }
  // The support object is gone by now and its registration with it, so the same request finds no
  // class.
  CComPtr<IUnknown> gone;
  EXPECT_EQ(CoCreateInstance(kThing, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&gone)),
            REGDB_E_CLASSNOTREG);
}

TEST(COMSupportTest, ServersRunTheirRegistryScripts) {
  Ulvo::Test::CTestFolder folder;
  setenv("ULVO_REGISTRY_DIR", folder.Native().c_str(), 1);
  // The cache is reset after each change of the variable, so that entries from one registry folder
  // do not carry over to another.
  Platform::ResetRegistryCache();
  CResourceModule module(kFrameworkTestResources);
  CBasicResSource source(module.GetHandle());
  CCOMSupport support(CCOMSupport::kServer);
  support.AddClass(kThing, "Thing", CreateThing, 7, 0, &source);
  EXPECT_EQ(support.RegisterServer(), S_OK);
  CString text;
  EXPECT_TRUE(CRegKey("HKEY_CURRENT_USER\\Software\\Test", CRegKey::kRead).GetString("Name", text));
  EXPECT_EQ(support.UnregisterServer(), S_OK);
  support.AddClass(kOther, "Other", CreateThing, 8, 0, &source);
  // One failing class is enough to make the whole registration fail, although the first class
  // registered before.
  EXPECT_EQ(support.RegisterServer(), E_FAIL);
  unsetenv("ULVO_REGISTRY_DIR");
  Platform::ResetRegistryCache();
}

class CServerApp : public CCmdApplication {
 public:
  CServerApp() : CCmdApplication("Server", kModuleCOMServer2) {}
  int Run() override { return 0; }
  // Quit requests are only counted, so the test can see which unlock caused one.
  void RequestQuit() override { ++m_quits; }
  int m_quits = 0;
};

TEST(COMSupportTest, ModulesWithCOMFlagsGetSupportAndCountLocks) {
  CGlobalInit chain;
  auto* app = new CServerApp();
  ASSERT_NE(app->GetCOMSupport(), nullptr);
  EXPECT_TRUE(app->GetCOMSupport()->IsServer());
  EXPECT_EQ(LockModule(), 1);
  EXPECT_EQ(LockModule(), 2);
  EXPECT_EQ(UnlockModule(), 1);
  EXPECT_EQ(app->m_quits, 0);
  // Going from 2 to 1 asks for nothing; only the fall to 0 requests the quit.
  EXPECT_EQ(UnlockModule(), 0);
  EXPECT_EQ(app->m_quits, 1);
  CCOMObjectNoLock<CCOMClassFactory>* factory = new CCOMObjectNoLock<CCOMClassFactory>();
  factory->AddRef();
  EXPECT_EQ(factory->LockServer(1), S_OK);
  // The count is 1 and not 2: LockServer adds a lock, while the reference held on this kind of
  // object does not.
  EXPECT_EQ(app->m_lockCount, 1);
  EXPECT_EQ(factory->LockServer(0), S_OK);
  EXPECT_EQ(app->m_quits, 2);
  factory->Release();
}

}  // namespace
}  // namespace Ulvo

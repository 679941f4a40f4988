// Tests of the translator registry over fake plug-in classes registered in the COM stand-in's
// class table under a test category: discovery, selection, translating, failures of plug-ins
// and of the categories manager, and string enumerators.

#include "renderer/plugins/TranslatorRegistry.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "renderer/tests/FakeTranslatorPlugin.h"

namespace {

using Ulvo::Testing::CFakePlugin;
using Ulvo::Testing::g_livePlugins;
using Ulvo::Testing::SPluginSpec;

// Runs a CTranslatorRegistry against fake plug-ins that are created through class factories, just
// as real COM classes would be. The fixture registers factories under a category used only here,
// the registry enumerates that category on first use, and the tests then list, select and
// translate. The fake answers with its own state joined by bars, so one string shows which plug-in
// ran and with which parameters. After each test the fixture takes the classes back, drops the
// registry and compares the counts of live plug-ins and BSTRs.
constexpr CATID kTestCategory = {0x7E570001, 0x0001, 0x0001, {1, 1, 1, 1, 1, 1, 1, 1}};

CLSID TestClass(uint32_t n) { return {0x7E570100 + n, 0x0002, 0x0002, {2, 2, 2, 2, 2, 2, 2, 2}}; }

std::u16string RegistryText(const Ulvo::CWString& text) { return std::u16string(text.View()); }

std::vector<std::u16string> Texts(const std::vector<Ulvo::CWString>& list) {
  std::vector<std::u16string> out;
  for (const Ulvo::CWString& text : list) out.push_back(RegistryText(text));
  return out;
}

// Makes fake plug-ins of one spec and counts them; failing to create when asked to.
class CFakeFactory final : public TComObject<IClassFactory, IID_IClassFactory> {
 public:
  // With a failing createResult the factory makes no plug-in, which stands for a class that is
  // registered but cannot be created.
  explicit CFakeFactory(SPluginSpec spec, HRESULT createResult = S_OK)
      : m_spec(std::move(spec)), m_createResult(createResult) {}
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    // Counted before the failure check, so created tells how many attempts were made, including
    // those that failed.
    ++created;
    if (FAILED(m_createResult)) return m_createResult;
    auto* plugin = new CFakePlugin(m_spec);
    // This temporary reference keeps the plug-in alive across QueryInterface. After the Release
    // only the caller's reference is left, or none if the interface was refused, and then the
    // plug-in is destroyed.
    plugin->AddRef();
    HRESULT hr = plugin->QueryInterface(iid, object);
    plugin->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  int created = 0;

 private:
  SPluginSpec m_spec;
  HRESULT m_createResult;
};

// A categories manager that cannot be made, put in front of the built-in one.
class CFailingFactory final : public TComObject<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID, void** object) override {
    *object = nullptr;
    return E_OUTOFMEMORY;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

class TranslatorRegistryTest : public ::testing::Test {
 protected:
  // The count is a baseline taken before the test body, because BSTRs made elsewhere in the
  // process may still be alive.
  void SetUp() override { m_liveBstrs = Platform::GetLiveBstrCount(); }
  void TearDown() override {
    // Class registrations are process-wide, so one left behind would show up in the next test's
    // enumeration.
    for (const auto& entry : m_classes) {
      EXPECT_EQ(CoRevokeClassObject(entry.cookie), S_OK);
      (void)Platform::UnregisterClassCategory(kTestCategory, entry.clsid);
    }
    m_classes.clear();
    // The registry holds references to its plug-ins, so it has to go before the live counts are
    // compared.
    m_registry.reset();
    EXPECT_EQ(g_livePlugins, 0) << "a plug-in reference was not released";
    EXPECT_EQ(Platform::GetLiveBstrCount(), m_liveBstrs) << "a BSTR was not freed";
  }

  /// Registers a plug-in class under the test category; the factory stays valid for the test.
  CFakeFactory* AddClass(SPluginSpec spec, HRESULT createResult = S_OK) {
    // The number of classes so far makes the id unique within a test: the first class gets
    // 0x7E570100, the second 0x7E570101. Registration order and id order therefore agree, and
    // tests can rely on which plug-in comes first.
    CLSID clsid = TestClass(static_cast<uint32_t>(m_classes.size()));
    CComPtr<CFakeFactory> factory(new CFakeFactory(std::move(spec), createResult));
    DWORD cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(clsid, factory, CLSCTX_ALL, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    EXPECT_EQ(Platform::RegisterClassCategory(kTestCategory, clsid), S_OK);
    m_classes.push_back({clsid, cookie});
    // The local smart pointer lets go on return, and the reference held by the class table keeps
    // the factory alive until TearDown revokes it.
    return factory;
  }

  CTranslatorRegistry& Registry() { return *m_registry; }

  // The answer reads plug-in, translation, integer parameter, string parameter, text and mode, for
  // example Alpha|Nemeth|7|six dots|<math/>|0.
  std::u16string Translate(const char16_t* text, bool mode = false) {
    Ulvo::CWString result;
    EXPECT_EQ(Registry().TranslateText(Ulvo::CWString(text), mode, result), S_OK);
    return RegistryText(result);
  }

 private:
  struct SClass {
    CLSID clsid;
    DWORD cookie;
  };
  std::vector<SClass> m_classes;
  // Made before a test adds its classes, which works because the constructor does not enumerate
  // the category yet.
  std::unique_ptr<CTranslatorRegistry> m_registry = std::make_unique<CTranslatorRegistry>(kTestCategory);
  size_t m_liveBstrs = 0;
};

TEST_F(TranslatorRegistryTest, WithoutPluginsEveryListIsEmptyAndTranslatingFails) {
  // The process-wide registry has to behave like a fresh one when no plug-in is installed.
  for (CTranslatorRegistry* registry : {&GetTranslatorRegistry(), &Registry()}) {
    EXPECT_EQ(registry->DiscoverTranslatorPlugins(), S_OK);
    EXPECT_FALSE(registry->HasTranslatorPlugins());
    // The stale entry proves that the call empties the list instead of appending to it or leaving
    // it alone.
    std::vector<Ulvo::CWString> list{Ulvo::CWString(u"stale")};
    registry->ListTranslations(list);
    EXPECT_TRUE(list.empty());
    CComPtr<IEnumString> strings;
    ASSERT_EQ(MakeStringEnumerator(list, &strings), S_OK);
    EXPECT_TRUE(Ulvo::Testing::DrainStrings(strings).empty());
    Ulvo::CWString current(u"stale");
    // Having no current translation is a success with an empty name, whereas translating without
    // one is a failure that also clears its result.
    EXPECT_EQ(registry->GetCurrentTranslation(current), S_OK);
    EXPECT_EQ(RegistryText(current), u"");
    Ulvo::CWString result(u"stale");
    EXPECT_EQ(registry->TranslateText(Ulvo::CWString(u"<math/>"), false, result), E_FAIL);
    EXPECT_EQ(RegistryText(result), u"");
    EXPECT_EQ(registry->SelectTranslation(Ulvo::CWString(u"Nemeth")), E_FAIL);
    Ulvo::CWString plugin;
    EXPECT_EQ(registry->GetTranslatorForTranslation(Ulvo::CWString(u"Nemeth"), plugin), E_FAIL);
  }
}

TEST_F(TranslatorRegistryTest, TwoPluginsShareATranslationUntilTheSecondIsSelected) {
  CFakeFactory* first = AddClass({u"Alpha", {u"Nemeth"}});
  CFakeFactory* second = AddClass({u"Beta", {u"Nemeth"}});
  EXPECT_TRUE(Registry().HasTranslatorPlugins());
  ASSERT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);

  std::vector<Ulvo::CWString> list;
  Registry().ListTranslations(list);
  // Both plug-ins offer Nemeth, yet the name is listed once.
  EXPECT_EQ(Texts(list), std::vector<std::u16string>{u"Nemeth"});
  Registry().ListTranslatorsForTranslation(Ulvo::CWString(u"Nemeth"), list);
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"Alpha", u"Beta"}));

  EXPECT_EQ(Registry().SetTranslationIntParam(7), S_OK);
  Registry().SetTranslationStringParam(u"six dots");
  // Until a plug-in is chosen, the one discovered first does the work.
  EXPECT_EQ(Translate(u"<math/>"), u"Alpha|Nemeth|7|six dots|<math/>|0");
  EXPECT_EQ(Registry().SelectTranslatorForTranslation(Ulvo::CWString(u"Nemeth"), Ulvo::CWString(u"Beta")), S_OK);
  Ulvo::CWString plugin;
  EXPECT_EQ(Registry().GetTranslatorForTranslation(Ulvo::CWString(u"Nemeth"), plugin), S_OK);
  EXPECT_EQ(RegistryText(plugin), u"Beta");
  // Null clears the string parameter, so the fourth field of the next answer is empty, while the
  // integer 7 stays and reaches Beta as well.
  Registry().SetTranslationStringParam(nullptr);
  EXPECT_EQ(Translate(u"x", true), u"Beta|Nemeth|7||x|1");

  // Discovery again creates nothing.
  EXPECT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);
  // Repeating the discovery must also leave the choice of Beta in place.
  EXPECT_EQ(Translate(u"x"), u"Beta|Nemeth|7||x|0");
  EXPECT_EQ(first->created, 1);
  EXPECT_EQ(second->created, 1);
}

TEST_F(TranslatorRegistryTest, TheCurrentTranslationIsTheFirstOfTheFirstPlugin) {
  AddClass({u"Alpha", {u"Unified", u"Computer"}});
  AddClass({u"Beta", {u"American", u"Unified"}});
  ASSERT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);
  std::vector<Ulvo::CWString> list;
  Registry().ListTranslations(list);
  // The merged list is sorted and free of duplicates, so its order says nothing about the default:
  // American comes first here, but the current translation is Unified, the first one Alpha names.
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"American", u"Computer", u"Unified"}));
  Ulvo::CWString current;
  EXPECT_EQ(Registry().GetCurrentTranslation(current), S_OK);
  EXPECT_EQ(RegistryText(current), u"Unified");

  struct {
    const char16_t* translation;
    const char16_t* plugin;
    HRESULT hr;
  } selections[] = {
      {u"Computer", u"Beta", E_FAIL},  // Beta does not offer it
      {u"Unified", u"beta", E_FAIL},   // names compare exactly
      {u"Braille", u"Alpha", E_FAIL},  // nobody offers it
      {u"American", u"Beta", S_OK},
  };
  for (const auto& s : selections) {
    SCOPED_TRACE(std::string(s.translation, s.translation + std::u16string(s.translation).size()));
    EXPECT_EQ(Registry().SelectTranslatorForTranslation(Ulvo::CWString(s.translation), Ulvo::CWString(s.plugin)), s.hr);
  }
  Ulvo::CWString plugin;
  // The refused attempt to give Computer to Beta must not have disturbed its link to Alpha.
  EXPECT_EQ(Registry().GetTranslatorForTranslation(Ulvo::CWString(u"Computer"), plugin), S_OK);
  EXPECT_EQ(RegistryText(plugin), u"Alpha");

  EXPECT_EQ(Registry().SelectTranslation(Ulvo::CWString(u"unified")), E_FAIL);
  // Still Unified after two calls: choosing Beta for American only binds the pair, and the
  // lower-case name was refused without changing anything.
  EXPECT_EQ(Registry().GetCurrentTranslation(current), S_OK);
  EXPECT_EQ(RegistryText(current), u"Unified");
  EXPECT_EQ(Registry().SelectTranslation(Ulvo::CWString(u"American")), S_OK);
  EXPECT_EQ(Translate(u"y"), u"Beta|American|0||y|0");
}

TEST_F(TranslatorRegistryTest, PluginsThatFailAreSkippedOrKeptWithoutTranslations) {
  // The optional fields of a spec are results the fake returns: the third makes registration fail
  // altogether, the fourth only the listing of translations.
  CFakeFactory* broken = AddClass({u"Broken", {u"A"}}, E_NOINTERFACE);
  AddClass({u"Nameless", {u"B"}, E_UNEXPECTED});
  AddClass({u"Mute", {u"C"}, S_OK, E_NOTIMPL});
  AddClass({u"Good", {u"D"}});
  AddClass({u"Good", {u"E"}});
  ASSERT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);
  EXPECT_EQ(broken->created, 1);

  std::vector<Ulvo::CWString> list;
  Registry().ListTranslations(list);
  // A and B belong to plug-ins that never got in, C could not be listed, and E came from a second
  // plug-in named Good, which is refused as a duplicate.
  EXPECT_EQ(Texts(list), std::vector<std::u16string>{u"D"});
  Ulvo::CWString version, description;
  EXPECT_EQ(Registry().GetTranslatorInfo(Ulvo::CWString(u"Mute"), version, description), S_OK);
  EXPECT_EQ(RegistryText(version), u"v-Mute");
  EXPECT_EQ(RegistryText(description), u"about Mute");
  EXPECT_EQ(Registry().GetTranslatorInfo(Ulvo::CWString(u"Nameless"), version, description), E_FAIL);
  // Mute was found before Good but has no translations, so the default falls to the first plug-in
  // that has one.
  EXPECT_EQ(Translate(u"z"), u"Good|D|0||z|0");

  // A creation that failed is tried again by the next discovery.
  EXPECT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);
  // Two attempts in total, one for each discovery.
  EXPECT_EQ(broken->created, 2);
}

TEST_F(TranslatorRegistryTest, RegistrationReportsWhatWentWrong) {
  EXPECT_EQ(Registry().RegisterTranslatorPlugin(nullptr), E_POINTER);
  struct {
    SPluginSpec spec;
    HRESULT hr;
  } cases[] = {
      {{u"One", {u"X"}}, S_OK},
      {{u"One", {u"Y"}}, E_FAIL},
      {{u"Two", {u"Y"}, E_OUTOFMEMORY}, E_OUTOFMEMORY},
      {{u"Three", {u"Z"}, S_OK, E_NOTIMPL}, E_NOTIMPL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spec.name.begin(), c.spec.name.end()));
    CComPtr<ITranslatorPlugin> plugin(new CFakePlugin(c.spec));
    // The registry takes its own reference to a plug-in it keeps; a refused one dies with the
    // local pointer at the end of the pass.
    EXPECT_EQ(Registry().RegisterTranslatorPlugin(plugin), c.hr);
  }
  std::vector<Ulvo::CWString> list;
  Registry().ListTranslations(list);
  // Y was offered twice, by the duplicate One and by the failing Two, and neither offer may leave
  // a trace.
  EXPECT_EQ(Texts(list), std::vector<std::u16string>{u"X"});
  Ulvo::CWString version, description;
  // Three is known although its registration returned E_NOTIMPL: a plug-in whose translations
  // cannot be listed is kept, and the error is still reported.
  EXPECT_EQ(Registry().GetTranslatorInfo(Ulvo::CWString(u"Three"), version, description), S_OK);
}

TEST_F(TranslatorRegistryTest, APluginFailureStopsTheTranslationSequence) {
  // The fifth field makes the translating itself fail, after a registration that succeeds.
  CComPtr<ITranslatorPlugin> plugin(new CFakePlugin({u"Picky", {u"X"}, S_OK, S_OK, E_INVALIDARG}));
  ASSERT_EQ(Registry().RegisterTranslatorPlugin(plugin), S_OK);
  Ulvo::CWString result(u"stale");
  // The plug-in's own error code reaches the caller unchanged, and the old result is cleared.
  EXPECT_EQ(Registry().TranslateText(Ulvo::CWString(u"t"), false, result), E_INVALIDARG);
  EXPECT_EQ(RegistryText(result), u"");
  EXPECT_EQ(Registry().TranslateTextBstr(nullptr, false, nullptr), E_POINTER);
  // Starts as a non-null value that is no BSTR, so the null check below proves that the call
  // resets the pointer even when it fails.
  BSTR out = reinterpret_cast<BSTR>(&result);
  EXPECT_EQ(Registry().TranslateTextBstr(nullptr, false, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
}

TEST_F(TranslatorRegistryTest, AFailedEnumerationIsAskedAgainAndASuccessfulOneIsKept) {
  CComPtr<CFailingFactory> failing(new CFailingFactory());
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_StdComponentCategoriesMgr, failing, CLSCTX_ALL, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  AddClass({u"Late", {u"L"}});
  // The failed enumeration reads as no plug-ins here, and only DiscoverTranslatorPlugins passes
  // the error on.
  EXPECT_FALSE(Registry().HasTranslatorPlugins());
  EXPECT_EQ(Registry().DiscoverTranslatorPlugins(), E_OUTOFMEMORY);
  // With the failing factory gone, the built-in manager answers again, and the same registry
  // object can recover.
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);

  EXPECT_TRUE(Registry().HasTranslatorPlugins());
  ASSERT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);
  EXPECT_EQ(Translate(u"q"), u"Late|L|0||q|0");

  // Kept: a class registered after the enumeration is not seen.
  AddClass({u"Later", {u"M"}});
  EXPECT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);
  std::vector<Ulvo::CWString> list;
  Registry().ListTranslations(list);
  EXPECT_EQ(Texts(list), std::vector<std::u16string>{u"L"});
}

TEST_F(TranslatorRegistryTest, EnumeratorsHoldOneEntryPerListElement) {
  for (const char16_t* name : {u"P1", u"P2", u"P3", u"P4"}) AddClass({name, {u"Only"}});
  ASSERT_EQ(Registry().DiscoverTranslatorPlugins(), S_OK);
  std::vector<Ulvo::CWString> list;
  Registry().ListTranslatorsForTranslation(Ulvo::CWString(u"Only"), list);
  CComPtr<IEnumString> strings;
  ASSERT_EQ(MakeStringEnumerator(list, &strings), S_OK);
  EXPECT_EQ(Ulvo::Testing::DrainStrings(strings), (std::vector<std::u16string>{u"P1", u"P2", u"P3", u"P4"}));
  EXPECT_EQ(MakeStringEnumerator(list, nullptr), E_POINTER);
  // An unknown translation empties the list, which still held four names.
  Registry().ListTranslatorsForTranslation(Ulvo::CWString(u"Unknown"), list);
  EXPECT_TRUE(list.empty());
}

}  // namespace

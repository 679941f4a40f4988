// Tests of the renderer's translator operations: the answers without plug-ins, BSTR arguments
// that stay the caller's (each is freed after the call; the sanitizer build catches a second
// free), the BSTRs handed out, and translating the equation's MathML text.

#include "renderer/equation/TranslatorSlots.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "renderer/tests/FakeTextSource.h"
#include "renderer/tests/FakeTranslatorPlugin.h"
#include "platform/ComWrappers.h"

namespace {

// Drives CTranslatorSlots, the layer that offers the registry's operations through BSTRs,
// enumerators and result codes. Plug-ins are handed straight to the fixture's registry, whose
// category has no classes, so no discovery gets in the way. The tests cover the answers without
// plug-ins, refused null pointers, who frees which string, and the path from an equation's text
// source to a plug-in. The live BSTR count is compared after each test.
constexpr CATID kEmptyCategory = {0x7E570002, 0x0003, 0x0003, {3, 3, 3, 3, 3, 3, 3, 3}};

// A null BSTR counts as an empty string, so the tests need not care which of the two a call hands
// out.
std::u16string SlotText(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

class TranslatorSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_liveBstrs = Platform::GetLiveBstrCount(); }
  void TearDown() override {
    // The registry's plug-in references and strings have to be released before the counts below
    // mean anything.
    m_registry.reset();
    EXPECT_EQ(Ulvo::Testing::g_livePlugins, 0);
    EXPECT_EQ(Platform::GetLiveBstrCount(), m_liveBstrs) << "a BSTR was not freed";
  }

  void AddPlugin(const Ulvo::Testing::SPluginSpec& spec) {
    CComPtr<ITranslatorPlugin> plugin(new Ulvo::Testing::CFakePlugin(spec));
    ASSERT_EQ(m_registry->RegisterTranslatorPlugin(plugin), S_OK);
  }

  CTranslatorSlots Slots() { return CTranslatorSlots(*m_registry); }

 private:
  std::unique_ptr<CTranslatorRegistry> m_registry = std::make_unique<CTranslatorRegistry>(kEmptyCategory);
  size_t m_liveBstrs = 0;
};

TEST_F(TranslatorSlotsTest, WithoutPluginsListsAreEmptyAndTranslatingFails) {
  CTranslatorSlots slots = Slots();
  // S_FALSE is a success code, so a caller has to compare the value itself; SUCCEEDED would also
  // hold when there are no translators.
  EXPECT_EQ(slots.HasTranslators(), S_FALSE);
  CComPtr<IEnumString> strings;
  ASSERT_EQ(slots.GetTranslations(&strings), S_OK);
  EXPECT_TRUE(Ulvo::Testing::DrainStrings(strings).empty());
  CComBSTR current;
  ASSERT_EQ(slots.GetCurrentTranslation(&current), S_OK);
  EXPECT_EQ(SlotText(current), u"");
  Ulvo::Testing::CFakeTextSource source;
  CComBSTR translated;
  EXPECT_EQ(slots.TranslateMathML(source, 0, &translated), E_FAIL);
  CComBSTR name(u"Nemeth");
  EXPECT_EQ(slots.SetCurrentTranslation(name), E_FAIL);
  CComBSTR plugin;
  EXPECT_EQ(slots.GetTranslatorForTranslation(name, &plugin), E_FAIL);
  // Both outputs are optional here: the unknown name decides the result, not the null pointers.
  EXPECT_EQ(slots.GetTranslatorInfo(name, nullptr, nullptr), E_FAIL);
}

TEST_F(TranslatorSlotsTest, NullOutPointersAreRefused) {
  CTranslatorSlots slots = Slots();
  Ulvo::Testing::CFakeTextSource source;
  CComBSTR name(u"Nemeth");
  // No plug-in is registered, so a valid pointer would give E_FAIL; E_POINTER shows that the
  // pointer is checked before the lookup.
  EXPECT_EQ(slots.TranslateMathML(source, 0, nullptr), E_POINTER);
  EXPECT_EQ(slots.GetCurrentTranslation(nullptr), E_POINTER);
  EXPECT_EQ(slots.GetTranslationIntParam(nullptr), E_POINTER);
  EXPECT_EQ(slots.GetTranslationStringParam(nullptr), E_POINTER);
  EXPECT_EQ(slots.GetTranslatorForTranslation(name, nullptr), E_POINTER);
}

TEST_F(TranslatorSlotsTest, ArgumentsStayTheCallersAndResultsAreNew) {
  AddPlugin({u"Alpha", {u"Nemeth", u"UEB"}});
  AddPlugin({u"Beta", {u"UEB"}});
  CTranslatorSlots slots = Slots();

  BSTR ueb = SysAllocString(u"UEB");
  EXPECT_EQ(slots.SetCurrentTranslation(ueb), S_OK);
  // Freed at once on purpose. The current translation and the string parameter are read back at
  // the end of the test, which works only if the calls kept copies.
  SysFreeString(ueb);
  BSTR dots = SysAllocString(u"six dots");
  EXPECT_EQ(slots.SetTranslationStringParam(dots), S_OK);
  SysFreeString(dots);
  EXPECT_EQ(slots.SetTranslationIntParam(3), S_OK);

  // One string serves several calls and is freed once afterwards, so none of them may take it
  // over.
  BSTR translation = SysAllocString(u"UEB");
  CComPtr<IEnumString> plugins;
  ASSERT_EQ(slots.GetTranslatorsForTranslation(translation, &plugins), S_OK);
  EXPECT_EQ(Ulvo::Testing::DrainStrings(plugins), (std::vector<std::u16string>{u"Alpha", u"Beta"}));
  BSTR beta = SysAllocString(u"Beta");
  EXPECT_EQ(slots.SetTranslatorForTranslation(translation, beta), S_OK);
  CComBSTR selected;
  EXPECT_EQ(slots.GetTranslatorForTranslation(translation, &selected), S_OK);
  // Alpha was added first and would be the default for UEB, so Beta shows that the choice took
  // effect.
  EXPECT_EQ(SlotText(selected), u"Beta");
  CComBSTR version;
  CComBSTR description;
  EXPECT_EQ(slots.GetTranslatorInfo(beta, &version, &description), S_OK);
  EXPECT_EQ(SlotText(version), u"v-Beta");
  EXPECT_EQ(SlotText(description), u"about Beta");
  SysFreeString(beta);
  SysFreeString(translation);

  CComBSTR current;
  EXPECT_EQ(slots.GetCurrentTranslation(&current), S_OK);
  EXPECT_EQ(SlotText(current), u"UEB");
  CComBSTR parameter;
  EXPECT_EQ(slots.GetTranslationStringParam(&parameter), S_OK);
  EXPECT_EQ(SlotText(parameter), u"six dots");
  int32_t number = 0;
  EXPECT_EQ(slots.GetTranslationIntParam(&number), S_OK);
  EXPECT_EQ(number, 3);
}

TEST_F(TranslatorSlotsTest, TheEquationsDialogTextIsTranslatedWithTheModeFlag) {
  AddPlugin({u"Alpha", {u"Nemeth"}});
  CTranslatorSlots slots = Slots();
  Ulvo::Testing::CFakeTextSource source(u"<math/>");
  // Only mode 1 sets the flag; 2 gives 0 like 0 does, so the number is compared with 1 and not
  // merely tested for being non-zero.
  const struct {
    int32_t mode;
    const char16_t* expected;
  } cases[] = {
      {1, u"Alpha|Nemeth|0||<math/>|1"},
      {0, u"Alpha|Nemeth|0||<math/>|0"},
      {2, u"Alpha|Nemeth|0||<math/>|0"},
  };
  for (const auto& c : cases) {
    CComBSTR translated;
    ASSERT_EQ(slots.TranslateMathML(source, c.mode, &translated), S_OK) << c.mode;
    EXPECT_EQ(SlotText(translated), c.expected) << c.mode;
  }
  // The fake source records how it was asked to write, and the last request must have wanted a
  // namespace declaration.
  EXPECT_EQ(source.writes.back().namespaceDeclaration, 1u);
}

}  // namespace

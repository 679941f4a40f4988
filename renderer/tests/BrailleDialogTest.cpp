// Tests of the braille dialog as the renderer opens it: without a user it returns at once with
// S_OK, also for an equation without MathML, and the dialog's translator operations reach the
// translator registry.

#include "renderer/equation/BrailleDialog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "renderer/tests/FakeTextSource.h"
#include "renderer/tests/FakeTranslatorPlugin.h"
#include "platform/ComWrappers.h"

namespace {

// Runs the braille dialog and its translator operations against a registry built on a category of
// the tests' own. The dialog is opened on fake equations, and the translators are driven directly
// with one fake plug-in registered by hand. What reaches the plug-in is read from the text it
// returns.
constexpr CATID kEmptyCategory = {0x7E570003, 0x0004, 0x0004, {4, 4, 4, 4, 4, 4, 4, 4}};

TEST(BrailleDialogTest, TheDialogShowsTheTextAndReturns) {
  CTranslatorRegistry registry(kEmptyCategory);
  Ulvo::Testing::CEmptyTextSource empty;
  EXPECT_EQ(ShowBrailleDialog(empty, registry), S_OK) << "the error text is shown";
  Ulvo::Testing::CFakeTextSource source;
  EXPECT_EQ(ShowBrailleDialog(source, registry), S_OK);
  // The dialog must have asked the source for its MathML at least once, the last time with the
  // namespace declaration on.
  ASSERT_FALSE(source.writes.empty());
  EXPECT_EQ(source.writes.back().namespaceDeclaration, 1u);
}

TEST(BrailleDialogTest, TheDialogsTranslatorsAreTheRegistrys) {
  {
    CTranslatorRegistry registry(kEmptyCategory);
    CComPtr<ITranslatorPlugin> plugin(new Ulvo::Testing::CFakePlugin({u"Alpha", {u"Nemeth"}}));
    ASSERT_EQ(registry.RegisterTranslatorPlugin(plugin), S_OK);
    CRendererBrailleTranslators translators(registry);
    EXPECT_EQ(translators.DiscoverTranslatorPlugins(), S_OK);
    std::vector<Ulvo::CWString> list;
    translators.ListTranslations(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::u16string(list[0].View()), u"Nemeth");
    EXPECT_EQ(translators.SelectTranslation(Ulvo::CWString(u"Nemeth")), S_OK);
    EXPECT_EQ(translators.SetTranslationIntParam(4), S_OK);
    Ulvo::CWString result;
    EXPECT_EQ(translators.TranslateText(Ulvo::CWString(u"<math/>"), true, result), S_OK);
    // The answer shows that the selected name, the parameter 4, the text and the flag, as 1, all
    // arrived.
    EXPECT_EQ(std::u16string(result.View()), u"Alpha|Nemeth|4||<math/>|1");
    // Fails because no plug-in named Gamma is registered, though Alpha offers Nemeth.
    EXPECT_EQ(translators.SelectTranslatorForTranslation(Ulvo::CWString(u"Nemeth"), Ulvo::CWString(u"Gamma")),
              E_FAIL);
  }
  EXPECT_EQ(Ulvo::Testing::g_livePlugins, 0);
}

}  // namespace

// Tests of the braille-translation dialog over a translator registry of the test's own: the
// lists, the translator information and the braille text, choosing translations and
// translators, the font dialog, and a run with nobody to answer it.

#include "windowing/braille/BrailleTranslationDialog.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "windowing/braille/BrailleTranslators.h"
#include "windowing/tests/WindowTestSupport.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/tests/TestFonts.h"

namespace Ulvo {
namespace {

using Testing::WindowingTest;

// Drives the real dialog against a fake translator registry and checks what its controls show and
// what it asked of the registry. A test describes plug-ins, then hands Run a list of steps; the
// modal driver performs them one after another while the dialog is open. Steps act on the controls
// or take a snapshot with Look, and the expectations after Run compare the snapshots with the
// registry's state and call counters. Strings cross between the dialog's wide text and the
// registry's narrow text through W and N.
CWString W(const char* text) {
  CWString wide;
  wide.AssignMultiByte(text);
  return wide;
}

// The way back from W; it lets the fake use plain std::string as the key of its maps.
std::string N(const CWString& wide) {
  CString narrow;
  narrow.AssignWide(wide.GetText());
  return narrow.GetText();
}

/// A registry of plug-ins that the test describes; it keeps the state a real one keeps and
/// counts what the dialog asks of it.
class CFakeTranslators : public IBrailleTranslators {
 public:
  struct SPlugin {
    std::string name;
    std::string version;
    std::string description;
    std::vector<std::string> translations;
  };

  // The first plug-in that offers a translation becomes the one selected for it, and the first
  // translation of all becomes the current one. With the plug-ins of WithPlugins the order is
  // Nemeth, UEB, Français; UEB is offered by Alpha and Beta with Alpha selected, and Nemeth is
  // current.
  void Add(const SPlugin& plugin) {
    plugins.push_back(plugin);
    for (const std::string& t : plugin.translations) {
      // Must be asked before the push_back below, whose operator[] creates the entry and would
      // make each translation look known.
      if (!offered.count(t)) {
        order.push_back(t);
        selected[t] = plugin.name;
        if (current.empty()) current = t;
      }
      offered[t].push_back(plugin.name);
    }
  }

  HRESULT DiscoverTranslatorPlugins() override {
    ++discoveries;
    return S_OK;
  }
  HRESULT GetCurrentTranslation(CWString& translation) override {
    translation = W(current.c_str());
    return S_OK;
  }
  void ListTranslations(std::vector<CWString>& translations) override {
    translations.clear();
    for (const std::string& t : order) translations.push_back(W(t.c_str()));
  }
  HRESULT GetTranslatorForTranslation(const CWString& translation, CWString& translator) override {
    auto it = selected.find(N(translation));
    if (it == selected.end()) return E_FAIL;
    translator = W(it->second.c_str());
    return S_OK;
  }
  void ListTranslatorsForTranslation(const CWString& translation, std::vector<CWString>& translators) override {
    translators.clear();
    auto it = offered.find(N(translation));
    if (it == offered.end()) return;
    for (const std::string& p : it->second) translators.push_back(W(p.c_str()));
  }
  HRESULT GetTranslatorInfo(const CWString& translator, CWString& version, CWString& description) override {
    for (const SPlugin& p : plugins) {
      if (p.name != N(translator)) continue;
      version = W(p.version.c_str());
      description = W(p.description.c_str());
      return S_OK;
    }
    return E_FAIL;
  }
  HRESULT SetTranslationIntParam(int32_t value) override {
    intParam = value;
    return S_OK;
  }
  // The answer names the selected plug-in and the current translation and repeats the source, so
  // the text shown proves which choice was in force. Its line feeds also let the tests see the
  // conversion to CR LF. A call that fails is counted too.
  HRESULT TranslateText(const CWString& text, bool, CWString& result) override {
    ++translations;
    if (current.empty() || failTranslation) return E_FAIL;
    result = W((selected[current] + " " + current + ":\n" + N(text)).c_str());
    return S_OK;
  }
  HRESULT SelectTranslation(const CWString& translation) override {
    // Counted before the check, so a refused choice shows in the counter as well.
    ++translationChoices;
    if (!selected.count(N(translation))) return E_FAIL;
    current = N(translation);
    return S_OK;
  }
  HRESULT SelectTranslatorForTranslation(const CWString& translation, const CWString& translator) override {
    ++translatorChoices;
    auto& list = offered[N(translation)];
    if (std::find(list.begin(), list.end(), N(translator)) == list.end()) return E_FAIL;
    selected[N(translation)] = N(translator);
    return S_OK;
  }

  std::vector<SPlugin> plugins;
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> offered;
  std::map<std::string, std::string> selected;
  std::string current;
  // Starts at a value the tests don't expect, so that a 0 found later proves the dialog set it.
  int32_t intParam = -1;
  bool failTranslation = false;
  int discoveries = 0;
  int translations = 0;
  int translationChoices = 0;
  int translatorChoices = 0;
};

/// What the dialog shows at one moment.
struct SShown {
  std::vector<std::string> translations;
  int translationSelected = -1;
  std::vector<std::string> translators;
  int translatorSelected = -1;
  std::string info;
  std::string braille;
  LOGFONTA brailleFont{};
};

class BrailleDialogTest : public WindowingTest {
 protected:
  void SetUp() override {
    WindowingTest::SetUp();
    Platform::Testing::UseTestFonts();
  }

  // UEB is the one translation with two translators, which the test of choosing a translator
  // needs; Nemeth belongs to Alpha alone and Français to Beta alone.
  void WithPlugins() {
    m_translators.Add({"Alpha", "1.2", "First plug-in\nfor tests", {"Nemeth", "UEB"}});
    // The literal is split because a hex escape takes every hex digit after it: the "a" of "ais"
    // would otherwise become part of \xA7.
    m_translators.Add({"Beta", "0.9", "Second", {"UEB", "Fran\xC3\xA7" "ais"}});
  }

  static std::vector<std::string> Items(HWND combo, int& selected) {
    std::vector<std::string> items;
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // The length message doesn't count the terminating null, but the text message writes it; the
      // extra character makes room and pop_back removes it again.
      std::string item(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      item.pop_back();
      items.push_back(item);
    }
    // CB_GETCURSEL gives -1 when nothing is selected, the same value SShown starts with.
    selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    return items;
  }

  // Reads the live controls, so it has to be called from a step, while the dialog's window still
  // exists.
  static SShown Look(HWND dialog) {
    SShown shown;
    shown.translations = Items(GetDlgItem(dialog, kBrailleTranslationList), shown.translationSelected);
    shown.translators = Items(GetDlgItem(dialog, kBrailleTranslatorList), shown.translatorSelected);
    shown.info = COSWindow(GetDlgItem(dialog, kBrailleTranslatorInfo)).GetText().GetText();
    shown.braille = COSWindow(GetDlgItem(dialog, kBrailleText)).GetText().GetText();
    COSWindow(GetDlgItem(dialog, kBrailleText)).GetLogFont(shown.brailleFont);
    return shown;
  }

  /// Runs the dialog over "<math/>"; each step acts once the queue is empty, and the run is
  /// cancelled after the last.
  bool Run(std::vector<std::function<void(HWND)>> steps, BrailleTranslationDialog** seen = nullptr) {
    CWString text = W("<math>\n<mi>x</mi></math>");
    LOGFONTA noFont{};
    BrailleTranslationDialog dialog(m_translators, text, noFont);
    // The dialog takes the text over and leaves the caller's string empty.
    EXPECT_TRUE(text.IsEmpty());
    // Points to a local of this function, so it is good only inside the steps.
    if (seen) *seen = &dialog;
    size_t next = 0;
    Platform::SetModalDriver([&](HWND d) {
      // Answering false tells the modal loop that nobody will act any more, which cancels the
      // dialog.
      if (next == steps.size()) return false;
      steps[next++](d);
      return true;
    });
    bool result = dialog.DoModal();
    // The driver refers to locals of this function and must be gone before they are.
    Platform::SetModalDriver(nullptr);
    // Read while the dialog object still exists, so that a test can check the font after the run.
    m_font = dialog.GetFont();
    return result;
  }

  CFakeTranslators m_translators;
  LOGFONTA m_font{};
};

TEST_F(BrailleDialogTest, WithoutPluginsTheListsAndTheBrailleTextAreEmpty) {
  SShown shown;
  // A run that ends by cancelling answers false.
  EXPECT_FALSE(Run({[&](HWND d) { shown = Look(d); }}));
  EXPECT_EQ(m_translators.discoveries, 1);
  EXPECT_TRUE(shown.translations.empty());
  EXPECT_TRUE(shown.translators.empty());
  EXPECT_EQ(shown.info, "");
  EXPECT_EQ(shown.braille, "");
}

TEST_F(BrailleDialogTest, WithPluginsTheListsFillAndTheTextsShowWithCrLf) {
  WithPlugins();
  SShown shown;
  Run({[&](HWND d) { shown = Look(d); }});
  EXPECT_EQ(shown.translations, (std::vector<std::string>{"Nemeth", "UEB", "Fran\xC3\xA7" "ais"}));
  EXPECT_EQ(shown.translationSelected, 0);
  EXPECT_EQ(shown.translators, std::vector<std::string>{"Alpha"});
  EXPECT_EQ(shown.translatorSelected, 0);
  // The description was given with bare line feeds; the edit control needs CR LF to break lines,
  // so each one arrives converted.
  EXPECT_EQ(shown.info, "Alpha version 1.2\r\nFirst plug-in\r\nfor tests");
  EXPECT_EQ(shown.braille, "Alpha Nemeth:\r\n<math>\r\n<mi>x</mi></math>");
  EXPECT_EQ(m_translators.intParam, 0);
}

TEST_F(BrailleDialogTest, ChoosingTheCurrentTranslationChangesNothing) {
  WithPlugins();
  int translated = 0;
  Run({[&](HWND d) {
    // Opening the dialog has already translated once, so the count is taken here and compared
    // after the choice instead of expecting zero.
    translated = m_translators.translations;
    Platform::ChooseComboItem(GetDlgItem(d, kBrailleTranslationList), 0);
  }});
  EXPECT_EQ(m_translators.translationChoices, 0);
  EXPECT_EQ(m_translators.translations, translated);
  EXPECT_EQ(m_translators.current, "Nemeth");
}

TEST_F(BrailleDialogTest, ChoosingAnotherTranslationRefreshesEverything) {
  WithPlugins();
  SShown shown;
  // Entry 2 is Français, which only Beta offers, so the translator list, the information and the
  // braille text must all change from Alpha to Beta.
  Run({[&](HWND d) { Platform::ChooseComboItem(GetDlgItem(d, kBrailleTranslationList), 2); },
       [&](HWND d) { shown = Look(d); }});
  EXPECT_EQ(m_translators.current, "Fran\xC3\xA7" "ais");
  EXPECT_EQ(shown.translationSelected, 2);
  EXPECT_EQ(shown.translators, std::vector<std::string>{"Beta"});
  EXPECT_EQ(shown.info, "Beta version 0.9\r\nSecond");
  EXPECT_EQ(shown.braille, "Beta Fran\xC3\xA7" "ais:\r\n<math>\r\n<mi>x</mi></math>");
}

TEST_F(BrailleDialogTest, ChoosingATranslatorSelectsItForTheCurrentTranslationOnlyWhenItDiffers) {
  WithPlugins();
  SShown shown;
  // UEB starts with Alpha selected. Choosing entry 0, Alpha, again must not reach the registry,
  // and choosing entry 1, Beta, must reach it once; hence the single translator choice expected
  // below.
  Run({[&](HWND d) { Platform::ChooseComboItem(GetDlgItem(d, kBrailleTranslationList), 1); },
       [&](HWND d) { Platform::ChooseComboItem(GetDlgItem(d, kBrailleTranslatorList), 0); },
       [&](HWND d) { Platform::ChooseComboItem(GetDlgItem(d, kBrailleTranslatorList), 1); },
       [&](HWND d) { shown = Look(d); }});
  EXPECT_EQ(m_translators.translatorChoices, 1);
  EXPECT_EQ(m_translators.selected["UEB"], "Beta");
  EXPECT_EQ(m_translators.current, "UEB");
  EXPECT_EQ(shown.translators, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(shown.translatorSelected, 1);
  EXPECT_EQ(shown.info, "Beta version 0.9\r\nSecond");
}

TEST_F(BrailleDialogTest, AFailedTranslationShowsAnEmptyBrailleText) {
  WithPlugins();
  // Set before the run, because the dialog translates as it opens.
  m_translators.failTranslation = true;
  SShown shown;
  Run({[&](HWND d) { shown = Look(d); }});
  EXPECT_EQ(shown.braille, "");
  // The information comes from a separate registry call, so the failed translation leaves it in
  // place.
  EXPECT_EQ(shown.info, "Alpha version 1.2\r\nFirst plug-in\r\nfor tests");
}

TEST_F(BrailleDialogTest, ACancelledFontDialogKeepsTheFontAndAConfirmedOneRetranslates) {
  WithPlugins();
  LOGFONTA offered{};
  bool confirm = false;
  // Stands in for the font dialog: it records the font offered, then cancels with false or, once
  // confirm is set, changes the height and accepts.
  Platform::SetFontDialogDriver([&](CHOOSEFONTA& choice) {
    offered = *choice.lpLogFont;
    if (!confirm) return false;
    choice.lpLogFont->lfHeight = -30;
    return true;
  });
  SShown before, afterCancel, afterConfirm;
  int translated = 0;
  Run({[&](HWND d) {
         before = Look(d);
         translated = m_translators.translations;
         Platform::ClickButton(GetDlgItem(d, kBrailleFontButton));
       },
       [&](HWND d) {
         afterCancel = Look(d);
         // Cancelling must not translate again; the count is still the one from the first step.
         EXPECT_EQ(m_translators.translations, translated);
         confirm = true;
         Platform::ClickButton(GetDlgItem(d, kBrailleFontButton));
       },
       [&](HWND d) { afterConfirm = Look(d); }});
  // The braille font is not installed: the control keeps its own font until one is chosen.
  EXPECT_EQ(offered.lfHeight, before.brailleFont.lfHeight);
  EXPECT_EQ(afterCancel.brailleFont.lfHeight, before.brailleFont.lfHeight);
  EXPECT_EQ(afterConfirm.brailleFont.lfHeight, -30);
  // One more than before the font dialogs: the cancelled one adds nothing, the confirmed one adds
  // one.
  EXPECT_EQ(m_translators.translations, translated + 1);
  EXPECT_EQ(m_font.lfHeight, -30);
  // The new font changes the look only; the same translation comes back.
  EXPECT_EQ(afterConfirm.braille, before.braille);
}

TEST_F(BrailleDialogTest, TheCloseButtonEndsTheRun) {
  WithPlugins();
  bool open = false;
  EXPECT_FALSE(Run({[&](HWND d) {
    // Noted inside the step, since the window is destroyed by the time Run returns.
    open = IsWindowVisible(d);
    Platform::ClickButton(GetDlgItem(d, kBrailleCloseButton));
  }}));
  EXPECT_TRUE(open);
  EXPECT_EQ(Platform::GetLiveWindowCount(), 0u);
}

TEST_F(BrailleDialogTest, WithNobodyToAnswerTheRenderersCallReturnsAtOnce) {
  WithPlugins();
  CWString text = W("<math/>");
  // No modal driver is set here, so the dialog opens, translates its text once and closes without
  // an answer.
  EXPECT_FALSE(ShowBrailleTranslationDialog(m_translators, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(m_translators.translations, 1);
  EXPECT_EQ(Platform::GetLiveWindowCount(), 0u);
}

}  // namespace
}  // namespace Ulvo

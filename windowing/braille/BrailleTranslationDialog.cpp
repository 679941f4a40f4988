// windowing/braille/BrailleTranslationDialog.cpp: filling the braille dialog and reacting to
// its controls.

#include "windowing/braille/BrailleTranslationDialog.h"

#include <utility>
#include <vector>

#include "windowing/braille/BrailleTranslators.h"
#include "windowing/controls/Buttons.h"
#include "windowing/controls/ComboBox.h"
#include "windowing/controls/CtrlEvent.h"
#include "windowing/controls/TextControls.h"
#include "graphics/canvas/CoordSys.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ResSource.h"
#include "platform/Dialog.h"

namespace Ulvo {
namespace {

// Runs a modal dialog that derives what it shows from the translators object. DoModal makes sure
// the template exists, OnInitDialog binds the controls, and Refresh fills them.
// DeliverControlEvent passes the font button and the two lists to the Choose methods, which store
// a new choice and call Refresh again. The current translation and its translator live in the
// translators object, while the dialog itself keeps only the MathML text and the font.
constexpr const char* kBrailleFontFace = "gh SimBraille Nemeth One";
constexpr int32_t kBrailleFontPoints = 36;
constexpr uint32_t kDialogResourceType = 5;

CString Narrow(const CWString& wide) {
  CString narrow;
  narrow.AssignWide(wide.GetText());
  return narrow;
}

CWString Wide(const CString& narrow) {
  CWString wide;
  wide.AssignMultiByte(narrow.GetText());
  return wide;
}

/// Fills a list with the names; the one equal to `selected` becomes the selection.
void FillList(CComboBoxControl& list, const std::vector<CWString>& names, const CWString& selected) {
  list.Clear();
  for (const CWString& name : names) {
    int32_t index = list.InsertItem(-1, Narrow(name).GetText());
    // Uses the index the list returned, not a count of its own, so a failed insertion does not
    // shift the selection. When no name equals `selected`, nothing is selected here; among equal
    // names the last one wins.
    if (index >= 0 && name == selected) list.SetSelection(index);
  }
}

// Names are narrowed on the way into the list and widened here, so the callers' comparisons need
// them to survive that round trip unchanged.
CWString SelectedName(const CComboBoxControl& list) { return Wide(list.GetItemText(list.GetSelection())); }

}  // namespace

BrailleTranslationDialog::BrailleTranslationDialog(IBrailleTranslators& translators, CWString& text,
                                                   const LOGFONTA& font)
    : m_translators(translators), m_font(font), m_text(std::move(text)) {
  // A moved-from string need not be empty, so clearing it is what guarantees the caller an empty
  // text.
  text.Clear();
}

BrailleTranslationDialog::~BrailleTranslationDialog() { m_text.Clear(); }

bool BrailleTranslationDialog::DoModal() {
  CResSource* source = GetDefaultResSource();
  void* module = source ? source->GetModule(kDialogResourceType, kBrailleDialogTemplate) : nullptr;
  if (!Platform::HasDialogTemplate(module, kBrailleDialogTemplate)) RegisterBrailleDialogTemplate(module);
  return CDialog::DoModal(nullptr, kBrailleDialogTemplate, nullptr, nullptr);
}

void BrailleTranslationDialog::OnInitDialog() {
  // Comes before Refresh, which lists what the plug-ins offer.
  m_translators.DiscoverTranslatorPlugins();
  if (!m_closeButton) m_closeButton = new CPushButtonControl(*this, kBrailleCloseButton);
  if (!m_fontButton) m_fontButton = new CPushButtonControl(*this, kBrailleFontButton);
  if (!m_translatorList) m_translatorList = new CComboBoxControl(*this, kBrailleTranslatorList);
  if (!m_translationList) m_translationList = new CComboBoxControl(*this, kBrailleTranslationList);
  if (!m_brailleText) m_brailleText = new CEditTextControl(*this, kBrailleText, nullptr, 0);
  if (!m_translatorInfo) m_translatorInfo = new CEditTextControl(*this, kBrailleTranslatorInfo, nullptr, 0);
  Refresh();
}

// Works in order of dependence: the current translation determines the translator, and the
// translator determines the information shown. Each control is filled only if it is bound.
void BrailleTranslationDialog::Refresh() {
  CWString current;
  m_translators.GetCurrentTranslation(current);
  if (m_translationList) {
    std::vector<CWString> translations;
    m_translators.ListTranslations(translations);
    FillList(*m_translationList, translations, current);
  }
  CWString translator;
  if (FAILED(m_translators.GetTranslatorForTranslation(current, translator))) translator.Clear();
  if (m_translatorList) {
    std::vector<CWString> translators;
    m_translators.ListTranslatorsForTranslation(current, translators);
    FillList(*m_translatorList, translators, translator);
  }
  if (m_translatorInfo) {
    CWString version, description;
    if (SUCCEEDED(m_translators.GetTranslatorInfo(translator, version, description))) {
      CString info = Narrow(translator);
      info += " version ";
      info += Narrow(version);
      info += "\n";
      info += Narrow(description);
      // A multi-line edit control breaks lines at a carriage return and line feed, so the plain
      // line feeds are converted. Name "A" with version "1.2" shows "A version 1.2" above the
      // description.
      m_translatorInfo->SetControlText(CEditTextControl::ToEditLineEnds(info.GetText()).GetText());
    }
  }
  if (m_brailleText) {
    // Height 0 means no font yet. A font found here stays in m_font, so later refreshes do not
    // search again; if none is found, the control keeps the font it has.
    if (m_font.lfHeight == 0) GetBrailleFont(m_font);
    if (m_font.lfHeight != 0) m_brailleText->GetNativeWindow().SetLogFont(m_font);
    m_translators.SetTranslationIntParam(0);
    CWString braille;
    if (FAILED(m_translators.TranslateText(m_text, false, braille))) {
      // Clears the control so that braille from an earlier translation does not remain under the
      // new selection.
      m_brailleText->SetControlText("");
    } else {
      m_brailleText->SetControlText(CEditTextControl::ToEditLineEnds(Narrow(braille).GetText()).GetText());
    }
  }
}

void BrailleTranslationDialog::GetBrailleFont(LOGFONTA& out) const {
  // Zeroed before the checks, so every early way out reports height 0.
  out = LOGFONTA{};
  if (!m_brailleText || m_brailleText->GetNativeWindow().GetWindowRect().Height() < 2) return;
  CCoordSys resolution;
  m_brailleText->GetNativeWindow().GetResolution(resolution);
  CSystemFontList& fonts = GetSystemFontList();
  if (!fonts.IsUsable()) InitFontsDefault(fonts, 0);
  CFontSpec spec(kBrailleFontFace, kBrailleFontPoints, 0, 0);
  // The resolution is needed to turn points into pixels: 36 points at 96 dots per inch are 48
  // pixels.
  if (spec.font) MakeLogFont(out, spec, resolution);
}

bool BrailleTranslationDialog::ChooseBrailleFont() {
  LOGFONTA font = m_font;
  m_brailleText->GetNativeWindow().GetLogFont(font);
  // The user edits a copy, so cancelling leaves m_font as it was. The event counts as handled
  // either way.
  if (!ChooseFont(font)) return true;
  m_font = font;
  Refresh();
  return true;
}

bool BrailleTranslationDialog::ChooseTranslator() {
  CWString chosen = SelectedName(*m_translatorList);
  if (chosen.IsEmpty()) return true;
  CWString current, selected;
  m_translators.GetCurrentTranslation(current);
  m_translators.GetTranslatorForTranslation(current, selected);
  if (chosen == selected) return true;
  // Applies to the current translation only; the Refresh that follows shows the new translator's
  // information and retranslates the text.
  m_translators.SelectTranslatorForTranslation(current, chosen);
  Refresh();
  return true;
}

bool BrailleTranslationDialog::ChooseTranslation() {
  CWString chosen = SelectedName(*m_translationList);
  if (chosen.IsEmpty()) return true;
  CWString current;
  m_translators.GetCurrentTranslation(current);
  // Picking the translation already in force changes nothing, so the refresh with its
  // retranslation is skipped.
  if (chosen == current) return true;
  m_translators.SelectTranslation(chosen);
  Refresh();
  return true;
}

bool BrailleTranslationDialog::DeliverControlEvent(CCtrlEvent& event) {
  int32_t id = event.GetControlId();
  // The Choose methods use their control without testing it, so the pointer is checked here. While
  // it is null, the event goes on to the base class.
  if (event.GetId() == kCtrlEventClicked && id == kBrailleFontButton && m_brailleText) return ChooseBrailleFont();
  if (event.GetId() == kCtrlEventSelectionChanged && id == kBrailleTranslatorList && m_translatorList) {
    return ChooseTranslator();
  }
  if (event.GetId() == kCtrlEventSelectionChanged && id == kBrailleTranslationList && m_translationList) {
    return ChooseTranslation();
  }
  return CDialog::DeliverControlEvent(event);
}

bool ShowBrailleTranslationDialog(IBrailleTranslators& translators, CWString& mathmlText) {
  // Height 0 makes the first Refresh look for the braille font.
  LOGFONTA noFont{};
  BrailleTranslationDialog dialog(translators, mathmlText, noFont);
  return dialog.DoModal();
}

}  // namespace Ulvo

// windowing/braille/BrailleTranslationDialog.h: the modal dialog that shows the braille
// translation of an equation's MathML text. The user picks a translation and the translator
// that performs it, reads the translator's name, version and description, and can change the
// font of the braille text. Translations and translators come through Ulvo::IBrailleTranslators.
#pragma once

#include <cstdint>

#include "windowing/dialogs/Dialog.h"
#include "framework/text/String.h"
#include "platform/Gdi.h"

namespace Ulvo {

class CComboBoxControl;
class CEditTextControl;
class CPushButtonControl;
class IBrailleTranslators;

/// The dialog template and its items.
enum : int32_t {
  kBrailleDialogTemplate = 4901,
  kBrailleCloseButton = 2,
  kBrailleFontButton = 4902,
  kBrailleTranslatorList = 4903,
  kBrailleTranslationList = 4904,
  kBrailleText = 4905,
  kBrailleTranslatorInfo = 4906,
};

class BrailleTranslationDialog : public CDialog {
 public:
  /// Takes the text over (`text` is left empty); a font of height 0 means none chosen yet. The
  /// translators are not owned and must outlive the dialog.
  BrailleTranslationDialog(IBrailleTranslators& translators, CWString& text, const LOGFONTA& font);
  /// Frees the text, then the dialog.
  ~BrailleTranslationDialog() override;

  /// Runs the dialog without owner from template 4901 of the default resource source; the
  /// template is registered for that module first when it is not there yet.
  bool DoModal();

  /// Finds the plug-ins, binds the six controls, fills them.
  void OnInitDialog() override;
  /// Fills both lists, the translator's information and the braille text.
  void Refresh();
  /// The installed braille font at 36 points for the braille text's resolution; height 0 when
  /// there is no such font or no braille text of at least two pixels.
  void GetBrailleFont(LOGFONTA& out) const;
  /// The font button, a translator choice and a translation choice; the rest as any dialog.
  bool DeliverControlEvent(CCtrlEvent& event) override;

  const LOGFONTA& GetFont() const { return m_font; }
  const CWString& GetText() const { return m_text; }

 private:
  bool ChooseBrailleFont();
  bool ChooseTranslator();
  bool ChooseTranslation();

  IBrailleTranslators& m_translators;
  CPushButtonControl* m_closeButton = nullptr;
  CPushButtonControl* m_fontButton = nullptr;
  CEditTextControl* m_brailleText = nullptr;
  CEditTextControl* m_translatorInfo = nullptr;
  CComboBoxControl* m_translatorList = nullptr;
  CComboBoxControl* m_translationList = nullptr;
  LOGFONTA m_font;
  CWString m_text;
};

/// The template the dialog runs from, registered for the module (its item texts come from the
/// program's strings).
void RegisterBrailleDialogTemplate(void* module);

/// What the renderer's braille-dialog operation does: the dialog over the text (taken over)
/// with no font chosen, run and destroyed. Without a user (a program run) it ends at once.
bool ShowBrailleTranslationDialog(IBrailleTranslators& translators, CWString& mathmlText);

}  // namespace Ulvo

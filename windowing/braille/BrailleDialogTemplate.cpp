// windowing/braille/BrailleDialogTemplate.cpp: the layout of the braille dialog: two lists, the
// translator's information and the braille text (several lines each), the font and close
// buttons.

#include "windowing/braille/BrailleTranslationDialog.h"

#include <string>
#include <utility>

#include "framework/app/ResSource.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

namespace Ulvo {
namespace {

// ORDER: the numbers of windowing/resources/Windowing.strings.
enum : int32_t {
  kTranslationLabel = 4911,
  kTranslatorLabel = 4912,
  kFontButtonText = 4913,
  kCloseButtonText = 4914,
  kCaption = 4915,
};

// For the two labels, which the dialog never looks up by number.
constexpr int kNoId = -1;

// Reads one program string into a 200-byte buffer, whose size bounds the copy, and builds the
// result from the returned length. Without a resource source the lookup runs with a null module.
std::string Text(int32_t number) {
  char buffer[200];
  CResSource* source = GetDefaultResSource();
  void* module = source ? source->GetModule(kResourceTypeString, number) : nullptr;
  int length = LoadResourceString(module, number, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(length));
}

Platform::SDialogItemTemplate Item(const char* className, std::string text, int id, DWORD style, RECT rect) {
  return Platform::SDialogItemTemplate{className, std::move(text), id, WS_CHILD | WS_VISIBLE | style, rect};
}

}  // namespace

void RegisterBrailleDialogTemplate(void* module) {
  // CBS_DROPDOWNLIST lets the user pick an entry but not type one, so a selection is one of the
  // names FillList inserted.
  constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
  constexpr DWORD kShownText = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
  Platform::SDialogTemplate layout;
  layout.caption = Text(kCaption);
  layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  layout.rect = RECT{0, 0, 470, 370};
  // A combo box rectangle includes its opened list: the first one spans 10 to 210, though the
  // translator row already starts at 40. Closed, it takes up only its top line, so the two do not
  // collide.
  layout.items = {
      Item("STATIC", Text(kTranslationLabel), kNoId, SS_LEFT, RECT{12, 14, 110, 32}),
      Item("COMBOBOX", "", kBrailleTranslationList, kList, RECT{120, 10, 448, 210}),
      Item("STATIC", Text(kTranslatorLabel), kNoId, SS_LEFT, RECT{12, 44, 110, 62}),
      Item("COMBOBOX", "", kBrailleTranslatorList, kList, RECT{120, 40, 448, 240}),
      Item("EDIT", "", kBrailleTranslatorInfo, kShownText, RECT{12, 72, 448, 132}),
      Item("EDIT", "", kBrailleText, kShownText | WS_HSCROLL, RECT{12, 142, 448, 290}),
      Item("BUTTON", Text(kFontButtonText), kBrailleFontButton, BS_PUSHBUTTON | WS_TABSTOP, RECT{12, 300, 112, 324}),
      Item("BUTTON", Text(kCloseButtonText), kBrailleCloseButton, BS_DEFPUSHBUTTON | WS_TABSTOP,
           RECT{348, 300, 448, 324}),
  };
  // The strings were read above, at registration, so the template keeps those texts. DoModal
  // registers only when it finds no template under this number.
  Platform::RegisterDialogTemplate(module, kBrailleDialogTemplate, layout);
}

}  // namespace Ulvo

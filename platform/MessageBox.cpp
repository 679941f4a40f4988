// platform/MessageBox.cpp: the display-free message box.

#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace Platform {
namespace {

// Answers message boxes without showing them, through two independent paths. ShowMessageBox works
// out the default answer, reports the box to a sink or to stderr, and returns that answer.
// MessageBoxIndirectA lets an installed driver decide, and otherwise prints the text and picks the
// default button. Sink and driver sit in function-local statics without a lock.
std::function<void(const SMessageBox&)>& Sink() {
  static std::function<void(const SMessageBox&)> sink;
  return sink;
}

// Takes masked style bits, not button indexes. For button set 0x40, default 0x200 answers cancel,
// 0x400 answers no, and no default answers yes.
int DefaultAnswer(int buttons, int defaultButton) {
  switch (defaultButton) {
    case 0x200: return (buttons == 0x20 || buttons == 0x40) ? kAnswerCancel : kAnswerOk;
    case 0x300: return (buttons == 0x30 || buttons == 0x40) ? kAnswerYes : kAnswerOk;
    case 0x400: return (buttons == 0x30 || buttons == 0x40) ? kAnswerNo : kAnswerOk;
    default: break;
  }
  // Without a named default the first button answers.
  return (buttons == 0x30 || buttons == 0x40) ? kAnswerYes : kAnswerOk;
}

FMessageBoxDriver& Driver() {
  static FMessageBoxDriver driver;
  return driver;
}

// The button type selects the row and the default button the column: MB_YESNOCANCEL with the
// second button gives 7. Rows with fewer than three buttons repeat their last answer.
int DefaultButtonAnswer(UINT style) {
  static constexpr int kButtons[][3] = {
      {1, 1, 1},  // MB_OK
      {1, 2, 2},  // MB_OKCANCEL
      {3, 4, 5},  // MB_ABORTRETRYIGNORE
      {6, 7, 2},  // MB_YESNOCANCEL
      {6, 7, 7},  // MB_YESNO
      {4, 2, 2},  // MB_RETRYCANCEL
  };
  UINT type = style & MB_TYPEMASK;
  UINT which = (style & MB_DEFMASK) >> 8;
  // Keeps the row index inside the table by treating unknown types as MB_OK.
  if (type > 5) type = 0;
  return kButtons[type][which > 2 ? 0 : which];
}

}  // namespace

int ShowMessageBox(void* /*owner*/, const char* caption, const char* text, uint32_t style, int helpId) {
  SMessageBox box;
  box.caption = caption ? caption : "";
  box.text = text ? text : "";
  box.style = style;
  box.icon = static_cast<int>(style & 0xF);
  box.buttons = static_cast<int>(style & 0xF0);
  // Done before the answer is computed, so the sink and DefaultAnswer see the same button set.
  if (box.buttons == 0) box.buttons = 0x10;
  box.hasHelp = helpId > 0;
  box.answer = DefaultAnswer(box.buttons, static_cast<int>(style & 0xF00));
  if (Sink()) {
    // The sink gets a const reference: it can record the box but not change the answer.
    Sink()(box);
  } else {
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stderr);
  }
  return box.answer;
}

void SetMessageBoxSink(std::function<void(const SMessageBox&)> sink) { Sink() = std::move(sink); }

void SetMessageBoxDriver(FMessageBoxDriver driver) { Driver() = std::move(driver); }

}  // namespace Platform

int MessageBoxIndirectA(const MSGBOXPARAMSA* parameters) {
  if (!parameters || parameters->cbSize != sizeof(MSGBOXPARAMSA)) return 0;
  // The driver's result is returned unchanged, and nothing is printed.
  if (Platform::Driver()) return Platform::Driver()(*parameters);
  const char* caption = parameters->lpszCaption ? parameters->lpszCaption : "";
  const char* text = parameters->lpszText ? parameters->lpszText : "";
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  return Platform::DefaultButtonAnswer(parameters->dwStyle);
}

// platform/MessageBox.h: stand-in for the modal message box of the windowing toolkit.
// There is no display: the box is written as "caption: text" to standard error (or to a sink
// that a test installs) and answered at once with its default button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

/// Answers of a message box.
enum EMessageBoxAnswer : int { kAnswerOk = 0, kAnswerCancel = 1, kAnswerYes = 2, kAnswerNo = 3 };

/// What a shown box looked like, as a test sink receives it.
struct SMessageBox {
  std::string caption;
  std::string text;
  uint32_t style = 0;
  int icon = 0;          // low four bits: 0 and 3 information, 1 warning, 2 error, 4 question
  int buttons = 0x10;    // 0x10 OK, 0x20 OK/Cancel, 0x30 Yes/No, 0x40 Yes/No/Cancel
  bool hasHelp = false;  // a help id above 0 adds a Help button
  int answer = kAnswerOk;
};

/// Shows a box (UTF-8 texts) and returns its default button's answer.
int ShowMessageBox(void* owner, const char* caption, const char* text, uint32_t style, int helpId);

/// Replaces the standard-error output by `sink` (an empty function restores it).
void SetMessageBoxSink(std::function<void(const SMessageBox&)> sink);

}  // namespace Platform

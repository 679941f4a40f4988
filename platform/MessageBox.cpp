// platform/MessageBox.cpp: the display-free message box.

#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace Platform {
namespace {

std::function<void(const SMessageBox&)>& Sink() {
  static std::function<void(const SMessageBox&)> sink;
  return sink;
}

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

}  // namespace

int ShowMessageBox(void* /*owner*/, const char* caption, const char* text, uint32_t style, int helpId) {
  SMessageBox box;
  box.caption = caption ? caption : "";
  box.text = text ? text : "";
  box.style = style;
  box.icon = static_cast<int>(style & 0xF);
  box.buttons = static_cast<int>(style & 0xF0);
  if (box.buttons == 0) box.buttons = 0x10;
  box.hasHelp = helpId > 0;
  box.answer = DefaultAnswer(box.buttons, static_cast<int>(style & 0xF00));
  if (Sink()) {
    Sink()(box);
  } else {
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stderr);
  }
  return box.answer;
}

void SetMessageBoxSink(std::function<void(const SMessageBox&)> sink) { Sink() = std::move(sink); }

}  // namespace Platform

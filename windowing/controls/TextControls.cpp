// windowing/controls/TextControls.cpp: edit fields and static texts.

#include "windowing/controls/TextControls.h"

#include "windowing/controls/CtrlEvent.h"
#include "platform/Controls.h"

namespace Ulvo {
namespace {

// Sets up edit fields and static texts, either over an existing dialog item or as new child
// windows, and reports an edit field's focus changes. The constructors register the control,
// obtain its window and only then send it text or limits, since those messages need the handle.
// Gaining focus becomes an event at once, while losing it is posted back to the window for later.
constexpr DWORD kChildVisible = WS_CHILD | WS_VISIBLE;

}  // namespace

void CEditTextOSControl::SetLimit(int32_t limit) const {
  // EM_LIMITTEXT takes 0 as the largest length the control supports.
  SendMessageA(GetHandle(), EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void CEditTextOSControl::SetSelection(int32_t start, int32_t end) const {
  // A start of 0 with an end of -1 selects all the text; a start of -1 removes the selection.
  SendMessageA(GetHandle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

CEditTextControl::CEditTextControl(CControlList& owner, int32_t id, const char* text, int32_t textLimit)
    : CControl(owner, id, SUnbound{}) {
  AttachToItem();
  SetLimit(0);
  if (text) SetControlText(text);
  // The limit restricts what the user types, not text set by the program, so a longer initial text
  // is not cut.
  if (textLimit != 0) SetLimit(textLimit);
}

CEditTextControl::CEditTextControl(CControlList& owner, int32_t id, int x, int y, int width, int height,
                                   const char* text, const CEditTextOptions& options)
    : CControl(owner, id, SUnbound{}) {
  // With automatic horizontal scrolling a multi-line field does not wrap words; long lines scroll
  // instead.
  DWORD style = kChildVisible | ES_AUTOHSCROLL;
  if (options.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (options.wantReturn) style |= ES_WANTRETURN;
  if (options.password) style |= ES_PASSWORD;
  CreateChild("EDIT", text, style, x, y, width, height == 0 ? kDefaultHeight : height);
  SetLimit(options.textLimit);
}

bool CEditTextControl::HandleMessage(const SWindowMessage& message) {
  if (message.message != WM_COMMAND) return false;
  switch (HIWORD(message.wParam)) {
    case EN_SETFOCUS: {
      CCtrlEvent event(kCtrlEventFocusGained, this);
      return DispatchEvent(event);
    }
    case EN_KILLFOCUS:
      // Posting delays the work until the focus change is over. The original parameters go along,
      // so the receiver still has the identifier and control handle.
      PostMessageA(message.window, WM_APP, message.wParam, message.lParam);
      return false;
    default:
      return false;
  }
}

CString CEditTextControl::ToEditLineEnds(const char* text) {
  CString out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r') {
      out += "\r\n";
      // An existing CR LF pair is consumed as one line end and not doubled. Reading one character
      // ahead is within bounds, as it is at worst the terminator.
      if (p[1] == '\n') ++p;
    } else if (*p == '\n') {
      out += "\r\n";
    } else {
      out += *p;
    }
  }
  return out;
}

CStaticTextControl::CStaticTextControl(CControlList& owner, int32_t id, const char* text)
    : CControl(owner, id, SUnbound{}) {
  AttachToItem();
  if (text) SetControlText(text);
}

CStaticTextControl::CStaticTextControl(CControlList& owner, int32_t id, int x, int y, int width, int height,
                                       const char* text, CStaticTextAlignment alignment)
    : CControl(owner, id, SUnbound{}) {
  // Any alignment other than right or centred falls back to left.
  DWORD align = alignment == CStaticTextAlignment::kRight    ? SS_RIGHT
                : alignment == CStaticTextAlignment::kCentred ? SS_CENTER
                                                              : SS_LEFT;
  CreateChild("STATIC", text, kChildVisible | align, x, y, width, height == 0 ? kDefaultHeight : height);
}

}  // namespace Ulvo

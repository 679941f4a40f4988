// windowing/dialogs/MessageBox.h: the framework's message box: icon, buttons and default button
// from the framework's flags, and the answer in the framework's numbering.
#pragma once

#include <cstdint>

#include "platform/MessageBox.h"

namespace Ulvo {

class COSWindow;

/// Framework answers.
enum : int { kMessageBoxOk = 0, kMessageBoxCancel = 1, kMessageBoxYes = 2, kMessageBoxNo = 3 };

/// The system's message-box record for the framework's flags: icon (flags & 0xF: 0 and 3
/// information, 1 warning, 2 error, 4 question), buttons (flags & 0xF0: 0x10 OK, 0x20
/// OK/Cancel, 0x30 Yes/No, 0x40 Yes/No/Cancel) with the default (flags & 0xF00: 0x200 Cancel,
/// 0x400 No), 0x10000 foreground, 0x20000 task-modal; a help id of 1 or more adds the help
/// button. Without an owner the foreground window owns the box, and without a callback and an
/// owner the toolkit's help callback sends the help event to the application.
MSGBOXPARAMSA MakeMessageBoxParams(const COSWindow* owner, const char* caption, const char* text, uint32_t flags,
                                   uint32_t helpId, MSGBOXCALLBACK callback);
/// Shows the box; OK 0, Cancel 1, Yes 2, No 3. A box that cannot be shown answers the most
/// cautious choice it offered: Cancel, or No for Yes/No, and OK only for a box with OK alone.
int ShowMessageBox(const COSWindow* owner, const char* caption, const char* text, uint32_t flags, uint32_t helpId,
                   MSGBOXCALLBACK callback = nullptr);

}  // namespace Ulvo

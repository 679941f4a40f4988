// windowing/windows/WindowMessage.h: the message record that windows hand to their own message
// handling and to their controls.
#pragma once

#include "platform/Window.h"

namespace Ulvo {

/// One window message as the window procedure received it.
struct SWindowMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

}  // namespace Ulvo

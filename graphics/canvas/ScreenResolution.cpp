// graphics/canvas/ScreenResolution.cpp: the process-wide screen-resolution cache.

#include "graphics/canvas/ScreenResolution.h"

#include "platform/GdiDraw.h"

namespace Ulvo {

uint32_t GetScreenDpi() {
  static uint32_t s_dpi = 0;
  if (s_dpi == 0) {
    // A null device context is the screen's.
    int dpi = GetDeviceCaps(nullptr, LOGPIXELSY);
    s_dpi = dpi > 0 ? static_cast<uint32_t>(dpi) : 0;
  }
  return s_dpi;
}

}  // namespace Ulvo

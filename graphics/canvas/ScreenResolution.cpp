// graphics/canvas/ScreenResolution.cpp: the process-wide screen-resolution cache.

#include "graphics/canvas/ScreenResolution.h"

#include <atomic>

#include "platform/GdiDraw.h"

namespace Ulvo {

uint32_t GetScreenDpi() {
  // Asked from more than one thread; two that ask at once both store the same answer.
  static std::atomic<uint32_t> s_dpi{0};
  uint32_t known = s_dpi.load(std::memory_order_relaxed);
  if (known == 0) {
    // A null device context is the screen's.
    int dpi = GetDeviceCaps(nullptr, LOGPIXELSY);
    known = dpi > 0 ? static_cast<uint32_t>(dpi) : 0;
    s_dpi.store(known, std::memory_order_relaxed);
  }
  return known;
}

}  // namespace Ulvo

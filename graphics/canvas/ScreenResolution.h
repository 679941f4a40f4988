// graphics/canvas/ScreenResolution.h: the screen's resolution, read once per process. Options
// without a resolution and the "px" length unit use it. Here the screen is the display-free
// pseudo-screen of the GDI stand-in, so the answer is its fixed 96 dots per inch.
#pragma once

#include <cstdint>

namespace Ulvo {

/// The vertical pixels per logical inch of the screen; read on the first call and kept
/// (read again only while the kept value is 0). Process-wide and unguarded.
uint32_t GetScreenDpi();

}  // namespace Ulvo

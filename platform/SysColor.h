// platform/SysColor.h: stand-in for the Windows system colours (GetSysColor). There is no
// desktop theme here: the answers come from a fixed table of the classic Windows defaults.
#pragma once

#include "platform/GdiTypes.h"

// System-colour indices used by the engine.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_INFOBK = 24;

/// The colour of system-colour `index` (0-30) from the fixed table of classic defaults (button
/// face 192, 192, 192; window white; window text black; highlight navy ...); 0 (black) for an
/// index outside the table, as Windows answers.
COLORREF GetSysColor(int index);

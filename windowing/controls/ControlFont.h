// windowing/controls/ControlFont.h: the process-wide cache of control fonts. On a system whose
// ANSI code page is multi-byte (here always: the code page is UTF-8), controls get a font of
// the default GUI face at the height of the font they have, one font per height, shared by all
// controls and deleted when the process ends.
#pragma once

#include <cstdint>

#include "platform/Window.h"

struct HFONT__;
typedef HFONT__* HFONT;

namespace Ulvo {

/// One cached font; the font is null when it could not be made.
struct CDialogFont {
  int32_t height = 0;
  HFONT font = nullptr;
};

/// True: characters of the system code page (UTF-8, 65001) take up to four bytes.
bool IsMultiByteCodePage();
/// Gives the control the cached font of its current font's height; nothing happens without a
/// current font or on a single-byte code page.
void ApplyControlFont(HWND control);
/// The cached entry of that height, made on first use.
const CDialogFont* GetControlFont(int32_t height);
/// How many heights are cached.
int32_t GetControlFontCacheCount();
/// Deletes every cached font (at process exit; tests call it to start empty).
void DeleteControlFontCache();

}  // namespace Ulvo

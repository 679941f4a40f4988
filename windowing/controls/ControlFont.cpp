// windowing/controls/ControlFont.cpp: the control font cache.

#include "windowing/controls/ControlFont.h"

#include "windowing/transfer/DynArray.h"
#include "platform/Gdi.h"

namespace Ulvo {
namespace {

/// The cache frees its fonts when the process ends.
struct SFontCache {
  // Keeps one GDI font per height and hands it to controls that ask for it. ApplyControlFont reads
  // the height of a control's current font, GetControlFont finds or makes the entry, and
  // WM_SETFONT passes the font back. WM_SETFONT does not transfer ownership, so the cache must not
  // be cleared while controls still draw with its fonts.
  CDynArray<CDialogFont> fonts{20};
  // The font objects must outlive the cache, so they are set up before it.
  SFontCache() { GetStockObject(DEFAULT_GUI_FONT); }
  ~SFontCache() { Clear(); }
  void Clear() {
    // Runs until the array is empty, so the destructor may follow an earlier
    // DeleteControlFontCache without deleting a font twice.
    while (fonts.GetCount() > 0) {
      if (fonts.GetAt(0)->font) DeleteObject(fonts.GetAt(0)->font);
      fonts.RemoveAt(0);
    }
  }
};

SFontCache& Cache() {
  static SFontCache cache;
  return cache;
}

}  // namespace

bool IsMultiByteCodePage() { return true; }

const CDialogFont* GetControlFont(int32_t height) {
  CDynArray<CDialogFont>& fonts = Cache().fonts;
  for (int32_t i = 0; i < fonts.GetCount(); ++i) {
    if (fonts.GetAt(i)->height == height) return fonts.GetAt(i);
  }
  CDialogFont entry;
  entry.height = height;
  LOGFONTA description{};
  // If the description or the font cannot be had, the entry is still stored with a null font, and
  // later calls for that height do not retry.
  if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description) > 0) {
    description.lfHeight = height;
    entry.font = CreateFontIndirectA(&description);
  }
  // Without an entry nothing would own the new font, so it is deleted here.
  if (!fonts.Append(entry)) {
    if (entry.font) DeleteObject(entry.font);
    return nullptr;
  }
  return fonts.GetAt(fonts.GetCount() - 1);
}

void ApplyControlFont(HWND control) {
  if (!IsMultiByteCodePage()) return;
  auto current = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  // WM_GETFONT answers null for a control that uses the system font.
  if (!current) return;
  LOGFONTA description{};
  if (GetObjectA(current, sizeof description, &description) <= 0) return;
  const CDialogFont* entry = GetControlFont(description.lfHeight);
  if (!entry || !entry->font) return;
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(entry->font), 0);
}

int32_t GetControlFontCacheCount() { return Cache().fonts.GetCount(); }

void DeleteControlFontCache() { Cache().Clear(); }

}  // namespace Ulvo

// platform/Clipboard.h: stand-in for the native clipboard, in process only: an ordered list of
// formats with the global blocks handed to it. The thread that opened the clipboard alone may
// change or read it until it closes it; the clipboard owns the blocks set on it and frees them
// (for CF_METAFILEPICT with the metafile the block names) when they are replaced or emptied.
// Registered formats are numbered from 0xC000, one number per name whatever its ASCII case.
//
// Left out on purpose: other programs' clipboards, delayed rendering, synthesized formats and
// clipboard viewers.
#pragma once

#include "platform/GlobalMemory.h"
#include "platform/Window.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_UNICODETEXT = 13;

/// False while another thread holds it open, or when this thread opened it already.
BOOL OpenClipboard(HWND owner);
/// False when the calling thread has not opened it.
BOOL CloseClipboard();
/// Frees every block; false unless the calling thread opened the clipboard.
BOOL EmptyClipboard();
/// The block of that format now belongs to the clipboard (an earlier one of the format is
/// freed). Null, the block left with the caller, unless the calling thread opened it.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
/// The clipboard's own block (not a copy); null unless opened by this thread or absent.
HGLOBAL GetClipboardData(UINT format);
/// The format after `format` (0: the first) in the order they were set; 0 at the end.
UINT EnumClipboardFormats(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
/// The number registered for the name; 0 for an empty name.
UINT RegisterClipboardFormatA(const char* name);

namespace Platform {

/// Closes and empties the clipboard (tests start from nothing); registered formats stay.
void ResetClipboard();
/// How often a format was registered for the first time (tests of callers that cache them).
int GetClipboardRegistrationCount();

}  // namespace Platform

// platform/GdiDraw.h: the drawing half of the GDI stand-in: memory bitmaps (1, 8 and 24 bits),
// device-context attributes, shapes, regions and clipping, blits and text. Shapes are drawn by
// the stand-in's own rasteriser with GDI's pixel rules: filled interiors leave out the right
// column and bottom row; a one-pixel line leaves out its end point; a pixel is inside a filled
// figure when its centre is. Text is rasterised by FreeType on the baseline at the pen
// position: without antialiasing on 1-bit targets and for NONANTIALIASED_QUALITY fonts, with
// grey antialiasing otherwise.
//
// Coordinates are logical (MM_TEXT: device = logical + viewport origin); clip regions are in
// device coordinates, as in GDI. Left out: world transforms, ROP2 modes, hatched and pattern
// brushes (drawn as solid), dashed pen styles (drawn solid) and metafile devices.
#pragma once

#include "platform/Gdi.h"

// Background modes, text alignment, mapper flags, fill and stretch modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr DWORD ASPECT_FILTERING = 1;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Raster operations of the blits.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Regions.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// GetDeviceCaps.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int NUMCOLORS = 24;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

struct ABC {
  int abcA;
  UINT abcB;
  int abcC;
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  short gmCellIncX;
  short gmCellIncY;
};

struct FIXED {
  WORD fract;
  short value;
};

struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

inline constexpr UINT GGO_METRICS = 0;
inline constexpr UINT GGO_BITMAP = 1;
inline constexpr UINT GGO_GRAY8_BITMAP = 6;

// Bitmaps.
/// A bitmap of the format of the one selected into `hdc` (24 bits; 1 bit for a memory device
/// context that still holds its initial bitmap), all 0; null for a size below 1 or too large.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
/// A 1- or 24-bit bitmap from rows of `bits` (word-aligned rows, top-down), or all 0 when null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
/// Copies the bitmap's rows (top-down, 2-byte aligned as GDI hands them out); answers the bytes
/// copied, or the size needed when `bits` is null.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
DWORD SetMapperFlags(HDC hdc, DWORD flags);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
HGDIOBJ GetCurrentObject(HDC hdc, UINT kind);
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
/// Pushes the device context's state (objects, attributes, viewport, clip, position); answers
/// the new depth, 0 on failure.
int SaveDC(HDC hdc);
/// Pops back to depth `saved` (a negative value: that many levels up).
BOOL RestoreDC(HDC hdc, int saved);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);
BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
/// The pseudo-screen: 1920 x 1080 at 96 pixels per inch in true colour (NUMCOLORS -1).
int GetDeviceCaps(HDC hdc, int index);

// Shapes with the selected pen and brush.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
/// The part of the ellipse's outline from the start radial counter-clockwise to the end radial.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);

// Regions and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
/// `destination` becomes a op b (b is not read for RGN_COPY); answers the region kind.
int CombineRgn(HRGN destination, HRGN a, HRGN b, int op);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
/// A frame `width` wide and `height` high along the inside of the region's border.
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
/// A copy of the region (device coordinates) becomes the clip region; null removes clipping.
int SelectClipRgn(HDC hdc, HRGN region);
/// 1 and a copy in `region` when there is a clip region, 0 when there is none, -1 on error.
int GetClipRgn(HDC hdc, HRGN region);
int GetClipBox(HDC hdc, RECT* box);
BOOL RectVisible(HDC hdc, const RECT* rect);
BOOL PtVisible(HDC hdc, int x, int y);

// Blits. A 1-bit source draws its 0 bits in the destination's text colour and its 1 bits in
// its background colour; a colour source becomes 1 bits where it has the source's background
// colour.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop);
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect);

// Text with the selected font, text colour, background mode and alignment.
/// Bytes in the font's character set (code page 1252 for Western fonts, the symbol codes of a
/// symbol font).
BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count);
BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int count);
BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size);
BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size);
BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, ABC* widths);
/// GGO_METRICS, GGO_BITMAP (rows of 4-byte multiples) or GGO_GRAY8_BITMAP (levels 0-64);
/// the bytes written, the size needed when `buffer` is null, GDI_ERROR on failure. The matrix
/// is not applied.
DWORD GetGlyphOutlineW(HDC hdc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                       const MAT2* matrix);

namespace Platform {

/// A bitmap handle over pixel memory that the caller keeps (rows top-down, `stride` bytes
/// apart; 1, 8 or 24 bits a pixel, 24-bit pixels in the order blue, green, red). 1- and 8-bit
/// bitmaps name their colour table. Null for an unusable description.
HBITMAP CreateBitmapOverMemory(int width, int height, int bitsPerPixel, int stride, void* pixels,
                               const COLORREF* colours, int colourCount);
/// Replaces the colour table of a 1- or 8-bit bitmap.
void SetBitmapColorTable(HBITMAP bitmap, const COLORREF* colours, int colourCount);

}  // namespace Platform

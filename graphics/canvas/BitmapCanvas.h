// graphics/canvas/BitmapCanvas.h: Ulvo::CBitmapCanvas, the GDI canvas that draws into an
// addressable bitmap through a memory device context (the renderer's supersampled drawing
// surface, the layout engine's glyph raster), and the helpers over canvases and bitmaps: blits,
// transparent drawing, scrolling and the RTF picture export.
#pragma once

#include <cstdint>

#include "graphics/canvas/PortCanvas.h"

namespace Ulvo {

class CAddressableBitmap;
class CColor;
class CString;

class CBitmapCanvas : private TDCHolder<CMemDC>, public CScreenCanvas {
 public:
  /// Draws into the bitmap, which lends its handle while the canvas lives; with an origin, the
  /// logical point at the origin lands on pixel (0, 0). The bitmap must outlive the canvas.
  explicit CBitmapCanvas(CAddressableBitmap& bitmap, const CPoint* origin = nullptr);
  ~CBitmapCanvas() override;

  CAddressableBitmap& GetBitmap() const { return m_bitmap; }
  HDC GetHandle() const { return m_heldDC.GetHandle(); }

 private:
  CAddressableBitmap& m_bitmap;
};

/// Blit modes, by the raster operations SRCAND, SRCINVERT, SRCCOPY, NOTSRCCOPY, MERGECOPY.
enum : int { kBlitAnd = 0, kBlitInvert = 1, kBlitCopy = 2, kBlitNotCopy = 3, kBlitMerge = 4 };

/// Draws the bitmap (the source rectangle of it, or all) into the logical destination
/// rectangle, stretched when the sizes differ.
void DrawBitmap(CPortCanvas& canvas, CAddressableBitmap& bitmap, const CRect& destination, int mode,
                const CRect* source = nullptr);
void DrawBitmapAt(CPortCanvas& canvas, CAddressableBitmap& bitmap, int32_t x, int32_t y, int mode,
                  const CRect* source = nullptr);
/// A monochrome bitmap in two chosen colours: 0 bits in `foreground`, 1 bits in `background`.
void DrawBitmapInColors(CPortCanvas& canvas, CAddressableBitmap& bitmap, int32_t x, int32_t y, int mode,
                        const CRect* source, const CColor& foreground, const CColor& background);
void CopyBitmapInto(CAddressableBitmap& destination, int32_t x, int32_t y, CAddressableBitmap& source, int mode,
                    const CRect* sourceRect);
/// Draws the bitmap leaving out every pixel of the colour of its pixel (1, 1).
void DrawTransparent(CPortCanvas& canvas, CAddressableBitmap& bitmap, int32_t x, int32_t y);

/// Moves the contents of `rect` so that its top-left corner lands on (x, y); the uncovered
/// rectangle or region (device coordinates) when asked for.
void ScrollCanvasRect(CPortCanvas& canvas, const CRect& rect, int32_t x, int32_t y, CRect* uncovered = nullptr);
void ScrollCanvasRect(CPortCanvas& canvas, const CRect& rect, int32_t x, int32_t y, HRGN uncovered);

/// The bitmap as an RTF picture group: "{\pict\picw..\pich..\wbitmap0\wbmwidthbytes..\wbmbitspixel.."
/// and a line feed, its bytes in upper-case hexadecimal (a line feed after every 64 bytes), and
/// a line feed, "}" and a line feed. Empty for a bitmap without pixels.
void GetRTFPicture(CAddressableBitmap& bitmap, CString& out);

}  // namespace Ulvo

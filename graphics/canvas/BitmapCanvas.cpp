// graphics/canvas/BitmapCanvas.cpp: the bitmap canvas, blits of addressable bitmaps onto
// canvases, transparent drawing through masks, scrolling and the RTF picture export.

#include "graphics/canvas/BitmapCanvas.h"

#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "framework/config/TextTemplate.h"
#include "framework/text/StringUtils.h"

#include <vector>

namespace Ulvo {
namespace {

// A mode from 0 to 4 indexes the table, so 1 gives SRCINVERT. Any other value, such as -1 or 5,
// falls back to a plain copy instead of reading past the array.
DWORD RasterOperation(int mode) {
  // SRCINVERT is GDI's 0x00660046 (source XOR destination).
  static constexpr DWORD kOperations[5] = {SRCAND, SRCINVERT, SRCCOPY, NOTSRCCOPY, MERGECOPY};
  return mode >= 0 && mode < 5 ? kOperations[mode] : SRCCOPY;
}

// A memory device context with a bitmap selected while it lives; an owned bitmap is deleted
// after it.
class CSelectedBitmap {
 public:
  explicit CSelectedBitmap(HBITMAP bitmap, bool owned = false)
      : m_hdc(CreateCompatibleDC(nullptr)), m_bitmap(owned ? bitmap : nullptr) {
    // Stays null when the bitmap is null or GDI refuses the selection; IsSelected reports both
    // cases, and callers test it before they blit.
    m_old = bitmap ? SelectObject(m_hdc, bitmap) : nullptr;
  }
  ~CSelectedBitmap() {
    // The order matters: GDI does not delete a bitmap that is still selected into a device
    // context, so the old one goes back first, then the context goes, then the owned bitmap.
    if (m_old) SelectObject(m_hdc, m_old);
    DeleteDC(m_hdc);
    if (m_bitmap) DeleteObject(m_bitmap);
  }
  CSelectedBitmap(const CSelectedBitmap&) = delete;
  CSelectedBitmap& operator=(const CSelectedBitmap&) = delete;
  bool IsSelected() const { return m_old != nullptr; }
  HDC Get() const { return m_hdc; }

 private:
  HDC m_hdc;
  // Null for a borrowed bitmap, so that the destructor leaves handles that came from LockBits
  // alone.
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// Scrolls the logical rectangle so that its top-left corner lands on logical (x, y).
void ScrollLogicalRect(CPortCanvas& canvas, const CRect& rect, int32_t x, int32_t y, HRGN region, CRect* uncovered) {
  const CRect device = canvas.LogicalToDeviceRect(rect);
  const CPoint to = canvas.LogicalToDevice(CPoint(x, y));
  // The rectangle is both the scrolled area and the clip, so pixels pushed beyond its edges are
  // not painted. A left edge at device 10 sent to 30 scrolls by 20.
  canvas.GetDC()->ScrollDC(to.x - device.left, to.y - device.top, &device, &device, region, uncovered);
}

}  // namespace

CBitmapCanvas::CBitmapCanvas(CAddressableBitmap& bitmap, const CPoint* origin)
    : TDCHolder<CMemDC>(), CScreenCanvas(&m_heldDC), m_bitmap(bitmap) {
  // The lock lasts as long as the canvas, and the destructor gives it back.
  if (HBITMAP handle = m_bitmap.LockBits()) m_heldDC.SelectBitmap(handle);
  // With origin (10, 5) the viewport moves by (-10, -5), so what would have fallen on pixel (10,
  // 5) lands on (0, 0).
  if (origin) m_heldDC.OffsetViewportOrg(-origin->x, -origin->y);
}

CBitmapCanvas::~CBitmapCanvas() { m_bitmap.UnlockBits(); }

void DrawBitmap(CPortCanvas& canvas, CAddressableBitmap& bitmap, const CRect& destination, int mode, const CRect* source) {
  CRect from = source ? *source : bitmap.GetBounds();
  CRect to = canvas.LogicalToDeviceRect(destination);
  HBITMAP handle = bitmap.LockBits();
  {
    // The inner block ends the selection before UnlockBits is called.
    CSelectedBitmap selected(handle);
    if (selected.IsSelected()) {
      CDC& dc = *canvas.GetDC();
      // Sizes are compared in device pixels: on a canvas at double scale a 100 x 50 destination
      // becomes 200 x 100, and a source of 100 x 50 is stretched.
      if (to.Width() == from.Width() && to.Height() == from.Height()) {
        dc.BitBlt(to, selected.Get(), TopLeft(from), RasterOperation(mode));
      } else {
        int before = SetStretchBltMode(dc.GetHandle(), BLACKONWHITE);
        dc.StretchBlt(to, selected.Get(), from, RasterOperation(mode));
        SetStretchBltMode(dc.GetHandle(), before);
      }
    }
  }
  bitmap.UnlockBits();
}

void DrawBitmapAt(CPortCanvas& canvas, CAddressableBitmap& bitmap, int32_t x, int32_t y, int mode, const CRect* source) {
  CRect from = source ? *source : bitmap.GetBounds();
  // The source's pixel size is used as a logical size, so the canvas's scale applies to the bitmap
  // too.
  DrawBitmap(canvas, bitmap, CRect(x, y, x + from.Width(), y + from.Height()), mode, &from);
}

// GDI uses these two colours when it draws a 1-bit source on a colour device: 0 bits take the text
// colour, 1 bits the background colour. Both are put back afterwards.
void DrawBitmapInColors(CPortCanvas& canvas, CAddressableBitmap& bitmap, int32_t x, int32_t y, int mode,
                        const CRect* source, const CColor& foreground, const CColor& background) {
  HDC hdc = canvas.GetDC()->GetHandle();
  COLORREF text = SetTextColor(hdc, foreground.GetColorRef());
  COLORREF back = SetBkColor(hdc, background.GetColorRef());
  DrawBitmapAt(canvas, bitmap, x, y, mode, source);
  SetTextColor(hdc, text);
  SetBkColor(hdc, back);
}

void CopyBitmapInto(CAddressableBitmap& destination, int32_t x, int32_t y, CAddressableBitmap& source, int mode,
                    const CRect* sourceRect) {
  CBitmapCanvas canvas(destination);
  DrawBitmapAt(canvas, source, x, y, mode, sourceRect);
}

void DrawTransparent(CPortCanvas& canvas, CAddressableBitmap& bitmap, int32_t x, int32_t y) {
  HDC target = canvas.GetDC()->GetHandle();
  HBITMAP handle = bitmap.LockBits();
  CSelectedBitmap source(handle);
  if (!source.IsSelected()) {
    bitmap.UnlockBits();
    return;
  }
  POINT size{bitmap.GetWidth(), bitmap.GetHeight()};
  DPtoLP(source.Get(), &size, 1);
  int w = size.x, h = size.y;
  // The colour of pixel (1, 1) counts as transparent throughout the bitmap.
  COLORREF transparent = GetPixel(source.Get(), 1, 1);
  // Two masks (transparent pixels 1, then 0) and two buffers like the canvas.
  CSelectedBitmap mask(CreateBitmap(w, h, 1, 1, nullptr), true);
  CSelectedBitmap inverse(CreateBitmap(w, h, 1, 1, nullptr), true);
  CSelectedBitmap back(CreateCompatibleBitmap(target, w, h), true);
  CSelectedBitmap saved(CreateCompatibleBitmap(target, w, h), true);
  if (mask.IsSelected() && inverse.IsSelected() && back.IsSelected() && saved.IsSelected()) {
    // The source bitmap is itself masked further down, so its pixels are kept here and copied back
    // at the end.
    BitBlt(saved.Get(), 0, 0, w, h, source.Get(), 0, 0, SRCCOPY);
    // In a blit from colour to 1 bit, pixels equal to the source context's background colour
    // become 1 and the others 0, which yields the mask.
    COLORREF before = SetBkColor(source.Get(), transparent);
    BitBlt(mask.Get(), 0, 0, w, h, source.Get(), 0, 0, SRCCOPY);
    SetBkColor(source.Get(), before);
    BitBlt(inverse.Get(), 0, 0, w, h, mask.Get(), 0, 0, NOTSRCCOPY);
    CPoint at = canvas.LogicalToDevice(CPoint(x, y));
    POINT origin{};
    GetViewportOrgEx(target, &origin);
    // BitBlt adds the viewport origin itself, so it is taken off first: device 120 with an origin
    // of 100 is passed as 20.
    BitBlt(back.Get(), 0, 0, w, h, target, at.x - origin.x, at.y - origin.y, SRCCOPY);
    // Black marks ink in a 1-bit source drawn in colour: set the colours the masks need.
    COLORREF text = SetTextColor(back.Get(), RGB(0, 0, 0));
    COLORREF bk = SetBkColor(back.Get(), RGB(255, 255, 255));
    // Keeps the canvas under transparent pixels and blackens it under the picture; the inverse
    // mask does the opposite to the source, so that the OR joins the two without mixing colours.
    BitBlt(back.Get(), 0, 0, w, h, mask.Get(), 0, 0, SRCAND);
    SetTextColor(source.Get(), RGB(0, 0, 0));
    SetBkColor(source.Get(), RGB(255, 255, 255));
    BitBlt(source.Get(), 0, 0, w, h, inverse.Get(), 0, 0, SRCAND);
    BitBlt(back.Get(), 0, 0, w, h, source.Get(), 0, 0, SRCPAINT);
    SetTextColor(back.Get(), text);
    SetBkColor(back.Get(), bk);
    // The target changes in this one blit, so no half-finished stage shows on it.
    BitBlt(target, at.x - origin.x, at.y - origin.y, w, h, back.Get(), 0, 0, SRCCOPY);
    BitBlt(source.Get(), 0, 0, w, h, saved.Get(), 0, 0, SRCCOPY);
  }
  bitmap.UnlockBits();
}

void ScrollCanvasRect(CPortCanvas& canvas, const CRect& rect, int32_t x, int32_t y, CRect* uncovered) {
  ScrollLogicalRect(canvas, rect, x, y, nullptr, uncovered);
}

// The region must already exist, as ScrollDC only changes its shape.
void ScrollCanvasRect(CPortCanvas& canvas, const CRect& rect, int32_t x, int32_t y, HRGN uncovered) {
  ScrollLogicalRect(canvas, rect, x, y, uncovered, nullptr);
}

// The result stays empty when the bitmap cannot be locked or described.
void GetRTFPicture(CAddressableBitmap& bitmap, CString& out) {
  out.Clear();
  HBITMAP handle = bitmap.LockBits();
  BITMAP info{};
  if (handle && GetObjectA(handle, sizeof info, &info) == static_cast<int>(sizeof info)) {
    CTextTemplate text("{\\pict\\picw<dx>\\pich<dy>\\wbitmap0\\wbmwidthbytes<widthBytes>\\wbmbitspixel<bitsPixel>\n",
                       nullptr, kTemplateNoGlobals);
    // The cast keeps the low 16 bits: a width of 70000 would be written as 4464.
    text.ReplaceInt("dx", static_cast<uint16_t>(info.bmWidth));
    text.ReplaceInt("dy", static_cast<uint16_t>(info.bmHeight));
    text.ReplaceInt("widthBytes", static_cast<uint16_t>(info.bmWidthBytes));
    text.ReplaceInt("bitsPixel", info.bmBitsPixel);
    out = text.GetString();
    // With no buffer the call only returns the byte count, which sizes the vector for the second
    // call.
    LONG size = GetBitmapBits(handle, 0, nullptr);
    std::vector<uint8_t> bits(static_cast<size_t>(size));
    GetBitmapBits(handle, size, bits.data());
    for (size_t i = 0; i < bits.size(); ++i) {
      char hex[2];
      ByteToHex(bits[i], hex);
      out.Append(hex, 2);
      // Breaks the line after every 64 bytes, which is 128 hex digits.
      if (i % 64 == 63) out.AppendChar('\n');
    }
    // Closes the group that the template's first brace opened.
    out.Append("\n}\n");
  }
  bitmap.UnlockBits();
}

}  // namespace Ulvo

// platform/GdiBlit.cpp: bit-block transfers between device contexts (BitBlt, StretchBlt) with
// any ternary raster operation, and scrolling.

#include "platform/internal/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Platform::Gdi {
namespace {

constexpr int64_t kMaxExtent = 1 << 24;

// The ternary raster operation `rop3` (bit P*4 + S*2 + D of it) on one byte of each operand.
uint8_t Ternary(uint8_t rop3, uint8_t p, uint8_t s, uint8_t d) {
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((rop3 >> i) & 1)) continue;
    uint8_t term = static_cast<uint8_t>(((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d));
    out |= term;
  }
  return out;
}

COLORREF Combine(uint8_t rop3, COLORREF p, COLORREF s, COLORREF d) {
  return RGB(Ternary(rop3, GetRValue(p), GetRValue(s), GetRValue(d)), Ternary(rop3, GetGValue(p), GetGValue(s), GetGValue(d)),
             Ternary(rop3, GetBValue(p), GetBValue(s), GetBValue(d)));
}

// The source pixel as the destination sees it: a 1-bit source into a colour destination
// takes the destination's text colour for 0 bits and its background colour for 1 bits; a
// colour source into a 1-bit destination is white where it has the source's background colour.
COLORREF SourceColour(const CDeviceContext& destination, const CBitmapObject& from, COLORREF sourceBkColor, int x,
                      int y) {
  const CBitmapObject& to = *destination.state.bitmap;
  if (from.bitsPerPixel == 1 && to.bitsPerPixel != 1) {
    int bit = (from.pixels[static_cast<size_t>(y) * from.stride + (x >> 3)] >> (7 - (x & 7))) & 1;
    return bit ? destination.state.bkColor : destination.state.textColor;
  }
  COLORREF c = from.GetPixel(x, y);
  if (to.bitsPerPixel == 1 && from.bitsPerPixel != 1) return c == sourceBkColor ? RGB(255, 255, 255) : RGB(0, 0, 0);
  return c;
}

// Rows [first, last] of a bitmap as a bitmap of their own; null when memory runs out.
std::unique_ptr<CBitmapObject> CopyRows(const CBitmapObject& bitmap, int first, int last) {
  auto copy = std::make_unique<CBitmapObject>();
  copy->width = bitmap.width;
  copy->height = last - first + 1;
  copy->bitsPerPixel = bitmap.bitsPerPixel;
  copy->stride = bitmap.stride;
  copy->colours = bitmap.colours;
  size_t bytes = static_cast<size_t>(copy->height) * static_cast<size_t>(bitmap.stride);
  copy->owned.reset(new (std::nothrow) uint8_t[bytes]);
  if (!copy->owned) return nullptr;
  std::memcpy(copy->owned.get(), bitmap.pixels + static_cast<size_t>(first) * bitmap.stride, bytes);
  copy->pixels = copy->owned.get();
  return copy;
}

bool UsesSource(uint8_t rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }

bool Transfer(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sw,
              int sh, DWORD rop) {
  CDeviceContext* destination = AsDeviceContext(destinationHandle);
  CDeviceContext* source = AsDeviceContext(sourceHandle);
  uint8_t rop3 = static_cast<uint8_t>(rop >> 16);
  bool needsSource = UsesSource(rop3);
  if (!destination || (needsSource && !source)) return false;
  if (width == 0 || height == 0 || std::abs(int64_t{width}) >= kMaxExtent || std::abs(int64_t{height}) >= kMaxExtent)
    return true;
  if (width < 0) {
    x += width;
    width = -width;
    sx += sw;
    sw = -sw;
  }
  if (height < 0) {
    y += height;
    height = -height;
    sy += sh;
    sh = -sh;
  }
  CSurface surface(*destination);
  const CBitmapObject& target = surface.Bitmap();
  COLORREF pattern = destination->state.brush->logBrush.lbColor;
  int dx0 = x + surface.OffsetX(), dy0 = y + surface.OffsetY();
  int sox = needsSource ? source->state.viewportOrg.x : 0, soy = needsSource ? source->state.viewportOrg.y : 0;
  int i0 = std::max(0, -dx0), i1 = std::min(width, target.width - dx0);
  int j0 = std::max(0, -dy0), j1 = std::min(height, target.height - dy0);
  // Each destination pixel takes the source pixel under its centre (mirrored for a negative size).
  auto sourceRow = [&](int j) { return sy + soy + static_cast<int64_t>(std::floor((j + 0.5) * sh / height)); };
  const CBitmapObject* from = needsSource ? source->state.bitmap : nullptr;
  // A transfer within one bitmap reads a copy of the source rows, so that it never reads a
  // pixel it has already written.
  std::unique_ptr<CBitmapObject> snapshot;
  int64_t snapshotRow = 0;
  if (from && from->pixels == target.pixels && j0 < j1) {
    int64_t a = sourceRow(j0), b = sourceRow(j1 - 1);
    int64_t first = std::max<int64_t>(0, std::min(a, b)), last = std::min<int64_t>(from->height - 1, std::max(a, b));
    if (first <= last) {
      snapshot = CopyRows(*from, static_cast<int>(first), static_cast<int>(last));
      if (!snapshot) return false;
      snapshotRow = first;
    }
  }
  const CBitmapObject* read = snapshot ? snapshot.get() : from;
  for (int j = j0; j < j1; ++j) {
    int py = dy0 + j;
    int64_t fy = sourceRow(j);
    for (int i = i0; i < i1; ++i) {
      COLORREF s = 0;
      if (from) {
        int64_t fx = sx + sox + static_cast<int64_t>(std::floor((i + 0.5) * sw / width));
        if (fx < 0 || fy < 0 || fx >= from->width || fy >= from->height) continue;
        s = SourceColour(*destination, *read, source->state.bkColor, static_cast<int>(fx),
                         static_cast<int>(fy - snapshotRow));
      }
      surface.FillSpan(py, dx0 + i, dx0 + i + 1, Combine(rop3, pattern, s, target.GetPixel(dx0 + i, py)));
    }
  }
  return true;
}

}  // namespace
}  // namespace Platform::Gdi

using namespace Platform::Gdi;

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
  return Transfer(destination, x, y, width, height, source, sx, sy, width, height, rop) ? 1 : 0;
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop) {
  return Transfer(destination, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, rop) ? 1 : 0;
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  const CBitmapObject& bitmap = *dc->state.bitmap;
  RECT area = scroll ? *scroll : RECT{-dc->state.viewportOrg.x, -dc->state.viewportOrg.y,
                                      bitmap.width - dc->state.viewportOrg.x, bitmap.height - dc->state.viewportOrg.y};
  if (clip) area = {std::max(area.left, clip->left), std::max(area.top, clip->top), std::min(area.right, clip->right),
                    std::min(area.bottom, clip->bottom)};
  if (area.left >= area.right || area.top >= area.bottom) {
    if (updateRect) *updateRect = {0, 0, 0, 0};
    return 1;
  }
  // Copy through the device context's own clip, limited to the area.
  SDCState kept = dc->state;
  HRGN limit = CreateRectRgn(area.left + kept.viewportOrg.x, area.top + kept.viewportOrg.y, area.right + kept.viewportOrg.x,
                             area.bottom + kept.viewportOrg.y);
  if (kept.hasClip) {
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    GetClipRgn(hdc, current);
    CombineRgn(limit, limit, current, RGN_AND);
    DeleteObject(current);
  }
  SelectClipRgn(hdc, limit);
  Transfer(hdc, area.left + dx, area.top + dy, area.right - area.left, area.bottom - area.top, hdc, area.left, area.top,
           area.right - area.left, area.bottom - area.top, SRCCOPY);
  dc->state.hasClip = kept.hasClip;
  dc->state.clip = kept.clip;
  // What the move uncovers.
  RECT moved{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
  HRGN uncovered = CreateRectRgn(area.left, area.top, area.right, area.bottom);
  HRGN cover = CreateRectRgn(moved.left, moved.top, moved.right, moved.bottom);
  CombineRgn(uncovered, uncovered, cover, RGN_DIFF);
  if (update) CombineRgn(update, uncovered, nullptr, RGN_COPY);
  if (updateRect) GetRgnBox(uncovered, updateRect);
  DeleteObject(cover);
  DeleteObject(uncovered);
  DeleteObject(limit);
  return 1;
}

// platform/GdiBitmap.cpp: bitmaps of the GDI stand-in (their own pixels or their creator's) and
// the clipped drawing surface that every drawing call writes through.

#include "platform/internal/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Platform::Gdi {
namespace {

// Also keeps the stride of an accepted bitmap well within the int it is stored in.
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;

// The squared distance is enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits an
// int easily.
int ColorDistance(COLORREF a, COLORREF b) {
  int dr = GetRValue(a) - GetRValue(b), dg = GetGValue(a) - GetGValue(b), db = GetBValue(a) - GetBValue(b);
  return dr * dr + dg * dg + db * db;
}

// The sizes and depths a bitmap can have.
bool IsBitmapShape(int width, int height, int bitsPerPixel) {
  return width >= 1 && height >= 1 && (bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 24);
}

// Answers null for an unsupported shape, a bitmap over the size limit or failed memory, so callers
// must check before registering it.
std::unique_ptr<CBitmapObject> NewOwnedBitmap(int width, int height, int bitsPerPixel) {
  if (!IsBitmapShape(width, height, bitsPerPixel)) return nullptr;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 units, so
  // 32 bytes. The 64-bit type keeps width times depth from overflowing an int.
  int64_t stride = ((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32) * 4;
  if (stride * height > kMaxBitmapBytes) return nullptr;
  auto bitmap = std::make_unique<CBitmapObject>();
  // The trailing () zeroes the pixels, which reads as black at each depth, since index 0 of the
  // tables below is black. nothrow turns lack of memory into a null answer.
  bitmap->owned.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stride * height)]());
  if (!bitmap->owned) return nullptr;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = bitsPerPixel;
  bitmap->stride = static_cast<int>(stride);
  bitmap->pixels = bitmap->owned.get();
  if (bitsPerPixel == 1) bitmap->colours = {RGB(0, 0, 0), RGB(255, 255, 255)};
  if (bitsPerPixel == 8)
    for (int i = 0; i < 256; ++i) bitmap->colours.push_back(RGB(i, i, i));
  return bitmap;
}

inline void FillRow24(uint8_t* row, int a, int e, uint8_t blue, uint8_t green, uint8_t red) {
  // Equal channels make all bytes of the span the same, so one memset replaces the loop over
  // pixels.
  if (blue == green && green == red) {  // greys, white and black above all
    std::memset(row + 3 * a, blue, static_cast<size_t>(3 * (e - a)));
    return;
  }
  for (uint8_t* p = row + 3 * a; p < row + 3 * e; p += 3) {
    p[0] = blue;
    p[1] = green;
    p[2] = red;
  }
}

// target + ((source - target) * coverage +/- 127) / 255, the division truncating, computed on
// the distance's magnitude so that it divides unsigned.
inline uint8_t Blend(int target, int source, int coverage) {
  // Adding 127 rounds to the nearest value: target 200, source 0, coverage 128 gives 25727 / 255 =
  // 100, so the result is 100. Coverage 255 gives the source exactly.
  if (source >= target) return static_cast<uint8_t>(target + static_cast<unsigned>((source - target) * coverage + 127) / 255u);
  return static_cast<uint8_t>(target - static_cast<unsigned>((target - source) * coverage + 127) / 255u);
}

inline bool IsGrey(const int source[3]) { return source[0] == source[1] && source[1] == source[2]; }

inline void BlendRow24(uint8_t* row, int a, int e, const int source[3], int coverage, bool greySource) {
  for (uint8_t* p = row + 3 * a; p < row + 3 * e; p += 3) {
    // Grey over grey, as text mostly is, stays grey: one channel does for all three.
    if (greySource && p[0] == p[1] && p[1] == p[2]) {
      p[0] = p[1] = p[2] = Blend(p[0], source[0], coverage);
      continue;
    }
    for (int k = 0; k < 3; ++k) p[k] = Blend(p[k], source[k], coverage);
  }
}

}  // namespace

COLORREF CBitmapObject::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
  switch (bitsPerPixel) {
    // Pixels are stored blue, green, red, hence the reversed offsets.
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 8: {
      // The colour table may be shorter than 256 entries; an index beyond its end reads as black.
      size_t i = row[x];
      return i < colours.size() ? colours[i] : RGB(0, 0, 0);
    }
    default: {
      // The leftmost pixel is the highest bit of its byte: x = 10 lies in byte 1, shifted down by
      // 7 - 2 = 5.
      size_t i = (row[x >> 3] >> (7 - (x & 7))) & 1;
      return i < colours.size() ? colours[i] : RGB(0, 0, 0);
    }
  }
}

// The lowest index wins a tie, and an empty table gives 0.
int CBitmapObject::NearestIndex(COLORREF colour) const {
  int best = 0, bestDistance = INT32_MAX;
  for (size_t i = 0; i < colours.size(); ++i) {
    int d = ColorDistance(colours[i], colour);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Takes the bitmap, viewport origin and clip from the device context as they are now. Spans are
// given in device pixels, so callers add the offsets themselves. No rectangle of m_clip reaches
// outside the bitmap; the pixel writers rely on this and check no other bounds.
CSurface::CSurface(CDeviceContext& dc) : m_bitmap(dc.state.bitmap) {
  m_bounds = {0, 0, m_bitmap->width, m_bitmap->height};
  m_offsetX = dc.state.viewportOrg.x;
  m_offsetY = dc.state.viewportOrg.y;
  if (!dc.state.hasClip) {
    if (m_bitmap->width > 0 && m_bitmap->height > 0) m_clip.push_back(m_bounds);
    return;
  }
  // Parts of the clip beyond the bitmap are cut off and empty remains dropped. If none is left,
  // drawing calls run through without writing.
  for (const RECT& r : dc.state.clip) {
    RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, m_bitmap->width),
           std::min<LONG>(r.bottom, m_bitmap->height)};
    if (c.left < c.right && c.top < c.bottom) m_clip.push_back(c);
  }
}

// Calls `write` with the row's start and the part [a, b) of the span inside each clip rectangle.
// The rectangles have to be disjoint: a pixel in two of them would be blended twice, or inverted
// and back again.
template <class Write>
void CSurface::ForClipped(int y, int x0, int x1, Write write) {
  for (const RECT& c : m_clip) {
    if (y < c.top || y >= c.bottom) continue;
    int a = std::max(x0, static_cast<int>(c.left)), b = std::min(x1, static_cast<int>(c.right));
    if (a < b) write(m_bitmap->pixels + static_cast<size_t>(y) * m_bitmap->stride, a, b);
  }
}

void CSurface::FillSpan(int y, int x0, int x1, COLORREF colour) {
  CBitmapObject& b = *m_bitmap;
  if (b.bitsPerPixel == 24) {
    uint8_t blue = GetBValue(colour), green = GetGValue(colour), red = GetRValue(colour);
    ForClipped(y, x0, x1, [&](uint8_t* row, int a, int e) { FillRow24(row, a, e, blue, green, red); });
  } else if (b.bitsPerPixel == 8) {
    int index = b.NearestIndex(colour);
    ForClipped(y, x0, x1, [&](uint8_t* row, int a, int e) { std::memset(row + a, index, static_cast<size_t>(e - a)); });
  } else {
    bool set = b.NearestIndex(colour) == 1;
    ForClipped(y, x0, x1, [&](uint8_t* row, int a, int e) {
      // Single bits up to the next byte boundary, whole bytes by memset, then the remaining bits.
      // For a = 3 and e = 21, pixels 3 to 7 are set singly, byte 1 covers 8 to 15, and the last
      // loop does 16 to 20.
      while (a < e && (a & 7)) {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (a & 7));
        row[a >> 3] = set ? (row[a >> 3] | bit) : (row[a >> 3] & ~bit);
        ++a;
      }
      if (e - a >= 8) {
        std::memset(row + (a >> 3), set ? 0xFF : 0x00, static_cast<size_t>((e - a) >> 3));
        a += (e - a) & ~7;
      }
      for (; a < e; ++a) {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (a & 7));
        row[a >> 3] = set ? (row[a >> 3] | bit) : (row[a >> 3] & ~bit);
      }
    });
  }
}

void CSurface::BlendSpan(int y, int x0, int x1, COLORREF colour, int coverage) {
  if (coverage <= 0) return;
  // Pixels holding an index cannot hold a mixture, so at these depths coverage of 128 or more
  // draws the full colour and less draws nothing. At 24 bits only full coverage comes here, as a
  // plain fill.
  if (coverage >= 255 || m_bitmap->bitsPerPixel != 24) {
    if (coverage >= 128) FillSpan(y, x0, x1, colour);
    return;
  }
  int source[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  bool grey = IsGrey(source);
  ForClipped(y, x0, x1, [&](uint8_t* row, int a, int e) { BlendRow24(row, a, e, source, coverage, grey); });
}

// Draws a glyph's runs at originX and the baseline. Glyph y counts upwards and bitmap rows
// downwards, hence baseline - y - 1: with the baseline at 20, a run at y = 0 goes to row 19 and
// one at y = -1 to row 20.
void CSurface::BlendCoverage(const std::vector<SCoverage>& runs, const FT_BBox& box, int originX, int baseline,
                             COLORREF colour, bool threshold) {
  auto level = [threshold](int coverage) { return CoverageLevel(coverage, threshold); };
  // Indexed bitmaps and clips of several rectangles, or none, take the general path, where
  // BlendSpan clips each run and handles the depth.
  if (m_bitmap->bitsPerPixel != 24 || m_clip.size() != 1) {
    for (const SCoverage& run : runs)
      BlendSpan(baseline - run.y - 1, originX + run.x, originX + run.x + run.len, colour, level(run.coverage));
    return;
  }
  // One clip rectangle: the runs go straight to the rows, clipped one by one only when the
  // glyph is not wholly inside it.
  const RECT& c = m_clip.front();
  // `box` must enclose all runs, because when it fits the clip the per-run checks are skipped and
  // a run outside it would be written unclipped. With baseline 20, yMax 12 and yMin -3 the glyph
  // fills rows 8 to 22, so the clip must reach from 8 or less to 23 or more.
  bool inside = originX + box.xMin >= c.left && originX + box.xMax <= c.right && baseline - box.yMax >= c.top &&
                baseline - box.yMin <= c.bottom;
  uint8_t blue = GetBValue(colour), green = GetGValue(colour), red = GetRValue(colour);
  int source[3] = {blue, green, red};
  bool grey = IsGrey(source);
  // Locals: stores to the pixels could otherwise be taken to change the bitmap's fields.
  uint8_t* const pixels = m_bitmap->pixels;
  const size_t stride = static_cast<size_t>(m_bitmap->stride);
  const RECT clip = c;
  for (const SCoverage& run : runs) {
    int coverage = level(run.coverage);
    if (coverage <= 0) continue;
    int y = baseline - run.y - 1, a = originX + run.x, e = a + run.len;
    if (!inside) {
      if (y < clip.top || y >= clip.bottom) continue;
      a = std::max(a, static_cast<int>(clip.left));
      e = std::min(e, static_cast<int>(clip.right));
      if (a >= e) continue;
    }
    uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    // Full coverage needs no look at the pixels underneath; both branches give what BlendSpan
    // would.
    if (coverage >= 255) FillRow24(row, a, e, blue, green, red);
    else BlendRow24(row, a, e, source, coverage, grey);
  }
}

// Flips the stored bits, so a second call over the same span restores it. In an indexed bitmap
// this inverts the index and not the colour: 10 becomes 245, and what that shows depends on the
// table.
void CSurface::InvertSpan(int y, int x0, int x1) {
  int bits = m_bitmap->bitsPerPixel;
  ForClipped(y, x0, x1, [&](uint8_t* row, int a, int e) {
    if (bits == 24) {
      for (uint8_t* p = row + 3 * a; p < row + 3 * e; ++p) *p = static_cast<uint8_t>(~*p);
    } else if (bits == 8) {
      for (uint8_t* p = row + a; p < row + e; ++p) *p = static_cast<uint8_t>(~*p);
    } else {
      for (int x = a; x < e; ++x) row[x >> 3] ^= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  });
}

bool CSurface::IsVisible(int x, int y) const {
  for (const RECT& c : m_clip)
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  return false;
}

// The overlap must have both width and height, so rectangles that merely share an edge do not
// count, nor does an empty r.
bool CSurface::IsRectVisible(const RECT& r) const {
  for (const RECT& c : m_clip)
    if (std::max(r.left, c.left) < std::min(r.right, c.right) && std::max(r.top, c.top) < std::min(r.bottom, c.bottom))
      return true;
  return false;
}

}  // namespace Platform::Gdi

using namespace Platform::Gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  // While the context still holds its stock bitmap the result is monochrome; otherwise, also for a
  // null handle, it has 24 bits. For a colour bitmap, pass a context with a bitmap of its own
  // selected.
  int bits = dc && dc->state.bitmap->stock ? 1 : 24;
  auto bitmap = NewOwnedBitmap(width, height, bits);
  return bitmap ? RegisterObject(std::move(bitmap)) : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1) return nullptr;
  auto bitmap = NewOwnedBitmap(width, height, static_cast<int>(bitsPerPixel));
  if (!bitmap) return nullptr;
  if (bits) {
    // The caller's rows are padded to 2 bytes, ours to 4, so they are copied one by one: 10 pixels
    // of 24 bits take 30 bytes there and 32 here. `bits` must hold height such rows; with null the
    // bitmap stays black.
    size_t source = bitmap->WordAlignedRowBytes();
    for (int y = 0; y < height; ++y)
      std::memcpy(bitmap->pixels + static_cast<size_t>(y) * bitmap->stride,
                  static_cast<const uint8_t*>(bits) + y * source, std::min<size_t>(source, bitmap->stride));
  }
  return RegisterObject(std::move(bitmap));
}

LONG GetBitmapBits(HBITMAP handle, LONG size, void* bits) {
  CBitmapObject* bitmap = AsBitmap(handle);
  if (!bitmap) return 0;
  size_t row = bitmap->WordAlignedRowBytes();
  size_t needed = row * static_cast<size_t>(bitmap->height);
  // A null buffer asks for the size needed.
  if (!bits) return static_cast<LONG>(needed);
  size_t room = size > 0 ? static_cast<size_t>(size) : 0, copied = 0;
  // Copies whole rows only: with rows of 30 bytes and room for 70, two rows are copied and the
  // answer is 60. A negative size counts as no room.
  for (int y = 0; y < bitmap->height && copied + row <= room; ++y, copied += row)
    std::memcpy(static_cast<uint8_t*>(bits) + copied, bitmap->pixels + static_cast<size_t>(y) * bitmap->stride, row);
  return static_cast<LONG>(copied);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return CLR_INVALID;
  CSurface surface(*dc);
  int dx = x + surface.OffsetX(), dy = y + surface.OffsetY();
  // A pixel clipped away answers CLR_INVALID even if the bitmap has it.
  return surface.IsVisible(dx, dy) ? surface.Bitmap().GetPixel(dx, dy) : CLR_INVALID;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return CLR_INVALID;
  CSurface surface(*dc);
  int dx = x + surface.OffsetX(), dy = y + surface.OffsetY();
  if (!surface.IsVisible(dx, dy)) return CLR_INVALID;
  surface.FillSpan(dy, dx, dx + 1, colour);
  // Reads the pixel back, because an indexed bitmap stores the nearest colour of its table, which
  // may differ from the one asked for.
  return surface.Bitmap().GetPixel(dx, dy);
}

HBITMAP Platform::CreateBitmapOverMemory(int width, int height, int bitsPerPixel, int stride, void* pixels,
                                         const COLORREF* colours, int colourCount) {
  if (!pixels || !IsBitmapShape(width, height, bitsPerPixel)) return nullptr;
  // The stride is in bytes and must hold a full row: 10 pixels of 24 bits need at least 30. This
  // also refuses zero and negative strides.
  if (static_cast<int64_t>(stride) * 8 < static_cast<int64_t>(width) * bitsPerPixel) return nullptr;
  auto bitmap = std::make_unique<CBitmapObject>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = bitsPerPixel;
  bitmap->stride = stride;
  // `owned` stays empty, so the memory remains the caller's and must outlive the bitmap's use;
  // drawing changes it directly.
  bitmap->pixels = static_cast<uint8_t*>(pixels);
  HBITMAP handle = RegisterObject(std::move(bitmap));
  SetBitmapColorTable(handle, colours, colourCount);
  return handle;
}

void Platform::SetBitmapColorTable(HBITMAP handle, const COLORREF* colours, int colourCount) {
  CBitmapObject* bitmap = AsBitmap(handle);
  // 24-bit pixels carry their colour themselves and need no table.
  if (!bitmap || bitmap->bitsPerPixel == 24) return;
  // A negative count is taken as zero, and `colours` may then be null.
  bitmap->colours.assign(colours, colours + std::max(0, colourCount));
  // Every index the pixels can hold must name a colour.
  size_t size = bitmap->bitsPerPixel == 1 ? 2 : 256;
  if (bitmap->colours.size() > size) bitmap->colours.resize(size);
  // With at least one entry, the index 0 that NearestIndex falls back on names a colour.
  if (bitmap->colours.empty()) bitmap->colours.push_back(RGB(0, 0, 0));
}

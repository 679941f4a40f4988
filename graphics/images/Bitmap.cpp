// graphics/images/Bitmap.cpp: pixel memory, pixel access and content bounds of the addressable
// bitmaps, the colour-table bitmaps, and the module-wide pixel reader.

#include "graphics/images/Bitmap.h"

#include "graphics/internal/PixelFormats.h"

#include "platform/GdiDraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Ulvo {

using namespace Internal;

// CBitmap

CBitmap::~CBitmap() {
  if (m_handle) DeleteObject(m_handle);
}

void ReleaseOwnedBitmap(CBitmap*& bitmap) {
  delete bitmap;
  bitmap = nullptr;
}

// CAddressableBitmap

namespace {

// Rows are padded to a multiple of 4 bytes, as GDI expects of bitmap memory. A width of 10 needs 2
// bytes in monochrome, 30 in RGB and 10 otherwise, which become 4, 32 and 12. The 64-bit
// arithmetic keeps 3 * width from overflowing for any 32-bit width.
int64_t BytesPerRow(int64_t width, EPixelFormat format) {
  const int64_t bytes = format == EPixelFormat::Monochrome ? (width + 7) / 8
                        : format == EPixelFormat::RGB      ? 3 * width
                                                           : width;
  return (bytes + 3) / 4 * 4;
}

}  // namespace

void CAddressableBitmap::SFree::operator()(uint8_t* p) const {
  std::free(p);
}

CAddressableBitmap::CAddressableBitmap(int32_t width, int32_t height, EPixelFormat format)
    : CBitmap(width, height), m_format(format) {
  if (width < 0 || height < 0) {
    m_status = E_BadArgument;
  } else {
    const int64_t stride = BytesPerRow(width, format);
    // Tested by division, so that the product is formed only once it is known to be small.
    if (stride > kMaxBitmapBytes || (height > 0 && stride > kMaxBitmapBytes / height)) {
      m_status = E_TooMuchData;
    } else {
      m_stride = static_cast<int32_t>(stride);
      // A width or height of 0 gives 0 bytes; the allocation then asks for 1, because calloc may
      // return null for 0 and that would be reported as E_Alloc.
      const int64_t bytes = stride * height;
      // calloc: a large zeroed block costs no page until it is drawn on.
      m_pixels.reset(static_cast<uint8_t*>(std::calloc(bytes > 0 ? static_cast<size_t>(bytes) : 1, 1)));
      if (!m_pixels) m_status = E_Alloc;
    }
  }
  // A bitmap without pixels is empty, so that no loop over its size touches memory.
  if (!m_pixels) {
    m_width = 0;
    m_height = 0;
    m_stride = 0;
  }
}

HBITMAP CAddressableBitmap::LockBits() {
  m_handleLent = 1;
  // The device handle lies over the pixel memory; made on first need, its colour table kept
  // up to date with the bitmap's.
  if (m_pixels && m_format != EPixelFormat::Grey) {
    // The colours are gathered on every lock, not only when the handle is made, because
    // SetColorTable replaces the table without touching an existing handle. RGB bitmaps have no
    // device colour table, so 24 bits skips the update.
    std::vector<COLORREF> colours;
    if (m_colorTable)
      for (const CRGBColor& c : *m_colorTable) colours.push_back(c.GetColorRef());
    const int bits = m_format == EPixelFormat::RGB ? 24 : m_format == EPixelFormat::Palette ? 8 : 1;
    if (!m_handle)
      m_handle = Platform::CreateBitmapOverMemory(m_width, m_height, bits, m_stride, m_pixels.get(), colours.data(),
                                                  static_cast<int>(colours.size()));
    else if (bits != 24)
      Platform::SetBitmapColorTable(m_handle, colours.data(), static_cast<int>(colours.size()));
  }
  return m_handle;
}

void CAddressableBitmap::UnlockBits() {
  m_handleLent = 0;
}

int CAddressableBitmap::RemapColorIndex(int index, CColorList&) {
  return index;
}

// Accesses nest: only the step from 0 to 1 locks and only the step back to 0 unlocks. Each call
// therefore needs its matching EndPixelAccess, which CPixelAccess objects in the methods below
// pair by scope.
void CAddressableBitmap::BeginPixelAccess() {
  if (m_accessCount++ == 0) LockBits();
}

void CAddressableBitmap::EndPixelAccess() {
  if (--m_accessCount == 0) UnlockBits();
}

// Null stands for the whole bitmap. A given rectangle is normalised in a copy, so the caller's own
// stays as it was. False means that nothing is left to work on, including for an empty bitmap.
bool CAddressableBitmap::ClipRect(const CRect* rect, CRect& clipped) const {
  const CRect all = GetBounds();
  if (rect == nullptr) {
    clipped = all;
    return all.right > 0 && all.bottom > 0;
  }
  CRect r = *rect;
  NormalizeRect(r);
  return RectIntersection(all, r, clipped);
}

uint32_t CAddressableBitmap::GetPixelValue(int32_t x, int32_t y) const {
  // The result 0 for a point outside is also a possible pixel value, so a caller that must tell
  // them apart checks the point first.
  if (!Contains(x, y)) return 0;
  // The cast comes before the multiplication, so the row offset is formed in size_t and not in
  // 32-bit int.
  const uint8_t* row = m_pixels.get() + static_cast<size_t>(y) * m_stride;
  return DispatchPixelFormat(m_format, [&](auto f) { return f.Value(row, x); });
}

void CAddressableBitmap::SetPixelValue(int32_t x, int32_t y, uint32_t value) {
  if (!Contains(x, y)) return;
  CPixelAccess access(*this);
  uint8_t* row = m_pixels.get() + static_cast<size_t>(y) * m_stride;
  DispatchPixelFormat(m_format, [&](auto f) { f.SetValue(row, x, value); });
}

// The colour is left untouched for a point outside the bitmap and for an index the colour table
// lacks, so the caller should set it to a default beforehand.
void CAddressableBitmap::GetPixelColor(int32_t x, int32_t y, CRGBColor& colour) const {
  if (!Contains(x, y)) return;
  const uint8_t* row = m_pixels.get() + static_cast<size_t>(y) * m_stride;
  switch (m_format) {
    case EPixelFormat::RGB:
      colour = CRGBColor(SRGBFormat::ColorRef(row, x));
      return;
    case EPixelFormat::Grey: {
      const uint8_t v = row[x];
      colour = CRGBColor(RGB(v, v, v));
      return;
    }
    case EPixelFormat::Monochrome:
    case EPixelFormat::Palette: {
      const uint32_t index = GetPixelValue(x, y);
      if (m_colorTable && index < m_colorTable->size()) colour = (*m_colorTable)[index];
      return;
    }
  }
}

void CAddressableBitmap::SetPixelColor(int32_t x, int32_t y, const CColor& colour) {
  if (!Contains(x, y)) return;
  CPixelAccess access(*this);
  uint8_t* row = m_pixels.get() + static_cast<size_t>(y) * m_stride;
  switch (m_format) {
    case EPixelFormat::RGB: {
      const COLORREF c = colour.GetColorRef();
      // Pixels lie in memory as blue, green, red, the byte order of 24-bit Windows bitmaps.
      uint8_t* p = row + 3 * x;
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
      return;
    }
    case EPixelFormat::Grey:
      // The weights add up to 1, so the result stays within 0 to 255, and the 0.5 rounds to
      // nearest. Components 0, 255, 0 give 150.45 + 0.5, stored as 150.
      row[x] = static_cast<uint8_t>(0.3 * colour.GetRed(0, 255) + 0.59 * colour.GetGreen(0, 255) +
                                    0.11 * colour.GetBlue(0, 255) + 0.5);
      return;
    case EPixelFormat::Monochrome:
      // Only a colour found at entry 0 clears the bit; any other colour, or a missing table, sets
      // it. With the table white, black this makes everything but white black.
      SMonochromeFormat::SetValue(row, x, m_colorTable && FindColor(*m_colorTable, colour) == 0 ? 0 : 1);
      return;
    case EPixelFormat::Palette: {
      // A colour missing from the table is stored as 255, which names no colour on reading as long
      // as the table has fewer than 256 entries.
      const int i = m_colorTable ? FindColor(*m_colorTable, colour) : -1;
      row[x] = static_cast<uint8_t>(i >= 0 ? i : 255);
      return;
    }
  }
}

namespace {

// The "differs from the background value" test of one format, reading rows directly.
template <class Format>
auto ValueDiffers(const uint8_t* pixels, int32_t stride, uint32_t background) {
  // The comparison is on stored values, so the background must be given in the bitmap's own
  // format: an index, a grey level or an RGB value, not a colour to be looked up. Choosing the
  // format by template keeps the dispatch outside the pixel loop.
  return [=](int32_t x, int32_t y) { return Format::Value(pixels + static_cast<size_t>(y) * stride, x) != background; };
}

}  // namespace

bool CAddressableBitmap::GetContentBounds(CRect& bounds, uint32_t background) {
  CPixelAccess access(*this);
  bounds = GetBounds();
  return DispatchPixelFormat(m_format, [&](auto f) {
    return FindContentBounds(bounds, ValueDiffers<decltype(f)>(m_pixels.get(), m_stride, background));
  });
}

bool CAddressableBitmap::TrimTop(CRect& r, uint32_t background) {
  return Trim(r, background, static_cast<int>(EEdge::Top));
}

bool CAddressableBitmap::TrimBottom(CRect& r, uint32_t background) {
  return Trim(r, background, static_cast<int>(EEdge::Bottom));
}

bool CAddressableBitmap::TrimLeft(CRect& r, uint32_t background) {
  return Trim(r, background, static_cast<int>(EEdge::Left));
}

bool CAddressableBitmap::TrimRight(CRect& r, uint32_t background) {
  return Trim(r, background, static_cast<int>(EEdge::Right));
}

// The work is done on the clipped copy and r is written only on success, so a failed trim leaves
// it unchanged. On success r also comes back cut to the bitmap, even on edges that were not
// trimmed.
bool CAddressableBitmap::Trim(CRect& r, uint32_t background, int edge) {
  CPixelAccess access(*this);
  CRect clipped;
  if (!ClipRect(&r, clipped)) return false;
  const bool found = DispatchPixelFormat(m_format, [&](auto f) {
    return TrimEdge(clipped, static_cast<EEdge>(edge), ValueDiffers<decltype(f)>(m_pixels.get(), m_stride, background));
  });
  if (found) r = clipped;
  return found;
}

std::vector<uint32_t> CAddressableBitmap::GetUsedKeys(const CRect* rect) {
  CRect r;
  if (!ClipRect(rect, r)) return {};
  CPixelAccess access(*this);
  const auto entries = DispatchPixelFormat(m_format, [&](auto f) {
    return CountColumnRuns<decltype(f)>(m_pixels.get(), static_cast<size_t>(m_stride), r);
  });
  std::vector<uint32_t> keys;
  keys.reserve(entries.size());
  for (const auto& e : entries) keys.push_back(e.key);
  return keys;
}

// CColorTableBitmap

CColorTableBitmap::CColorTableBitmap(int32_t width, int32_t height, EPixelFormat format)
    : CAddressableBitmap(width, height, format) {
  // The base class reads colours through this pointer. It is to the member itself, so later
  // assignments to m_ownTable are seen without setting it again.
  m_colorTable = &m_ownTable;
}

int CColorTableBitmap::GetUsedColors(CColorList& list, const CRect* rect) {
  list.clear();
  const std::vector<uint32_t> values = GetUsedKeys(rect);
  // A value outside the colour table names no colour and adds none.
  for (uint32_t v : values)
    if (v < m_ownTable.size()) AddColorIfNew(list, m_ownTable[v]);
  // The count is of pixel values, not of list entries. If values 0, 1 and 5 occur and the table
  // has two colours, the result is 3 while the list holds at most 2.
  return static_cast<int>(values.size());
}

void CColorTableBitmap::SetColorTable(const CColorList& list) {
  m_ownTable = list;
}

void CColorTableBitmap::SetGreyColorTable() {
  m_ownTable.clear();
  m_ownTable.reserve(256);
  // The table runs from white down, so index i is grey level 255 - i: index 0 is white and index
  // 255 black.
  for (int v = 255; v >= 0; --v) m_ownTable.emplace_back(RGB(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)));
}

CPaletteBitmap::CPaletteBitmap(int32_t width, int32_t height, const CColorList& colours)
    : CColorTableBitmap(width, height, EPixelFormat::Palette) {
  m_ownTable = colours;
}

CMonochromeBitmap::CMonochromeBitmap(int32_t width, int32_t height)
    : CColorTableBitmap(width, height, EPixelFormat::Monochrome) {
  // White comes first so that the zeroed memory of a new bitmap reads as white.
  m_ownTable = {WhiteColor(), BlackColor()};
}

// The module-wide pixel reader

namespace {

enum class EReader { None, RGBIndex, Byte, Bit };

// The RGB indices of the last row read, for the parts of the next row that repeat it.
template <class Index>
struct TLastRow {
  // A y of -1 means that no row is remembered. It can never pass for the row above, because reuse
  // also requires y > 0.
  int32_t x = -1;
  int32_t y = -1;
  std::vector<Index> indices;
};

// The reader borrows the bitmap, which must outlive the reads. There is one reader for the module,
// so starting on a second bitmap ends reading of the first. The pointer given to Last only selects
// the overload by index type and is not used.
struct SPixelReader {
  const CAddressableBitmap* bitmap = nullptr;
  const CColorList* list = nullptr;
  EReader kind = EReader::None;
  CColorIndexMap indices;
  TLastRow<int32_t> last32;
  TLastRow<uint8_t> last8;
  TLastRow<int32_t>& Last(int32_t*) { return last32; }
  TLastRow<uint8_t>& Last(uint8_t*) { return last8; }
};

SPixelReader& Reader() {
  static SPixelReader reader;
  return reader;
}

void SetReader(const CAddressableBitmap& bitmap, const CColorList& list, EReader kind) {
  SPixelReader& r = Reader();
  r.bitmap = &bitmap;
  r.list = &list;
  r.kind = kind;
  // Remembered indices belong to the previous bitmap and list, so both rows are forgotten even
  // when the same bitmap is started again.
  r.last32.y = -1;
  r.last8.y = -1;
  // Only RGB pixels need the colour-to-index map; the other kinds deliver the stored value itself
  // as the index.
  if (kind == EReader::RGBIndex) r.indices.Build(list);
}

}  // namespace

void CRGBBitmap::BeginPixelRead(const CColorList& list) {
  SetReader(*this, list, EReader::RGBIndex);
}

void CPaletteBitmap::BeginPixelRead(const CColorList& list) {
  SetReader(*this, list, EReader::Byte);
}

void CMonochromeBitmap::BeginPixelRead(const CColorList& list) {
  SetReader(*this, list, EReader::Bit);
}

namespace {

// The RGB indices of `n` pixels from x of row y. Where a block of the row equals the block above
// it and that row was read last, its indices are taken over; elsewhere each run of one colour is
// looked up once (rendered rows are long runs and repeat the rows above them).
template <class Index>
void ReadRGBRow(SPixelReader& r, int32_t x, int32_t y, int32_t n, Index* out) {
  constexpr int32_t kBlock = 16;
  TLastRow<Index>& last = r.Last(out);
  const size_t stride = static_cast<size_t>(r.bitmap->GetStride());
  const uint8_t* pixels = r.bitmap->GetPixelMemory() + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
  // Remembered indices fit only the same columns, so start and length must match as well as the
  // row. The bytes compared below are those of the row above as it is now, while its indices date
  // from when it was read; after changing pixels, call BeginPixelRead again.
  const bool repeat = y > 0 && last.y == y - 1 && last.x == x && last.indices.size() == static_cast<size_t>(n);
  for (int32_t b = 0; b < n; b += kBlock) {
    // The last block may be short: 40 pixels are handled as 0-15, 16-31 and 32-39.
    const int32_t e = b + kBlock < n ? b + kBlock : n;
    const size_t offset = 3 * static_cast<size_t>(b);
    // Stepping back by one stride is valid only because repeat implies y > 0, so repeat has to be
    // tested first.
    if (repeat && SameBytes(pixels + offset, pixels - stride + offset, 3 * static_cast<size_t>(e - b))) {
      std::copy(last.indices.begin() + b, last.indices.begin() + e, out + b);
      continue;
    }
    // Within a block runs are short: each pixel is held against the one before it.
    uint32_t colour = SRGBFormat::ColorRef(pixels, b);
    auto index = static_cast<Index>(r.indices.Find(colour));
    out[b] = index;
    for (int32_t i = b + 1; i < e; ++i) {
      const uint32_t next = SRGBFormat::ColorRef(pixels, i);
      if (next != colour) {
        colour = next;
        index = static_cast<Index>(r.indices.Find(colour));
      }
      out[i] = index;
    }
  }
  last.indices.assign(out, out + n);
  last.x = x;
  last.y = y;
}

template <class Index>
void ReadRowInto(int32_t x, int32_t y, int32_t count, Index* indices) {
  SPixelReader& r = Reader();
  int32_t n = 0;
  if (r.bitmap != nullptr && x >= 0 && y >= 0 && y < r.bitmap->GetHeight() && x < r.bitmap->GetWidth()) {
    // The run is cut at the right edge: with width 100, x 95 and count 10, n is 5 and the fill at
    // the end writes the other 5. A negative x is not clipped but makes the whole run count as
    // outside.
    n = count < r.bitmap->GetWidth() - x ? count : r.bitmap->GetWidth() - x;
    const uint8_t* row = r.bitmap->GetPixelMemory() + static_cast<size_t>(y) * r.bitmap->GetStride();
    switch (r.kind) {
      case EReader::RGBIndex:
        ReadRGBRow(r, x, y, n, indices);
        break;
      case EReader::Byte:
        for (int32_t i = 0; i < n; ++i) indices[i] = static_cast<Index>(row[x + i]);
        break;
      case EReader::Bit:
        for (int32_t i = 0; i < n; ++i) indices[i] = static_cast<Index>(SMonochromeFormat::Value(row, x + i));
        break;
      case EReader::None:
        n = 0;
        break;
    }
  }
  // Positions without a pixel get -1, which is 255 in the byte version and there looks the same as
  // index 255.
  std::fill(indices + n, indices + (count > n ? count : n), static_cast<Index>(-1));
}

}  // namespace

int32_t ReadPixel(int32_t x, int32_t y) {
  int32_t index;
  // The fill in ReadRowInto covers a point outside, so index is set in every case. On an RGB
  // bitmap this read also replaces the remembered 32-bit row by a single pixel, so mixing it with
  // row reads loses their reuse.
  ReadRowInto(x, y, 1, &index);
  return index;
}

void ReadPixelRow(int32_t x, int32_t y, int32_t count, int32_t* indices) {
  ReadRowInto(x, y, count, indices);
}

void ReadPixelRow(int32_t x, int32_t y, int32_t count, uint8_t* indices) {
  ReadRowInto(x, y, count, indices);
}

}  // namespace Ulvo

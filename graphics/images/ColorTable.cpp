// graphics/images/ColorTable.cpp: building and sizing colour tables, the nearest-colour reduction
// of tables too large for an indexed image, the row reader of the writers, the grey histogram.

#include "graphics/images/ColorTable.h"

#include "graphics/internal/ByteWriter.h"

#include "framework/text/Stream.h"

#include <algorithm>
#include <numeric>

namespace Ulvo {

using Internal::WriteWhole;

int32_t BuildColorTable(CAddressableBitmap& bitmap, bool transparent, const CRect* region, const CColor* transparentColour,
                        CRect& regionOut, CColorList& table) {
  // Prepare passes the same rectangle as `region` and `regionOut`; the assignment is then a
  // self-assignment.
  regionOut = region != nullptr ? *region : bitmap.GetBounds();
  bitmap.GetUsedColors(table, &regionOut);
  if (!transparent) return -1;
  CRGBColor topLeft;
  // Without a given transparent colour, the pixel at the top left of the region decides.
  if (transparentColour == nullptr) bitmap.GetPixelColor(regionOut.left, regionOut.top, topLeft);
  const int found = FindColor(table, transparentColour != nullptr ? *transparentColour : topLeft);
  // A transparent colour that the region does not use leaves the image without transparency.
  if (found < 0) return -1;
  return bitmap.RemapColorIndex(found, table);
}

// The smallest bit count whose power of two holds the table: 5 colours need 3 bits, and a single
// colour still takes 1. An empty table gives 0.
int GetColorBits(const CColorList& table) {
  if (table.empty()) return 0;
  int bits = 1;
  while (bits < 31 && (size_t{1} << bits) < table.size()) ++bits;
  return bits;
}

int GetPaletteSize(const CColorList& table) {
  return 1 << GetColorBits(table);
}

int GetLZWCodeSize(const CColorList& table) {
  const int bits = GetColorBits(table);
  // GIF's LZW coding starts at a code size of 2, even for two-colour images.
  return bits == 1 ? 2 : bits;
}

void AppendPalette(const CColorList& table, std::vector<uint8_t>& out) {
  const size_t size = static_cast<size_t>(GetPaletteSize(table));
  const size_t at = out.size();
  // Pads to the power of two with black entries: 5 colours give 8 entries, 24 bytes, the last 9 of
  // them zero. The pointer is taken after the resize, which may move the buffer.
  out.resize(at + 3 * size, 0);
  uint8_t* p = out.data() + at;
  for (size_t i = 0; i < size && i < table.size(); ++i, p += 3) {
    const COLORREF c = table[i].GetColorRef();
    p[0] = GetRValue(c);
    p[1] = GetGValue(c);
    p[2] = GetBValue(c);
  }
}

bool WritePalette(const CColorList& table, CStream& stream) {
  std::vector<uint8_t> bytes;
  AppendPalette(table, bytes);
  return WriteWhole(stream, bytes);
}

namespace {

int32_t Distance(COLORREF a, COLORREF b) {
  const int32_t dr = GetRValue(a) - GetRValue(b), dg = GetGValue(a) - GetGValue(b), db = GetBValue(a) - GetBValue(b);
  // The square root is left out because only the order of distances matters. The largest sum, 3 *
  // 255 * 255 = 195075, fits easily.
  return dr * dr + dg * dg + db * db;
}

// For every colour of `full` past the first `kept`, the index of the nearest of the first `kept`.
std::vector<uint8_t> NearestColors(const CColorList& full, size_t kept) {
  std::vector<uint8_t> remap(full.size());
  // Kept colours map to themselves. `kept` may not exceed the size of `full`, nor 256, as the
  // indices are bytes.
  std::iota(remap.begin(), remap.begin() + static_cast<std::ptrdiff_t>(kept), uint8_t{0});
  for (size_t i = kept; i < full.size(); ++i) {
    const COLORREF c = full[i].GetColorRef();
    size_t best = 0;
    int32_t bestDistance = INT32_MAX;
    // The search ends at an exact match; on a tie the strict comparison below keeps the lower
    // index.
    for (size_t k = 0; k < kept && bestDistance > 0; ++k) {
      const int32_t d = Distance(c, full[k].GetColorRef());
      if (d < bestDistance) {
        bestDistance = d;
        best = k;
      }
    }
    remap[i] = static_cast<uint8_t>(best);
  }
  return remap;
}

}  // namespace

RStatus CIndexedImage::Prepare(CAddressableBitmap& bitmap, bool transparent, const CRect* region,
                               const CColor* transparentColour, int maxColours) {
  CRect wanted = region != nullptr ? *region : bitmap.GetBounds();
  // Done before the intersection so that a rectangle given with swapped edges is still accepted.
  NormalizeRect(wanted);
  // Pixels outside the bitmap have no colour; only the part of the region on the bitmap is written.
  if (!RectIntersection(bitmap.GetBounds(), wanted, m_region)) return E_BadArgument;
  m_bitmap = &bitmap;
  m_transparentIndex = BuildColorTable(bitmap, transparent, &m_region, transparentColour, m_region, m_fullTable);
  m_usedColors = m_fullTable.size();
  // An empty remap tells ReadRow to deliver indices untranslated, so one left from an earlier
  // Prepare must go.
  m_remap.clear();
  // Zero or a negative limit means no reduction. Otherwise the first `maxColours` entries survive
  // in table order: of 300 colours with a limit of 256, the last 44 are mapped to their nearest
  // kept colour.
  if (maxColours > 0 && m_fullTable.size() > static_cast<size_t>(maxColours)) {
    m_remap = NearestColors(m_fullTable, static_cast<size_t>(maxColours));
    m_table.assign(m_fullTable.begin(), m_fullTable.begin() + maxColours);
  } else {
    m_table = m_fullTable;
  }
  if (const CColorList* own = bitmap.GetColorTable()) {
    // The reader answers the bitmap's own indices; the palette is the used-colour table.
    m_remap.assign(std::max<size_t>(own->size(), 256), 0);
    for (size_t i = 0; i < own->size(); ++i) {
      // With own colours {white, red, blue} and the palette {blue, red}, the remap starts 0, 1, 0:
      // white is not in the palette and falls to 0.
      const int used = FindColor(m_table, (*own)[i]);
      m_remap[i] = static_cast<uint8_t>(used >= 0 ? used : 0);
    }
  }
  // Takes the full table, not the reduced one, because the remap from NearestColors is indexed by
  // positions in the full table.
  bitmap.BeginPixelRead(m_fullTable);
  m_row.resize(static_cast<size_t>(GetWidth()));
  return Ok;
}

// Needs a successful Prepare first. `y` counts from the top of the region, and `indices` must have
// room for GetWidth() bytes.
void CIndexedImage::ReadRow(int32_t y, uint8_t* indices) {
  const int32_t w = GetWidth();
  if (m_remap.empty()) {
    ReadPixelRow(m_region.left, m_region.top + y, w, indices);
    return;
  }
  ReadPixelRow(m_region.left, m_region.top + y, w, m_row.data());
  for (int32_t i = 0; i < w; ++i) {
    const int32_t v = m_row[static_cast<size_t>(i)];
    // Values outside the remap, negative ones included, become index 0.
    indices[i] = v >= 0 && static_cast<size_t>(v) < m_remap.size() ? m_remap[static_cast<size_t>(v)] : 0;
  }
}

// Values above 255 are not counted, but every value is returned unchanged, so the call can sit
// inside an expression.
uint32_t CGreyHistogram::Add(uint32_t value) {
  if (value < 256) ++m_counts[value];
  return value;
}

int CGreyHistogram::GetColors(CColorList& list) const {
  list.clear();
  std::vector<uint32_t> order(256);
  std::iota(order.begin(), order.end(), 0u);
  // Most frequent first; the stable sort leaves equal counts in rising grey order. Counts of 5 for
  // grey 10, 5 for 30 and 9 for 200 give 200, 10, 30.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return m_counts[a] > m_counts[b]; });
  int added = 0;
  for (uint32_t v : order) {
    // The counts are in falling order, so the first zero ends the used greys.
    if (m_counts[v] < 1) break;
    const auto g = static_cast<uint8_t>(v);
    if (AddColorIfNew(list, CRGBColor(RGB(g, g, g)))) ++added;
  }
  return added;
}

}  // namespace Ulvo

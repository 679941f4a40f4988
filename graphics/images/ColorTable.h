// graphics/images/ColorTable.h: the colour tables of indexed images. A region of a bitmap becomes
// a palette (its used colours, most frequent first, the transparent colour of a 24-bit bitmap at
// index 0) sized to a power of two, and CIndexedImage hands the image writers each pixel's
// palette index row by row. Also a 256-bin grey histogram from which a grey palette is made.
#pragma once

#include "graphics/canvas/Geometry.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/ColorList.h"

#include "framework/app/Status.h"

#include <cstdint>
#include <vector>

namespace Ulvo {

class CStream;

/// Fills `table` with the used colours of the region (the given rectangle, or the whole bitmap)
/// and copies the region to `regionOut`. With `transparent` set, the transparent colour (the
/// given one, else the region's top-left pixel) is looked up; the answer is its table index (0
/// for a 24-bit bitmap, which moves it to the front), or -1 without the flag or when the region
/// lacks the colour.
int32_t BuildColorTable(CAddressableBitmap& bitmap, bool transparent, const CRect* region, const CColor* transparentColour,
                        CRect& regionOut, CColorList& table);
/// The bits that index the table: 0 for an empty table, else the smallest b >= 1 with 2^b >= size.
int GetColorBits(const CColorList& table);
/// 2^GetColorBits: the number of palette entries written.
int GetPaletteSize(const CColorList& table);
/// GetColorBits, but at least 2 (the smallest code size of the GIF compressor).
int GetLZWCodeSize(const CColorList& table);
/// Appends red, green, blue of each palette entry, zeros past the end of the table: 3 x palette
/// size bytes.
void AppendPalette(const CColorList& table, std::vector<uint8_t>& out);
/// The same bytes into a stream; false when the write fails.
bool WritePalette(const CColorList& table, CStream& stream);

/// A region of a bitmap seen as palette indices. Prepare builds the colour table; a table larger
/// than `maxColours` is cut to the colours that start the most runs and every other colour is
/// drawn as the nearest colour kept. Pixels of a monochrome or palette bitmap are mapped from the
/// bitmap's own table to the used-colour table, so that index and palette always agree.
class CIndexedImage {
 public:
  /// Fails with E_BadArgument when the region holds no pixel of the bitmap (nothing to write).
  RStatus Prepare(CAddressableBitmap& bitmap, bool transparent, const CRect* region, const CColor* transparentColour,
                  int maxColours);

  const CColorList& GetTable() const { return m_table; }
  int32_t GetTransparentIndex() const { return m_transparentIndex; }
  /// The region, clipped to the bitmap.
  const CRect& GetRegion() const { return m_region; }
  int32_t GetWidth() const { return m_region.Width(); }
  int32_t GetHeight() const { return m_region.Height(); }
  /// The number of distinct colours before any reduction.
  size_t GetUsedColorCount() const { return m_usedColors; }

  /// The palette indices of row `y` of the region (0 at the top) into `indices`.
  void ReadRow(int32_t y, uint8_t* indices);

 private:
  CAddressableBitmap* m_bitmap = nullptr;
  CColorList m_table;
  CColorList m_fullTable;
  int32_t m_transparentIndex = -1;
  CRect m_region;
  size_t m_usedColors = 0;
  /// Reader index -> palette index; empty when they are the same.
  std::vector<uint8_t> m_remap;
  std::vector<int32_t> m_row;
};

/// 256 bins of grey levels.
class CGreyHistogram {
 public:
  /// Counts `value` when it is below 256; returns it.
  uint32_t Add(uint32_t value);
  int64_t GetCount(uint32_t value) const { return value < 256 ? m_counts[value] : 0; }
  /// Clears `list`, then appends the grey of every counted level, the most counted first; returns
  /// the number of greys appended.
  int GetColors(CColorList& list) const;

 private:
  int64_t m_counts[256] = {};
};

}  // namespace Ulvo

// graphics/internal/PixelFormats.h: the four pixel formats of the addressable bitmaps as small
// policy types, so that each bitmap operation is written once as a template over the format, and
// the edge trims of the content-bounds search over any "pixel differs" test.
#pragma once

#include "graphics/canvas/Geometry.h"
#include "graphics/images/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Ulvo::Internal {

/// 1 bit, the leftmost pixel in the most significant bit.
struct SMonochromeFormat {
  static uint32_t Value(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1u; }
  /// What tells two pixels apart in a used-colour scan.
  static uint32_t Key(const uint8_t* row, int32_t x) { return Value(row, x); }
  /// The bytes of a row that hold pixels x0 to x1 - 1: equal bytes mean equal pixels.
  static std::pair<size_t, size_t> ByteSpan(int32_t x0, int32_t x1) {
    return {static_cast<size_t>(x0 >> 3), static_cast<size_t>(((x1 + 7) >> 3) - (x0 >> 3))};
  }
  static void SetValue(uint8_t* row, int32_t x, uint32_t v) {
    const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
    if (v != 0) row[x >> 3] |= bit;
    else row[x >> 3] &= static_cast<uint8_t>(~bit);
  }
};

/// 1 byte, an index into the colour table.
struct SPaletteFormat {
  static uint32_t Value(const uint8_t* row, int32_t x) { return row[x]; }
  static uint32_t Key(const uint8_t* row, int32_t x) { return Value(row, x); }
  static std::pair<size_t, size_t> ByteSpan(int32_t x0, int32_t x1) {
    return {static_cast<size_t>(x0), static_cast<size_t>(x1 - x0)};
  }
  static void SetValue(uint8_t* row, int32_t x, uint32_t v) { row[x] = static_cast<uint8_t>(v); }
};

/// 1 byte, a grey level; its value reads as ink (255 minus the level).
struct SGreyFormat {
  static uint32_t Value(const uint8_t* row, int32_t x) { return 255u - row[x]; }
  static uint32_t Key(const uint8_t* row, int32_t x) { return Value(row, x); }
  static std::pair<size_t, size_t> ByteSpan(int32_t x0, int32_t x1) { return SPaletteFormat::ByteSpan(x0, x1); }
  static void SetValue(uint8_t* row, int32_t x, uint32_t v) { row[x] = static_cast<uint8_t>(v); }
};

/// 3 bytes, blue, green, red; it has no pixel value.
struct SRGBFormat {
  static uint32_t Value(const uint8_t*, int32_t) { return 0; }
  static void SetValue(uint8_t*, int32_t, uint32_t) {}
  /// The pixel as a COLORREF (0x00BBGGRR).
  static uint32_t ColorRef(const uint8_t* row, int32_t x) {
    const uint8_t* p = row + 3 * x;
    return static_cast<uint32_t>(p[2]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[0]) << 16;
  }
  static uint32_t Key(const uint8_t* row, int32_t x) { return ColorRef(row, x); }
  static std::pair<size_t, size_t> ByteSpan(int32_t x0, int32_t x1) {
    return {3 * static_cast<size_t>(x0), 3 * static_cast<size_t>(x1 - x0)};
  }
};

/// Calls fn with the policy object of the format.
template <class Fn>
decltype(auto) DispatchPixelFormat(EPixelFormat format, Fn&& fn) {
  switch (format) {
    case EPixelFormat::Monochrome: return fn(SMonochromeFormat{});
    case EPixelFormat::Palette: return fn(SPaletteFormat{});
    case EPixelFormat::Grey: return fn(SGreyFormat{});
    case EPixelFormat::RGB: break;
  }
  return fn(SRGBFormat{});
}

/// The home slot of a key in the colour tables below, which have 2^(32 - shift) slots: the top
/// bits of the product, as the low ones crowd the greys of antialiased ink together.
inline uint32_t HashColor(uint32_t c, uint32_t shift) { return (c * 0x9E3779B1u) >> shift; }

/// Counts runs per pixel key. Entries() lists the keys by count, highest first (ties in order of
/// first count).
class CRunCounter {
 public:
  struct SEntry {
    uint32_t key;
    int64_t count;
  };

  /// Counts one run of `key`.
  void Count(uint32_t key) {
    // Runs mostly alternate between a few colours (ink and background): try the last two first.
    if (m_recent[0] < m_entries.size() && m_entries[m_recent[0]].key == key) {
      ++m_entries[m_recent[0]].count;
      return;
    }
    if (m_recent[1] < m_entries.size() && m_entries[m_recent[1]].key == key) {
      ++m_entries[m_recent[1]].count;
      std::swap(m_recent[0], m_recent[1]);
      return;
    }
    CountElsewhere(key);
  }
  std::vector<SEntry> Entries() const;

 private:
  void CountElsewhere(uint32_t key);
  void Rehash(size_t size);

  std::vector<SEntry> m_entries;
  // Open addressing over entry numbers + 1 (0 for an empty slot): a rendered image has a few
  // hundred colours, each looked up for every run.
  std::vector<uint32_t> m_slots;
  uint32_t m_mask = 0;
  uint32_t m_shift = 32;
  size_t m_recent[2] = {SIZE_MAX, SIZE_MAX};
};

/// Index of each COLORREF in a colour list (the first of equal colours), for the pixel reader.
class CColorIndexMap {
 public:
  void Build(const CColorList& list);
  /// The index, or -1.
  int32_t Find(uint32_t colorRef) const {
    if (m_keys.empty()) return -1;
    const uint32_t key = (colorRef & 0xFFFFFF) + 1;
    for (uint32_t slot = HashColor(key, m_shift);; slot = (slot + 1) & m_mask) {
      if (m_keys[slot] == key) return m_values[slot];
      if (m_keys[slot] == 0) return -1;
    }
  }

 private:
  std::vector<uint32_t> m_keys;  // colorRef + 1, 0 for an empty slot
  std::vector<int32_t> m_values;
  uint32_t m_mask = 0;
  uint32_t m_shift = 32;
};

/// Whether n bytes at a and b are equal; inline, as the blocks compared are short.
inline bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n)
    if (*a++ != *b++) return false;
  return true;
}

enum class EEdge { Top, Bottom, Left, Right };

/// Moves one edge of `r` to the first row or column, seen from that edge, that holds a pixel
/// for which `differs(x, y)` is true (the bottom and right edges to just past it); false, and `r`
/// unchanged, when there is none.
template <class Differs>
bool TrimEdge(CRect& r, EEdge edge, Differs&& differs) {
  const bool rows = edge == EEdge::Top || edge == EEdge::Bottom;
  const bool fromEnd = edge == EEdge::Bottom || edge == EEdge::Right;
  const int32_t first = rows ? r.top : r.left, end = rows ? r.bottom : r.right;
  const int32_t lo = rows ? r.left : r.top, hi = rows ? r.right : r.bottom;
  for (int32_t i = 0; i < end - first; ++i) {
    const int32_t line = fromEnd ? end - 1 - i : first + i;
    for (int32_t j = lo; j < hi; ++j) {
      if (!(rows ? differs(j, line) : differs(line, j))) continue;
      switch (edge) {
        case EEdge::Top: r.top = line; break;
        case EEdge::Bottom: r.bottom = line + 1; break;
        case EEdge::Left: r.left = line; break;
        case EEdge::Right: r.right = line + 1; break;
      }
      return true;
    }
  }
  return false;
}

/// Top, bottom, left, right in this order; false, and `r` unchanged, when nothing differs.
template <class Differs>
bool FindContentBounds(CRect& r, Differs&& differs) {
  CRect b = r;
  if (!TrimEdge(b, EEdge::Top, differs)) return false;
  for (EEdge edge : {EEdge::Bottom, EEdge::Left, EEdge::Right}) TrimEdge(b, edge, differs);
  r = b;
  return true;
}

/// The runs of each pixel key of `r` in the column-by-column scan (left to right, each column
/// from the top). A pixel starts a run when it differs from the pixel before it in that scan: the
/// one above it, or for the top row the bottom pixel of the column to its left. So the rows can
/// be walked in memory order, and a block of pixels equal to the block above is skipped whole.
template <class Format>
std::vector<CRunCounter::SEntry> CountColumnRuns(const uint8_t* pixels, size_t stride, const CRect& r) {
  constexpr int32_t kBlock = 16;
  CRunCounter runs;
  const uint8_t* top = pixels + static_cast<size_t>(r.top) * stride;
  const uint8_t* bottom = pixels + static_cast<size_t>(r.bottom - 1) * stride;
  for (int32_t x = r.left; x < r.right; ++x) {
    const uint32_t k = Format::Key(top, x);
    if (x == r.left || k != Format::Key(bottom, x - 1)) runs.Count(k);
  }
  for (int32_t y = r.top + 1; y < r.bottom; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    const uint8_t* above = row - stride;
    for (int32_t x0 = r.left; x0 < r.right; x0 += kBlock) {
      const int32_t x1 = x0 + kBlock < r.right ? x0 + kBlock : r.right;
      const auto [offset, size] = Format::ByteSpan(x0, x1);
      if (SameBytes(row + offset, above + offset, size)) continue;
      for (int32_t x = x0; x < x1; ++x) {
        const uint32_t k = Format::Key(row, x);
        if (k != Format::Key(above, x)) runs.Count(k);
      }
    }
  }
  return runs.Entries();
}

}  // namespace Ulvo::Internal

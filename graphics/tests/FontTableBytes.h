// graphics/tests/FontTableBytes.h: builds big-endian font-table bytes for the table tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Ulvo::Testing {

// Builds font tables in memory by appending big-endian values, with calls that chain. Format4 and
// CMap use it to lay out character-map subtables and the directory in front of them, working out
// counts and offsets, so a test states only segments, glyphs and platform numbers.
struct CTableBytes {
  std::vector<uint8_t> bytes;

  // Keeps only the low eight bits, which lets U16 and U32 pass shifted values unmasked:
  // U16(0x12345) writes 0x23, 0x45.
  CTableBytes& U8(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  CTableBytes& U16(uint32_t v) { return U8(v >> 8).U8(v); }
  CTableBytes& U32(uint32_t v) { return U16(v >> 16).U16(v); }
  CTableBytes& U16s(std::initializer_list<uint32_t> values) {
    for (uint32_t v : values) U16(v);
    return *this;
  }
  CTableBytes& Text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // The other table must be a different object, since a vector cannot insert a range of itself.
  CTableBytes& Append(const CTableBytes& other) {
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    return *this;
  }
  uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }
  const uint8_t* Data() const { return bytes.data(); }
};

/// A format-4 'cmap' subtable of segments {start, end, delta, rangeOffset}, the end marker
/// added, followed by `glyphs`.
struct SSegment {
  uint32_t start, end, delta, rangeOffset;
};
inline CTableBytes Format4(std::vector<SSegment> segments, std::initializer_list<uint32_t> glyphs = {}) {
  // The marker maps 0xFFFF to 0xFFFF + 1, which is glyph 0 in 16 bits.
  segments.push_back({0xFFFF, 0xFFFF, 1, 0});
  uint32_t n = static_cast<uint32_t>(segments.size());
  CTableBytes t;
  // Only the format and the doubled segment count are filled in; the length and the binary-search
  // fields stay 0.
  t.U16(4).U16(0).U16(0).U16(2 * n).U16(0).U16(0).U16(0);
  for (const auto& s : segments) t.U16(s.end);
  t.U16(0);
  for (const auto& s : segments) t.U16(s.start);
  for (const auto& s : segments) t.U16(s.delta);
  for (const auto& s : segments) t.U16(s.rangeOffset);
  // The glyphs directly follow the range offsets, so an offset counted from a segment's own entry
  // can reach them.
  for (uint32_t g : glyphs) t.U16(g);
  return t;
}

/// A 'cmap' table of subtables {platform, encoding, bytes}.
struct SSubtable {
  uint32_t platform, encoding;
  CTableBytes bytes;
};
inline CTableBytes CMap(const std::vector<SSubtable>& subtables) {
  CTableBytes t;
  t.U16(0).U16(static_cast<uint32_t>(subtables.size()));
  // Subtables start after the 4-byte header and 8 bytes per record: at 20 when there are two.
  uint32_t offset = 4 + 8 * static_cast<uint32_t>(subtables.size());
  for (const auto& s : subtables) {
    t.U16(s.platform).U16(s.encoding).U32(offset);
    offset += s.bytes.Size();
  }
  for (const auto& s : subtables) t.Append(s.bytes);
  return t;
}

}  // namespace Ulvo::Testing

// graphics/fonts/FontTables.cpp: the table base and the 'name', 'post' and 'cmap' readers.
// Each reader answers "not found" for every field that would lie outside the table.

#include "graphics/fonts/FontTables.h"

#include <cstring>

#include "graphics/fonts/GlyphNames.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/internal/BigEndian.h"
#include "platform/Gdi.h"

namespace Ulvo {
namespace {

// Reads three tables of a TrueType or OpenType font from a private copy of their bytes, either
// fetched from an installed font or copied from memory. The lookups rest on the base class's
// range-checked big-endian reads, which give 0 outside the table, so a missing or cut table mostly
// shows up as a count of zero. Where 0 would be a valid answer, the readers test the range
// themselves first. Offsets are kept in 64 bits while they are added up, so that large values from
// the file cannot wrap round into the table.
constexpr uint32_t kNameTag = MakeTableTag('n', 'a', 'm', 'e');
constexpr uint32_t kPostTag = MakeTableTag('p', 'o', 's', 't');
constexpr uint32_t kCMapTag = MakeTableTag('c', 'm', 'a', 'p');

}  // namespace

CTTTable::CTTTable(uint32_t tag, CSystemFont* font, int style) : m_tag(tag), m_font(font), m_style(style) {
  if (font) m_data = GetFontTable(font, style, tag, m_length);
  // Keeps the length at 0 whenever there is no data, whatever the fetch left in it, since the
  // range checks go by the length.
  if (!m_data) m_length = 0;
}

// Copies the bytes, so the caller's buffer may go away afterwards; null bytes leave a table
// without data.
CTTTable::CTTTable(uint32_t tag, const uint8_t* bytes, uint32_t length) : m_tag(tag) {
  if (!bytes) return;
  m_data = std::make_unique<uint8_t[]>(length ? length : 1);
  std::memcpy(m_data.get(), bytes, length);
  m_length = length;
}

CTTTable::~CTTTable() = default;

void CTTTable::FreeData() {
  m_data.reset();
  m_length = 0;
}

uint16_t CTTTable::U16(uint64_t at) const {
  return Has(at, 2) ? Internal::ReadU16BE(m_data.get() + at) : 0;
}

uint32_t CTTTable::U32(uint64_t at) const {
  return Has(at, 4) ? Internal::ReadU32BE(m_data.get() + at) : 0;
}

// 'name'

CTTNameTable::CTTNameTable(CSystemFont* font, int style) : CTTTable(kNameTag, font, style) {}
CTTNameTable::CTTNameTable(const uint8_t* bytes, uint32_t length) : CTTTable(kNameTag, bytes, length) {}

// Takes the first record with platform 3 and name 6, in whatever language. Records are 12 bytes
// from offset 6, and the text position is relative to the storage area: storage 42 and a record
// offset of 10 give byte 52. A cut record or text ends the search with false and an empty name.
bool CTTNameTable::GetPostScriptName(CString& name) const {
  name.Clear();
  uint16_t count = U16(2);
  uint32_t storage = U16(4);
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t record = 6 + 12 * static_cast<uint64_t>(i);
    if (!Has(record, 12)) return false;
    if (U16(record) != 3 || U16(record + 6) != 6) continue;
    uint32_t length = U16(record + 8);
    uint64_t at = static_cast<uint64_t>(storage) + U16(record + 10);
    if (!Has(at, length)) return false;
    CWString wide;
    // Reads whole UTF-16 units only, so an odd last byte is dropped: length 7 gives the units at
    // 0, 2 and 4.
    for (uint32_t k = 0; k + 1 < length; k += 2) wide.AppendChar(static_cast<char16_t>(U16(at + k)));
    name.AssignWide(wide.GetText());
    return true;
  }
  return false;
}

// 'post'

CTTPostTable::CTTPostTable(CSystemFont* font, int style) : CTTTable(kPostTag, font, style) {}
CTTPostTable::CTTPostTable(const uint8_t* bytes, uint32_t length) : CTTTable(kPostTag, bytes, length) {}

int CTTPostTable::GetGlyphCount() const {
  switch (GetVersion()) {
    case 0x00010000: return 258;
    case 0x00020000: return Has(32, 2) ? U16(32) : 0;
    default: return 0;
  }
}

// Built on the first call and kept, because the names have varying lengths and can only be found
// by walking from the start. With 3 glyphs the names begin at 34 + 6 = 40; a length byte of 3
// there puts the next name at 44.
const std::vector<uint32_t>& CTTPostTable::NameOffsets() const {
  if (!m_nameOffsets) {
    m_nameOffsets.emplace();
    uint64_t at = 34 + 2 * static_cast<uint64_t>(U16(32));
    // Each name is a length byte and that many characters; a name cut by the table's end
    // is not one.
    while (Has(at, 1) && Has(at + 1, U8(at))) {
      m_nameOffsets->push_back(static_cast<uint32_t>(at));
      at += 1 + U8(at);
    }
  }
  return *m_nameOffsets;
}

bool CTTPostTable::GetGlyphName(int glyph, CString& name) const {
  if (glyph < 0) return false;
  uint32_t version = GetVersion();
  if (version == 0x00010000) {
    if (glyph >= 258) return false;
    name = GetMacGlyphName(glyph);
    return true;
  }
  // Only version 2 goes on from here, as version 1 has the fixed Macintosh set and other versions
  // give no names.
  if (version != 0x00020000 || glyph >= GetGlyphCount()) return false;
  uint64_t entry = 34 + 2 * static_cast<uint64_t>(glyph);
  if (!Has(entry, 2)) return false;
  uint16_t index = U16(entry);
  if (index <= 257) {
    name = GetMacGlyphName(index);
    return true;
  }
  const std::vector<uint32_t>& offsets = NameOffsets();
  // Indexes from 258 up count into the table's own names: 260 is the third one, offsets[2]. The
  // subtraction is reached only for such indexes, so it cannot go negative.
  if (static_cast<size_t>(index - 258) >= offsets.size()) return false;
  uint32_t at = offsets[index - 258];
  name.Assign(reinterpret_cast<const char*>(GetData() + at + 1), U8(at));
  return true;
}

// 'cmap'

CTTCMapTable::CTTCMapTable(CSystemFont* font, int style) : CTTTable(kCMapTag, font, style) {}
CTTCMapTable::CTTCMapTable(const uint8_t* bytes, uint32_t length) : CTTTable(kCMapTag, bytes, length) {}

// Gives the subtable's offset from the start of the table. A negative `encoding` asks for the
// platform's highest encoding id, the first one winning a tie; otherwise the first exact match is
// taken. Records whose offset leaves no room for the format word are passed over, and a cut record
// list ends the search with what was found so far.
std::optional<uint32_t> CTTCMapTable::FindSubtable(int platform, int encoding) const {
  uint16_t count = U16(2);
  std::optional<uint32_t> found;
  int best = -1;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t record = 4 + 8 * static_cast<uint64_t>(i);
    if (!Has(record, 8)) break;
    if (U16(record) != platform) continue;
    int id = U16(record + 2);
    uint32_t offset = U32(record + 4);
    if (!Has(offset, 2)) continue;
    if (encoding >= 0) {
      if (id == encoding) return offset;
    } else if (id > best) {
      best = id;
      found = offset;
    }
  }
  return found;
}

// The result -1 means that the subtable gives no mapping or has a format not handled here; 0 is a
// glyph number read from the font, so callers must keep the two apart.
int32_t CTTCMapTable::GlyphOf(uint32_t subtable, uint32_t code) const {
  switch (U16(subtable)) {
    case 0:
      return code < 256 && Has(subtable + 6 + code, 1) ? U8(subtable + 6 + code) : -1;
    case 4: return GlyphOfFormat4(subtable, code);
    case 12: return GlyphOfFormat12(subtable, code);
    default: return -1;
  }
}

int32_t CTTCMapTable::GlyphOfFormat4(uint32_t subtable, uint32_t code) const {
  uint64_t segments = U16(subtable + 6) / 2;
  // Four parallel arrays follow the 14-byte header, with a 2-byte pad after the first. For 3
  // segments in a subtable at 0, ends are at 14, starts at 22, deltas at 28 and range offsets at
  // 34, finishing at 40, which is the 8 * 3 + 2 bytes checked next.
  uint64_t ends = subtable + 14, starts = ends + 2 * segments + 2;
  uint64_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
  if (!Has(subtable, 14) || !Has(ends, 8 * segments + 2)) return -1;
  for (uint64_t i = 0; i < segments; ++i) {
    uint16_t end = U16(ends + 2 * i);
    if (end == 0xFFFF) return -1;
    if (end < code) continue;
    uint16_t start = U16(starts + 2 * i);
    // Segments are ordered by end code, so the first one that ends at or after the code is the
    // only candidate; a later start means the code falls in a gap.
    if (code < start) return -1;
    uint16_t delta = U16(deltas + 2 * i), rangeOffset = U16(ranges + 2 * i);
    // The sum is meant to wrap at 16 bits: delta 0xFFE3 with code 0x20 gives glyph 3.
    if (rangeOffset == 0) return static_cast<uint16_t>(delta + code);
    // The range offset counts from its own place in the array. With ranges at 34, i = 1, range
    // offset 6 and a code 2 past the start, the glyph is at 34 + 2 + 6 + 4 = 46.
    uint64_t at = ranges + 2 * i + rangeOffset + 2 * (static_cast<uint64_t>(code) - start);
    if (!Has(at, 2)) return -1;
    uint16_t glyph = U16(at);
    // Glyph 0 is kept as it is, since adding the delta would turn a missing glyph into some other
    // one.
    return glyph == 0 ? 0 : static_cast<uint16_t>(glyph + delta);
  }
  return -1;
}

int32_t CTTCMapTable::GlyphOfFormat12(uint32_t subtable, uint32_t code) const {
  uint64_t groups = U32(subtable + 12);
  if (!Has(subtable, 16)) return -1;
  for (uint64_t i = 0; i < groups; ++i) {
    uint64_t group = subtable + 16 + 12 * i;
    // Also bounds the loop: a group count far beyond the table's size stops at the first group
    // that does not fit.
    if (!Has(group, 12)) return -1;
    uint32_t end = U32(group + 4);
    if (end < code) continue;
    uint32_t start = U32(group);
    if (code < start) return -1;
    // Glyphs run on from the group's first: start 0x1F600 with glyph 500 maps 0x1F602 to 502. The
    // 64-bit sum lets values that do not fit the signed result be refused.
    uint64_t glyph = static_cast<uint64_t>(U32(group + 8)) + (code - start);
    return glyph <= 0x7FFFFFFF ? static_cast<int32_t>(glyph) : -1;
  }
  return -1;
}

// Falls back on absent subtables, not absent characters: once one is found, its answer stands,
// even -1.
int32_t CTTCMapTable::GlyphOfUnicode(uint32_t character) const {
  std::optional<uint32_t> sub = FindSubtable(0, -1);
  if (!sub) sub = FindSubtable(3, 10);
  if (!sub) sub = FindSubtable(3, 1);
  return sub ? GlyphOf(*sub, character) : -1;
}

int32_t CTTCMapTable::GlyphOfSymbolCode(uint32_t code) const {
  // Symbol subtables hold their codes from 0xF000 up, so 0x61 is looked up as 0xF061; the platform
  // 1 subtables take the code unchanged.
  if (std::optional<uint32_t> sub = FindSubtable(3, 0)) return GlyphOf(*sub, code + 0xF000);
  std::optional<uint32_t> sub = FindSubtable(1, 33);
  if (!sub) sub = FindSubtable(1, 0);
  return sub ? GlyphOf(*sub, code) : -1;
}

}  // namespace Ulvo

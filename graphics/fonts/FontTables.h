// graphics/fonts/FontTables.h: readers of the sfnt tables of installed fonts that PostScript
// output and the coverage encodings need: 'name' (the PostScript name), 'post' (glyph names)
// and 'cmap' (glyph indexes, coverage). Tables are fetched whole by tag (GetFontTable) and read
// big-endian; every field is checked against the table's length, so a malformed font gives
// "not found" answers (-1, false or none), never a read past its end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CBitEncoding;
class CSystemFont;

/// The bytes of one table of a font and style (0 plain, 1 bold, 2 italic, 3 bold italic).
class CTTTable {
 public:
  /// Reads the table with GetFontTable; it stays empty (not loaded) when the font has none.
  CTTTable(uint32_t tag, CSystemFont* font, int style);
  /// A table over bytes given directly (a copy is kept).
  CTTTable(uint32_t tag, const uint8_t* bytes, uint32_t length);
  virtual ~CTTTable();
  CTTTable(const CTTTable&) = delete;
  CTTTable& operator=(const CTTTable&) = delete;

  bool IsLoaded() const { return m_data != nullptr; }
  /// Frees the bytes; the table then counts as not loaded.
  void FreeData();
  const uint8_t* GetData() const { return m_data.get(); }
  uint32_t GetLength() const { return m_length; }
  uint32_t GetTag() const { return m_tag; }
  CSystemFont* GetFont() const { return m_font; }
  int GetStyle() const { return m_style; }

 protected:
  /// Whether the bytes [at, at + count) lie wholly inside the table.
  bool Has(uint64_t at, uint64_t count) const { return at <= m_length && count <= m_length - at; }
  // Big-endian fields; 0 past the end (test with Has first where 0 is a valid value).
  uint8_t U8(uint64_t at) const { return Has(at, 1) ? m_data[at] : 0; }
  uint16_t U16(uint64_t at) const;
  uint32_t U32(uint64_t at) const;

 private:
  uint32_t m_tag;
  CSystemFont* m_font = nullptr;
  int m_style = 0;
  std::unique_ptr<uint8_t[]> m_data;
  uint32_t m_length = 0;
};

/// The 'name' table.
class CTTNameTable : public CTTTable {
 public:
  CTTNameTable(CSystemFont* font, int style);
  CTTNameTable(const uint8_t* bytes, uint32_t length);
  /// The first Windows PostScript name (platform 3, name ID 6) as narrow text; false when there
  /// is none or its string does not lie wholly inside the table.
  bool GetPostScriptName(CString& name) const;
};

/// The 'post' table.
class CTTPostTable : public CTTTable {
 public:
  CTTPostTable(CSystemFont* font, int style);
  CTTPostTable(const uint8_t* bytes, uint32_t length);
  /// 0x00010000, 0x00020000, 0x00030000 ...; 0 when not loaded.
  uint32_t GetVersion() const { return U32(0); }
  /// 258 for version 1.0, numGlyphs for version 2.0, 0 otherwise.
  int GetGlyphCount() const;
  bool GetGlyphName(int glyph, CString& name) const;

 private:
  /// Offsets of the length-prefixed names of version 2.0, found on first use.
  const std::vector<uint32_t>& NameOffsets() const;
  mutable std::optional<std::vector<uint32_t>> m_nameOffsets;
};

/// The 'cmap' table.
class CTTCMapTable : public CTTTable {
 public:
  CTTCMapTable(CSystemFont* font, int style);
  CTTCMapTable(const uint8_t* bytes, uint32_t length);

  /// The offset of the subtable of a platform and encoding in the table; an encoding of -1 asks
  /// for the platform's subtable with the highest encoding ID (the first one on ties).
  std::optional<uint32_t> FindSubtable(int platform, int encoding) const;
  /// The glyph of `code` in the subtable at `subtable` (formats 0, 4 and 12), or -1.
  int32_t GlyphOf(uint32_t subtable, uint32_t code) const;
  /// Through (0, highest), (3, 10), then (3, 1); -1 without such a subtable or glyph.
  int32_t GlyphOfUnicode(uint32_t character) const;
  /// Through (3, 0) with the code plus 0xF000, else (1, 33), else (1, 0) with the code.
  int32_t GlyphOfSymbolCode(uint32_t code) const;
  /// A new bit encoding ("Unicode" and its character count) of the characters the (3, 1)
  /// format-4 subtable covers and of the plane-1 letters (AddPlaneOneLetters), registered in
  /// the encoding list; null (nothing registered) when there is no such subtable or it cannot be
  /// read. The registry owns the encoding.
  CBitEncoding* BuildUnicodeEncoding() const;
  /// Sets the private-use codes whose plane-1 originals the (3, 10) format-12 subtable maps,
  /// and clears those whose originals it lacks.
  void AddPlaneOneLetters(CBitEncoding& encoding) const;

 private:
  int32_t GlyphOfFormat4(uint32_t subtable, uint32_t code) const;
  int32_t GlyphOfFormat12(uint32_t subtable, uint32_t code) const;
};

/// Fills an empty owning bit encoding with the codes of the segments of a format-4 'cmap'
/// subtable (the end-marker segment left out) and names it "Unicode" and its character count.
/// False when the subtable is not format 4, a segment starts above its end, the pages come out
/// of order, there is no page or more than 512 pages would be needed.
bool BuildBitEncodingFromCMap(CBitEncoding& encoding, const uint8_t* subtable, uint32_t length);

}  // namespace Ulvo

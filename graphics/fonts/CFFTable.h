// graphics/fonts/CFFTable.h: the reader of a font's 'CFF ' table for glyph names: INDEX and DICT
// parsing, the first Top DICT's charset and CharStrings, and the names of glyphs through the
// charset and the String INDEX. Every offset of an INDEX and every charset range is checked
// against the table's length before it is used.
#pragma once

#include <cstdint>

#include "graphics/fonts/FontTables.h"

namespace Ulvo {

struct SCFFOperator;

/// A parsed CFF INDEX over a byte range.
class CCFFIndex {
 public:
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    /// One element [start, end) of the index; false stops the walk.
    virtual bool Visit(const CCFFIndex& index, int element, const uint8_t* start, const uint8_t* end) = 0;
  };

  /// Parses the INDEX at `at` of `data` (`length` bytes): false when its header, offset array or
  /// any offset (ascending, inside the data) is not valid.
  bool Parse(const uint8_t* data, uint32_t length, uint32_t at);
  int GetCount() const { return m_count; }
  /// The position just past the INDEX (where the next structure begins).
  uint32_t GetEnd() const { return m_end; }
  /// Element `element`; false outside the index.
  bool GetElement(int element, const uint8_t*& start, const uint8_t*& end) const;
  /// Visits elements 0, 1, ... until the visitor answers false or the last one is visited.
  void Walk(CVisitor& visitor) const;

 private:
  uint32_t Offset(int i) const;

  const uint8_t* m_data = nullptr;
  uint32_t m_start = 0;
  uint32_t m_offsets = 0;   ///< position of the offset array
  uint32_t m_dataBase = 0;  ///< one byte before the first element
  uint32_t m_end = 0;
  uint16_t m_count = 0;
  uint8_t m_offSize = 0;
};

/// The DICT parser: operands and operators of a byte range handed to overridable operations.
class CCFFDictProcessor {
 public:
  virtual ~CCFFDictProcessor() = default;
  /// Parses [start, end): false on a malformed DICT, more than 48 operands before an
  /// operator, or a false answer of an operation.
  bool Parse(const uint8_t* start, const uint8_t* end);

  /// Operands are numbered from 0 after each operator. The base versions accept everything.
  virtual bool OnNumber(int operand, int32_t value);
  virtual bool OnReal(int operand, const char* text);
  virtual bool OnOperator(const SCFFOperator* op, int operandCount);
};

/// Keeps what glyph naming needs from a Top DICT: charset, CharStrings and the CID mark.
class CGlyphNamesCFFDictProcessor : public CCFFDictProcessor {
 public:
  bool OnNumber(int operand, int32_t value) override;
  bool OnOperator(const SCFFOperator* op, int operandCount) override;

  int32_t m_operands[2] = {0, 0};
  int32_t m_charsetOffset = 0;      ///< 0 (ISOAdobe) when the DICT names none
  int32_t m_charStringsOffset = 0;
  bool m_rosSeen = false;
};

/// The 'CFF ' table and its glyph names.
class CTTCFFTable : public CTTTable {
 public:
  CTTCFFTable(CSystemFont* font, int style);
  CTTCFFTable(const uint8_t* bytes, uint32_t length);

  /// Glyphs that have names; 0 for a CID-keyed font or a table without usable names (whose
  /// bytes are then freed).
  int GetGlyphCount() const { return m_glyphCount; }
  bool IsCIDFont() const { return m_cid; }
  /// 0 ISOAdobe, 1 Expert, 2 ExpertSubset, the offset of a custom charset, or -1 for none.
  int32_t GetCharset() const { return m_charset; }
  /// The name of a glyph: ".notdef" for glyph 0; false outside the glyphs or when the charset
  /// or String INDEX does not give one.
  bool GetGlyphName(int glyph, CString& name) const;

  /// Filled from the first Top DICT by the index visitor.
  void SetNaming(int32_t charset, int glyphCount, bool cid) {
    m_charset = charset;
    m_glyphCount = glyphCount;
    m_cid = cid;
  }

 private:
  void Setup();
  int SIDOfGlyph(int glyph) const;

  int32_t m_charset = -1;
  int m_glyphCount = 0;
  bool m_cid = false;
  CCFFIndex m_strings;
  bool m_hasStrings = false;
};

/// Fills a CFF table's naming from the first element of its Top DICT INDEX.
class CGlyphNamesIndexVisitor : public CCFFIndex::CVisitor {
 public:
  CGlyphNamesIndexVisitor(CTTCFFTable& table, const uint8_t* data, uint32_t length)
      : m_table(table), m_data(data), m_length(length) {}
  bool Visit(const CCFFIndex& index, int element, const uint8_t* start, const uint8_t* end) override;

 private:
  CTTCFFTable& m_table;
  const uint8_t* m_data;
  uint32_t m_length;
};

}  // namespace Ulvo

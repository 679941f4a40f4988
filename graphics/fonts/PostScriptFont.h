// graphics/fonts/PostScriptFont.h: what PostScript output needs of an installed font: per style
// a PostScript font record (its PostScript name, its tables and how its codes are designated:
// by glyph name, glyph index or code), and the set of the four style records of a font, in
// which a style the font lacks borrows another style's record with synthesized bold or italic.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/text/String.h"

namespace Ulvo {

class CSystemFont;
class CTTCFFTable;
class CTTCMapTable;
class CTTNameTable;
class CTTPostTable;

/// Where glyph names come from.
enum : int32_t {
  kNamingUndecided = 0,
  kNamingNone = 1,       ///< no glyph names available
  kNamingPost = 2,       ///< names from the 'post' table
  kNamingCFF = 3,        ///< names from the CFF charset
  kNamingStandard = 4,   ///< standard names derived from the characters
};

/// How a code is designated in PostScript output.
enum : int32_t { kDesignateByName = 0, kDesignateByIndex = 1, kDesignateByCode = 2, kDesignateByWinANSICode = 3 };

class CPostScriptFont {
 public:
  /// The PostScript name (configured for the face and style, else from the system), the glyph
  /// name source, the 'cmap' table (sfnt technologies) and the naming mode.
  CPostScriptFont(CSystemFont* font, int style);
  ~CPostScriptFont();
  CPostScriptFont(const CPostScriptFont&) = delete;
  CPostScriptFont& operator=(const CPostScriptFont&) = delete;

  /// True when the name is not empty.
  bool GetPostScriptName(CString& name) const;
  /// The Type 1 font manager's name (technologies 0 and 2), else the 'name' table's (not for
  /// technology 0).
  bool LoadPostScriptNameFromSystem(CString& name);
  void DecideGlyphNameSource();

  /// The glyph of a code through the 'cmap' table (the Unicode subtables for wide-coded
  /// encodings, the symbol ones for byte codes); -1 when unknown.
  int32_t GetGlyphIndex(uint16_t code) const;
  bool GetGlyphNameByIndex(int32_t glyph, CString& name) const;
  bool GetGlyphName(uint16_t code, CString& name) const;
  /// Mode 0: the glyph name; 1: the glyph index in `value`; 2 and 3: the code in `value`.
  bool GetGlyphDesignation(uint16_t code, int32_t& mode, CString& name, int32_t& value) const;

  int32_t GetNamingKind() const { return m_namingKind; }
  int32_t GetNamingMode() const { return m_namingMode; }
  int32_t GetGlyphCount() const { return m_glyphCount; }
  CSystemFont* GetFont() const { return m_font; }
  int GetStyle() const { return m_style; }

 private:
  CSystemFont* m_font;
  int m_style;
  CString m_postScriptName;
  int32_t m_namingKind = kNamingUndecided;
  int32_t m_glyphCount = 0;
  int32_t m_namingMode = kDesignateByName;
  std::unique_ptr<CTTCMapTable> m_cmap;
  std::unique_ptr<CTTPostTable> m_post;
  std::unique_ptr<CTTNameTable> m_name;
  std::unique_ptr<CTTCFFTable> m_cff;
};

/// The four style records of a font (0 plain, 1 bold, 2 italic, 3 bold italic).
class CPostScriptFontSet {
 public:
  explicit CPostScriptFontSet(CSystemFont* font);
  ~CPostScriptFontSet();
  CPostScriptFontSet(const CPostScriptFontSet&) = delete;
  CPostScriptFontSet& operator=(const CPostScriptFontSet&) = delete;

  /// Makes the style's record once; a record without PostScript name is dropped. True when the
  /// slot holds a record of its own.
  bool LoadStyle(int style);
  /// LoadStyle, and for a style without a record of its own, borrows one: bold and italic from
  /// plain, bold italic from bold, italic or plain; true only for a record of its own.
  bool EnsureStyle(int style);
  /// EnsureStyle; then the slot's PostScript name and synthesized flags; false without record.
  bool GetStyleInfo(int style, CString& name, bool& syntheticBold, bool& syntheticItalic);
  /// The slot's record's designation; false when the slot has none.
  bool GetGlyphDesignation(int style, uint16_t code, int32_t& mode, CString& name, int32_t& value) const;
  /// The glyph names the style's record offers; 0 without record.
  int32_t GetGlyphCount(int style) const;
  /// Whether the slot borrows its record (either flag set).
  bool IsSynthesized(int style) const;
  /// The slot's record, or null.
  CPostScriptFont* GetRecord(int style) const;

 private:
  struct SSlot {
    bool tried = false;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    CPostScriptFont* record = nullptr;  ///< owned unless a synthesized flag is set
    std::unique_ptr<CPostScriptFont> owned;
  };
  void Borrow(int style, int from, bool bold, bool italic);

  CSystemFont* m_font;
  SSlot m_slots[4];
};

}  // namespace Ulvo

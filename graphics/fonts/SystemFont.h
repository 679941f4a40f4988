// graphics/fonts/SystemFont.h: installed fonts. BuildSystemFontList enumerates the faces GDI
// offers and turns each into a Ulvo::CSystemFont record: class, technology, metrics, character
// sets and the encoding that says which characters it shows. This file also makes GDI font
// descriptions for CFontSpec values (MakeLogFont, with stretching), measures average widths
// and reads raw font tables of a face and style.
//
// Face names are kept whole; only a LOGFONT's face-name field cuts them (to 31 characters).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/text/String.h"
#include "platform/Gdi.h"

namespace Ulvo {

class CCoordSys;
class CDC;
class CEncoding;
class CFontSpec;
class CPostScriptFontSet;

/// Font technologies (names in GetTechnologyName).
enum : int32_t {
  kTechnologyOther = 0,        ///< Type 1 fonts, for example
  kTechnologyTrueType = 1,
  kTechnologyOpenTypePS = 2,   ///< OpenType with PostScript (CFF) outlines
  kTechnologyOpenTypeTT = 3,   ///< OpenType with TrueType outlines
};

/// Where a font's encoding came from.
enum : int32_t { kEncodingOriginNone = 0, kEncodingOriginFontInfo = 1, kEncodingOriginCharsets = 3 };

/// The character-set bit of SYMBOL_CHARSET in a font's set bits.
inline constexpr uint32_t kSymbolCharsetBit = 0x80000000u;

class CSystemFont {
 public:
  /// A record from one enumerated face; the encoding is the one the font-information list
  /// configures for the face (origin 1), if any.
  CSystemFont(const ENUMLOGFONTEXA& font, const NEWTEXTMETRICEXA& metrics, DWORD fontType, bool useCharMap);
  ~CSystemFont();
  CSystemFont(const CSystemFont&) = delete;
  CSystemFont& operator=(const CSystemFont&) = delete;

  /// The CJK kind and, when none is configured, the encoding (the character map's coverage when
  /// the character-map flag is set, else the character sets').
  void FinishSetup();
  /// The encoding of the font's character sets; never null.
  CEncoding* GetCharsetEncoding() const;
  /// The characters the face covers in a style: its character map's coverage (when the flag is
  /// set and the font has sfnt tables), else the character sets' encoding; null when the map
  /// cannot be read. The caller never deletes it: a built encoding stays in the encoding
  /// registry, and is kept per style so that asking again builds nothing.
  CEncoding* BuildCoverageEncoding(int style);
  /// tmAveCharWidth of the style (0-3) at the reference size, measured once for all four styles.
  void GetAverageWidth(int style, int32_t& width, int32_t& referenceSize);

  /// The font's PostScript fonts by style, made on first use.
  CPostScriptFontSet& GetPostScriptFontSet();
  bool HasPostScriptFontSet() const { return m_postScriptFonts != nullptr; }
  /// The PostScript name of a style, and whether its bold and italic are synthesized; false
  /// when the style has no PostScript font (nor one to borrow from).
  bool GetPostScriptName(int style, CString& name, bool& syntheticBold, bool& syntheticItalic);
  /// How to designate a code of this font in PostScript output (see CPostScriptFont); the
  /// font's set must exist (GetPostScriptName makes it).
  bool GetGlyphDesignation(int style, uint16_t code, int32_t& mode, CString& name, int32_t& value);

  const CString& GetFaceName() const { return m_faceName; }
  /// 0 other, 1 serif, 2 sans serif, 3 fixed pitch.
  int32_t GetClass() const { return m_class; }
  CEncoding* GetEncoding() const { return m_encoding; }
  void SetEncoding(CEncoding* encoding, int32_t origin) {
    m_encoding = encoding;
    m_encodingOrigin = origin;
  }
  int32_t GetEncodingOrigin() const { return m_encodingOrigin; }
  bool UsesCharMap() const { return m_useCharMap; }
  /// Metrics of the enumeration, in units of its em height.
  int32_t GetEmHeight() const { return m_emHeight; }
  int32_t GetAscent() const { return m_ascent; }
  int32_t GetDescent() const { return m_descent; }
  int32_t GetLeading() const { return m_leading; }
  int32_t GetTechnology() const { return m_technology; }
  bool IsSymbolFont() const { return m_symbol; }
  /// 0 none, 1 a Chinese, Japanese or Korean face, 2 such a face whose name begins with '@'.
  int32_t GetCJKKind() const { return m_cjkKind; }
  uint32_t GetCharsets() const { return m_charsets; }
  void AddCharsets(uint32_t bits) { m_charsets |= bits; }
  BYTE GetPitchAndFamily() const { return m_pitchAndFamily; }

 private:
  CString m_faceName;
  int32_t m_class = 0;
  CEncoding* m_encoding = nullptr;
  bool m_useCharMap = false;
  int32_t m_emHeight = 0;
  int32_t m_ascent = 0;
  int32_t m_descent = 0;
  int32_t m_leading = 0;
  std::unique_ptr<CPostScriptFontSet> m_postScriptFonts;
  int32_t m_technology = 0;
  uint16_t m_widthReferenceSize = 0;
  uint16_t m_averageWidths[4] = {0, 0, 0, 0};
  int32_t m_encodingOrigin = kEncodingOriginNone;
  bool m_symbol = false;
  int32_t m_cjkKind = 0;
  uint32_t m_charsets = 0;
  BYTE m_pitchAndFamily = 0;
  CEncoding* m_coverage[4] = {nullptr, nullptr, nullptr, nullptr};
  bool m_coverageTried[4] = {false, false, false, false};
};

/// The installed-font records of a font list, in list order; the list owns them.
using CSystemFontVector = std::vector<std::unique_ptr<CSystemFont>>;

/// Font-kind bits of BuildSystemFontList's mask, by technology.
enum : uint32_t { kKindTrueType = 0x1, kKindOther = 0x2, kKindOpenTypePS = 0x4, kKindOpenTypeTT = 0x8 };

/// Appends the installed fonts to `fonts` (one record per face name) and finishes their set-up.
/// Modes: 2 with a face list, one pass per listed face with `kindMask`; 2 without one, and 0,
/// kinds 6 then 15; 1, kinds 9 then 15; any other, one pass with `kindMask`.
void BuildSystemFontList(CSystemFontVector& fonts, uint32_t kindMask, bool useCharMap, int mode,
                         const std::vector<CString>* faces);

/// The GDI description of a CFontSpec on a coordinate system (the size in device
/// pixels, bold and italic, quality from the rendering flags, stretching by the average width).
void MakeLogFont(LOGFONTA& out, const CFontSpec& spec, const CCoordSys& coordinates);

/// Selects the face's style at size 12 into the wrapper's device context; false when the face
/// has no such style of its own.
bool SelectFontForStyle(CSystemFont* font, int style, CDC& dc);
/// The whole table `tag` (GDI packing, MakeTableTag) of a font and style, and its size; null
/// when the face has no such style or table.
std::unique_ptr<uint8_t[]> GetFontTable(CSystemFont* font, int style, uint32_t tag, uint32_t& size);
/// Reads `length` bytes from `offset` of a table into `buffer`: the count read; 0 on failure or
/// when fewer bytes came than asked for (a length of 0 or less takes what there is).
uint32_t ReadFontTablePart(CSystemFont* font, int style, uint32_t tag, int32_t length, uint32_t offset, void* buffer);
/// The font's version: fontRevision of 'head' (of 'bhed' without one) for sfnt technologies,
/// through the Type 1 font manager for technology 0.
bool GetFontVersion(CSystemFont* font, int style, int32_t& major, int32_t& minor);
/// GetFontVersion for technology 0 only; false for any other.
bool GetType1OnlyFontVersion(CSystemFont* font, int style, int32_t& major, int32_t& minor);

/// One row of the character-set table.
struct SCharsetRow {
  int32_t codePage;
  int32_t charset;
  uint32_t bit;
};
/// Row `index` (0-13) or null.
const SCharsetRow* GetCharsetRow(int index);
const SCharsetRow* FindCharsetByCodePage(int32_t codePage);
const SCharsetRow* FindCharsetByCharset(int32_t charset);
const SCharsetRow* FindCharsetByBit(uint32_t bit);
/// Whether a code page writes the character as bytes that read back as it; the bytes (up to 3)
/// and their count. The single-byte Windows code pages answer from the built-in encodings; the
/// double-byte ones (932, 936, 949, 950, 1361) have no byte tables here and answer false.
bool CanEncodeInCodePage(int32_t codePage, char16_t character, uint8_t bytes[3], int& length);
/// The first row, in table order, whose bit is in `mask` and whose code page encodes the character.
const SCharsetRow* FindCharsetForChar(uint32_t mask, char16_t character, uint8_t bytes[3], int& length);

}  // namespace Ulvo

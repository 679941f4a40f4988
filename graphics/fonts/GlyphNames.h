// graphics/fonts/GlyphNames.h: the published glyph-name tables the font readers and the EPS
// output name glyphs by: the standard Macintosh names of 'post', the standard strings and
// predefined charsets of CFF, and the standard glyph name of a character for PostScript output
// (data in GlyphNames.gen.cpp, generated from python3-fonttools).
#pragma once

#include <cstdint>

namespace Ulvo {

class CString;

/// The standard Macintosh glyph name number `index` (0-257) of the 'post' table, or null.
const char* GetMacGlyphName(int index);
/// The CFF standard string `sid` (0-390), or null.
const char* GetCFFStandardString(int sid);

/// The predefined CFF charsets, by the charset operand that names them.
enum ECFFCharset : int { kCFFCharsetISOAdobe = 0, kCFFCharsetExpert = 1, kCFFCharsetExpertSubset = 2 };
/// Glyphs of a predefined charset: 229 (ISOAdobe), 166 (Expert), 87 (ExpertSubset); 0 otherwise.
int GetCFFPredefinedCharsetCount(int charset);
/// The string ID of glyph `glyph` in a predefined charset, or -1 outside it.
int GetCFFPredefinedCharsetSID(int charset, int glyph);

/// The standard glyph name of a character for PostScript output: the Adobe Glyph List name
/// the standard table holds for it, else "uni%04X". Always true.
bool GetStandardGlyphName(char16_t character, CString& name);

/// One range of the standard glyph-name table: names of the characters first..first+count-1,
/// a null entry where the character has none.
struct SGlyphNameRange {
  uint16_t first;
  uint16_t count;
  const char* const* names;
};

extern const SGlyphNameRange kStandardGlyphNameRanges[32];

}  // namespace Ulvo

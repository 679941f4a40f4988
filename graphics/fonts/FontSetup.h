// graphics/fonts/FontSetup.h: the font set-up that both programs run before their first
// expression. It reads the font-information file (encodings, per-face settings, character
// definitions) with the encoding files it names, reads the font configuration file (the faces
// to use, main font first), enumerates the installed fonts into the process-wide list and checks
// the main font and the symbol fonts.
//
// Design: everything read here is registered process-wide and stays until exit; the font list
// is rebuilt from scratch by every set-up. Only the symbol-font check makes the list unusable:
// the programs then run the set-up again before their next expression. The messages go to the
// caller's error handler, those of the files with the file (and line) they concern.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CEncoding;
class CErrorHandler;
class CFSPath;
class CSystemFont;
class CSystemFontList;

/// Flags of InitFonts.
enum EInitFontsFlags : uint32_t {
  kInitNoCharNames = 0x01,   ///< do not load the character-name table
  kInitKindMaskSix = 0x02,   ///< font-kind mask 6 instead of 15 for the passes that use it
  kInitTwoPasses = 0x04,     ///< enumeration mode 0 (kinds 6, then 15) unless 0x10
  kInitCMapCoverage = 0x08,  ///< fonts without a configured encoding use their character map
  kInitFaceList = 0x10,      ///< enumeration mode 2: one pass per configured face
  kInitReport = 0x20,        ///< report the configuration results (missing faces, bad file)
};

/// The whole set-up; every path may be null. Leaves its results in `list` (usable flag, fonts,
/// counts); reports go to `handler` when one is given.
void InitFonts(CSystemFontList& list, CErrorHandler* handler, const CFSPath* fontInfoFile,
               const CFSPath* encodingsFolder, const CFSPath* fontConfigFile, uint32_t flags);
/// No handler and no files.
void InitFontsDefault(CSystemFontList& list, uint32_t flags);
/// No font configuration file.
void InitFontsFromFontInfo(CSystemFontList& list, CErrorHandler* handler, const CFSPath& fontInfoFile,
                           const CFSPath& encodingsFolder, uint32_t flags);
/// No font-information file.
void InitFontsFromFontConfig(CSystemFontList& list, CErrorHandler* handler, const CFSPath& fontConfigFile,
                             uint32_t flags);
/// The first two steps alone: the character-name table (unless kInitNoCharNames) and the marks.
void InitFontTables(uint32_t flags);
/// Whether the font tables have been initialised.
bool AreFontTablesInitialised();

/// A list of face names far longer than any installed set: a larger file is not read.
inline constexpr uint32_t kMaxFontConfigFileBytes = 1u << 20;

/// The face names of a font configuration file in file order; true when at least one was read.
/// A '#' after a line's first character ends its content; blank lines and lines beginning with
/// '#' are skipped. A file larger than kMaxFontConfigFileBytes is not read.
bool ReadFontConfigFile(std::vector<CString>& faces, const CFSPath& path);
/// Appends "Font <name> not found\n" for every face that no installed font carries (ASCII case
/// ignored).
void ReportMissingFonts(const CSystemFontList& list, const std::vector<CString>& faces, CString& out);
/// Some installed font uses "Symbol" or "Mathematica1" and some "ZRExtra" (by encoding object);
/// or STIXGeneral, STIXNonUnicode and STIXSizeOneSym are all installed.
bool HasSymbolAndExtraFonts(const CSystemFontList& list);
// Coverage tests: each asks HasGlyph for every character of its set and never falls back to
// another font.
/// The font has glyphs for a, z, A, Z, 0 and 9 (the programs' base-font check).
bool FontHasLatinLettersAndDigits(const CSystemFont& font);
/// The font has glyphs for =, +, U+2212 minus, < and >.
bool FontHasBasicOperators(const CSystemFont& font);
/// The font has glyphs for U+0391, U+0392, U+03B1 and U+03B2.
bool FontHasGreekLetters(const CSystemFont& font);
/// The first installed font has them; false for an empty list.
bool FontListHasLatinMainFont(const CSystemFontList& list);

/// The encoding of the first font-information entry that matches the face; null when it has
/// none or it is not registered.
CEncoding* GetFontInfoEncoding(const char* faceName);
/// The same, passing over matching entries whose encoding cannot be found.
CEncoding* FindFontInfoEncoding(const char* faceName);

}  // namespace Ulvo

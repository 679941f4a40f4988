// graphics/fonts/FontFaces.h: what the program knows about font faces by name: the preferred
// face of each font class, the faces whose two Greek phi glyphs are swapped or missing, the
// faces whose set minus is the small one, and the names of the font technologies. The installed-font lookups (FontSetup.h) build on these.
#pragma once

#include <span>

namespace Ulvo {

/// Font classes of installed fonts; class 4 exists only through the preferred-face table.
enum EFontClass : int { kFontClassOther = 0, kFontClassSerif = 1, kFontClassSans = 2, kFontClassFixed = 3, kFontClassVariants = 4 };

/// One row of the preferred-face table.
struct SPreferredFace {
  int fontClass;
  const char* faceName;
};

/// The rows searched in order for a class's font; empty once switched off.
std::span<const SPreferredFace> GetPreferredFaces();
/// Switches the table off for the rest of the process (a font configuration file decides then).
void DisablePreferredFaces();
bool ArePreferredFacesEnabled();
/// Switches the table on again (tests).
void ResetPreferredFaces();

/// The character a face draws for U+03C6 or U+03D5: faces whose phi glyphs are swapped get the
/// other one; every other character, and every other face, is returned as it is.
char16_t MapPhiForFace(const char* faceName, char16_t c);
/// True when the face has no usable glyph for U+03C6 or U+03D5 (`c` one of them).
bool FaceLacksPhi(const char* faceName, char16_t c);

/// The character a face draws for U+2216 set minus: U+29F5 in a face whose set minus is TeX's
/// small one (STIXGeneral), so that the operator keeps its full size; every other character,
/// and every other face, is returned as it is. The caller checks the face has the substitute.
char16_t MapSetMinusForFace(const char* faceName, char16_t c);

/// "PostScript", "TrueType", "OpenType (PostScript)", "OpenType (TrueType)" for 0-3;
/// "(unknown)" otherwise.
const char* GetTechnologyName(int technology);

}  // namespace Ulvo

// graphics/fonts/FontFaces.cpp: the preferred faces, the phi and set-minus face lists and the
// technology names.

#include "graphics/fonts/FontFaces.h"

#include <cstring>
#include <iterator>

namespace Ulvo {

namespace {

// Searched in order.
constexpr SPreferredFace kPreferredFaces[] = {
    {kFontClassSerif, "Times New Roman"}, {kFontClassSerif, "Times"},   {kFontClassSerif, "Stavane"},
    {kFontClassSerif, "STIXGeneral"},     {kFontClassSans, "Arial"},    {kFontClassSans, "Helvetica"},
    {kFontClassFixed, "Courier New"},     {kFontClassFixed, "Courier"}, {kFontClassVariants, "STIXVariants"},
};

// One process-wide flag without a lock. GetPreferredFaces is the only lookup it gates; the phi and
// set-minus mappings work the same whether it is set or not.
bool s_preferredFacesEnabled = true;

// Faces whose glyph at U+03C6 has the shape of U+03D5.
constexpr const char* kCurlyPhiLooksStraight[] = {
    "Berling Antiqua", "Code2000", "cm-roman", "Lucida Sans Unicode", "Palatino Linotype",
    "Palatino Linotype Italic", "Palatino Linotype Bold", "Palatino Linotype Bold Italic"};

// Faces whose glyph at U+03D5 has the shape of U+03C6.
constexpr const char* kStraightPhiLooksCurly[] = {
    "Berling Antiqua", "Calibri", "Calibri Bold", "Code2000", "Consolas", "Consolas Bold",
    "Consolas Bold Italic", "Constantia", "Constantia Bold", "Corbel", "Corbel Bold", "Lucida Console",
    "Lucida Sans Unicode", "Palatino Linotype", "Palatino Linotype Italic", "Palatino Linotype Bold",
    "Palatino Linotype Bold Italic"};

// FaceLacksPhi reads this list and MapPhiForFace does not, so the two answers are independent. For
// "Calibri", MapPhiForFace turns U+03D5 into U+03C6, and FaceLacksPhi then answers true for that
// U+03C6.
constexpr const char* kLacksCurlyPhi[] = {
    "Batang", "BatangChe", "Calibri", "Calibri Bold", "Consolas", "Consolas Bold", "Consolas Bold Italic",
    "Constantia", "Constantia Bold", "Corbel", "Corbel Bold", "Dark Crystal Script", "Dotum", "DotumChe",
    "Durango-Normal", "Gulim", "GulimChe", "Gungsuh", "GungsuhChe", "Infty Font 5", "Infty Font 6",
    "Lucida Console", "MS Gothic", "MS Mincho", "MS PGothic", "MS PMincho", "MS UI Gothic", "NSimSun",
    "SimHei", "SimSun", "Terminator Two"};
// Pins the length, so a name added or lost by accident stops the build until the number is changed
// as well.
static_assert(std::size(kLacksCurlyPhi) == 31);

// The styled names such as "dialog.bold" need rows of their own because InList compares whole
// names; "dialog.plain" covers no other style.
constexpr const char* kLacksStraightPhi[] = {
    "Batang", "BatangChe", "Dotum", "DotumChe", "Frutiger Linotype", "Georgia Ref", "Gulim", "GulimChe",
    "Gungsuh", "GungsuhChe", "MS Gothic", "MS Mincho", "MS PGothic", "MS PMincho", "MS Reference Sans Serif",
    "MS Reference Serif", "MS UI Gothic", "NSimSun", "SimHei", "SimSun", "Everson Mono Unicode",
    "TITUS Cyberbit Basic", "Verdana Ref",
    "dialog.plain", "dialog.bold", "dialog.bolditalic", "dialog.italic",
    "dialoginput.plain", "dialoginput.bold", "dialoginput.bolditalic", "dialoginput.italic",
    "monospaced.plain", "monospaced.bold", "monospaced.bolditalic", "monospaced.italic",
    "sansserif.plain", "sansserif.bold", "sansserif.bolditalic", "sansserif.italic",
    "serif.plain", "serif.bold", "serif.bolditalic", "serif.italic"};
static_assert(std::size(kLacksStraightPhi) == 43);

// Faces whose glyph at U+2216 is the small set minus.
constexpr const char* kSmallSetMinus[] = {"STIXGeneral"};

// N is deduced from the array, so the lists need neither a stored length nor an end marker. The
// comparison is exact and case-sensitive: "Calibri Bold" is found only because it has its own row,
// and "calibri" is not found at all.
template <size_t N>
bool InList(const char* const (&list)[N], const char* face) {
  // strcmp must not be given a null pointer. A null face counts as being in no list, so the
  // mapping functions return their character unchanged for it.
  if (!face) return false;
  for (const char* name : list) {
    if (std::strcmp(name, face) == 0) return true;
  }
  return false;
}

constexpr char16_t kCurlyPhi = 0x03C6;
constexpr char16_t kStraightPhi = 0x03D5;
constexpr char16_t kSetMinus = 0x2216;
constexpr char16_t kReverseSolidusOperator = 0x29F5;

}  // namespace

std::span<const SPreferredFace> GetPreferredFaces() {
  // An empty span makes a caller's search loop run zero times, so no separate check of the flag is
  // needed. Spans handed out earlier stay valid, as the table is static.
  if (!s_preferredFacesEnabled) return {};
  return kPreferredFaces;
}

void DisablePreferredFaces() { s_preferredFacesEnabled = false; }

bool ArePreferredFacesEnabled() { return s_preferredFacesEnabled; }

void ResetPreferredFaces() { s_preferredFacesEnabled = true; }

// Both tests look at the character passed in and return at once, so a mapped character is never
// mapped back. "Code2000" is in both lists and swaps the two: U+03C6 gives U+03D5 and U+03D5 gives
// U+03C6. "Calibri" is only in the second, so its U+03C6 stays.
char16_t MapPhiForFace(const char* faceName, char16_t c) {
  if (c == kCurlyPhi && InList(kCurlyPhiLooksStraight, faceName)) return kStraightPhi;
  if (c == kStraightPhi && InList(kStraightPhiLooksCurly, faceName)) return kCurlyPhi;
  return c;
}

// Each phi has its own list, and a face may be in one and not the other: "Georgia Ref" lacks only
// U+03D5.
bool FaceLacksPhi(const char* faceName, char16_t c) {
  if (c == kCurlyPhi) return InList(kLacksCurlyPhi, faceName);
  if (c == kStraightPhi) return InList(kLacksStraightPhi, faceName);
  return false;
}

char16_t MapSetMinusForFace(const char* faceName, char16_t c) {
  return c == kSetMinus && InList(kSmallSetMinus, faceName) ? kReverseSolidusOperator : c;
}

// The results are string literals, so the caller must not free them. Negative numbers reach the
// default case too, and the result is never null.
const char* GetTechnologyName(int technology) {
  switch (technology) {
    case 0: return "PostScript";
    case 1: return "TrueType";
    case 2: return "OpenType (PostScript)";
    case 3: return "OpenType (TrueType)";
    default: return "(unknown)";
  }
}

}  // namespace Ulvo

// graphics/fonts/CharTables.h: the static character tables and their lookups: entity names in
// both directions, UTF-16 surrogate pairs, the program's private-use codes, mirrored
// characters, styled private-use letters and the default-style names. The MathML reader and
// writer, the layout engine and the encodings use them.
#pragma once

#include <cstdint>

namespace Ulvo {

class CString;

// Entities (the framework's tables, EntityTables.h).

/// The character of an HTML entity name (exact, case-sensitive), 0 when unknown.
char16_t LookupHTMLEntityName(const char* name);
/// The character of a MathML, ISO or HTML entity name, 0 when unknown.
char16_t LookupEntityName(const char* name);
/// The preferred entity name of a character (static text), or null: always null for the blank,
/// '-', ASCII letters and digits, and for characters whose names are all alternates.
const char* FindEntityNameForChar(char16_t c);
/// Every entity name of the character in table order, separated by one blank; false when none.
bool GetEntityNamesForChar(char16_t c, CString& names);
/// Walks the full entity table one record per call (restart: from the first). Returns the
/// record's character and sets `name`; after the last record returns 0 and leaves `name`.
/// One walk at a time per process.
char16_t NextEntityName(bool restart, const char*& name);

// Surrogates.

/// True when `high` is a high surrogate (D800-DBFF) and `low` a low one (DC00-DFFF).
bool IsSurrogatePair(char16_t high, char16_t low);
/// The code point of a surrogate pair, 0 when the units are not one.
uint32_t SurrogatePairToCodePoint(char16_t high, char16_t low);

// Private-use codes of the program's fonts.

/// The private-use code of a character (up to 21 bits), or the character cut to 16 bits.
char16_t MapUnicodeToPUA(uint32_t c);
/// The Unicode character a private-use code (or presentation form) stands for, or the code.
uint32_t MapPUAToUnicode(char16_t code);

/// The Bidi mirror of a character, or the character itself.
char16_t GetMirroredChar(char16_t c);

/// Splits a styled private-use letter or digit into its plain character, variant class and
/// style bits. A code that is none returns unchanged and leaves both outputs as they were.
char16_t SplitStyledChar(char16_t code, int& variantClass, int& style);
/// The bold script or bold Fraktur letter of a plain one (a private-use code or a letterlike
/// symbol), or 0: what SplitStyledChar splits, joined again.
char16_t JoinBoldStyledLetter(char16_t plain);

/// The key function of the composition table: key = first * 65536 + second.
uint32_t CharPairHash(uint32_t key);

/// The name of default style 0-9 ("None" ... "Ctrl"); false for any other index.
bool GetDefaultStyleName(int index, CString& text);

}  // namespace Ulvo

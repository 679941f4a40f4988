// graphics/fonts/CharClass.h: how a character behaves in a formula and which variant of it is
// drawn. Before laying out a character the layout engine asks for its token type (number,
// variable, operator, relation, fence ...), its default style (the font that draws it) and its
// variant (minus for hyphen, prime for apostrophe, double-struck, Fraktur and script letters,
// the fonts' private-use codes) and the height of a box taller than its glyph; it also composes
// a base character with a combining mark.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/text/String.h"

namespace Ulvo {

// ORDER TOKEN: the token-type names of the ZRCode definitions ("none" ... "space").
enum ETokenType : int {
  kTokenNone = 0, kTokenNum, kTokenVar, kTokenFunc, kTokenOper, kTokenBinop, kTokenRelop,
  kTokenUnop, kTokenOpen, kTokenClose, kTokenPunct, kTokenInner, kTokenCtrl, kTokenSpace,
};

// ORDER STYLE: the default-style names of GetDefaultStyleName ("None" ... "Ctrl").
enum EDefaultStyle : int {
  kStyleNone = 0, kStyleOrdinary, kStyleVariable, kStyleLCGreek, kStyleUCGreek, kStyleSymbol,
  kStyleExtra, kStyleNumber, kStyleSpace, kStyleCtrl,
};

// Flags of MapCharVariant and LookupCharFontClass.
inline constexpr uint32_t kVariantKindMask = 0x0F;  // 1 double-struck, 2 Fraktur, 3 script
inline constexpr uint32_t kVariantDoubleStruck = 1;
inline constexpr uint32_t kVariantFraktur = 2;
inline constexpr uint32_t kVariantScript = 3;
inline constexpr uint32_t kVariantSpaces = 0x10;   // spaces to the fonts' space characters
inline constexpr uint32_t kVariantSymbols = 0x20;  // '-' minus, '\'' prime, '`' reversed prime
inline constexpr uint32_t kVariantPUA = 0x40;      // Unicode characters to private-use codes

/// A character's class: the character after the variant mapping, its token type and default
/// style, and the name of a ZRCode definition when one decided the class.
struct CCharClass {
  char16_t character = 0;
  int32_t tokenType = kTokenVar;
  int32_t defaultStyle = kStyleNone;
  std::optional<CString> name;
};

/// The precomposed character of a base and a combining mark, or 0.
char16_t ComposeCharWithMark(char16_t base, char16_t mark);
/// The private-use variant of a character, or 0.
char16_t LookupPUAVariantOfChar(char16_t c);
/// The variant of a character for the flags (steps 0x40, 0x20, 0x10, then the kind).
char16_t MapCharVariant(char16_t c, uint32_t flags);
/// The character a double-struck, Fraktur or script variant was made of, or 0 when the code is
/// no such variant.
char16_t UnmapCharVariant(char16_t code);
/// The class of a character: a ZRCode definition first, else the class table of the character
/// after MapCharVariant.
CCharClass LookupCharFontClass(char16_t c, uint32_t flags);
/// The class of the character an entity name stands for (LookupEntityName).
CCharClass LookupCharFontClassByEntity(const char* entityName, uint32_t flags);
/// Whether the class's default style is "Symbol".
bool IsSymbolStyle(const CCharClass& charClass);
/// The height, in thousandths of an em, of the box TeX sets a character in where it stands
/// above the glyph: the vertical and diagonal dots have a kern above them, so that a matrix row
/// of them stands as far from its neighbours as a row of entries. 0 for every other character.
int32_t GetCharBoxHeight(char16_t code);

}  // namespace Ulvo

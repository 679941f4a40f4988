// graphics/fonts/CharNames.h: character names for display, built once per process from the
// string resources numbered from 14000 (entries "0041!Latin capital letter A", up to "!END!")
// and from the names of the ZRCode definitions. The font set-up asks for the table, the first
// lookup builds it; the installed-font list releases it at exit.
#pragma once

#include <cstdint>

namespace Ulvo {

class CString;
struct CZRCodeDef;

inline constexpr uint32_t kNoCharNames = 0x01;
inline constexpr int kFirstCharNameResource = 14000;
inline constexpr int kMaxCharNameEntries = 5000;

/// Runs once per process: unless flag kNoCharNames, the character-name table is to be built
/// from the string resources of the default resource source, on the first lookup.
void InitCharNames(uint32_t flags);
/// Whether InitCharNames has run.
bool CharNamesInitialised();
/// Frees the table (the installed-font list does at exit); InitCharNames does not build it again.
void ReleaseCharNames();
/// Frees the table and forgets that InitCharNames ran (tests).
void ResetCharNames();

/// The name of a character from the table; false when absent or empty.
bool GetCharName(char16_t c, CString& text);
/// The definition's name; only a definition without any name falls back to GetCharName of its
/// code. False when the result is empty.
bool GetZRCodeDefName(const CZRCodeDef& def, CString& text);
/// Walks the ZRCode definitions, then the named characters in ascending order (restart: from
/// the beginning); returns the character and sets `name`, or 0 when both are exhausted.
char16_t NextNamedChar(bool restart, CString& name);

}  // namespace Ulvo

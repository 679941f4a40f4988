// graphics/fonts/ZRCodeDef.h: per-character definitions read from the font-information file's
// "ZRCode" section: a token type, a default style and a name for one character code. The font
// set-up appends them; the character classes and character names consult them first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/text/String.h"

namespace Ulvo {

struct CZRCodeDef {
  uint16_t code = 0;
  /// Index in the token-type table ("none" 0 ... "space" 13, CharClass.h).
  int32_t tokenType = 0;
  /// Index in the default-style table ("None" 0 ... "Ctrl" 9).
  int32_t defaultStyle = 0;
  /// The character's name; none differs from an empty name (CharNames.h).
  std::optional<CString> name;
};

/// Appends a definition to the process-wide list, which owns it until exit.
void AddZRCodeDef(std::unique_ptr<CZRCodeDef> def);
/// The first definition (in the order added) for the code, or null.
const CZRCodeDef* FindZRCodeDef(char16_t code);
/// The number of definitions and the one at an index (null outside 0 .. count-1).
int GetZRCodeDefCount();
const CZRCodeDef* GetZRCodeDef(int index);
/// Removes every definition (tests).
void ClearZRCodeDefs();

}  // namespace Ulvo

// speech/functions/CharacterNames.h: what speech knows of a character beyond the rule files:
// the style and plain character of a styled mathematical letter or digit, and the Unicode name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SpeechCharacterNames {

/// The style of a styled letter or digit, spelled as the mathvariant value ("bold",
/// "double-struck", "bold-sans-serif" ...), and its plain character in `plain`; null for any
/// other character, `plain` left as it was. Takes plane-1 characters, the fonts' private-use
/// codes of them and the letterlike symbols that stand in the holes of plane 1.
const char16_t* FindCharStyle(uint32_t code, uint32_t& plain);
/// The character a plain letter, digit or Greek letter is in the style `variant` (a
/// mathvariant value), 0 when Unicode has none.
uint32_t FindStyledChar(uint32_t plain, std::u16string_view variant);
/// The character speech names in place of `code`: the plain character of a styled one, the
/// letter of the content conversion's private-use characters, the Unicode character a
/// private-use code of the fonts stands for; else `code`.
uint32_t FindSpokenChar(uint32_t code);
/// The lower-case Unicode name of a character ("arabic letter seen"); false when it has none.
bool FindUnicodeName(uint32_t code, std::string& name);

}  // namespace SpeechCharacterNames

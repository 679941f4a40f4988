// graphics/images/CSSColor.h: colours as CSS text, read into a COLORREF and written back: "#"
// with three or six hexadecimal digits, the functional form rgb(r, g, b) with numbers or
// percentages, and 168 colour names (the 140 named colours of CSS and 28 Windows system colours,
// read from the system at each call). Options, MathML colour attributes and styles use it.
#pragma once

#include <cstdint>

#include "framework/text/String.h"
#include "platform/GdiTypes.h"

namespace Ulvo {

/// Reads a colour in any of the three forms (white space around it is allowed). False, and
/// `colour` unchanged, for a text that is not wholly one of them.
bool ParseCSSColor(const char16_t* text, COLORREF& colour);
/// "rgb(" in any letter case, three numbers (0-255) or percentages separated by commas, ")";
/// values beyond the range are clamped. False, and `colour` unchanged, for anything else.
bool ParseRGBFunction(const char16_t* text, COLORREF& colour);
/// A colour name, compared without regard to ASCII letter case. False, and `colour` unchanged,
/// for a name that is not in the table.
bool LookupCSSColorName(const char16_t* text, COLORREF& colour);
/// "#rrggbb" in lower-case hexadecimal.
void FormatCSSColor(COLORREF colour, CWString& text);
/// 0xRRGGBB to 0x00BBGGRR and back.
constexpr uint32_t SwapRedBlue(uint32_t v) {
  return (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
}

}  // namespace Ulvo

// framework/text/TextConversions.h: markup escaping in place and the entity escaping of single
// characters. The CString conversions (hex, entities, C escapes, URL form) are members of
// CString (String.h).
#pragma once

#include <cstdint>

namespace Ulvo {

class CString;
class CWString;

/// Escape option bits of the entity escaping.
enum : uint32_t {
  kEscapeUseNamedEntity = 0x1,  // a named entity from the chosen table when the code has one
  kEscapeHexadecimal = 0x2,     // "&#x%x;" instead of "&#%d;"
  kEscapeApostrophe = 0x100,
  kEscapeQuotationMark = 0x200,
  kEscapeMarkupChars = 0x400,   // '&', '<' and '>'
  kEscapeControlAndHigh = 0x800,  // codes below 32 and from 255 up
};

/// "&" to "&amp;" first, then "<" and ">"; quotation marks stay.
void EscapeMarkup(CString& text);
void EscapeMarkup(CWString& text);
/// "&lt;" and "&gt;" first, "&amp;" last, so that "&amp;lt;" becomes "&lt;".
void UnescapeMarkup(CString& text);
void UnescapeMarkup(CWString& text);

/// Whether one of the option bits selects the code.
bool NeedsEntity(uint32_t code, uint32_t options);
/// "&name;" of the code in the table (0 XML, 1 HTML, 2 full), when it has one.
bool NamedEntityFor(uint32_t code, int table, CString& out);
/// The escaped form of a code when the options select it (named entity or numeric reference).
bool EscapeCharAsEntity(uint32_t code, int table, uint32_t options, CString& out);

}  // namespace Ulvo

// mathml/input/XmlName.h: the XML name tests by which text wrapping tells a namespace prefix
// in use from other text before a colon, the XML reader's own, narrower test, and XML's white
// space.
#pragma once

#include <string_view>

namespace Ulvo {

/// XML's white space: the blank, the tab and the two line ends. Markup reads no other.
inline bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

/// A letter (ASCII, or a letter block of XML's name rules), "_", U+00C0-U+02FF but U+00D7 and
/// U+00F7, or U+0370-U+1FFF but U+037E. Locale-independent.
bool IsXmlNameStartChar(char16_t c);
/// A start character, "-", ".", a digit, U+0300-U+036F or U+203F-U+2040.
bool IsXmlNameChar(char16_t c);
/// A start character followed by name characters; never empty, never with ":".
bool IsXmlName(std::u16string_view text);

/// Whether the platform's XML reader reads the text as a name: beyond ASCII its character
/// tables are older and narrower than the ranges above (no U+FFFD, no U+02FF). A prefix it
/// cannot read must not be declared, or the whole document fails to parse.
bool IsReaderXmlName(std::u16string_view text);
/// The reader's tables beyond ASCII (ReaderNameChars.gen.cpp).
bool IsReaderNameStartCharBeyondAscii(char16_t c);
bool IsReaderNameCharBeyondAscii(char16_t c);

}  // namespace Ulvo

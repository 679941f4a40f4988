// speech/customisation/CustomisationText.h: the escapes the customisation writers put on texts
// that come from outside: submitted fields going into rule-file literals, and rule-file texts
// going into the page's HTML and JavaScript.
#pragma once

#include <string_view>

#include "framework/text/String.h"

namespace Customisation {

/// UTF-16 of a UTF-8 text.
Ulvo::CWString FromUtf8(const char* text);
/// Appends the text as the inside of a rule-language string literal: backslash, double quote
/// and control characters escaped, so that the literal reads back as the text.
void AppendRuleLiteral(Ulvo::CWString& out, std::u16string_view text);
/// Appends a name as a rule-language identifier: as it is when it is one (ASCII letters,
/// digits and "_", no keyword), else back-quoted with escapes.
void AppendRuleIdentifier(Ulvo::CWString& out, std::u16string_view name);
/// Appends the text escaped for HTML content and double-quoted attributes (& < > "), and the
/// apostrophe as well when asked (single-quoted attributes).
void AppendHtml(Ulvo::CWString& out, std::u16string_view text, bool apostrophe = false);
/// Appends the text as the inside of a JavaScript string literal: backslash, both quotes,
/// control characters and line separators escaped, and "</" too for a script element.
void AppendJavaScript(Ulvo::CWString& out, std::u16string_view text, bool inScript = true);
/// A JavaScript literal's inside for a double-quoted attribute: AppendJavaScript, then "&"
/// and the double quote as character references.
void AppendJavaScriptInAttribute(Ulvo::CWString& out, std::u16string_view text);

}  // namespace Customisation

namespace Ulvo {
class CAttrTreeNode;
class CFSPath;
class CStream;
}  // namespace Ulvo

namespace Customisation {

/// A text attribute of a node; empty when absent.
Ulvo::CWString AttributeText(const Ulvo::CAttrTreeNode& node, const char16_t* name);
/// The full native path of a file in the page's support folder; empty when it has none.
Ulvo::CWString SupportFileText(const Ulvo::CFSPath& supportFolder, const char* fileName);
void WriteText(Ulvo::CStream& stream, const Ulvo::CWString& text);

}  // namespace Customisation

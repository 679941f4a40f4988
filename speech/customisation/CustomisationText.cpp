// speech/customisation/CustomisationText.cpp: escapes for rule literals, HTML and JavaScript.

#include "speech/customisation/CustomisationText.h"

#include "rules/tree/AttrTreeNode.h"

#include "framework/files/FSPath.h"
#include "framework/text/Stream.h"

namespace Customisation {

namespace {

// Turns plain UTF-16 text into text that can stand inside rule literals, HTML or JavaScript, and
// supplies small helpers for reading attributes, paths and UTF-8. The Append functions add to the
// end of the caller's string and leave what it holds, so a writer can build a piece of output by
// mixing fixed markup with escaped values. Rule literals and back-quoted identifiers share one
// routine that differs only in the quote it escapes. JavaScript inside an attribute is made in two
// stages, first the script escape and then the HTML one.
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Writes the digits from the highest down: for 0x7F with two digits the shifts are 4 and 0, giving
// \x7F. Two digits hold only values below 0x100, which its two-digit callers keep to.
void AppendHexEscape(Ulvo::CWString& out, char16_t c, int digits) {
  out += digits == 2 ? u"\\x" : u"\\u";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
}

/// The named escape of a control character, or 0.
char16_t NamedEscape(char16_t c) {
  switch (c) {
    case 7: return u'a';
    case 8: return u'b';
    case 9: return u't';
    case 10: return u'n';
    case 11: return u'v';
    case 12: return u'f';
    case 13: return u'r';
    default: return 0;
  }
}

void AppendRuleQuoted(Ulvo::CWString& out, std::u16string_view text, char16_t quote) {
  // A numeric escape takes every hex digit behind it, so a digit that follows one is escaped too.
  bool afterNumeric = false;
  for (char16_t c : text) {
    if (c == 0) continue;  // no rule text can hold one
    if (c == u'\\' || c == quote) {
      out += u'\\';
      out += c;
      afterNumeric = false;
    } else if (c < 0x20 || c == 0x7F) {
      if (char16_t named = NamedEscape(c)) {
        out += u'\\';
        out += named;
        afterNumeric = false;
      } else {
        AppendHexEscape(out, c, 2);
        afterNumeric = true;
      }
    } else if (afterNumeric && IsHexDigit(c)) {
      // The flag stays set, so a whole run of hex digits is escaped: character 1 followed by "Ag"
      // becomes \x01\x41g, where the plain g ends the run.
      AppendHexEscape(out, c, 2);
    } else {
      out += c;
      afterNumeric = false;
    }
  }
}

bool IsPlainIdentifier(std::u16string_view name) {
  // A leading digit is refused here because the loop below accepts digits at any place.
  if (name.empty() || (name[0] >= u'0' && name[0] <= u'9')) return false;
  for (char16_t c : name) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && !(c >= u'0' && c <= u'9') && c != u'_') return false;
  }
  // The comparison is exact, so "rules" has to be quoted while "Rules" passes as a plain name.
  static const char16_t* const kKeywords[] = {u"input", u"manifest", u"namespaces", u"globals", u"patterns",
                                              u"rules", u"outputs",  u"true",       u"false",   u"match",
                                              u"this",  u"any",      u"call",       u"new"};
  for (const char16_t* keyword : kKeywords) {
    if (name == keyword) return false;
  }
  return true;
}

}  // namespace

Ulvo::CWString AttributeText(const Ulvo::CAttrTreeNode& node, const char16_t* name) {
  Ulvo::CWString text;
  if (!node.GetStringAttribute(name, text)) text.Clear();
  return text;
}

Ulvo::CWString SupportFileText(const Ulvo::CFSPath& supportFolder, const char* fileName) {
  // AppendComponent changes the path it is called on, so the work is done on a copy and the
  // caller's folder stays as it was.
  Ulvo::CFSPath path = supportFolder;
  Ulvo::CString text;
  if (path.AppendComponent(fileName).Failed() || path.GetDisplayText(text, 0, nullptr).Failed()) return Ulvo::CWString();
  return FromUtf8(text.GetText());
}

void WriteText(Ulvo::CStream& stream, const Ulvo::CWString& text) { stream.WriteWString(text.GetText(), text.GetLength()); }

Ulvo::CWString FromUtf8(const char* text) {
  Ulvo::CWString wide;
  // A null pointer is read as an empty text.
  wide.AssignMultiByte(text ? text : "", Ulvo::CWString::kUtf8);
  return wide;
}

void AppendRuleLiteral(Ulvo::CWString& out, std::u16string_view text) { AppendRuleQuoted(out, text, u'"'); }

void AppendRuleIdentifier(Ulvo::CWString& out, std::u16string_view name) {
  if (IsPlainIdentifier(name)) {
    out.Append(name.data(), static_cast<int>(name.size()));
    return;
  }
  out += u'`';
  // Only the back quote is escaped as a delimiter here; a double quote in the name passes through
  // unchanged.
  AppendRuleQuoted(out, name, u'`');
  out += u'`';
}

void AppendHtml(Ulvo::CWString& out, std::u16string_view text, bool apostrophe) {
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'':
        if (apostrophe) {
          out += u"&#39;";
          break;
        }
        [[fallthrough]];
      default: out += c; break;
    }
  }
}

void AppendJavaScript(Ulvo::CWString& out, std::u16string_view text, bool inScript) {
  char16_t previous = 0;
  for (char16_t c : text) {
    // Within a script element "</" is written as <\/, so that "</script>" in a text cannot end the
    // element; to JavaScript the escaped slash is still a slash. The previous character is the one
    // from the input, not from the output.
    if (c == u'\\' || c == u'\'' || c == u'"' || (inScript && c == u'/' && previous == u'<')) {
      out += u'\\';
      out += c;
    } else if (c == 10) {
      out += u"\\n";
    } else if (c == 13) {
      out += u"\\r";
    } else if (c < 0x20 || c == 0x7F) {
      AppendHexEscape(out, c, 2);
    } else if (c == 0x2028 || c == 0x2029) {
      // Older JavaScript takes these two separators as line ends, which may not occur inside a
      // string literal.
      AppendHexEscape(out, c, 4);
    } else {
      out += c;
    }
    previous = c;
  }
}

void AppendJavaScriptInAttribute(Ulvo::CWString& out, std::u16string_view text) {
  Ulvo::CWString script;
  // The browser undoes the attribute's references before it parses the script, so the script
  // escape has to be applied first: a"b becomes a\"b and then a\&quot;b. The result goes into an
  // attribute and not a script element, hence no slash escape.
  AppendJavaScript(script, text, false);
  // Only these two end or change a double-quoted attribute; markup characters stay readable.
  for (char16_t c : script.View()) {
    if (c == u'&') {
      out += u"&amp;";
    } else if (c == u'"') {
      out += u"&quot;";
    } else {
      out += c;
    }
  }
}

}  // namespace Customisation

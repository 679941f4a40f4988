// framework/text/TextConversions.cpp: escaping and unescaping of text: markup entities, C
// backslash escapes, hex text and the URL query form.

#include "framework/text/TextConversions.h"

#include <algorithm>
#include <cstring>

#include "framework/text/EntityTables.h"
#include "framework/text/Format.h"
#include "framework/text/String.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

// A conversion whose source is the string's own text works on a copy.
template <class F>
bool OnCopyIfOwn(CString& self, const char* source, F&& redo) {
  if (source && !self.IsEmpty() && source >= self.GetText() && source <= self.GetText() + self.GetLength()) {
    CString copy(source);
    redo(copy.GetText());
    return true;
  }
  return false;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

void EscapeMarkup(CString& text) {
  text.Replace("&", "&amp;");
  text.Replace("<", "&lt;");
  text.Replace(">", "&gt;");
}

void EscapeMarkup(CWString& text) {
  text.Replace(u"&", u"&amp;");
  text.Replace(u"<", u"&lt;");
  text.Replace(u">", u"&gt;");
}

void UnescapeMarkup(CString& text) {
  text.Replace("&lt;", "<");
  text.Replace("&gt;", ">");
  text.Replace("&amp;", "&");
}

void UnescapeMarkup(CWString& text) {
  text.Replace(u"&lt;", u"<");
  text.Replace(u"&gt;", u">");
  text.Replace(u"&amp;", u"&");
}

bool NeedsEntity(uint32_t code, uint32_t options) {
  if ((options & kEscapeApostrophe) && code == 39) return true;
  if ((options & kEscapeQuotationMark) && code == 34) return true;
  if ((options & kEscapeMarkupChars) && (code == '&' || code == '<' || code == '>')) return true;
  if ((options & kEscapeControlAndHigh) && (code < 32 || code >= 255)) return true;
  return false;
}

bool NamedEntityFor(uint32_t code, int table, CString& out) {
  for (const SEntityRecord& r : GetEntityTable(table)) {
    if (r.code == code) {
      out = "&";
      out += r.name;
      out += ";";
      return true;
    }
  }
  return false;
}

bool EscapeCharAsEntity(uint32_t code, int table, uint32_t options, CString& out) {
  if (!NeedsEntity(code, options)) return false;
  if ((options & kEscapeUseNamedEntity) && NamedEntityFor(code, table, out)) return true;
  if (options & kEscapeHexadecimal) {
    out.Format("&#x%x;", code);
  } else {
    out.Format("&#%d;", static_cast<int>(code));
  }
  return true;
}

void CString::AssignHex(const void* bytes, int n) {
  if (OnCopyIfOwn(*this, static_cast<const char*>(bytes), [&](const char* copy) { AssignHex(copy, n); })) return;
  Clear();
  if (!bytes || n <= 0) return;
  Reserve(2 * n + 1);
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < n; ++i) {
    char pair[2];
    ByteToHex(p[i], pair);
    AppendChar(pair[0]);
    AppendChar(pair[1]);
  }
}

RStatus CString::AssignEscapeEntities(const char* source, int table, uint32_t options) {
  RStatus result = Ok;
  if (OnCopyIfOwn(*this, source, [&](const char* copy) { result = AssignEscapeEntities(copy, table, options); })) {
    return result;
  }
  Clear();
  if (!source) return Ok;
  CString entity;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(source); *p; ++p) {
    if (EscapeCharAsEntity(*p, table, options, entity)) {
      Append(entity);
    } else {
      AppendChar(static_cast<char>(*p));
    }
  }
  return Ok;
}

void CString::AssignLatin1WithRefs(const char16_t* source) {
  Clear();
  if (!source) return;
  for (const char16_t* p = source; *p; ++p) {
    if (*p < 256) {
      AppendChar(static_cast<char>(*p));
    } else {
      AppendFormat("&#x%x;", static_cast<unsigned>(*p));
    }
  }
}

void CString::AssignUnescapeC(const char* source) {
  if (OnCopyIfOwn(*this, source, [&](const char* copy) { AssignUnescapeC(copy); })) return;
  Clear();
  if (!source) return;
  const char* p = source;
  while (*p) {
    if (*p != '\\') {
      AppendChar(*p++);
      continue;
    }
    ++p;
    if (!*p) break;  // a backslash at the very end is dropped
    char c = *p;
    unsigned value;
    if (IsOctal(c)) {
      value = 0;
      while (IsOctal(*p)) value = value * 8 + static_cast<unsigned>(*p++ - '0');
    } else if (c == 'x' && IsHexDigit(static_cast<unsigned char>(p[1]))) {
      ++p;
      // At most two digits, one byte: "\x41b" is "A" followed by "b".
      value = 0;
      for (int digits = 0; digits < 2 && IsHexDigit(static_cast<unsigned char>(*p)); ++digits) {
        value = value * 16 + static_cast<unsigned>(HexValue(*p++));
      }
    } else {
      ++p;
      switch (c) {
        case 'n': value = 10; break;
        case 'r': value = 13; break;
        case 't': value = 9; break;
        case 'v': value = 11; break;
        case 'f': value = 12; break;
        case 'a': value = 7; break;
        case 'b': value = 8; break;
        default: value = static_cast<unsigned char>(c); break;
      }
    }
    char ch = static_cast<char>(value & 0xFF);
    if (!ch) return;  // an escaped zero ends the text
    AppendChar(ch);
  }
}

void CString::AssignEscapeC(const char* source, bool escapeHigh, bool named, bool octal) {
  if (OnCopyIfOwn(*this, source, [&](const char* copy) { AssignEscapeC(copy, escapeHigh, named, octal); })) return;
  Clear();
  if (!source) return;
  static constexpr char kNamedFrom[] = "\r\"'\\\f\a\b\t\n\v";
  static constexpr char kNamedTo[] = "r\"'\\fabtnv";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(source); *p; ++p) {
    unsigned char b = *p;
    if (named) {
      const char* at = std::strchr(kNamedFrom, b);
      if (at) {
        AppendChar('\\');
        AppendChar(kNamedTo[at - kNamedFrom]);
        continue;
      }
    }
    // Every byte from 0x80 up is escaped with the escape-high flag (0x80 included).
    if (b < 32 || b == 127 || b == 255 || (escapeHigh && b >= 128)) {
      if (octal) {
        AppendFormat("\\%o", b);
      } else {
        AppendFormat("\\x%x", b);
      }
      continue;
    }
    AppendChar(static_cast<char>(b));
  }
}

void CString::AssignUrlDecoded(const char* source, uint32_t options) {
  if (options & 1) {
    AssignUrlDecoded(source, "+", " ");
  } else {
    AssignUrlDecoded(source, "", "");
  }
}

void CString::AssignUrlDecoded(const char* source, const char* from, const char* to) {
  if (OnCopyIfOwn(*this, source, [&](const char* copy) { AssignUrlDecoded(copy, from, to); })) return;
  Clear();
  if (!source) return;
  if (!from) from = "";
  if (!to) to = "";
  size_t mapped = std::min(std::strlen(from), std::strlen(to));
  for (const char* p = source; *p;) {
    const char* at = *from ? std::strchr(from, *p) : nullptr;
    if (at && static_cast<size_t>(at - from) < mapped) {
      AppendChar(to[at - from]);
      ++p;
      continue;
    }
    if (*p == '%' && IsHexDigit(static_cast<unsigned char>(p[1])) && IsHexDigit(static_cast<unsigned char>(p[2]))) {
      char byte = static_cast<char>(HexPairValue(p + 1));
      if (byte) AppendChar(byte);
      p += 3;
      continue;
    }
    AppendChar(*p++);
  }
}

void CString::AssignUrlEncoded(const char* source, bool strict, uint32_t options) {
  if (options & 1) {
    AssignUrlEncoded(source, strict, " ", "+");
  } else {
    AssignUrlEncoded(source, strict, "", "");
  }
}

void CString::AssignUrlEncoded(const char* source, bool strict, const char* from, const char* to) {
  if (OnCopyIfOwn(*this, source, [&](const char* copy) { AssignUrlEncoded(copy, strict, from, to); })) return;
  Clear();
  if (!source) return;
  if (!from) from = "";
  if (!to) to = "";
  size_t mapped = std::min(std::strlen(from), std::strlen(to));
  int n = static_cast<int>(std::strlen(source));
  {
    CBuffer buffer(*this, 3 * n + 1);
    char* w = buffer;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(source); *p; ++p) {
      const char* at = *from ? std::strchr(from, *p) : nullptr;
      if (at && static_cast<size_t>(at - from) < mapped) {
        *w++ = to[at - from];
      } else if (strict ? IsNameChar(*p) : IsUrlSafe(*p)) {
        *w++ = static_cast<char>(*p);
      } else {
        *w++ = '%';
        *w++ = HexDigit(*p >> 4);
        *w++ = HexDigit(*p & 0xF);
      }
    }
    *w = 0;
  }
}

}  // namespace Ulvo

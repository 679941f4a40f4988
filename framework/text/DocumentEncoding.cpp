// framework/text/DocumentEncoding.cpp: document encodings to and from UTF-8.

#include "framework/text/DocumentEncoding.h"

#include <algorithm>
#include <cstdio>

#include "framework/internal/MarkupText.h"
#include "framework/text/CodePage.h"

namespace Ulvo {
namespace {

// Windows-1252 at 0x80..0x9F; 0 where the code is open (read as the C1 control).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a byte's value is its code point; inside, the table is indexed by b - 0x80,
// so 0x80 reads entry 0 and gives U+20AC, while 0x81 finds a 0 and comes back as U+0081.
uint32_t Windows1252ToUnicode(unsigned char b) {
  if (b < 0x80 || b > 0x9F) return b;
  char16_t c = kWindows1252High[b - 0x80];
  return c ? c : b;
}

// The byte for a code point, or -1.
int UnicodeToWindows1252(uint32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    char16_t mapped = kWindows1252High[i];
    // The second test undoes that fallback: U+0081 matches at i = 1, where the entry is 0, and
    // gives 0x81. U+0080 matches nowhere, since entry 0 is taken by U+20AC, and gives -1.
    if (mapped == c || (mapped == 0 && c == 0x80u + static_cast<uint32_t>(i))) return 0x80 + i;
  }
  return -1;
}

void AppendUtf8(uint32_t codePoint, std::string& out) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(EncodeUtf8(codePoint, bytes)));
}

struct SEncodingName {
  std::string_view name;
  EDocumentEncoding encoding;
  bool ascii = false;  ///< US-ASCII's, read as Windows-1252
};

// Each spelling has a row of its own because the lookup compares whole names; a row without a
// third value keeps ascii false, which is how WINDOWS-1252 and ASCII differ though both decode
// alike.
constexpr SEncodingName kEncodingNames[] = {
    {"UTF-8", kDocUtf8},           {"UTF8", kDocUtf8},
    {"UTF-16", kDocUtf16LittleEndian}, {"UTF-16LE", kDocUtf16LittleEndian}, {"UTF-16BE", kDocUtf16BigEndian},
    {"ISO-8859-1", kDocLatin1},    {"ISO8859-1", kDocLatin1},        {"ISO_8859-1", kDocLatin1},
    {"LATIN1", kDocLatin1},        {"LATIN-1", kDocLatin1},          {"L1", kDocLatin1},
    {"US-ASCII", kDocWindows1252, true}, {"ASCII", kDocWindows1252, true}, {"WINDOWS-1252", kDocWindows1252},
    {"CP1252", kDocWindows1252},
};

// The record of an encoding name, ASCII case ignored; null for a name the framework does not read.
const SEncodingName* FindEncodingName(std::string_view name) {
  for (const SEncodingName& entry : kEncodingNames) {
    if (Internal::EqualsIgnoringAsciiCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

}  // namespace

EDocumentEncoding EncodingFromName(std::string_view name) {
  const SEncodingName* entry = FindEncodingName(name);
  return entry != nullptr ? entry->encoding : kDocUnknown;
}

bool IsAsciiName(std::string_view name) {
  const SEncodingName* entry = FindEncodingName(name);
  return entry != nullptr && entry->ascii;
}

bool HoldsNonAscii(std::string_view bytes) {
  // Plain char may be signed, and then 0xE9 would be -23 and fail the comparison; the cast makes
  // it 233.
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

std::string_view FindDeclaredEncoding(std::string_view bytes) {
  // The declaration must begin at the very first byte: white space or a byte-order mark before it
  // gives an empty result.
  if (!bytes.starts_with("<?xml")) return {};
  size_t end = bytes.find("?>");
  std::string_view declaration = bytes.substr(0, end);
  size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  size_t p = at + 8;
  while (p < declaration.size() && Internal::IsMarkupSpace(declaration[p])) ++p;
  if (p >= declaration.size() || declaration[p] != '=') return {};
  ++p;
  while (p < declaration.size() && Internal::IsMarkupSpace(declaration[p])) ++p;
  if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\'')) return {};
  // The value must close with the quote that opened it. For encoding="UTF-8", close is p + 6 and
  // the length 5; the result is a view into bytes and lives no longer than they do.
  size_t close = declaration.find(declaration[p], p + 1);
  if (close == std::string_view::npos) return {};
  return declaration.substr(p + 1, close - p - 1);
}

namespace {

// A tag's attributes as the browsers' first look at an HTML document reads them: names end at
// "=", white space, "/" or ">"; values are quoted or run to white space or ">".
class CMetaScanner {
 public:
  explicit CMetaScanner(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_p >= m_text.size(); }
  bool StartsWith(std::string_view start, bool ignoreCase) const {
    std::string_view rest = m_text.substr(m_p);
    if (rest.size() < start.size()) return false;
    return ignoreCase ? Internal::EqualsIgnoringAsciiCase(rest.substr(0, start.size()), start)
                      : rest.starts_with(start);
  }
  // Reading past the end gives a zero character, which lets callers look ahead without a bounds
  // check of their own.
  char At(size_t offset) const { return m_p + offset < m_text.size() ? m_text[m_p + offset] : '\0'; }
  void Skip(size_t count) { m_p = std::min(m_text.size(), m_p + count); }
  /// Past the next `text`, or to the end.
  void SkipPast(std::string_view text) {
    size_t at = m_text.find(text, m_p);
    m_p = at == std::string_view::npos ? m_text.size() : at + text.size();
  }

  /// The next attribute; false at the tag's ">" or the end.
  bool NextAttribute(std::string_view& name, std::string_view& value) {
    while (!AtEnd() && (Internal::IsMarkupSpace(m_text[m_p]) || m_text[m_p] == '/')) ++m_p;
    if (AtEnd() || m_text[m_p] == '>') return false;
    size_t start = m_p;
    while (!AtEnd() && m_text[m_p] != '=' && m_text[m_p] != '/' && m_text[m_p] != '>' &&
           !Internal::IsMarkupSpace(m_text[m_p]))
      ++m_p;
    if (m_p == start) ++m_p;  // a lone "=" is a name of its own
    name = m_text.substr(start, m_p - start);
    value = {};
    SkipSpace();
    if (At(0) != '=') return true;
    ++m_p;
    SkipSpace();
    char quote = At(0);
    if (quote == '"' || quote == '\'') {
      size_t close = m_text.find(quote, m_p + 1);
      // An unclosed quote takes the rest of the text as its value; the clamp below then keeps m_p
      // from ending one past the size.
      if (close == std::string_view::npos) close = m_text.size();
      value = m_text.substr(m_p + 1, close - m_p - 1);
      m_p = std::min(m_text.size(), close + 1);
      return true;
    }
    // Unlike a name, an unquoted value may hold "/", so content=text/html is read whole.
    start = m_p;
    while (!AtEnd() && m_text[m_p] != '>' && !Internal::IsMarkupSpace(m_text[m_p])) ++m_p;
    value = m_text.substr(start, m_p - start);
    return true;
  }

 private:
  void SkipSpace() {
    while (!AtEnd() && Internal::IsMarkupSpace(m_text[m_p])) ++m_p;
  }

  std::string_view m_text;
  // At most m_text.size() in every method: StartsWith passes it to substr, which throws for a
  // position beyond the size. New code that moves it must clamp or test AtEnd first.
  size_t m_p = 0;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The encoding name after "charset=" in a Content-Type value, or empty.
std::string_view CharsetOfContentType(std::string_view content) {
  // In "text/html; charset=utf-8" the word matches at 11, p reaches 19 past the "=", and the five
  // characters to the end are the name.
  for (size_t from = 0; from + 7 <= content.size(); ++from) {
    if (!Internal::EqualsIgnoringAsciiCase(content.substr(from, 7), "charset")) continue;
    size_t p = from + 7;
    while (p < content.size() && Internal::IsMarkupSpace(content[p])) ++p;
    // The word without "=" is no parameter: the search goes on one character further, so a later
    // "charset=" is still found.
    if (p >= content.size() || content[p] != '=') continue;
    ++p;
    while (p < content.size() && Internal::IsMarkupSpace(content[p])) ++p;
    if (p >= content.size()) return {};
    if (content[p] == '"' || content[p] == '\'') {
      size_t close = content.find(content[p], p + 1);
      if (close == std::string_view::npos) return {};
      return content.substr(p + 1, close - p - 1);
    }
    size_t end = p;
    while (end < content.size() && content[end] != ';' && !Internal::IsMarkupSpace(content[end])) ++end;
    return content.substr(p, end - p);
  }
  return {};
}

// The charset that a meta element names, or empty when it names none.
std::string_view MetaCharset(CMetaScanner& scanner) {
  std::string_view name, value, charset;
  // The attributes may come in either order, so a name out of content is held provisionally and
  // judged at the end, when it is known whether http-equiv said content-type.
  bool contentType = false, fromContent = false;
  while (scanner.NextAttribute(name, value)) {
    // A charset attribute replaces a name taken from content, but not an earlier charset
    // attribute; an empty value changes nothing.
    if (Internal::EqualsIgnoringAsciiCase(name, "charset") && (charset.empty() || fromContent)) {
      if (!value.empty()) {
        charset = value;
        fromContent = false;
      }
    } else if (Internal::EqualsIgnoringAsciiCase(name, "http-equiv")) {
      contentType = contentType || Internal::EqualsIgnoringAsciiCase(value, "content-type");
    } else if (Internal::EqualsIgnoringAsciiCase(name, "content") && charset.empty()) {
      charset = CharsetOfContentType(value);
      fromContent = !charset.empty();
    }
  }
  return fromContent && !contentType ? std::string_view() : charset;
}

}  // namespace

std::string_view FindMetaCharset(std::string_view bytes) {
  CMetaScanner scanner(bytes.substr(0, kMetaCharsetWindow));
  // Each branch moves forward by at least one character, which is what ends the loop.
  while (!scanner.AtEnd()) {
    if (scanner.StartsWith("<!--", false)) {
      // Skipping just "<!" leaves the two dashes to be searched, so "<!-->" counts as a whole
      // comment.
      scanner.Skip(2);
      scanner.SkipPast("-->");
    } else if (scanner.StartsWith("<meta", true) && (Internal::IsMarkupSpace(scanner.At(5)) || scanner.At(5) == '/')) {
      scanner.Skip(5);
      std::string_view charset = MetaCharset(scanner);
      if (!charset.empty()) return charset;
      scanner.Skip(1);
    } else if (scanner.At(0) == '<' &&
               (IsAsciiLetter(scanner.At(1)) || (scanner.At(1) == '/' && IsAsciiLetter(scanner.At(2))))) {
      // Another tag: its attributes are passed over whole, so that a quoted ">" ends nothing.
      scanner.Skip(1);
      while (!scanner.AtEnd() && scanner.At(0) != '>' && !Internal::IsMarkupSpace(scanner.At(0))) scanner.Skip(1);
      std::string_view name, value;
      while (scanner.NextAttribute(name, value)) {
      }
      scanner.Skip(1);
    } else if (scanner.At(0) == '<' && (scanner.At(1) == '!' || scanner.At(1) == '/' || scanner.At(1) == '?')) {
      scanner.SkipPast(">");
    } else {
      scanner.Skip(1);
    }
  }
  return {};
}

void DecodeToUtf8(EDocumentEncoding encoding, std::string_view bytes, std::string& out) {
  switch (encoding) {
    case kDocLatin1:
    case kDocWindows1252:
      out.reserve(out.size() + bytes.size() + bytes.size() / 8);
      for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out += c;
        else AppendUtf8(encoding == kDocLatin1 ? b : Windows1252ToUnicode(b), out);
      }
      return;
    case kDocUtf16LittleEndian:
    case kDocUtf16BigEndian: {
      const bool big = encoding == kDocUtf16BigEndian;
      auto unit = [&](size_t i) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(big ? (a << 8) | b : (b << 8) | a);
      };
      out.reserve(out.size() + bytes.size() / 2);
      for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        // A pair needs four bytes, i to i + 3, hence the bound before unit(i + 2) is read. D83D
        // DE00 becomes U+1F600 and takes an extra step of 2.
        if (IsHighSurrogate(c) && i + 3 < bytes.size() && IsLowSurrogate(unit(i + 2))) {
          c = CombineSurrogates(c, unit(i + 2));
          i += 2;
        }
        AppendUtf8(c, out);
      }
      return;
    }
    // kDocUnknown lands here too, so bytes of an unread encoding are passed on as they are.
    default: out.append(bytes); return;
  }
}

void CDocumentEncoder::Put(uint32_t c, std::string& out) const {
  switch (m_encoding) {
    case kDocUtf16LittleEndian:
    case kDocUtf16BigEndian: {
      auto unit = [&](uint32_t u) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (m_encoding == kDocUtf16BigEndian) {
          out += hi;
          out += lo;
        } else {
          out += lo;
          out += hi;
        }
      };
      // Beyond U+FFFF a character takes two units, high surrogate first in both byte orders; the
      // order applies within each unit. U+1F600 in little-endian is 3D D8 00 DE.
      if (c >= 0x10000) {
        unit(HighSurrogateOf(c));
        unit(LowSurrogateOf(c));
      } else {
        unit(c);
      }
      return;
    }
    case kDocLatin1:
    case kDocWindows1252: {
      int b = m_encoding == kDocLatin1 ? (c <= 0xFF ? static_cast<int>(c) : -1) : UnicodeToWindows1252(c);
      // U+20AC fits Windows-1252 as the byte 0x80, but in Latin-1 b is -1 and the output receives
      // "&#x20AC;".
      if (b >= 0) {
        out += static_cast<char>(b);
      } else {
        char reference[16];
        int n = std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
        out.append(reference, static_cast<size_t>(n));
      }
      return;
    }
    default: AppendUtf8(c, out); return;
  }
}

void CDocumentEncoder::Encode(std::string_view text, std::string& out) {
  if (m_encoding == kDocUtf8) {
    out.append(text);
    return;
  }
  std::string joined;
  // The held bytes go in front of the new piece. joined is declared outside this block because
  // text points into it for the rest of the call.
  if (!m_carry.empty()) {
    joined = m_carry + std::string(text);
    text = joined;
    m_carry.clear();
  }
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      Put(*p++, out);
      continue;
    }
    int length = 0;
    int32_t c = DecodeUtf8(p, end, length);
    if (c < 0) {
      // p stands on the first byte of the cut sequence, so the rest is kept whole: E2 88 at the
      // end of one piece and 92 at the start of the next give U+2212.
      m_carry.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
      return;
    }
    Put(static_cast<uint32_t>(c), out);
    p += length;
  }
}

}  // namespace Ulvo

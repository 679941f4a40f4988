// platform/SaxDocument.cpp: the SAX reader's document text: UTF-16 to UTF-8 for expat, the
// entity-mark subset, positions, and expat's UTF-8 back to UTF-16.

#include "platform/internal/SaxDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>

#include "platform/internal/Utf8.h"

namespace Platform::Sax {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiNameChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

bool IsPredefinedEntity(std::string_view name) {
  return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// The length of the reference opener at `i`: "&", or an ampersand written as a character
// reference; 0 when there is none.
size_t AmpersandLength(std::string_view bytes, size_t i) {
  if (bytes[i] != '&') return 0;
  std::string_view rest = bytes.substr(i);
  if (rest.starts_with("&#38;")) return 5;
  if (rest.starts_with("&#x26;")) return 6;
  return 1;
}

// Markup is mostly ASCII: the run of ASCII units from `i` goes over in one step. Gives the
// end of the run.
template <class Out, class In>
size_t AppendAsciiRun(Out& out, const In* in, size_t i, size_t length) {
  size_t end = i + 1;
  // Eight bytes at a time while every unit in them is ASCII.
  constexpr size_t kUnits = 8 / sizeof(In);
  constexpr uint64_t kHigh = sizeof(In) == 1 ? 0x8080808080808080ull : 0xFF80FF80FF80FF80ull;
  static_assert(sizeof(In) == 1 || sizeof(In) == 2, "bytes or UTF-16 units");
  while (length - end >= kUnits) {
    uint64_t eight = 0;
    std::memcpy(&eight, in + end, 8);
    if (eight & kHigh) break;
    end += kUnits;
  }
  while (end < length && in[end] < 0x80) ++end;
  const size_t at = out.size();
  out.resize(at + (end - i));
  for (size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<typename Out::value_type>(in[k]);
  return end;
}

}  // namespace

CSaxDocument::CSaxDocument(const char16_t* text, size_t length) {
  m_bytes.reserve(length + length / 2);
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = text[i];
    if (c < 0x80) {
      i = AppendAsciiRun(m_bytes, text, i, length) - 1;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(m_bytes, c);
  }
}

std::string CSaxDocument::MakeMarkSubset() const {
  std::string_view bytes = m_bytes;
  std::set<std::string_view> names;
  // Every reference opener starts with an ampersand.
  for (size_t i = bytes.find('&'); i < bytes.size(); i = bytes.find('&', i + 1)) {
    size_t opener = AmpersandLength(bytes, i);
    if (opener == 0) continue;
    size_t start = i + opener;
    if (start >= bytes.size() || !(IsAsciiLetter(bytes[start]) || bytes[start] == '_')) continue;
    size_t end = start + 1;
    while (end < bytes.size() && IsAsciiNameChar(bytes[end])) ++end;
    if (end >= bytes.size() || bytes[end] != ';') continue;
    std::string_view name = bytes.substr(start, end - start);
    if (!IsPredefinedEntity(name)) names.insert(name);
    i = end;
  }
  std::string subset;
  for (std::string_view name : names) {
    subset += "<!ENTITY ";
    subset += name;
    subset += " \"&#xFDD0;";
    subset += name;
    subset += "&#xFDD1;\">\n";
  }
  return subset;
}

void CSaxDocument::GetPosition(size_t offset, int* line, int* column) {
  if (offset > m_bytes.size()) offset = m_bytes.size();
  if (offset < m_scanOffset) {
    m_scanOffset = 0;
    m_scan = SSaxPosition();
  }
  for (size_t i = m_scanOffset; i < offset; ++i) {
    const unsigned char b = static_cast<unsigned char>(m_bytes[i]);
    // A continuation byte belongs to the character already counted; a four-byte one is a
    // surrogate pair in the caller's text.
    const int width = (b & 0xC0) == 0x80 ? 0 : (b & 0xF8) == 0xF0 ? 2 : 1;
    m_scan.Advance(b, i > 0 ? static_cast<unsigned char>(m_bytes[i - 1]) : 0, width);
  }
  m_scanOffset = offset;
  *line = m_scan.line;
  *column = m_scan.column;
}

void AppendUtf8AsUtf16(std::u16string& out, const char* bytes, size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  // No more code units than bytes; grown geometrically as callers may append repeatedly.
  if (out.capacity() - out.size() < length) out.reserve(std::max(out.size() + length, 2 * out.capacity()));
  size_t i = 0;
  while (i < length) {
    unsigned char b = p[i];
    if (b < 0x80) {
      i = AppendAsciiRun(out, p, i, length);
      continue;
    }
    uint32_t c;
    size_t extra;
    if (b < 0x80) {
      c = b;
      extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    bool ok = true;
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= length || (p[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (!ok || c > 0x10FFFF) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += extra + 1;
  }
}

void AppendUtf8AsUtf16(std::u16string& out, const char* text) {
  if (text) AppendUtf8AsUtf16(out, text, std::char_traits<char>::length(text));
}

}  // namespace Platform::Sax

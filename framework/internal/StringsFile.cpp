// framework/internal/StringsFile.cpp: reading the ".strings" resource text (see the header).

#include "framework/internal/StringsFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Ulvo::StringsFile {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The number field: decimal digits, no sign, at most 2^31 - 1.
bool ParseNumber(std::string_view field, int32_t& number) {
  if (field.empty() || field.size() > 10) return false;
  int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > INT32_MAX) return false;
  number = static_cast<int32_t>(value);
  return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Runs of ASCII, eight bytes at a time.
    uint64_t block = 0;
    if (end - p >= 8 && (std::memcpy(&block, p, 8), (block & 0x8080808080808080u) == 0)) {
      p += 8;
      continue;
    }
    unsigned char b = *p;
    if (b < 0x80) {
      ++p;
      continue;
    }
    int extra;
    uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    p += extra + 1;
  }
  return true;
}

bool Unescape(std::string_view field, std::string& out, std::string& message) {
  out.clear();
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == field.size()) {
      message = "backslash at the end of the text";
      return false;
    }
    char e = field[i];
    int value = -1;
    switch (e) {
      case 'n': value = '\n'; break;
      case 't': value = '\t'; break;
      case 'r': value = '\r'; break;
      case 'a': value = '\a'; break;
      case 'b': value = '\b'; break;
      case 'f': value = '\f'; break;
      case 'v': value = '\v'; break;
      case '\\':
      case '"':
      case '\'':
        value = e;
        break;
      case 'x': {
        int high = i + 1 < field.size() ? HexDigitValue(field[i + 1]) : -1;
        int low = i + 2 < field.size() ? HexDigitValue(field[i + 2]) : -1;
        if (high < 0 || low < 0) {
          message = "\\x needs two hexadecimal digits";
          return false;
        }
        value = high * 16 + low;
        i += 2;
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          value = 0;
          size_t n = 0;
          while (n < 3 && i + n < field.size() && field[i + n] >= '0' && field[i + n] <= '7') {
            value = value * 8 + (field[i + n] - '0');
            ++n;
          }
          if (value > 0xFF) {
            message = "octal escape above \\377";
            return false;
          }
          i += n - 1;
        } else {
          message = std::string("unknown escape \\") + e;
          return false;
        }
    }
    if (value == 0) {
      message = "an escape gives a zero byte";
      return false;
    }
    out += static_cast<char>(value);
  }
  if (!IsValidUtf8(out)) {
    message = "the text is not UTF-8";
    return false;
  }
  return true;
}

bool Parse(std::string_view text, std::vector<SEntry>& entries, SError& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsBlankLine(line) || line.front() == '#') continue;

    error.line = lineNumber;
    if (line.find('\0') != std::string_view::npos) {
      error.message = "zero byte in the line";
      return false;
    }
    size_t tab = line.find('\t');
    SEntry entry;
    entry.line = lineNumber;
    if (tab == std::string_view::npos || !ParseNumber(line.substr(0, tab), entry.number)) {
      error.message = "expected a resource number (0 to 2147483647) and a tab";
      return false;
    }
    if (!Unescape(line.substr(tab + 1), entry.text, error.message)) return false;
    entries.push_back(std::move(entry));
  }
  return true;
}

bool SortByNumber(std::vector<SEntry>& entries, SError& error) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SEntry& a, const SEntry& b) { return a.number < b.number; });
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].number == entries[i - 1].number) {
      error.line = std::max(entries[i].line, entries[i - 1].line);
      error.message = "resource number " + std::to_string(entries[i].number) + " is given twice";
      return false;
    }
  }
  return true;
}

}  // namespace Ulvo::StringsFile

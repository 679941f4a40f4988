// platform/internal/AsciiCase.h: ASCII case folding for the names the stand-ins compare
// without case (registry names, window classes and properties, font families). Bytes outside
// A-Z are never changed, so UTF-8 names compare byte for byte there.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

inline constexpr char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// The text with A-Z made lower case.
inline std::string FoldedAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

/// Whether `word` (lower case) occurs in the text, A-Z of the text taken as lower case.
inline bool ContainsNoCase(std::string_view text, std::string_view word) {
  return FoldedAscii(text).find(word) != std::string::npos;
}

}  // namespace Platform

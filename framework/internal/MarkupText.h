// framework/internal/MarkupText.h: character tests of the markup reader and the element's
// attribute parser, which must agree on what white space and a case-blind name match are.
#pragma once

#include "framework/text/WideChar.h"

#include <string_view>

namespace Ulvo::Internal {

/// isspace of the "C" locale, without a call per character.
inline bool IsMarkupSpace(char c) { return IsSpaceAscii(c); }

/// Equal ignoring the case of A-Z only.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace Ulvo::Internal

// docprogram/internal/OptionText.cpp: the point size's text, keywords and file-name characters.

#include "docprogram/internal/OptionText.h"

#include "framework/text/StringUtils.h"

#include <charconv>
#include <cstring>

namespace Lumidrax {

const char* const kOutputTypeWords[] = {"mathml", "images", nullptr};
const char* const kImageTypeWords[] = {"eps", "png", "gif", nullptr};
const char* const kBooleanWords[] = {"true", "false", nullptr};
const char* const kAntialiasWords[] = {"true", "false", "automatic", nullptr};
const char* const kVerbosityWords[] = {"mute", "normal", "debug", nullptr};

Ulvo::CString FormatPointSize(double value) {
  // to_chars ignores the process locale, so a decimal comma never reaches an options file.
  char digits[400];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  if (error != std::errc()) return Ulvo::CString();
  int length = static_cast<int>(end - digits);
  Ulvo::CString text;
  if (length < 6) text.AppendRepeat(' ', 6 - length);
  text.Append(digits, length);
  return text;
}

bool IsOneOfWords(const char* text, const char* const* words) {
  return text && *text && Ulvo::FindNameNoCase(words, text) >= 0;
}

bool HasFileNameChar(const char* text) { return text && std::strpbrk(text, "\\/:*?\"<>|") != nullptr; }

}  // namespace Lumidrax

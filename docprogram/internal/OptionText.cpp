// docprogram/internal/OptionText.cpp: option keywords and file-name characters.

#include "docprogram/internal/OptionText.h"

#include "framework/text/StringUtils.h"

#include <cstring>

namespace Lumidrax {

const char* const kOutputTypeWords[] = {"mathml", "images", nullptr};
const char* const kImageTypeWords[] = {"eps", "png", "gif", nullptr};
const char* const kBooleanWords[] = {"true", "false", nullptr};
const char* const kAntialiasWords[] = {"true", "false", "automatic", nullptr};
const char* const kVerbosityWords[] = {"mute", "normal", "debug", nullptr};

bool IsOneOfWords(const char* text, const char* const* words) {
  return text && *text && Ulvo::FindNameNoCase(words, text) >= 0;
}

bool HasFileNameChar(const char* text) { return text && std::strpbrk(text, "\\/:*?\"<>|") != nullptr; }

}  // namespace Lumidrax

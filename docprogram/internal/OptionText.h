// docprogram/internal/OptionText.h: how the document program checks option texts: keyword
// lists and the characters an image name may not hold (numbers are read and written by
// framework/text/PlainFormat.h). Shared by the options object, its files and the command line.
#pragma once

namespace Lumidrax {

/// The text equals one of the null-terminated list's words, ignoring ASCII case.
bool IsOneOfWords(const char* text, const char* const* words);
/// The text holds \ / : * ? " < > or |.
bool HasFileNameChar(const char* text);

// Keyword lists of the options.
extern const char* const kOutputTypeWords[];
extern const char* const kImageTypeWords[];
extern const char* const kBooleanWords[];
extern const char* const kAntialiasWords[];
extern const char* const kVerbosityWords[];

}  // namespace Lumidrax

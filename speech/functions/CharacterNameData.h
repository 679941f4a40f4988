// speech/functions/CharacterNameData.h: the generated table of Unicode character names
// (CharacterNames.gen.cpp, made by tools/gen_char_names.py) that CharacterNames.cpp reads.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace SpeechCharacterNames {

/// Consecutive characters whose names follow each other from `offset` in the names, or a
/// range of characters that share the one name at `offset`.
struct SNameRun {
  uint32_t first;
  uint32_t last;
  uint32_t offset;
};

/// The distinct words, each followed by a blank, most frequent first.
std::string_view GetWords();
/// The coded names: a word count, then per word one byte below 0x80, or 0x80 plus the high
/// part and then the low part of the word number less 128.
std::span<const unsigned char> GetNames();
/// The runs of named characters, sorted by first character.
std::span<const SNameRun> GetRuns();
/// The ranges named once, sorted by first character.
std::span<const SNameRun> GetRanges();

}  // namespace SpeechCharacterNames

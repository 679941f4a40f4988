// graphics/internal/CharTableData.h: the generated character tables behind CharTables.cpp and
// CharClass.cpp (private-use pairs, mirror pairs, the character class table).
#pragma once

#include <cstdint>
#include <span>

namespace Ulvo {

struct SUnicodeToPUA {
  uint32_t unicode;
  uint16_t pua;
};

struct SPUAToUnicode {
  uint16_t pua;
  uint32_t unicode;
};

struct SCharPair {
  char16_t c;
  char16_t other;
};

/// A run of characters with class pairs from index `base` on.
struct SCharClassRange {
  char16_t first;
  char16_t last;
  uint16_t base;
};

/// One character's {default style, token type}.
struct SCharClassPair {
  uint8_t defaultStyle;
  uint8_t tokenType;
};

// CharTables.gen.cpp
std::span<const SUnicodeToPUA> GetPUAPairsByUnicode();
std::span<const SPUAToUnicode> GetPUAPairsByCode();
std::span<const SCharPair> GetMirrorPairs();

// CharClassTable.gen.cpp
std::span<const SCharClassRange> GetCharClassRanges();
std::span<const SCharClassPair> GetCharClassPairs();

// CharClass.cpp: compositions the hash table could not hold (0 with the shipped data).
int GetCompositionSpillCount();

}  // namespace Ulvo

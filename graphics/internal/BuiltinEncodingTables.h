// graphics/internal/BuiltinEncodingTables.h: the static definitions behind the built-in
// encodings, shared by the hand-written tables, the generated code-page tables and the builder
// (graphics/fonts/BuiltinEncodings.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "graphics/fonts/Encoding.h"

namespace Ulvo {

/// A byte encoding: `table` holds lastCode - firstCode + 1 characters, 0 for a code without one.
struct SByteEncodingDef {
  const char* name;
  uint32_t charCount;
  const char16_t* table;
  uint16_t firstCode;
  uint16_t lastCode;
};

/// A bit encoding: pages in ascending base order.
struct SBitEncodingDef {
  const char* name;
  const SEncodingPage* pages;
  uint32_t pageCount;
  uint32_t charCount;
};

/// Symbol and math fonts (BuiltinFontTables.cpp).
std::span<const SByteEncodingDef> GetFontByteTables();
/// The nine Windows code pages (WinCodePages.gen.cpp).
std::span<const SByteEncodingDef> GetWinCodePageTables();
/// The Windows and Mac character repertoires (CodePageRepertoires.gen.cpp).
std::span<const SBitEncodingDef> GetRepertoireTables();

}  // namespace Ulvo

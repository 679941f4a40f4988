// fuzz/PostTableFuzz.cpp: a font's 'post' table as PostScript output reads glyph names from it.

#include "graphics/fonts/FontTables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  CTTPostTable post(data, static_cast<uint32_t>(size));
  post.GetVersion();
  int count = post.GetGlyphCount();
  CString name;
  for (int glyph = 0; glyph < count && glyph < 300; ++glyph) post.GetGlyphName(glyph, name);
  for (int glyph : {-1, 257, 258, count - 1, count, 65535, 65536}) post.GetGlyphName(glyph, name);
  return 0;
}

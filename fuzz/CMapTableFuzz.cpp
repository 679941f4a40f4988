// fuzz/CMapTableFuzz.cpp: a font's 'cmap' table as the font set-up and PostScript output read
// it: Unicode and symbol lookups, every subtable the lookups choose from, and the coverage
// encoding built from the (3, 1) subtable.

#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontTables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  CTTCMapTable cmap(data, static_cast<uint32_t>(size));
  // Low codes end a format-4 search early; the high ones walk every segment.
  for (uint32_t c : {0x00u, 0x20u, 0x41u, 0x7Fu, 0x80u, 0xFFu}) cmap.GlyphOfSymbolCode(c);
  for (uint32_t c : {0x20u, 0x41u, 0xE9u, 0x391u, 0x2211u, 0xE000u, 0xF041u, 0xFFFEu, 0xFFFFu, 0x10000u, 0x1D44Eu,
                     0x10FFFFu, 0xFFFFFFFFu}) {
    cmap.GlyphOfUnicode(c);
  }
  const int choices[][2] = {{0, -1}, {0, 3}, {1, 0}, {1, 33}, {3, 0}, {3, 1}, {3, 10}};
  for (const auto& choice : choices) {
    if (auto subtable = cmap.FindSubtable(choice[0], choice[1])) {
      for (uint32_t c : {0x0u, 0x7Fu, 0xFFu, 0x100u, 0xFFFFu, 0x12345u}) cmap.GlyphOf(*subtable, c);
    }
  }
  // The registry owns a built encoding; take it out again so that inputs do not pile up.
  if (CBitEncoding* encoding = cmap.BuildUnicodeEncoding()) {
    encoding->HasAnyInRange(0x20, 0x7E);
    encoding->FromUnicode(0x41, 0);
    GetEncodingList().Remove(encoding);
  }
  return 0;
}

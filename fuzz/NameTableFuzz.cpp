// fuzz/NameTableFuzz.cpp: a font's 'name' table as PostScript output takes the font's
// PostScript name from it.

#include "graphics/fonts/FontTables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  CTTNameTable table(data, static_cast<uint32_t>(size));
  CString name;
  table.GetPostScriptName(name);
  return 0;
}

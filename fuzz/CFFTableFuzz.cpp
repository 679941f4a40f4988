// fuzz/CFFTableFuzz.cpp: a font's 'CFF ' table as PostScript output reads glyph names from it:
// the header, the Name, Top DICT and String INDEXes, the first Top DICT, the charset and the
// CharStrings count.

#include "graphics/fonts/CFFTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  CTTCFFTable cff(data, static_cast<uint32_t>(size));
  cff.IsCIDFont();
  cff.GetCharset();
  int count = cff.GetGlyphCount();
  CString name;
  for (int glyph = 0; glyph < count && glyph < 300; ++glyph) cff.GetGlyphName(glyph, name);
  for (int glyph : {-1, count - 1, count, 65535}) cff.GetGlyphName(glyph, name);
  // The DICT parser on its own, over the whole input.
  CCFFDictProcessor processor;
  processor.Parse(data, data + size);
  return 0;
}

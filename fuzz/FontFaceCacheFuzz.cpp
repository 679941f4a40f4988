// fuzz/FontFaceCacheFuzz.cpp: the font-face cache file, read as a run reads it before it
// describes a face. Whatever the file holds, a face that comes back has its tables inside its
// file, and a face that is not installed comes back as none.

#include "fuzz/FuzzSupport.h"
#include "platform/internal/FontFaceCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Ulvo::Fuzz::CScratchFile file(".txt");
  file.Rewrite(data, size);
  Platform::Gdi::CFontFaceCache cache(file.GetNativePath());
  for (const char* font : {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
                           "/usr/share/fonts/opentype/stix/STIXGeneral-Regular.otf", "/nonexistent/font.ttf"}) {
    std::shared_ptr<const Platform::Gdi::SFaceInfo> face = cache.Describe(font, 0, false);
    if (!face) continue;
    for (const Platform::Gdi::SFaceTable& table : face->tables)
      if (uint64_t{table.offset} + table.length > face->fileSize) std::abort();
  }
  if (cache.Describe("/nonexistent/font.ttf", 0, false)) std::abort();
  return 0;
}

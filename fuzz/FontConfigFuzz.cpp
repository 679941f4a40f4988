// fuzz/FontConfigFuzz.cpp: the font configuration file (the faces to use, one a line) as the
// font set-up reads it by path.

#include "graphics/fonts/FontSetup.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  static Fuzz::CScratchFile file(".txt");
  const CFSPath& path = file.Rewrite(data, size);
  std::vector<CString> faces;
  ReadFontConfigFile(faces, path);
  return 0;
}

// graphics/tests/FontTestSupport.cpp: fixture paths and the font configurations of the set-up
// tests.

#include "graphics/tests/FontTestSupport.h"

#include "platform/tests/TestFonts.h"

#include <cstdlib>

namespace Ulvo::Testing {

// Selects the font configuration for a test and builds fixture paths. Both path functions start
// from ULVO_SOURCE_DIR, or from the current directory when it is unset.
void UseFontSet(EFontSet set) {
  if (set == kFontSetWithStix) {
    Platform::Testing::UseTestFonts();
  } else {
    Platform::Testing::UseTestFontsWithoutStix();
  }
}

std::string SourcePath(const char* relative) {
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  return std::string(source ? source : ".") + "/" + relative;
}

std::string TestDataPath(const char* folder, const char* name) {
  // An empty name gives the folder itself, without a trailing slash.
  return SourcePath("graphics/tests/testdata/") + folder + (*name ? "/" : "") + name;
}

}  // namespace Ulvo::Testing

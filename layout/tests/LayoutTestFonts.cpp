// layout/tests/LayoutTestFonts.cpp: the shipped font set-up for the layout tests.

#include "layout/tests/LayoutTestFonts.h"

#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "platform/tests/TestFonts.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace Ulvo::Testing {

// Switches to a private font configuration and then fills the process-wide font list from the
// files in the data folder under ULVO_SOURCE_DIR, or in ../data when that is unset.
void UseShippedFonts() { UseShippedFontsOver(&Platform::Testing::UseTestFonts); }

void UseShippedFontsOver(void (*useConfiguration)(), bool usable) {
  useConfiguration();
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  const std::string data = std::string(source ? source : "..") + "/data";
  CFSPath folder(data.c_str());
  CFSPath info(folder, "fontinfo.ini");
  CFSPath config(folder, "fontconfig.txt");
  CIgnoreErrorHandler handler;
  CSystemFontList& list = GetSystemFontList();
  InitFonts(list, &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);
  // A failed ASSERT leaves just this function; a caller that must stop as well wraps the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(list.WasFontConfigRead() && (list.IsUsable() || !usable)) << "the shipped font files in " << data;
}

}  // namespace Ulvo::Testing

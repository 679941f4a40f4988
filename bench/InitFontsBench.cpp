// bench/InitFontsBench.cpp: times InitFonts with the shipped default files (font information
// and font configuration beside the programs) on this machine's fonts, as a one-equation run of
// either program does it: the first set-up of a process, then repeated set-ups. The enumeration
// alone (the installed-font list built from the same face list) is timed beside it.

#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "platform/Gdi.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int kRounds = 20;
  std::string data = argc > 1 ? argv[1] : ULVO_DATA_DIR;
  Ulvo::CFSPath folder(data.c_str());
  Ulvo::CFSPath info(folder, "fontinfo.ini");
  Ulvo::CFSPath config(folder, "fontconfig.txt");
  Ulvo::CIgnoreErrorHandler handler;

  Ulvo::CSystemFontList list;
  auto start = std::chrono::steady_clock::now();
  Ulvo::InitFonts(list, &handler, &info, &folder, &config, 0x18);
  double first = Milliseconds(start);
  if (!list.IsUsable() || list.GetCount() == 0) {
    std::printf("InitFonts: the font list is not usable with %s\n", data.c_str());
    return 1;
  }

  double bestSetup = 1e9, bestEnumeration = 1e9;
  std::vector<Ulvo::CString> faces;
  (void)Ulvo::ReadFontConfigFile(faces, config);
  for (int round = 0; round < kRounds; ++round) {
    Platform::ResetFontDatabase();
    start = std::chrono::steady_clock::now();
    Ulvo::InitFonts(list, &handler, &info, &folder, &config, 0x18);
    bestSetup = std::min(bestSetup, Milliseconds(start));
    Platform::ResetFontDatabase();
    start = std::chrono::steady_clock::now();
    list.Rebuild(15, true, 2, &faces);
    bestEnumeration = std::min(bestEnumeration, Milliseconds(start));
  }
  std::printf("InitFonts with the shipped files (%zu fonts, main font %s): first in the process %.2f ms, "
              "best of %d later set-ups %.2f ms (goal under 10 ms); the enumeration alone %.2f ms\n",
              list.GetCount(), list.GetMainFont()->GetFaceName().GetText(), first, kRounds, bestSetup, bestEnumeration);
  return 0;
}

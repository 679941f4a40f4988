// bench/BenchSupport.h: what the layout benchmarks share: a clock in microseconds, the median
// of a series, and the fonts set up from the shipped font files as the programs do.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"

namespace Ulvo::Bench {

using Clock = std::chrono::steady_clock;

inline double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

/// The process-wide font list from fontinfo.ini and fontconfig.txt of the data folder.
inline void UseShippedFonts(const char* dataFolder) {
  CFSPath folder(dataFolder);
  CFSPath info(folder, "fontinfo.ini");
  CFSPath config(folder, "fontconfig.txt");
  CIgnoreErrorHandler handler;
  InitFonts(GetSystemFontList(), &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);
}

/// An installed font by name; null, with a line saying so, when it is missing.
inline CSystemFont* FindBenchFont(const char* name) {
  CSystemFont* font = GetSystemFontList().FindByName(name);
  if (font == nullptr) std::printf("%s is not installed\n", name);
  return font;
}

/// The time of each of `rounds` calls of `step`, which may prepare untimed work in `prepare`.
template <class Prepare, class Step>
std::vector<double> TimeRounds(int rounds, Prepare&& prepare, Step&& step) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    const auto start = Clock::now();
    step();
    times.push_back(Microseconds(Clock::now() - start));
  }
  return times;
}

}  // namespace Ulvo::Bench

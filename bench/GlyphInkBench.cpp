// bench/GlyphInkBench.cpp: times glyph ink measurement at 128 px, the largest size that is
// rasterised (every larger one is scaled from it), on the shipped fonts: the first measurement
// of the process, a cold measurement of a glyph the cache has not seen (drawn, scanned and
// banded in the shared 1-bit raster), and a cached lookup. The goal for a cold measurement is
// under 50 µs.

#include "bench/BenchSupport.h"
#include "layout/ink/GlyphInkCache.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"

#include <cstdio>
#include <vector>

namespace {

using Ulvo::Bench::Clock;
using Ulvo::Bench::Median;
using Ulvo::Bench::Microseconds;

}  // namespace

int main() {
  using namespace Ulvo;
  Bench::UseShippedFonts(ULVO_DATA_DIR);
  CSystemFont* font = Bench::FindBenchFont("Liberation Serif");
  if (!font) return 1;
  const CFontSpec spec(font, 128, 0, 0, 0);

  auto start = Clock::now();
  (void)LookupGlyphInk(spec, u'M', 96);
  const double first = Microseconds(Clock::now() - start);

  // Each letter once: new to the ink cache and to the platform's outline cache.
  std::vector<double> fresh;
  for (const char16_t* c = u"abcdefghijklnopqrstuvwxyzABCDEFGHIJKLNOPQRSTUVWXYZ"; *c; ++c) {
    start = Clock::now();
    (void)LookupGlyphInk(spec, *c, 96);
    fresh.push_back(Microseconds(Clock::now() - start));
  }
  // The same glyph measured again and again, outside the cache.
  std::vector<double> again;
  for (int round = 0; round < 500; ++round) {
    start = Clock::now();
    const GlyphInk ink = MeasureGlyphInk(spec, u'g');
    again.push_back(Microseconds(Clock::now() - start));
    if (ink.bandCount == 0) return 1;
  }
  std::vector<double> cached;
  for (int round = 0; round < 500; ++round) {
    start = Clock::now();
    (void)LookupGlyphInk(spec, u'g', 96);
    cached.push_back(Microseconds(Clock::now() - start));
  }
  std::printf("Glyph ink of Liberation Serif at 128 px: first measurement of the process %.1f us; cold measurement "
              "(median of %zu new letters) %.1f us, of one glyph measured again %.1f us (goal under 50 us); cached "
              "lookup %.3f us\n",
              first, fresh.size(), Median(fresh), Median(again), Median(cached));
  return 0;
}

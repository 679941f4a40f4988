// bench/ReduceFromBench.cpp: times CRGBBitmap::ReduceFrom on a 4000 x 1000 24-bit drawing
// reduced by four (the renderer's antialiasing step) and prints source megapixels per second.

#include "graphics/images/Bitmap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

int main() {
  constexpr int32_t kWidth = 4000, kHeight = 1000, kFactor = 4, kRounds = 50;
  Ulvo::CRGBBitmap source(kWidth, kHeight), target(kWidth / kFactor, kHeight / kFactor);
  if (source.GetStatus().Failed() || target.GetStatus().Failed()) return 1;
  // Something like a drawing: a white page with black strokes.
  uint8_t* pixels = source.GetPixelMemory();
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < 3 * kWidth; ++x)
      pixels[static_cast<size_t>(y) * source.GetStride() + x] = ((x / 3 + y) % 37 < 5) ? 0 : 255;

  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    if (target.ReduceFrom(source).Failed()) return 1;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  const double mpixels = static_cast<double>(kWidth) * kHeight / 1e6;
  std::printf("ReduceFrom %dx%d by %d: best of %d rounds %.3f ms, %.0f Mpixel/s of source pixels (goal 500)\n", kWidth,
              kHeight, kFactor, kRounds, best * 1e3, mpixels / best);
  return 0;
}

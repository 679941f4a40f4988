// renderer/equation/Supersampling.cpp: the supersampling arithmetic of the image exports.

#include "renderer/equation/Supersampling.h"

#include "renderer/equation/EquationMetrics.h"
#include "renderer/records/AmbientEnvironment.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t RoundUpToFactor(int64_t size, int32_t factor) {
  size = std::max<int64_t>(size, 1);
  return (size + factor - 1) / factor * factor;
}

int32_t QuarterRoundingUp(int32_t value) { return static_cast<int32_t>((int64_t{value} + 3) / 4); }

}  // namespace

bool DecideSupersampling(uint32_t flags, double fontPoints, int32_t resolution, int32_t& factor) {
  // The product stays an integer; only the division is taken as a real number.
  const double threshold = static_cast<double>(int64_t{resolution} * 14) / 96.0;
  // A resolution that four times would not fit draws at its own; the bitmap limit refuses it anyway.
  const bool fits = resolution <= INT32_MAX / kSupersamplingFactor;
  const bool supersample =
      fits && ((flags & kAntialiasAlways) != 0 || ((flags & kAntialiasAutomatic) != 0 && fontPoints >= threshold));
  factor = supersample ? kSupersamplingFactor : 1;
  return supersample;
}

bool DecideSupersampling(uint32_t flags, const CAmbientEnvironment* environment, int32_t resolution, int32_t& factor) {
  const double points = environment != nullptr ? environment->GetFontSizePoints() : 12;
  return DecideSupersampling(flags, points, resolution, factor);
}

SBitmapFrame ComputeBitmapFrame(const CEquationMetrics& metrics, int32_t factor) {
  if (factor < 1) factor = 1;
  SBitmapFrame frame;
  frame.shift = metrics.descent > 0 ? metrics.descent % factor : 0;
  frame.descent = metrics.descent + frame.shift;
  frame.width = RoundUpToFactor(int64_t{metrics.right} - metrics.left + 1, factor);
  frame.height = RoundUpToFactor(int64_t{metrics.bottom} - metrics.top + 1 + frame.shift, factor);
  // The baseline is the top edge of the row at bottom - descent, moved down with the tree.
  frame.depth = frame.height - (int64_t{metrics.bottom} - metrics.descent - metrics.top + frame.shift);
  return frame;
}

void SetWrittenImage(CEquationMetrics& metrics, const SBitmapFrame& frame, int32_t factor) {
  if (factor < 1) factor = 1;
  metrics.imageWidth = static_cast<int32_t>(frame.width / factor);
  metrics.imageHeight = static_cast<int32_t>(frame.height / factor);
  const int64_t depth = (std::max<int64_t>(frame.depth, 0) + factor / 2) / factor;
  metrics.imageDepth = static_cast<int32_t>(std::min<int64_t>(depth, metrics.imageHeight));
}

bool IsBitmapSizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxBitmapPixels;
}

uint32_t GetDrawingFlags(uint32_t flags, int32_t factor) {
  if (factor != kSupersamplingFactor) return flags;
  return (flags & ~uint32_t{kAntialiasAlways | kAntialiasAutomatic}) | kAntialiasNever;
}

void ReduceSupersampledMetrics(CEquationMetrics& metrics, int64_t width, int64_t height) {
  metrics.left = 0;
  metrics.top = 0;
  metrics.right = static_cast<int32_t>(width / kSupersamplingFactor);
  metrics.bottom = static_cast<int32_t>(height / kSupersamplingFactor);
  metrics.descent /= kSupersamplingFactor;
  metrics.leftExtent = QuarterRoundingUp(metrics.leftExtent);
  metrics.rightExtent = QuarterRoundingUp(metrics.rightExtent);
  if (metrics.smallestFontSize != -1) metrics.smallestFontSize = QuarterRoundingUp(metrics.smallestFontSize);
}

// renderer/equation/Supersampling.h: when and how an image export draws at four times the
// resolution and reduces the result (antialiasing by supersampling): the antialias flags, the
// size threshold of automatic mode, the bitmap that is drawn on (with the baseline shift), the
// size limit of that bitmap, the drawing flags and the metrics of the reduced image.
#pragma once

#include <cstdint>

class CAmbientEnvironment;
struct CEquationMetrics;

/// Antialias flags of SaveImage, GetImageData, GetEPS and Draw.
enum EAntialiasFlags : uint32_t {
  kAntialiasAlways = 1,
  kAntialiasNever = 2,
  kAntialiasAutomatic = 4,
};

/// The factor of a supersampled export.
inline constexpr int32_t kSupersamplingFactor = 4;
/// The largest bitmap an export draws on, supersampled or not.
inline constexpr int64_t kMaxBitmapSide = 16384;
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;

/// Whether to supersample: flag 1, or flag 4 with a base font of at least resolution x 14 / 96
/// points (14 points at 96 dots per inch). `factor` becomes 4 or 1.
bool DecideSupersampling(uint32_t flags, double fontPoints, int32_t resolution, int32_t& factor);
/// The same with the environment's fontsize (12 points without an environment).
bool DecideSupersampling(uint32_t flags, const CAmbientEnvironment* environment, int32_t resolution, int32_t& factor);

/// The bitmap an export draws a laid-out box on.
struct SBitmapFrame {
  /// Rows the layout tree moves down: the descent modulo the factor.
  int32_t shift = 0;
  /// The descent after the move.
  int32_t descent = 0;
  /// Multiples of the factor, at least one factor each; the height includes the shift, so that
  /// no row of ink falls off the bottom.
  int64_t width = 0;
  int64_t height = 0;
  /// Rows of the bitmap below the baseline, after the move.
  int64_t depth = 0;
};
/// A negative descent (which a laid-out tree never has) moves nothing.
SBitmapFrame ComputeBitmapFrame(const CEquationMetrics& metrics, int32_t factor);
/// The image's size and depth in `metrics` (imageWidth, imageHeight, imageDepth): the frame's,
/// reduced by the factor, the depth to the nearest row and within the image.
void SetWrittenImage(CEquationMetrics& metrics, const SBitmapFrame& frame, int32_t factor);
/// Whether a bitmap of that size may be allocated: at most kMaxBitmapSide a side and
/// kMaxBitmapPixels in all.
bool IsBitmapSizeAllowed(int64_t width, int64_t height);

/// The flags the drawing gets: after supersampling, "never" in place of "always" and
/// "automatic" (the reduction smooths); else the flags unchanged.
uint32_t GetDrawingFlags(uint32_t flags, int32_t factor);
/// The metrics of the image reduced from a supersampled bitmap of `width` x `height`: the box
/// {0, 0, width / 4, height / 4}, the descent divided by 4 (truncating), the extents and the
/// smallest font size divided by 4 rounding up (a smallest size of -1, none, stays -1).
void ReduceSupersampledMetrics(CEquationMetrics& metrics, int64_t width, int64_t height);

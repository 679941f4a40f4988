// layout/base/PixelRounding.h: how the layout turns computed lengths into device pixels: halves
// round away from zero, and results stay within bounds that no expression needs to exceed, so
// that outside input (a huge mathsize, a NaN) cannot overflow the geometry or ask for a giant
// bitmap.
#pragma once

#include <cstdint>

/// Lengths in pixels stay within +-kMaxLengthPixels.
inline constexpr int32_t kMaxLengthPixels = 1000000;
/// Font sizes in pixels stay within 1 to kMaxFontSizePixels.
inline constexpr int32_t kMaxFontSizePixels = 16384;

/// x rounded half away from zero, saturated to 32 bits; 0 for NaN.
int32_t RoundHalfAway(double x);
/// A length: RoundHalfAway limited to +-kMaxLengthPixels.
int32_t RoundLength(double x);
int32_t ClampLength(int64_t pixels);
int32_t ClampFontSize(int64_t pixels);

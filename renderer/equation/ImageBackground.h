// renderer/equation/ImageBackground.h: what an export paints behind the equation: the bitmap's
// background colour and whether it is transparent (then a key colour the text does not use,
// which the image writers mark transparent), and the background rectangle of an EPS image in
// whole points.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"
#include "platform/GdiTypes.h"

class CAmbientEnvironment;

inline constexpr COLORREF kImageKeyColor = RGB(0xF5, 0xF5, 0xF5);
/// The key when the text itself is #f5f5f5.
inline constexpr COLORREF kImageAlternateKeyColor = RGB(0xC8, 0xC8, 0xC8);

/// The key colour for a text colour given as text: #c8c8c8 when it reads "#f5f5f5" (ASCII
/// letter case ignored), else #f5f5f5. Null means no text colour.
COLORREF ChooseImageKeyColor(const char16_t* textColor);

struct SImageBackground {
  COLORREF color = RGB(255, 255, 255);
  bool transparent = false;
};
/// White without a background attribute; a transparent one gives the key colour for the
/// environment's color attribute; else the attribute's colour.
SImageBackground GetImageBackground(const CAmbientEnvironment* environment);

/// The background rectangle of an EPS image of the box {left, top, right, bottom} (inclusive)
/// at `resolution`: the box widened to whole points (left and top down, right and bottom up),
/// moved up by as much as rounding the bottom gained, ending at bottom + 1. The box itself for
/// a resolution below 1.
Ulvo::CRect ComputeEPSBackgroundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t resolution);

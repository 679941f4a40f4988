// renderer/equation/EquationMetrics.h: CEquationMetrics, the record GetMetrics, SaveImage and
// GetImageData fill (the equation's box, descent, extents and smallest font size in device
// pixels, with the metrics text), and the one-line form of that text.
#pragma once

#include <cstdint>

#include "framework/text/String.h"
#include "platform/Com.h"

struct CEquationMetrics {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t descent = 0;           ///< bottom minus baseline
  int32_t leftExtent = 0;        ///< origin x minus left
  int32_t rightExtent = 0;       ///< right minus advance minus origin x
  int32_t smallestFontSize = -1;  ///< in pixels, of the last layout; -1 when none was computed
  // The image SaveImage or GetImageData wrote, as a page shows it: its size in pixels and the
  // rows below its baseline, to the nearest row (a reduced image's baseline may fall inside a
  // row). The box above is the layout's, in the scale of the drawing; GetMetrics sets these 0.
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  int32_t imageDepth = 0;
  /// A new text for the caller, who frees it. The renderer overwrites what the record holds on
  /// entry without freeing it, as with any out value.
  BSTR text = nullptr;
};

/// "%3d  %3d %3d  %3d %3d  %5d\n" of baseline, left, top, right and bottom, each divided by the
/// scale (truncating towards zero), and 0. A scale below 1 counts as 1.
Ulvo::CWString FormatMetricsLine(int32_t baseline, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 int32_t scale);

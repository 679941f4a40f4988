// docprogram/internal/ImageBox.h: what the output document says of an image's size and
// baseline, so that a page sets the formula's baseline on its text's: the image's box in CSS
// pixels (96 to the inch), read from the renderer's metrics or from an EPS text's header, and
// the attribute texts made of it.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/text/String.h"

struct CEquationMetrics;

namespace Lumidrax {

struct SImageBox {
  double width = 0;   ///< CSS pixels
  double height = 0;  ///< CSS pixels
  double depth = 0;   ///< CSS pixels below the baseline
};

/// The box of the PNG or GIF image the renderer wrote, whose pixels are at `dpi` (the screen's
/// when 0, as the renderer takes it).
SImageBox ImageBoxFromMetrics(const CEquationMetrics& metrics, int32_t dpi);
/// The box an EPS text declares in its header comments: the %%HiResBoundingBox and the
/// %%Baseline (points from the top) that the EPS canvas writes. False when either is missing.
bool ReadEPSImageBox(std::string_view eps, SImageBox& box);

struct SImageAttributes {
  Ulvo::CString width;   ///< whole CSS pixels, at least 1: "12"
  Ulvo::CString height;  ///< the same
  Ulvo::CString valign;  ///< the baseline's place at that height, negative below: "-5px"
};
SImageAttributes FormatImageBox(const SImageBox& box);

}  // namespace Lumidrax

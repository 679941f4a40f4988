// graphics/images/PNGWriter.h: the PNG writer: a region of a bitmap as a PNG image, with an
// indexed-colour palette (truecolour when the region has more than 256 colours), optional
// transparency, the pHYs chunk at 96 dots per inch and the metadata records as text chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/app/Status.h"
#include "graphics/canvas/Geometry.h"
#include "graphics/images/ImageMetadata.h"

namespace Ulvo {

class CAddressableBitmap;
class CColor;

/// Encodes the region (the whole bitmap when null) into `out` (replacing its contents). With
/// `transparent`, the transparent colour (the given one, else the region's top-left pixel) gets
/// alpha 0. E_BadArgument for a region without pixels; E_Alloc or E_BadData when compression
/// fails; `out` is then empty.
RStatus EncodePNG(CAddressableBitmap& bitmap, std::vector<uint8_t>& out, bool transparent, const CRect* region,
                  const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records);

}  // namespace Ulvo

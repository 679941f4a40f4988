// graphics/images/PNGWriter.h: the PNG writer: a region of a bitmap as a PNG image, with an
// indexed-colour palette (truecolour when the region has more than 256 colours), optional
// transparency, the pHYs chunk at 96 dots per inch and the metadata records as text chunks.
#pragma once

#include "graphics/canvas/Geometry.h"
#include "graphics/images/ImageMetadata.h"

#include "framework/app/Status.h"

#include <cstdint>
#include <vector>

namespace Ulvo {

class CAddressableBitmap;
class CColor;
class CStream;

/// Encodes the region (the whole bitmap when null) into `out` (replacing its contents). With
/// `transparent`, the transparent colour (the given one, else the region's top-left pixel) gets
/// alpha 0. E_BadArgument for a region without pixels; E_Alloc or E_BadData when compression
/// fails; `out` is then empty.
RStatus EncodePNG(CAddressableBitmap& bitmap, std::vector<uint8_t>& out, bool transparent, const CRect* region,
                  const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records);

/// EncodePNG into the stream, written at once; the stream is left in high-byte-first order.
/// False when the image cannot be encoded (nothing is written) or the stream's write fails.
bool WritePNG(CAddressableBitmap& bitmap, CStream& stream, bool transparent, const CRect* region,
              const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records);

}  // namespace Ulvo

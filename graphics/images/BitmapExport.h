// graphics/images/BitmapExport.h: bitmaps written out in other formats: the 1-bit Windows BMP
// file of a bitmap.
#pragma once

#include "framework/app/Status.h"

#include <cstdint>
#include <vector>

namespace Ulvo {

class CAddressableBitmap;
class CFSPath;

/// The bitmap as a 1-bit BMP file (bottom-up rows): a monochrome bitmap with its bits and its
/// colour table, any other bitmap as black and white by the lightness of its pixels. Fails with
/// E_BadArgument for a bitmap without pixels.
RStatus EncodeMonochromeBMP(const CAddressableBitmap& bitmap, std::vector<uint8_t>& out);
/// EncodeMonochromeBMP into the file, created or replaced. False when the bitmap cannot be
/// written or the file cannot be written; a file left incomplete is deleted.
bool SaveMonochromeBMP(const CAddressableBitmap& bitmap, const CFSPath& path);

}  // namespace Ulvo

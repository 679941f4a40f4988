// graphics/images/BitmapExport.cpp: the 1-bit BMP export.

#include "graphics/images/BitmapExport.h"

#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "graphics/images/OwnedBuffer.h"
#include "graphics/internal/ByteWriter.h"

#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/FileStream.h"

#include <cstdlib>
#include <cstring>

namespace Ulvo {

using Internal::CByteWriter;

namespace {

// The 62 bytes before the pixels: 14 of file header, 40 of info header and two 4-byte colour
// entries. It is written as the pixel offset and added into the file size, so the writes in
// EncodeMonochromeBMP must add up to it.
constexpr uint32_t kHeadersSize = 14 + 40 + 8;

// Sends the low half first: 0x0000003E goes out as the words 0x003E, 0x0000.
void DWordLE(CByteWriter& out, uint32_t v) {
  out.WordLE(v & 0xFFFF);
  out.WordLE(v >> 16);
}

}  // namespace

RStatus EncodeMonochromeBMP(const CAddressableBitmap& bitmap, std::vector<uint8_t>& out) {
  out.clear();
  const int32_t w = bitmap.GetWidth(), h = bitmap.GetHeight();
  if (bitmap.GetPixelMemory() == nullptr || w < 1 || h < 1) return E_BadArgument;
  // Rows are padded to whole 32-bit units: 32 pixels take 4 bytes, 33 take 8.
  const size_t stride = (static_cast<size_t>(w) + 31) / 32 * 4;
  const size_t imageSize = stride * static_cast<size_t>(h);
  // Keeps the file size within its 32-bit header field.
  if (imageSize > UINT32_MAX - kHeadersSize) return E_TooMuchData;
  const bool mono = bitmap.GetFormat() == EPixelFormat::Monochrome;

  // Bottom-up rows; the buffer is freed however this is left.
  COwnedBuffer bits(std::calloc(imageSize, 1), true);
  // The zeroed buffer matters: the loop below only sets white bits, so black pixels and row
  // padding rely on being 0 already.
  auto* rows = static_cast<uint8_t*>(bits.Get());
  if (rows == nullptr) return E_Alloc;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* dst = rows + static_cast<size_t>(h - 1 - y) * stride;
    if (mono) {
      // The target stride is copied, so a monochrome source row must be at least that long.
      std::memcpy(dst, bitmap.GetPixelMemory() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.GetStride()), stride);
      continue;
    }
    // Bit 1 is white in the table written for other bitmaps.
    for (int32_t x = 0; x < w; ++x) {
      CRGBColor c;
      bitmap.GetPixelColor(x, y, c);
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (GetGreyLevel(c, 0, 255) >= 128) dst[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }

  CByteWriter file;
  file.Bytes("BM", 2);
  DWordLE(file, static_cast<uint32_t>(imageSize) + kHeadersSize);
  file.WordLE(0);
  file.WordLE(0);
  DWordLE(file, kHeadersSize);
  DWordLE(file, 40);
  DWordLE(file, static_cast<uint32_t>(w));
  DWordLE(file, static_cast<uint32_t>(h));  // positive: bottom-up
  file.WordLE(1);
  file.WordLE(1);
  DWordLE(file, 0);  // no compression
  DWordLE(file, static_cast<uint32_t>(imageSize));
  for (int i = 0; i < 4; ++i) DWordLE(file, 0);
  const CColorList* table = bitmap.GetColorTable();
  const COLORREF defaults[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
  for (size_t i = 0; i < 2; ++i) {
    // Copied bits keep their meaning only with the bitmap's own colours; an entry its table lacks
    // comes from the defaults.
    const COLORREF c = mono && table != nullptr && i < table->size() ? (*table)[i].GetColorRef() : defaults[i];
    const uint8_t quad[4] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
    file.Bytes(quad, 4);
  }
  file.Bytes(rows, imageSize);
  // Reached only on success, so after a failure `out` is empty.
  out.swap(file.Data());
  return Ok;
}

bool SaveMonochromeBMP(const CAddressableBitmap& bitmap, const CFSPath& path) {
  std::vector<uint8_t> bytes;
  if (EncodeMonochromeBMP(bitmap, bytes).Failed()) return false;
  CFileStream file;
  if (file.Open(path, CFileStream::kCreateAlways | CStream::kWriteOnly).Failed()) return false;
  const bool written = Internal::WriteWhole(file, bytes);
  // Close stands first so that it runs even after a failed write, before the file is deleted.
  if (file.Close() && written) return true;
  (void)GetLocalFileSystem().DeleteFile(path, true);
  return false;
}

}  // namespace Ulvo

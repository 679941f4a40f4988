// Test helpers of the image writers: synthetic bitmaps of a chosen number of colours, and readers
// of what the writers write: PNG through libpng and a chunk walk, GIF through giflib, and
// pngcheck's verdict.
#pragma once

#include "graphics/images/Bitmap.h"

#include "framework/text/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ImageTestSupport {

/// Colour k of the synthetic images (distinct for k below 65536).
COLORREF SyntheticColor(int k);
/// Pixel (x, y) in colour (x / 3 + y * 7) mod n, so that every colour occurs when the bitmap has
/// at least n pixels; colour 0 at the top left.
void FillWithColours(Ulvo::CRGBBitmap& bitmap, int n);
/// The expected 0xAARRGGBB of each pixel of a region, alpha 0 for `transparent` (or none when it
/// is -1).
std::vector<uint32_t> ExpectedPixels(const Ulvo::CAddressableBitmap& bitmap, const Ulvo::CRect& region,
                                     int64_t transparent);
/// The index of the first pixel that differs (the colour of fully transparent pixels does not
/// count), or -1 when all agree; the sizes must agree too (else 0).
int64_t FirstDifference(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual);

struct SPixels {
  int width = 0;
  int height = 0;
  /// Per pixel 0xAARRGGBB.
  std::vector<uint32_t> argb;
  std::string error;
};

/// The whole image through libpng, as 8-bit RGBA.
SPixels DecodePNG(const std::vector<uint8_t>& file);

/// A pixel in the error colour's red (opaque, strong red, little green and blue).
bool IsErrorRed(uint32_t argb);
/// The pixels in the error colour's red.
int CountRedPixels(const SPixels& image);

struct SChunk {
  std::string type;
  std::vector<uint8_t> data;
  bool crcOk = false;
};

/// The chunks after the signature; empty when the signature is wrong.
std::vector<SChunk> ReadChunks(const std::vector<uint8_t>& file);

/// The tEXt chunks as libpng reports them: keyword, then text.
std::vector<std::pair<std::string, std::string>> ReadPNGTexts(const std::vector<uint8_t>& file);

struct SGIF {
  int width = 0;
  int height = 0;
  int colorCount = 0;
  int transparentIndex = -1;
  std::vector<uint8_t> indices;
  /// Per pixel 0xAARRGGBB, alpha 0 for the transparent index.
  std::vector<uint32_t> argb;
  /// Application extensions: the 11 bytes of identifier and code, then the data.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> applications;
  std::string error;
};

SGIF DecodeGIF(const std::vector<uint8_t>& file);

/// The rows of an image (per pixel 0xAARRGGBB, dark ink on a light ground) below the ink of
/// its first glyph: the columns from the first one with ink to the next one without, ink being
/// an opaque pixel darker than mid grey. -1 when the image has no ink.
int RowsBelowFirstGlyph(const std::vector<uint32_t>& argb, int width, int height);

/// A stream that takes `room` bytes and then fails every write, as a full disk would.
class CFullStream : public Ulvo::CStream {
 public:
  explicit CFullStream(uint32_t room) : m_room(room) {}
  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  std::vector<uint8_t> bytes;

 private:
  uint32_t m_room;
};

/// pngcheck's output for the file and whether it found no error; "skipped" when pngcheck is
/// not installed.
bool CheckWithPngcheck(const std::vector<uint8_t>& file, std::string& output);

/// Whether Ghostscript reads the EPS file without a word and with exit status 0; its output in
/// `output`.
bool CheckWithGhostscript(const std::string& path, std::string& output);

}  // namespace ImageTestSupport

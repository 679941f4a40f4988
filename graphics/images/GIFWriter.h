// graphics/images/GIFWriter.h: the GIF writer: a region of a bitmap as a GIF89a image with a
// global colour table (at most 256 colours: more are reduced to the nearest of the 256 most
// frequent), an optional transparent colour, LZW data, and the metadata records as application
// extensions after the image.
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

/// Encodes the region (the whole bitmap when null) into `out` (replacing its contents); the
/// arguments are those of EncodePNG. E_BadArgument for a region without pixels, E_TooMuchData
/// for one wider or higher than 65535 pixels; `out` is then empty.
RStatus EncodeGIF(CAddressableBitmap& bitmap, std::vector<uint8_t>& out, bool transparent, const CRect* region,
                  const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records);

/// EncodeGIF into the stream, written at once. False when the image cannot be encoded (nothing
/// is written) or the stream's write fails.
bool WriteGIF(CAddressableBitmap& bitmap, CStream& stream, bool transparent, const CRect* region,
              const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records);

/// The LZW codes of one image, packed least significant bit first into sub-blocks of at most 255
/// bytes, each after its length byte (without the code-size byte and the block terminator).
/// `next` answers the next pixel index, or -1 after the last pixel.
class CLZWCompressor {
 public:
  CLZWCompressor(std::vector<uint8_t>& out, int codeSize);

  /// Compresses every pixel `next` gives.
  template <class Next>
  void Compress(Next&& next) {
    Start();
    for (int32_t b = next(); b >= 0; b = next()) Add(static_cast<uint8_t>(b));
    Finish();
  }

 private:
  static constexpr uint16_t kNone = 0xFFFF;
  static constexpr int kMaxEntries = 4096;
  static constexpr int kHashSize = 9973;
  static constexpr int kHashStep = 2039;

  void Start();
  void Add(uint8_t b);
  void Finish();
  void Reset();
  /// The entry (prefix, b), or kNone.
  uint16_t Find(uint16_t prefix, uint8_t b) const;
  /// False when the table is full.
  bool Insert(uint16_t prefix, uint8_t b);
  void WriteCode(uint32_t code, int bits);
  void FlushBlock();

  std::vector<uint8_t>& m_out;
  int m_codeSize;
  uint32_t m_clearCode;
  int m_width = 0;
  uint32_t m_maxCode = 0;
  uint16_t m_prefix = kNone;
  int m_count = 0;
  uint16_t m_prefixes[kMaxEntries];
  uint8_t m_bytes[kMaxEntries];
  uint16_t m_slots[kHashSize];
  uint32_t m_bitBuffer = 0;
  int m_bitCount = 0;
  uint8_t m_block[255];
  int m_blockSize = 0;
};

}  // namespace Ulvo

// graphics/images/PNGWriter.cpp: chunks, palette, transparency, text chunks and the image data
// of the PNG writer. The image data are deflated in slices of 16834 filtered bytes, each slice
// sync-flushed into an IDAT chunk of its own and the last one finishing the zlib stream.

#include "graphics/images/PNGWriter.h"

#include "graphics/images/Bitmap.h"
#include "graphics/images/ColorTable.h"
#include "graphics/images/Deflate.h"
#include "graphics/internal/ByteWriter.h"

#include "framework/text/Stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Ulvo {

using Internal::CByteWriter;

namespace {

constexpr size_t kSliceSize = 16834;
// 96 dots per inch in pixels per metre, rounded up.
constexpr uint32_t kPixelsPerMetre = 3780;

class CChunkWriter {
 public:
  explicit CChunkWriter(CByteWriter& out) : m_out(out) {}

  void Begin(const char* type) {
    m_start = m_out.Size();
    m_out.DWordBE(0);
    m_out.Bytes(type, 4);
  }
  /// The length over its placeholder, then the CRC of type and data.
  void End() {
    const size_t typeStart = m_start + 4;
    m_out.PatchDWordBE(m_start, static_cast<uint32_t>(m_out.Size() - typeStart - 4));
    m_out.DWordBE(UpdateCrc32(0, m_out.Data().data() + typeStart, m_out.Size() - typeStart));
  }
  void Next(const char* type) {
    End();
    Begin(type);
  }
  CByteWriter& Out() { return m_out; }

 private:
  CByteWriter& m_out;
  size_t m_start = 0;
};

int BitDepthForPalette(int paletteSize) {
  if (paletteSize < 3) return 1;
  if (paletteSize < 5) return 2;
  if (paletteSize <= 16) return 4;
  return 8;
}

// Packs one byte per index into `depth` bits per index, most significant bits first; at depth 1
// every nonzero index sets its bit.
void PackRow(const uint8_t* indices, int32_t width, int depth, uint8_t* out) {
  if (depth == 8) {
    std::copy(indices, indices + width, out);
    return;
  }
  const int perByte = 8 / depth;
  const unsigned mask = (1u << depth) - 1;
  int32_t x = 0;
  if (depth == 1) {
    // Eight indices at once: the top bit of each nonzero byte, gathered into one byte with the
    // first index in bit 7 (the multiplier's terms land on distinct bits, so nothing carries).
    for (; x + 8 <= width; x += 8, indices += 8) {
      uint64_t v;
      std::memcpy(&v, indices, 8);
      const uint64_t nonzero = (v | ((v & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full)) & 0x8080808080808080ull;
      *out++ = static_cast<uint8_t>(((nonzero >> 7) * 0x8040201008040201ull) >> 56);
    }
  }
  for (; x < width; x += perByte, indices += perByte) {
    unsigned byte = 0;
    for (int k = 0; k < perByte; ++k) {
      const unsigned v = x + k < width ? (depth == 1 ? (indices[k] != 0) : (indices[k] & mask)) : 0;
      byte |= v << (8 - depth * (k + 1));
    }
    *out++ = static_cast<uint8_t>(byte);
  }
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters one truecolour row (3 bytes a pixel) with the filter whose output has the smallest sum
// of absolute values, the usual heuristic: the filter-type byte, then the filtered bytes.
void FilterRow(const uint8_t* row, const uint8_t* prior, size_t size, std::vector<uint8_t> candidates[5], uint8_t* out) {
  uint64_t best = UINT64_MAX;
  int bestType = 0;
  for (int type = 0; type < 5; ++type) {
    std::vector<uint8_t>& f = candidates[type];
    uint64_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
      const int a = i >= 3 ? row[i - 3] : 0, b = prior[i], c = i >= 3 ? prior[i - 3] : 0;
      int predicted = 0;
      switch (type) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: break;
      }
      const auto v = static_cast<uint8_t>(row[i] - predicted);
      f[i] = v;
      sum += v < 128 ? v : 256 - v;
    }
    if (sum < best) {
      best = sum;
      bestType = type;
    }
  }
  out[0] = static_cast<uint8_t>(bestType);
  std::copy(candidates[bestType].begin(), candidates[bestType].begin() + static_cast<std::ptrdiff_t>(size), out + 1);
}

// Produces the filtered image data row by row, for palette or truecolour images.
class CRowSource {
 public:
  CRowSource(CIndexedImage& image, const CAddressableBitmap& bitmap, bool truecolour, int depth)
      : m_image(image), m_bitmap(bitmap), m_truecolour(truecolour), m_depth(depth) {
    const size_t w = static_cast<size_t>(image.GetWidth());
    m_rowBytes = truecolour ? 3 * w : (w * static_cast<size_t>(depth) + 7) / 8;
    m_indices.resize(w);
    if (truecolour) {
      m_rgb.assign(m_rowBytes, 0);
      m_prior.assign(m_rowBytes, 0);
      for (auto& c : m_candidates) c.resize(m_rowBytes);
    }
  }

  size_t FilteredRowSize() const { return m_rowBytes + 1; }

  /// Appends row y (filter byte first) to `out`.
  void AppendRow(int32_t y, std::vector<uint8_t>& out) {
    const size_t at = out.size();
    out.resize(at + FilteredRowSize());
    uint8_t* dst = out.data() + at;
    if (!m_truecolour) {
      m_image.ReadRow(y, m_indices.data());
      dst[0] = 0;
      PackRow(m_indices.data(), m_image.GetWidth(), m_depth, dst + 1);
      return;
    }
    const CRect& region = m_image.GetRegion();
    const uint8_t* src = m_bitmap.GetPixelMemory() + static_cast<size_t>(region.top + y) * m_bitmap.GetStride() +
                         3 * static_cast<size_t>(region.left);
    for (size_t i = 0; i < m_rowBytes; i += 3) {
      m_rgb[i] = src[i + 2];
      m_rgb[i + 1] = src[i + 1];
      m_rgb[i + 2] = src[i];
    }
    FilterRow(m_rgb.data(), m_prior.data(), m_rowBytes, m_candidates, dst);
    m_prior.swap(m_rgb);
  }

 private:
  CIndexedImage& m_image;
  const CAddressableBitmap& m_bitmap;
  bool m_truecolour;
  int m_depth;
  size_t m_rowBytes = 0;
  std::vector<uint8_t> m_indices;
  std::vector<uint8_t> m_rgb;
  std::vector<uint8_t> m_prior;
  std::vector<uint8_t> m_candidates[5];
};

// The IDAT chunks: one per full slice but the last, each slice sync-flushed; the last slice ends
// the zlib stream in the last chunk.
RStatus WriteImageData(CChunkWriter& chunks, CRowSource& rows, int32_t height) {
  const size_t total = rows.FilteredRowSize() * static_cast<size_t>(height);
  CDeflater deflater;
  RStatus status = deflater.Begin(kDefaultDeflateLevel, total);
  if (status.Failed()) return status;
  size_t consumed = 0;
  int32_t nextRow = 0;
  std::vector<uint8_t> pending;
  pending.reserve(kSliceSize + rows.FilteredRowSize());
  chunks.Begin("IDAT");
  while (total - consumed > kSliceSize) {
    while (pending.size() < kSliceSize) rows.AppendRow(nextRow++, pending);
    status = deflater.Compress(pending.data(), kSliceSize, true, false, chunks.Out().Data());
    if (status.Failed()) return status;
    pending.erase(pending.begin(), pending.begin() + kSliceSize);
    consumed += kSliceSize;
    chunks.Next("IDAT");
  }
  while (nextRow < height) rows.AppendRow(nextRow++, pending);
  status = deflater.Compress(pending.data(), pending.size(), true, true, chunks.Out().Data());
  if (status.Failed()) return status;
  chunks.End();
  return Ok;
}

void WriteText(CChunkWriter& chunks, const char* keyword, const uint8_t* value, size_t length) {
  chunks.Begin("tEXt");
  chunks.Out().Text(keyword);
  chunks.Out().Byte(0);
  chunks.Out().Bytes(value, length);
  chunks.End();
}

}  // namespace

RStatus EncodePNG(CAddressableBitmap& bitmap, std::vector<uint8_t>& out, bool transparent, const CRect* region,
                  const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records) {
  out.clear();
  CAddressableBitmap::CPixelAccess access(bitmap);
  CIndexedImage image;
  RStatus status = image.Prepare(bitmap, transparent, region, transparentColour, 0);
  if (status.Failed()) return status;
  const CColorList& table = image.GetTable();
  // Only a 24-bit bitmap can hold more colours than a palette.
  const bool truecolour = table.size() > 256 && bitmap.GetFormat() == EPixelFormat::RGB;
  const int paletteSize = GetPaletteSize(table);
  const int depth = truecolour ? 8 : BitDepthForPalette(paletteSize);

  CByteWriter file;
  CChunkWriter chunks(file);
  file.Bytes("\x89PNG\r\n\x1a\n", 8);
  chunks.Begin("IHDR");
  file.DWordBE(static_cast<uint32_t>(image.GetWidth()));
  file.DWordBE(static_cast<uint32_t>(image.GetHeight()));
  file.Byte(static_cast<uint32_t>(depth));
  file.Byte(truecolour ? 2 : 3);
  file.Byte(0);  // deflate
  file.Byte(0);  // adaptive filtering
  file.Byte(0);  // not interlaced
  chunks.End();
  chunks.Begin("pHYs");
  file.DWordBE(kPixelsPerMetre);
  file.DWordBE(kPixelsPerMetre);
  file.Byte(1);  // metre
  chunks.End();
  const int32_t transparentIndex = image.GetTransparentIndex();
  if (truecolour) {
    if (transparent && transparentIndex >= 0) {
      const COLORREF c = table[static_cast<size_t>(transparentIndex)].GetColorRef();
      chunks.Begin("tRNS");
      for (uint8_t v : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
        file.Byte(0);
        file.Byte(v);
      }
      chunks.End();
    }
  } else {
    chunks.Begin("PLTE");
    AppendPalette(table, file.Data());
    chunks.End();
    if (transparent) {
      chunks.Begin("tRNS");
      for (int i = 0; i < paletteSize; ++i) file.Byte(i == transparentIndex ? 0 : 255);
      chunks.End();
    }
  }
  CRowSource rows(image, bitmap, truecolour, depth);
  status = WriteImageData(chunks, rows, image.GetHeight());
  if (status.Failed()) return status;
  if (records != nullptr && recordCount > 0 && records[0].data) {
    const CString& creator = records[0].applicationId;
    WriteText(chunks, "Created By", reinterpret_cast<const uint8_t*>(creator.GetText()), static_cast<size_t>(creator.GetLength()));
  }
  for (int i = 0; records != nullptr && i < recordCount; ++i)
    if (records[i].data) WriteText(chunks, records[i].key.GetText(), records[i].data.get(), records[i].length);
  chunks.Begin("IEND");
  chunks.End();
  out.swap(file.Data());
  return Ok;
}

bool WritePNG(CAddressableBitmap& bitmap, CStream& stream, bool transparent, const CRect* region,
              const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records) {
  stream.SetLittleEndian(false);
  std::vector<uint8_t> file;
  if (EncodePNG(bitmap, file, transparent, region, transparentColour, recordCount, records).Failed()) return false;
  return Internal::WriteWhole(stream, file);
}

}  // namespace Ulvo

// graphics/images/RGBBitmap.cpp: the 24-bit bitmap's used colours, colour remapping, content
// bounds against a background colour, and the averaging reduction of a supersampled drawing.

#include "graphics/images/Bitmap.h"

#include <algorithm>
#include <vector>

#include "graphics/internal/PixelFormats.h"

namespace Ulvo {

using namespace Internal;

CRGBBitmap::CRGBBitmap(int32_t width, int32_t height, int32_t) : CAddressableBitmap(width, height, EPixelFormat::RGB) {}

int CRGBBitmap::GetUsedColors(CColorList& list, const CRect* rect) {
  const std::vector<uint32_t> colours = GetUsedKeys(rect);
  list.clear();
  list.reserve(colours.size());
  for (uint32_t c : colours) list.emplace_back(c);
  return static_cast<int>(colours.size());
}

int CRGBBitmap::RemapColorIndex(int index, CColorList& list) {
  if (index >= 1 && index < static_cast<int>(list.size())) {
    const CRGBColor colour = list[static_cast<size_t>(index)];
    list.erase(list.begin() + index);
    list.insert(list.begin(), colour);
  }
  return 0;
}

bool CRGBBitmap::GetContentBounds(CRect& bounds, const CColor& background) {
  CPixelAccess access(*this);
  bounds = GetBounds();
  const uint8_t* pixels = GetPixelMemory();
  const size_t stride = static_cast<size_t>(GetStride());
  // Every pixel is a valid colour, so an invalid background differs from all of them; otherwise
  // IsSameColor of two RGB values is equality of their bytes.
  const bool valid = background.IsValid();
  const uint32_t key = background.GetColorRef() & 0xFFFFFF;
  return FindContentBounds(bounds, [&](int32_t x, int32_t y) {
    return !valid || SRGBFormat::ColorRef(pixels + y * stride, x) != key;
  });
}

namespace {

// Adds blocks of `bw` source pixels along one row into per-channel sums, one triple per block.
template <class Sum, int BlockWidth>
void AddRow(const uint8_t* src, int32_t blocks, int32_t bw, Sum* sums) {
  const int32_t n = BlockWidth > 0 ? BlockWidth : bw;
  for (int32_t ox = 0; ox < blocks; ++ox, sums += 3) {
    Sum b = 0, g = 0, r = 0;
    for (int32_t k = 0; k < n; ++k, src += 3) {
      b += src[0];
      g += src[1];
      r += src[2];
    }
    sums[0] += b;
    sums[1] += g;
    sums[2] += r;
  }
}

// One output row at a time: the sums of its blocks over the block's source rows, then the
// truncated means.
template <class Sum>
void Reduce(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int32_t w, int32_t h, int32_t bw,
            int32_t bh) {
  const Sum area = static_cast<Sum>(bw) * static_cast<Sum>(bh);
  std::vector<Sum> sums(static_cast<size_t>(w) * 3);
  for (int32_t oy = 0; oy < h; ++oy) {
    std::fill(sums.begin(), sums.end(), Sum{0});
    for (int32_t k = 0; k < bh; ++k) {
      const uint8_t* row = src + (static_cast<size_t>(oy) * static_cast<size_t>(bh) + static_cast<size_t>(k)) * srcStride;
      if (bw == 4) AddRow<Sum, 4>(row, w, bw, sums.data());
      else AddRow<Sum, 0>(row, w, bw, sums.data());
    }
    uint8_t* out = dst + static_cast<size_t>(oy) * dstStride;
    if (area == 16) {
      for (size_t i = 0; i < sums.size(); ++i) out[i] = static_cast<uint8_t>(sums[i] >> 4);
    } else {
      for (size_t i = 0; i < sums.size(); ++i) out[i] = static_cast<uint8_t>(sums[i] / area);
    }
  }
}

}  // namespace

RStatus CRGBBitmap::ReduceFrom(CRGBBitmap& source) {
  const int32_t w = GetWidth(), h = GetHeight();
  if (w < 1 || h < 1 || source.GetWidth() < w || source.GetHeight() < h || GetPixelMemory() == nullptr ||
      source.GetPixelMemory() == nullptr)
    return E_BadArgument;
  CPixelAccess ownAccess(*this);
  CPixelAccess sourceAccess(source);
  const int32_t bw = source.GetWidth() / w, bh = source.GetHeight() / h;
  const size_t srcStride = static_cast<size_t>(source.GetStride()), dstStride = static_cast<size_t>(GetStride());
  // 32-bit sums hold any block of up to 16 million pixels; larger blocks need 64 bits.
  if (static_cast<uint64_t>(bw) * static_cast<uint64_t>(bh) <= 0xFFFFFFFFu / 255u)
    Reduce<uint32_t>(source.GetPixelMemory(), srcStride, GetPixelMemory(), dstStride, w, h, bw, bh);
  else
    Reduce<uint64_t>(source.GetPixelMemory(), srcStride, GetPixelMemory(), dstStride, w, h, bw, bh);
  return Ok;
}

}  // namespace Ulvo

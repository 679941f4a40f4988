// bench/PNGWriterBench.cpp: EncodePNG against libpng at the same zlib level (the default, 6) on
// 2000 x 500 images of two colours (text drawn without antialiasing) and of 17 colours (the same
// text drawn four times larger and reduced, which gives 17 grey levels). Both start from the
// 24-bit bitmap (libpng after the same colour table and indexing); libpng is also timed on rows
// already indexed and packed, which is its compression alone.

#include "graphics/images/Bitmap.h"
#include "graphics/images/ColorTable.h"
#include "graphics/images/PNGWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr int32_t kWidth = 2000, kHeight = 500;

// Text-like strokes: rows of glyph boxes with vertical and horizontal bars.
void DrawStrokes(Ulvo::CRGBBitmap& b, int scale) {
  uint32_t seed = 12345;
  auto next = [&]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  const int32_t lineHeight = 40 * scale, glyph = 14 * scale;
  for (int32_t top = 4 * scale; top + lineHeight <= b.GetHeight(); top += lineHeight)
    for (int32_t left = 4 * scale; left + glyph <= b.GetWidth(); left += glyph + 2 * scale) {
      // Sizes off the grid of `scale`, so that the reduction sees partly covered blocks.
      const int32_t h = (18 + static_cast<int32_t>(next() % 10)) * scale + static_cast<int32_t>(next() % static_cast<uint32_t>(scale));
      const int32_t w = (8 + static_cast<int32_t>(next() % 5)) * scale + static_cast<int32_t>(next() % static_cast<uint32_t>(scale));
      const int32_t t = 2 * scale + static_cast<int32_t>(next() % static_cast<uint32_t>(scale));
      const uint32_t shape = next() % 4;
      for (int32_t y = top + lineHeight - h; y < top + lineHeight - 4 * scale; ++y)
        for (int32_t x = left; x < left + w; ++x) {
          const int32_t dy = y - (top + lineHeight - h), dx = x - left;
          const bool ink = dx < t || (shape & 1 && dx >= w - t) || (shape & 2 && dy < t) || (shape == 3 && dx + dy / 2 < t + w / 2 && dx + dy / 2 >= w / 2);
          if (ink) b.SetPixelColor(x, y, Ulvo::BlackColor());
        }
    }
}

void FillWhite(Ulvo::CRGBBitmap& b) {
  std::memset(b.GetPixelMemory(), 255, static_cast<size_t>(b.GetStride()) * static_cast<size_t>(b.GetHeight()));
}

void WriteToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void FlushNothing(png_structp) {}

// libpng from indexed rows, with the same palette, bit depth, pHYs and zlib level.
std::vector<uint8_t> EncodeWithLibpng(const std::vector<std::vector<uint8_t>>& rows, const Ulvo::CColorList& table, int depth) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WriteToVector, FlushNothing);
  png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
  png_set_IHDR(png, info, kWidth, kHeight, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(static_cast<size_t>(Ulvo::GetPaletteSize(table)));
  for (size_t i = 0; i < table.size(); ++i)
    palette[i] = {static_cast<png_byte>(table[i].GetRed(0, 255)), static_cast<png_byte>(table[i].GetGreen(0, 255)),
                  static_cast<png_byte>(table[i].GetBlue(0, 255))};
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

double BestSeconds(int rounds, const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

// The rows of the bitmap as palette indices packed at `depth`, through the same colour table the
// writer uses.
std::vector<std::vector<uint8_t>> IndexedRows(Ulvo::CRGBBitmap& bitmap, Ulvo::CColorList& table, int& depth) {
  Ulvo::CIndexedImage image;
  if (image.Prepare(bitmap, false, nullptr, nullptr, 0).Failed()) return {};
  table = image.GetTable();
  const int palette = Ulvo::GetPaletteSize(table);
  depth = palette < 3 ? 1 : palette < 5 ? 2 : palette <= 16 ? 4 : 8;
  std::vector<std::vector<uint8_t>> rows(kHeight);
  std::vector<uint8_t> indices(kWidth);
  for (int32_t y = 0; y < kHeight; ++y) {
    image.ReadRow(y, indices.data());
    auto& row = rows[static_cast<size_t>(y)];
    row.assign(static_cast<size_t>((kWidth * depth + 7) / 8), 0);
    for (int32_t x = 0; x < kWidth; ++x)
      row[static_cast<size_t>(x * depth / 8)] |= static_cast<uint8_t>(indices[static_cast<size_t>(x)] << (8 - depth - (x * depth) % 8));
  }
  return rows;
}

void Compare(const char* name, Ulvo::CRGBBitmap& bitmap) {
  constexpr int kRounds = 30;
  std::vector<uint8_t> ours;
  const double ourTime = BestSeconds(kRounds, [&] {
    if (Ulvo::EncodePNG(bitmap, ours, false, nullptr, nullptr, 0, nullptr).Failed()) ours.clear();
  });
  Ulvo::CColorList table;
  int depth = 0;
  std::vector<uint8_t> theirs;
  // libpng given the same 24-bit bitmap: the colour table and indexing done as the writer does.
  const double fullTime = BestSeconds(kRounds, [&] {
    const auto indexed = IndexedRows(bitmap, table, depth);
    theirs = EncodeWithLibpng(indexed, table, depth);
  });
  const auto rows = IndexedRows(bitmap, table, depth);
  // libpng given rows already indexed and packed: compression and chunks alone.
  const double rowsTime = BestSeconds(kRounds, [&] { theirs = EncodeWithLibpng(rows, table, depth); });
  std::printf("%s (%zu colours, depth %d):\n"
              "  EncodePNG from the 24-bit bitmap   %7.3f ms %7zu bytes\n"
              "  libpng from the same bitmap        %7.3f ms %7zu bytes\n"
              "  libpng from indexed, packed rows   %7.3f ms\n",
              name, table.size(), depth, ourTime * 1e3, ours.size(), fullTime * 1e3, theirs.size(), rowsTime * 1e3);
}

}  // namespace

int main() {
  Ulvo::CRGBBitmap two(kWidth, kHeight);
  FillWhite(two);
  DrawStrokes(two, 1);
  Compare("two colours", two);

  Ulvo::CRGBBitmap large(4 * kWidth, 4 * kHeight), seventeen(kWidth, kHeight);
  FillWhite(large);
  DrawStrokes(large, 4);
  if (seventeen.ReduceFrom(large).Failed()) return 1;
  Compare("17 colours", seventeen);
  return 0;
}

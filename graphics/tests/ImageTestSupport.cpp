// Test helpers that decode PNG and GIF files with libpng and giflib.

#include "ImageTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

namespace ImageTestSupport {

// Makes bitmaps with predictable colours and turns written image files back into pixels that tests
// can compare. A test fills a bitmap, lets a writer encode it, decodes the file through libpng or
// giflib, and compares the result with the expected pixels, both sides as 0xAARRGGBB. The decoders
// report trouble in an error string of their result. The in-memory readers of both libraries share
// one small state, a file and an offset. Further helpers measure ink, simulate a full disk and run
// external checkers.
COLORREF SyntheticColor(int k) {
  // Red and blue repeat after 256 colours and green then moves on by 40: colours 44 and 300 both
  // have red 92 and blue 211, but green 10 and 50.
  return RGB(static_cast<uint8_t>(k * 37), static_cast<uint8_t>((k >> 8) * 40 + 10), static_cast<uint8_t>(255 - k));
}

void FillWithColours(Ulvo::CRGBBitmap& bitmap, int n) {
  // Gives runs of three equal pixels, shifted by 7 colours per row. With n = 8, pixel (0, 1) has
  // colour 7 and pixel (3, 1) is back at colour 0. n must not be 0.
  for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
    for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
      bitmap.SetPixelColor(x, y, Ulvo::CRGBColor(SyntheticColor((x / 3 + y * 7) % n)));
}

std::vector<uint32_t> ExpectedPixels(const Ulvo::CAddressableBitmap& bitmap, const Ulvo::CRect& region,
                                     int64_t transparent) {
  std::vector<uint32_t> pixels;
  for (int32_t y = region.top; y < region.bottom; ++y)
    for (int32_t x = region.left; x < region.right; ++x) {
      Ulvo::CRGBColor c;
      bitmap.GetPixelColor(x, y, c);
      const COLORREF v = c.GetColorRef();
      // The key is 64 bits wide so that -1 lies outside the COLORREF values and can mean no
      // transparency.
      const uint32_t alpha = transparent >= 0 && v == static_cast<COLORREF>(transparent) ? 0 : 0xFF;
      // A COLORREF holds red in its low byte, so the channels are taken out one by one and packed
      // again with red above green and blue.
      pixels.push_back(alpha << 24 | static_cast<uint32_t>(GetRValue(v)) << 16 | static_cast<uint32_t>(GetGValue(v)) << 8 |
                       GetBValue(v));
    }
  return pixels;
}

int64_t FirstDifference(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual) {
  // Unequal sizes give 0, the same answer as a difference in the first pixel.
  if (expected.size() != actual.size()) return 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const bool clear = (expected[i] >> 24) == 0;
    // An expected 0x00FFFFFF agrees with an actual 0x00000000, since both are fully transparent,
    // but not with 0xFFFFFFFF.
    if (clear ? (actual[i] >> 24) != 0 : expected[i] != actual[i]) return static_cast<int64_t>(i);
  }
  return -1;
}

bool IsErrorRed(uint32_t argb) {
  return (argb >> 24) > 128 && ((argb >> 16) & 0xFF) > 160 && ((argb >> 8) & 0xFF) < 90 && (argb & 0xFF) < 90;
}

int CountRedPixels(const SPixels& image) {
  int count = 0;
  for (uint32_t argb : image.argb) count += IsErrorRed(argb) ? 1 : 0;
  return count;
}

SPixels DecodePNG(const std::vector<uint8_t>& file) {
  SPixels result;
  png_image image;
  // libpng's simplified reader needs a zeroed structure with its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    result.error = image.message;
    return result;
  }
  // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE works from it: 10 by
  // 5 pixels in RGBA take 200 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    result.error = image.message;
    png_image_free(&image);
    return result;
  }
  // A mere warning is reported as well, although the pixels are still returned, so a test that
  // wants an empty error also rejects warnings.
  if (image.warning_or_error != 0) result.error = image.message;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    result.argb.push_back(static_cast<uint32_t>(rgba[i + 3]) << 24 | static_cast<uint32_t>(rgba[i]) << 16 |
                          static_cast<uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
  return result;
}

std::vector<SChunk> ReadChunks(const std::vector<uint8_t>& file) {
  std::vector<SChunk> chunks;
  if (file.size() < 8 || std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return chunks;
  size_t at = 8;
  // A chunk has 12 bytes besides its data: length, type and CRC of 4 bytes each. A chunk that
  // would run past the end stops the walk, and those before it are kept.
  while (at + 12 <= file.size()) {
    const uint8_t* p = file.data() + at;
    const uint32_t length = static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    if (at + 12 + length > file.size()) break;
    SChunk c;
    c.type.assign(reinterpret_cast<const char*>(p + 4), 4);
    c.data.assign(p + 8, p + 8 + length);
    const uint8_t* q = p + 8 + length;
    const uint32_t crc = static_cast<uint32_t>(q[0]) << 24 | q[1] << 16 | q[2] << 8 | q[3];
    // The CRC covers the type and the data but not the length field, hence 4 + length bytes from p
    // + 4.
    c.crcOk = crc == png_uint_32(crc32(0, p + 4, 4 + length));
    chunks.push_back(std::move(c));
    at += 12 + length;
  }
  return chunks;
}

namespace {

// Borrows the file, which must outlive the decoder; the offset is that of the next unread byte.
struct SReadState {
  const std::vector<uint8_t>* file;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<SReadState*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below is not reached when too few bytes are left.
  if (s->at + n > s->file->size()) png_error(png, "read past the end");
  std::memcpy(out, s->file->data() + s->at, n);
  s->at += n;
}

}  // namespace

// A libpng error jumps back to the setjmp, which then skips the reading and goes on to the
// cleanup. A file that fails to parse thus gives an empty list.
std::vector<std::pair<std::string, std::string>> ReadPNGTexts(const std::vector<uint8_t>& file) {
  std::vector<std::pair<std::string, std::string>> texts;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  SReadState state{&file, 0};
  // png_read_png reads to the end chunk, so the texts after the image data are in `info` too.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &state, ReadFromMemory);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_textp text = nullptr;
    const int n = png_get_text(png, info, &text, nullptr);
    // Copies the strings because libpng's go away with the read structure. The explicit length
    // keeps zero bytes inside a text, which a plain C string would end at.
    for (int k = 0; k < n; ++k) texts.emplace_back(text[k].key, std::string(text[k].text, text[k].text_length));
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return texts;
}

namespace {

// Hands out fewer bytes than asked for near the end and 0 after it; giflib sees the end of the
// data by the short count.
int ReadGIFMemory(GifFileType* gif, GifByteType* out, int n) {
  auto* s = static_cast<SReadState*>(gif->UserData);
  const size_t left = s->file->size() - s->at;
  const size_t take = static_cast<size_t>(n) < left ? static_cast<size_t>(n) : left;
  std::memcpy(out, s->file->data() + s->at, take);
  s->at += take;
  return static_cast<int>(take);
}

}  // namespace

SGIF DecodeGIF(const std::vector<uint8_t>& file) {
  SGIF result;
  SReadState state{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&state, ReadGIFMemory, &error);
  if (gif == nullptr) {
    result.error = GifErrorString(error);
    return result;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // The text is fetched before the close, which frees the structure that holds the error code.
    result.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return result;
  }
  if (gif->ImageCount != 1 || gif->SColorMap == nullptr) {
    result.error = "not one image with a global colour table";
    DGifCloseFile(gif, &error);
    return result;
  }
  const SavedImage& image = gif->SavedImages[0];
  result.width = gif->SWidth;
  result.height = gif->SHeight;
  result.colorCount = gif->SColorMap->ColorCount;
  GraphicsControlBlock gcb;
  // Without a graphics control block the index keeps its default of -1, which no 8-bit pixel index
  // equals, so the pixels all come out opaque.
  if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) result.transparentIndex = gcb.TransparentColor;
  const size_t n = static_cast<size_t>(image.ImageDesc.Width) * static_cast<size_t>(image.ImageDesc.Height);
  result.indices.assign(image.RasterBits, image.RasterBits + n);
  for (uint8_t i : result.indices) {
    // Stops at the first bad index, so argb is then shorter than indices and the error is set.
    if (i >= result.colorCount) {
      result.error = "index past the colour table";
      break;
    }
    const GifColorType c = gif->SColorMap->Colors[i];
    const uint32_t alpha = i == result.transparentIndex ? 0 : 0xFF;
    result.argb.push_back(alpha << 24 | static_cast<uint32_t>(c.Red) << 16 | static_cast<uint32_t>(c.Green) << 8 | c.Blue);
  }
  // giflib keeps the blocks after the image with the trailing extensions.
  for (int k = 0; k < gif->ExtensionBlockCount; ++k) {
    const ExtensionBlock* blocks = gif->ExtensionBlocks;
    if (blocks[k].Function != APPLICATION_EXT_FUNC_CODE) continue;
    std::pair<std::string, std::vector<uint8_t>> app;
    app.first.assign(reinterpret_cast<const char*>(blocks[k].Bytes), static_cast<size_t>(blocks[k].ByteCount));
    // Continuation blocks carry the data of the application block before them. Moving k along with
    // j keeps the outer loop from visiting them again.
    for (int j = k + 1; j < gif->ExtensionBlockCount && blocks[j].Function == CONTINUE_EXT_FUNC_CODE; ++j, ++k)
      app.second.insert(app.second.end(), blocks[j].Bytes, blocks[j].Bytes + blocks[j].ByteCount);
    result.applications.push_back(std::move(app));
  }
  DGifCloseFile(gif, &error);
  return result;
}

int RowsBelowFirstGlyph(const std::vector<uint32_t>& argb, int width, int height) {
  if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return -1;
  const auto ink = [&](int x, int y) {
    const uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 76 and
    // counts as ink, pure green gives 149 and does not.
    const uint32_t luma = (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
    return (p >> 24) == 0xFF && luma < 128;
  };
  int lowest = -1;
  bool started = false;
  for (int x = 0; x < width; ++x) {
    // Rows are scanned downwards, so this ends as the lowest inked row of the column, or -1 for a
    // blank one.
    int column = -1;
    for (int y = 0; y < height; ++y)
      if (ink(x, y)) column = y;
    if (column < 0) {
      // The first blank column after ink ends the glyph; blank columns before it are passed over.
      if (started) break;
      continue;
    }
    started = true;
    lowest = std::max(lowest, column);
  }
  // With 20 rows and the lowest ink in row 14, 5 rows lie below.
  return lowest < 0 ? -1 : height - 1 - lowest;
}

bool CFullStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  // Takes what still fits: with room for 100 and 90 held, a write of 30 stores 10, reports 10 and
  // fails. Later writes store 0.
  written = count < m_room - bytes.size() ? count : static_cast<uint32_t>(m_room - bytes.size());
  bytes.insert(bytes.end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + written);
  if (written == count) return true;
  return SetError(Ulvo::E_DiskFull);
}

bool CheckWithPngcheck(const std::vector<uint8_t>& file, std::string& output) {
  // A missing tool counts as a pass, so the tests also run on machines without it; the output
  // tells the two apart.
  if (access("/usr/bin/pngcheck", X_OK) != 0) {
    output = "skipped";
    return true;
  }
  // mkstemp replaces the X characters in place, so this must be a writable array.
  char path[] = "/tmp/ulvo_pngcheck_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const bool written = write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
  close(fd);
  output.clear();
  bool ok = false;
  if (written) {
    const std::string command = std::string("/usr/bin/pngcheck -v ") + path + " 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, p)) output += line;
      ok = pclose(p) == 0;
    }
  }
  unlink(path);
  return ok;
}

bool CheckWithGhostscript(const std::string& path, std::string& output) {
  output.clear();
  const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + path + "' 2>&1";
  FILE* gs = popen(command.c_str(), "r");
  if (gs == nullptr) return false;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, gs)) output += buffer;
  // pclose comes first so that the process is waited for even when it printed something. Any
  // output is a failure, even with exit status 0.
  return pclose(gs) == 0 && output.empty();
}

}  // namespace ImageTestSupport

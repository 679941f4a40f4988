// graphics/images/GIFWriter.cpp: the blocks of a GIF89a file and the LZW compressor of its image
// data (a string table of 4096 codes found through a hash index of 9973 slots).

#include "graphics/images/GIFWriter.h"

#include "graphics/images/Bitmap.h"
#include "graphics/images/ColorTable.h"
#include "graphics/internal/ByteWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Ulvo {

using Internal::CByteWriter;

// CLZWCompressor

CLZWCompressor::CLZWCompressor(std::vector<uint8_t>& out, int codeSize)
    : m_out(out), m_codeSize(codeSize), m_clearCode(1u << codeSize) {}

// Empties the string table for a new run of codes. With code size 2 the roots are 0 to 3, clear is
// 4, end is 5, the first free entry is 6 and codes start 3 bits wide.
void CLZWCompressor::Reset() {
  m_count = 0;
  // Bytes of 0xFF make each 16-bit slot equal kNone. The roots get no slot, because Add uses a
  // first pixel's index directly as its code.
  std::memset(m_slots, 0xFF, sizeof m_slots);
  // The roots, then the clear and end codes, which carry their low bytes and are never found.
  for (uint32_t i = 0; i <= m_clearCode + 1; ++i) {
    m_prefixes[m_count] = kNone;
    m_bytes[m_count] = static_cast<uint8_t>(i);
    ++m_count;
  }
  m_width = m_codeSize + 1;
  m_maxCode = (1u << m_width) - 1;
}

void CLZWCompressor::Start() {
  m_bitBuffer = 0;
  m_bitCount = 0;
  m_blockSize = 0;
  Reset();
  WriteCode(m_clearCode, m_width);
  m_prefix = kNone;
}

// Distinct pairs can share a key: (0, 1) and (256, 0) both give 256, so prefix and byte are both
// compared. The probe ends because at most 4096 of the 9973 slots are ever taken and, 9973 being
// prime, the step reaches every slot.
uint16_t CLZWCompressor::Find(uint16_t prefix, uint8_t b) const {
  const uint16_t key = static_cast<uint16_t>((b << 8) ^ prefix);
  for (int slot = key % kHashSize; m_slots[slot] != kNone; slot = (slot + kHashStep) % kHashSize) {
    const uint16_t e = m_slots[slot];
    if (m_prefixes[e] == prefix && m_bytes[e] == b) return e;
  }
  return kNone;
}

// Must probe with the same key and step as Find, or entries would not be found again. The caller
// has already made sure that the pair is absent.
bool CLZWCompressor::Insert(uint16_t prefix, uint8_t b) {
  if (m_count >= kMaxEntries) return false;
  const uint16_t key = static_cast<uint16_t>((b << 8) ^ prefix);
  int slot = key % kHashSize;
  while (m_slots[slot] != kNone) slot = (slot + kHashStep) % kHashSize;
  m_slots[slot] = static_cast<uint16_t>(m_count);
  m_prefixes[m_count] = prefix;
  m_bytes[m_count] = b;
  ++m_count;
  return true;
}

// m_prefix is the code of the longest string matched so far and not yet written. Pixels 1, 1, 1 at
// code size 2: the second writes code 1 and adds entry 6 = (1, 1), the third finds 6, and Finish
// writes it.
void CLZWCompressor::Add(uint8_t b) {
  if (m_prefix == kNone) {
    m_prefix = b;
    return;
  }
  const uint16_t found = Find(m_prefix, b);
  if (found != kNone) {
    m_prefix = found;
    return;
  }
  WriteCode(m_prefix, m_width);
  // Codes widen once the entry 2^width is in the table; a full table starts a new one.
  if (!Insert(m_prefix, b) || static_cast<uint32_t>(m_count - 1) > m_maxCode) {
    // At width 12 the largest code is 4095, the last possible entry, so only a failed Insert gets
    // past 12. The clear code then goes out at 12 bits, since m_width already holds 13.
    if (++m_width > 12) {
      WriteCode(m_clearCode, 12);
      Reset();
    }
    m_maxCode = (1u << m_width) - 1;
  }
  // The pixel that broke the match starts the next string, also after a reset, because a root is
  // valid in either table.
  m_prefix = b;
}

void CLZWCompressor::Finish() {
  if (m_prefix != kNone) WriteCode(m_prefix, m_width);
  WriteCode(m_clearCode + 1, m_width);
  if (m_bitCount > 0) {
    m_block[m_blockSize++] = static_cast<uint8_t>(m_bitBuffer);
    m_bitBuffer = 0;
    m_bitCount = 0;
    if (m_blockSize == 255) FlushBlock();
  }
  FlushBlock();
}

// At most 7 bits wait between calls, so a 12-bit code fits the 32-bit buffer. Codes 4, 1, 6 at 3
// bits make 4 + 8 + 384 = 396: byte 0x8C goes out and one set bit stays.
void CLZWCompressor::WriteCode(uint32_t code, int bits) {
  m_bitBuffer |= code << m_bitCount;
  m_bitCount += bits;
  while (m_bitCount >= 8) {
    m_block[m_blockSize++] = static_cast<uint8_t>(m_bitBuffer);
    m_bitBuffer >>= 8;
    m_bitCount -= 8;
    if (m_blockSize == 255) FlushBlock();
  }
}

void CLZWCompressor::FlushBlock() {
  // An empty block must not be written: its zero length byte would read as the terminator of the
  // image data.
  if (m_blockSize == 0) return;
  m_out.push_back(static_cast<uint8_t>(m_blockSize));
  m_out.insert(m_out.end(), m_block, m_block + m_blockSize);
  m_blockSize = 0;
}

// The file

namespace {

void WriteApplicationExtension(CByteWriter& file, const CImageMetadataRecord& record) {
  file.Byte(0x21);
  file.Byte(0xFF);
  file.Byte(11);
  char identifier[8] = {};
  std::memcpy(identifier, record.applicationId.GetText(), std::min<size_t>(sizeof identifier, static_cast<size_t>(record.applicationId.GetLength())));
  file.Bytes(identifier, sizeof identifier);
  char code[16];
  std::snprintf(code, sizeof code, "%03d", static_cast<int>(record.number));
  file.Bytes(code, 3);
  // 600 bytes go out as sub-blocks of 255, 255 and 90; a record without data gets only the
  // terminator.
  for (uint32_t done = 0; record.data && done < record.length;) {
    const uint32_t n = record.length - done < 255 ? record.length - done : 255;
    file.Byte(n);
    file.Bytes(record.data.get() + done, n);
    done += n;
  }
  file.Byte(0);
}

}  // namespace

RStatus EncodeGIF(CAddressableBitmap& bitmap, std::vector<uint8_t>& out, bool transparent, const CRect* region,
                  const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records) {
  out.clear();
  CAddressableBitmap::CPixelAccess access(bitmap);
  CIndexedImage image;
  RStatus status = image.Prepare(bitmap, transparent, region, transparentColour, 256);
  if (status.Failed()) return status;
  const int32_t width = image.GetWidth(), height = image.GetHeight();
  // The size fields are 16 bits wide, so a larger image could not be described.
  if (width > 0xFFFF || height > 0xFFFF) return E_TooMuchData;
  const CColorList& table = image.GetTable();
  const int bits = std::max(GetColorBits(table), 1);

  CByteWriter file;
  file.Text("GIF89a");
  file.WordLE(static_cast<uint32_t>(width));
  file.WordLE(static_cast<uint32_t>(height));
  // The low three bits hold bits - 1: five colours need 3 bits, which gives 0xF2 and a palette of
  // 8 entries.
  file.Byte(0xF0u | static_cast<uint32_t>(bits - 1));  // global table, 8 bits per primary
  file.Byte(0);                                        // background colour index
  file.Byte(0);                                        // pixel aspect ratio
  AppendPalette(table, file.Data());
  // This extension applies to the image that follows it, so it must precede the image descriptor.
  if (image.GetTransparentIndex() >= 0) {
    file.Byte(0x21);
    file.Byte(0xF9);
    file.Byte(4);
    file.Byte(1);  // transparent colour given; no disposal, no user input
    file.WordLE(0);
    file.Byte(static_cast<uint32_t>(image.GetTransparentIndex()));
    file.Byte(0);
  }
  file.Byte(0x2C);
  file.WordLE(0);
  file.WordLE(0);
  file.WordLE(static_cast<uint32_t>(width));
  file.WordLE(static_cast<uint32_t>(height));
  file.Byte(0);  // no local table, not interlaced

  // Can exceed the palette's bits: two colours have a 1-bit palette but code size 2.
  const int codeSize = GetLZWCodeSize(table);
  file.Byte(static_cast<uint32_t>(codeSize));
  std::vector<uint8_t> row(static_cast<size_t>(width));
  // These values make the first call step to row 0 and read it.
  int32_t x = width, y = -1;
  CLZWCompressor lzw(file.Data(), codeSize);
  lzw.Compress([&]() -> int32_t {
    if (x == width) {
      if (++y == height) return -1;
      image.ReadRow(y, row.data());
      x = 0;
    }
    return row[static_cast<size_t>(x++)];
  });
  file.Byte(0);

  for (int i = 0; records != nullptr && i < recordCount; ++i) WriteApplicationExtension(file, records[i]);
  file.Byte(0x3B);
  // `out` receives the file only here, so the earlier failure returns leave it empty.
  out.swap(file.Data());
  return Ok;
}

bool WriteGIF(CAddressableBitmap& bitmap, CStream& stream, bool transparent, const CRect* region,
              const CColor* transparentColour, int recordCount, const CImageMetadataRecord* records) {
  std::vector<uint8_t> file;
  if (EncodeGIF(bitmap, file, transparent, region, transparentColour, recordCount, records).Failed()) return false;
  return Internal::WriteWhole(stream, file);
}

}  // namespace Ulvo

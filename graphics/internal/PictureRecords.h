// graphics/internal/PictureRecords.h: the metafile records in which the picture canvas keeps its
// drawing operations, shared by the recorder (canvas/PictureCanvas.cpp) and the player
// (canvas/PicturePlayer.cpp). Each operation is one record of a function number of the project's
// own; its values follow as 32-bit integers (two words, low word first), texts as a length
// and their bytes two to a word. Coordinates and lengths are picture device units, counted from
// the picture's top-left corner. Colours are not in these records: the colour records of the
// metafile format before them (text colour, pen, brush) set the colour they draw with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/canvas/Geometry.h"
#include "platform/Metafile.h"

namespace Ulvo::Internal {

/// Record functions of the drawing operations.
enum : WORD {
  kPictureFrameRect = 0xF001,         ///< rect, thickness; pen
  kPictureFillRect = 0xF002,          ///< rect; brush
  kPictureFrameOval = 0xF003,         ///< rect, thickness; pen
  kPictureFillOval = 0xF004,          ///< rect; brush
  kPictureFrameQuarterArc = 0xF005,   ///< rect, quadrant, thickness; pen
  kPictureFrameRoundRect = 0xF006,    ///< rect, radius, thickness; pen
  kPictureFillPolygon = 0xF007,       ///< count, points; brush
  kPictureDrawText = 0xF008,          ///< start, size, style, stretch, flags, face, encoding, codes; text colour
  kPictureDrawLine = 0xF009,          ///< from, to, thickness, dash count, dashes; pen
  kPictureFillHorizBar = 0xF00A,      ///< x1, y1, x2, y2, thickness; brush
  kPictureFillVertBar = 0xF00B,       ///< x1, y1, x2, y2, thickness; brush
  kPictureDashedHorizLine = 0xF00C,   ///< x1, x2, y, thickness, style; pen
  kPictureDashedVertLine = 0xF00D,    ///< x, y1, y2, thickness, style; pen
  kPictureDrawRadical = 0xF00E,       ///< rect, check width, thickness, outline, fill; pen and brush
  kPictureDrawLongDivision = 0xF00F,  ///< bracket width, rect, thickness; pen
  kPictureFillDeviceRect = 0xF010,    ///< rect; brush
  kPictureFillDevicePolygon = 0xF011, ///< count, points; brush
  kPictureFrameRegion = 0xF012,       ///< region index (Platform::GetMetaFileRegion), thickness; pen
  kPictureFillRegion = 0xF013,        ///< region index; brush
};

class CRecordWriter {
 public:
  CRecordWriter& Long(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    m_words.push_back(static_cast<WORD>(u));
    m_words.push_back(static_cast<WORD>(u >> 16));
    return *this;
  }
  CRecordWriter& Point(CPoint p) { return Long(p.x).Long(p.y); }
  CRecordWriter& Rect(const CRect& r) { return Long(r.left).Long(r.top).Long(r.right).Long(r.bottom); }
  CRecordWriter& Text(const std::string& text) {
    Long(static_cast<int32_t>(text.size()));
    for (size_t i = 0; i < text.size(); i += 2) {
      WORD low = static_cast<unsigned char>(text[i]);
      WORD high = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      m_words.push_back(static_cast<WORD>(low | high << 8));
    }
    return *this;
  }
  CRecordWriter& Units(const char16_t* units, size_t count) {
    Long(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) m_words.push_back(units[i]);
    return *this;
  }
  const std::vector<WORD>& Words() const { return m_words; }

 private:
  std::vector<WORD> m_words;
};

/// Reads a record's values in order; reading past its end gives zeros and clears Ok.
class CRecordReader {
 public:
  explicit CRecordReader(const METARECORD& record) : m_record(record) {}

  bool Ok() const { return m_ok; }
  /// Words left in the record.
  size_t Left() const { return m_next < m_record.rdSize ? m_record.rdSize - m_next : 0; }

  int32_t Long() {
    if (Left() < 2) return Fail();
    uint32_t low = Platform::GetMetaRecordWord(m_record, m_next++);
    uint32_t high = Platform::GetMetaRecordWord(m_record, m_next++);
    return static_cast<int32_t>(low | high << 16);
  }
  CPoint Point() {
    int32_t x = Long();
    return {x, Long()};
  }
  CRect Rect() {
    int32_t left = Long(), top = Long(), right = Long();
    return {left, top, right, Long()};
  }
  std::string Text() {
    int32_t length = Long();
    if (length < 0 || (static_cast<size_t>(length) + 1) / 2 > Left()) {
      Fail();
      return {};
    }
    std::string text;
    text.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; i += 2) {
      WORD word = Platform::GetMetaRecordWord(m_record, m_next++);
      text.push_back(static_cast<char>(word & 0xFF));
      if (i + 1 < length) text.push_back(static_cast<char>(word >> 8));
    }
    return text;
  }
  std::u16string Units() {
    int32_t count = Long();
    if (count < 0 || static_cast<size_t>(count) > Left()) {
      Fail();
      return {};
    }
    std::u16string units;
    units.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) units.push_back(Platform::GetMetaRecordWord(m_record, m_next++));
    return units;
  }
  /// `count` values of two words each can follow (checked before allocating for them).
  bool HasLongs(int32_t count) const { return count >= 0 && static_cast<size_t>(count) <= Left() / 2; }

 private:
  int32_t Fail() {
    m_ok = false;
    m_next = m_record.rdSize;
    return 0;
  }

  const METARECORD& m_record;
  size_t m_next = 3;
  bool m_ok = true;
};

}  // namespace Ulvo::Internal

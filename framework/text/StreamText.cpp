// framework/text/StreamText.cpp: the text layer of Ulvo::CStream: byte-order marks, code units
// in UTF-8 and UTF-16, character reading with push-back, line-end folding and line counting,
// character writing with indentation and line-end modes, delimited reading, formatted output.

#include "framework/text/Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "framework/internal/TextAppend.h"
#include "framework/text/CodePage.h"
#include "framework/text/Format.h"
#include "framework/text/String.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

constexpr size_t kPrintfBufferSize = 2000;
// A formatted text longer than this is cut: a guard against runaway formats, not a design limit.
constexpr size_t kPrintfMaxSize = 16u << 20;
// Longest run of narrow text given to one Write, and the bytes a run of wide text is encoded into.
constexpr size_t kMaxTextRun = 1u << 20;
constexpr size_t kWideRunBuffer = 512;

// Bytes of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The string readers of both widths over the character reader `read`. The delimiter is tested
// before the end, so a delimiter of 0 ends successfully at the end of the input. Zero characters
// cannot be held in a string and are skipped.
template <class Str, class Ch, class Reader>
bool ReadIntoString(Str& text, Ch delimiter, int maximum, int& count, Reader read) {
  text.Clear();
  count = 0;
  for (;;) {
    if (maximum > 0 && count >= maximum) return true;
    int status = 0;
    Ch c = read(status);
    if (c == delimiter) return true;
    if (status < 0) return false;
    Internal::AppendCharGrowing(text, c);
    ++count;
  }
}

// `n` characters, or all up to the terminator when `n` is negative, each through `write`.
template <class Ch, class Writer>
bool WriteEach(const Ch* text, int n, Writer write) {
  if (!text) return true;
  for (int i = 0; n < 0 ? text[i] != 0 : i < n; ++i) {
    if (!write(text[i])) return false;
  }
  return true;
}

// Formats into a 2,000-unit work buffer first and, when the text may have been cut there, again
// into larger heap buffers, so that long output is written whole.
template <class Ch, class Writer>
bool FormatAndWrite(const Ch* format, va_list args, Writer write) {
  Ch local[kPrintfBufferSize];
  va_list copy;
  va_copy(copy, args);
  int n = FormatTextV(local, kPrintfBufferSize, format, copy);
  va_end(copy);
  // A cut text ends within three units of the capacity (the cut falls on a character boundary).
  if (static_cast<size_t>(n) + 4 < kPrintfBufferSize) return write(local, n);
  for (size_t capacity = kPrintfBufferSize * 8;; capacity *= 4) {
    std::vector<Ch> big(capacity);
    va_copy(copy, args);
    n = FormatTextV(big.data(), capacity, format, copy);
    va_end(copy);
    if (static_cast<size_t>(n) + 4 < capacity || capacity >= kPrintfMaxSize) return write(big.data(), n);
  }
}

}  // namespace

// ---- Encodings and byte-order marks --------------------------------------------------------

bool CStream::SetTextEncoding(int32_t encoding, bool littleEndian) {
  static constexpr uint8_t kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};
  switch (encoding) {
    case kAnsi:
      m_encoding = kAnsi;
      return true;
    case kUtf8:
      m_encoding = kUtf8;
      return !CanWrite() || WriteBytes(3, kUtf8Mark);
    case kUtf16:
      m_encoding = kUtf16;
      SetUTF16LittleEndian(littleEndian);
      // The mark goes out as a bare code unit: it must not trigger indentation.
      return !CanWrite() || WriteCodeUnit(0xFEFF);
    default:
      return false;
  }
}

bool CStream::DetectTextEncoding() {
  if (!CanRead() || !CanDetectEncoding()) return false;
  uint32_t start = 0;
  if (!GetPos(start)) return false;
  ClearBufferedText();
  uint8_t b[3] = {};
  int got = 0;
  for (; got < 3; ++got) {
    int status = 0;
    b[got] = ReadByte(status);
    if (status < 0) break;
  }
  if (got == 0) return false;
  if (got == 3) {
    if (b[0] == 0xFE && b[1] == 0xFF) {
      m_encoding = kUtf16;
      SetFlags(kUtf16BigEndian);
      SetPos(start + 2);
      return true;
    }
    if (b[0] == 0xFF && b[1] == 0xFE) {
      m_encoding = kUtf16;
      ClearFlags(kUtf16BigEndian);
      SetPos(start + 2);
      return true;
    }
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
      m_encoding = kUtf8;
      return true;
    }
  }
  SetPos(start);
  return false;
}

// ---- Code units --------------------------------------------------------------------------------

bool CStream::EmitUtf8(uint32_t codePoint) {
  char bytes[4];
  int n = EncodeUtf8(codePoint, bytes);
  for (int i = 0; i < n; ++i) {
    if (!WriteByte(static_cast<uint8_t>(bytes[i]))) return false;
  }
  return true;
}

bool CStream::WriteCodeUnit(char16_t unit) {
  if (m_encoding == kUtf16) {
    auto high = static_cast<uint8_t>(unit >> 8), low = static_cast<uint8_t>(unit);
    if (m_flags & kUtf16BigEndian) return WriteByte(high) && WriteByte(low);
    return WriteByte(low) && WriteByte(high);
  }
  if (m_encoding != kAnsi && m_encoding != kUtf8) return false;
  // A surrogate pair becomes one four-byte sequence; a lone surrogate becomes U+FFFD.
  if (m_pendingHigh) {
    uint32_t high = m_pendingHigh;
    m_pendingHigh = 0;
    if (IsLowSurrogate(unit)) return EmitUtf8(CombineSurrogates(high, unit));
    if (!EmitUtf8(kReplacementChar)) return false;
  }
  if (IsHighSurrogate(unit)) {
    m_pendingHigh = unit;
    return true;
  }
  return EmitUtf8(unit);
}

int32_t CStream::NextStoreByte(int& status) {
  if (m_lookahead >= 0) {
    int32_t b = m_lookahead;
    m_lookahead = -1;
    status = 0;
    return b;
  }
  return ReadByte(status);
}

char16_t CStream::DecodeUtf8Unit(int& status) {
  int32_t b1 = NextStoreByte(status);
  if (status < 0) return 0;
  int length = SequenceLength(static_cast<uint8_t>(b1));
  if (length == 1) return static_cast<char16_t>(b1);
  if (length == 0) return kReplacementChar;
  uint32_t cp = static_cast<uint32_t>(b1) & (0x7Fu >> length);
  // The second byte's range also rules out overlong forms, surrogates and values past U+10FFFF.
  int32_t low = 0x80, high = 0xBF;
  if (b1 == 0xE0) low = 0xA0;
  if (b1 == 0xED) high = 0x9F;
  if (b1 == 0xF0) low = 0x90;
  if (b1 == 0xF4) high = 0x8F;
  for (int i = 1; i < length; ++i) {
    int more = 0;
    int32_t b = NextStoreByte(more);
    if (more < 0) return kReplacementChar;  // cut short by the end: the next read reports it
    if (b < low || b > high) {
      m_lookahead = b;  // not part of this sequence: it starts the next character
      return kReplacementChar;
    }
    low = 0x80;
    high = 0xBF;
    cp = (cp << 6) | (static_cast<uint32_t>(b) & 0x3F);
  }
  if (cp < 0x10000) return static_cast<char16_t>(cp);
  m_unitAhead = LowSurrogateOf(cp);
  return HighSurrogateOf(cp);
}

char16_t CStream::ReadCodeUnit(int& status) {
  if (m_unitAhead >= 0) {
    auto unit = static_cast<char16_t>(m_unitAhead);
    m_unitAhead = -1;
    status = 0;
    return unit;
  }
  if (m_encoding == kUtf16) {
    uint8_t a = ReadByte(status);
    if (status < 0) return 0;
    uint8_t b = ReadByte(status);
    if (status < 0) return 0;
    if (m_flags & kUtf16BigEndian) return static_cast<char16_t>((a << 8) | b);
    return static_cast<char16_t>((b << 8) | a);
  }
  if (m_encoding == kAnsi || m_encoding == kUtf8) return DecodeUtf8Unit(status);
  status = -1;
  return 0;
}

bool CStream::WriteTextUnit(uint32_t unit) {
  if (m_encoding == kAnsi) return WriteByte(static_cast<uint8_t>(unit));
  return WriteCodeUnit(static_cast<char16_t>(unit));
}

uint8_t CStream::ReadByteIfAnsi(int& status) {
  if (m_encoding != kAnsi) {
    status = -1;
    return 0;
  }
  return ReadByte(status);
}

bool CStream::HasBufferedInput() const {
  return m_pushBack > 0 || m_lookahead >= 0 || m_unitAhead >= 0 || m_narrowOutNext < m_narrowOutCount;
}

void CStream::ClearBufferedText() {
  m_lookahead = -1;
  m_unitAhead = -1;
  m_narrowOutCount = m_narrowOutNext = 0;
}

// ---- Reading characters ------------------------------------------------------------------------

int32_t CStream::ReadUnit(bool wide, int& status) {
  status = 0;
  int32_t c = 0;
  bool fromStore = false;
  if (m_pushBack > 0) {
    c = m_pushBack;
    m_pushBack = -1;
  } else {
    c = wide ? ReadCodeUnit(status) : NextStoreByte(status);
    if (status == 0 && m_lastReadWasCR) {
      m_lastReadWasCR = false;
      if (c == '\n') c = wide ? ReadCodeUnit(status) : NextStoreByte(status);
    }
    fromStore = true;
  }
  if (status < 0) return c;
  if (m_flags & kTranslateLineEnds) {
    if (fromStore) m_lastReadWasCR = c == '\r';
    if (c == '\r') c = '\n';
  }
  if ((m_flags & kCountLines) && c == '\n') ++m_lineCount;
  if (m_inputTranslator) {
    auto translated = static_cast<uint32_t>(c);
    if (!m_inputTranslator->Translate(translated, *this)) {
      status = -1;
      SetError(Failure);
      return 0;
    }
    c = static_cast<int32_t>(translated);
  }
  return c;
}

// Narrow reading of UTF-16 text gives the UTF-8 bytes of each character in turn.
char CStream::ReadNarrowFromUtf16(int& status) {
  if (m_narrowOutNext < m_narrowOutCount) {
    status = 0;
    return static_cast<char>(m_narrowOut[m_narrowOutNext++]);
  }
  auto unit = static_cast<uint32_t>(ReadUnit(true, status));
  if (status < 0) return 0;
  uint32_t cp = unit;
  if (IsHighSurrogate(unit)) {
    int more = 0;
    char16_t next = ReadCodeUnit(more);
    if (more == 0 && IsLowSurrogate(next)) {
      cp = CombineSurrogates(unit, next);
    } else if (more == 0) {
      m_unitAhead = next;
    }
  }
  char bytes[4];
  int n = EncodeUtf8(cp, bytes);
  std::memcpy(m_narrowOut, bytes, static_cast<size_t>(n));
  m_narrowOutCount = static_cast<uint8_t>(n);
  m_narrowOutNext = 1;
  return bytes[0];
}

char CStream::ReadChar(int& status) {
  if (m_encoding == kUtf16 && m_pushBack <= 0) return ReadNarrowFromUtf16(status);
  return static_cast<char>(ReadUnit(false, status));
}

char16_t CStream::ReadWChar(int& status) { return static_cast<char16_t>(ReadUnit(true, status)); }

bool CStream::SkipWhiteSpace() {
  for (;;) {
    int status = 0;
    char c = ReadChar(status);
    if (status < 0) return false;
    if (!IsSpaceAscii(c)) {
      PushBack(c);
      return true;
    }
  }
}

template <class Ch>
bool CStream::ReadCharsUntil(Ch* buffer, Ch delimiter, int maximum, int& count) {
  count = 0;
  if (!buffer || maximum < 1) return SetError(E_BadArgument);
  for (;;) {
    if (count >= maximum) break;
    int status = 0;
    Ch c;
    if constexpr (sizeof(Ch) == 1) {
      c = ReadChar(status);
    } else {
      c = ReadWChar(status);
    }
    if (status < 0) {
      buffer[count] = 0;
      return false;
    }
    if (c == delimiter) break;
    buffer[count++] = c;
  }
  buffer[count] = 0;
  return true;
}

bool CStream::ReadUntil(char* buffer, char delimiter, int maximum, int& count) {
  return ReadCharsUntil(buffer, delimiter, maximum, count);
}

bool CStream::ReadWCharsUntil(char16_t* buffer, char16_t delimiter, int maximum, int& count) {
  return ReadCharsUntil(buffer, delimiter, maximum, count);
}

bool CStream::ReadStringUntil(CString& text, char delimiter, int maximum, int& count) {
  return ReadIntoString(text, delimiter, maximum, count, [this](int& status) { return ReadChar(status); });
}

bool CStream::ReadWStringUntil(CWString& text, char16_t delimiter, int maximum, int& count) {
  return ReadIntoString(text, delimiter, maximum, count, [this](int& status) { return ReadWChar(status); });
}

// ---- Writing characters ------------------------------------------------------------------------

bool CStream::EmitUnit(uint32_t c, bool wide) {
  if (wide) return WriteCodeUnit(static_cast<char16_t>(c));
  // A byte after an unpaired high surrogate: the surrogate goes out as U+FFFD first.
  if (m_pendingHigh) {
    m_pendingHigh = 0;
    if (!EmitUtf8(kReplacementChar)) return false;
  }
  return WriteByte(static_cast<uint8_t>(c));
}

bool CStream::PutCharacter(uint32_t c, bool wide) {
  if (m_outputTranslator) {
    if (!m_outputTranslator->Translate(c, *this)) return SetError(Failure);
    if (c == 0xFFFFFFFFu) return true;
  }
  if (m_atLineStart && m_indentLevel > 0) {
    for (int level = 0; level < m_indentLevel; ++level) {
      if (m_indentWidth <= 0) {
        if (!EmitUnit('\t', wide)) return false;
        continue;
      }
      for (int i = 0; i < m_indentWidth; ++i) {
        if (!EmitUnit(' ', wide)) return false;
      }
    }
    m_atLineStart = false;
  }
  if (c != '\n') {
    m_atLineStart = false;
    return EmitUnit(c, wide);
  }
  m_atLineStart = true;
  if (m_flags & kCountLines) ++m_lineCount;
  if (!(m_flags & kTranslateLineEnds)) return EmitUnit('\n', wide);
  switch (m_lineEnd) {
    case kCrLf:
      return EmitUnit('\r', wide) && EmitUnit('\n', wide);
    case kCr:
      return EmitUnit('\r', wide);
    case kLf:
      return EmitUnit('\n', wide);
    default:
      return SetError(E_BadArgument);
  }
}

bool CStream::WriteTextRun(const void* bytes, uint32_t count) {
  m_atLineStart = false;
  if (!CanWrite()) return SetError(E_NoAccess);
  uint32_t written = 0;
  return Write(count, bytes, written) && written == count;
}

bool CStream::WriteWChar(char16_t c) {
  if (c != '\n' && WritesTextPlain()) {
    auto low = static_cast<uint8_t>(c), high = static_cast<uint8_t>(c >> 8);
    // A UTF-16 unit's bytes go out one by one as on the character path: a string stream treats
    // a zero byte inside a block differently.
    if (m_encoding == kUtf16) {
      if (m_flags & kUtf16BigEndian) return WriteTextRun(&high, 1) && WriteTextRun(&low, 1);
      return WriteTextRun(&low, 1) && WriteTextRun(&high, 1);
    }
    if (c < 0x80 && c != 0 && (m_encoding == kAnsi || m_encoding == kUtf8)) return WriteTextRun(&low, 1);
  }
  return PutCharacter(c, true);
}

bool CStream::WriteCodePoint(uint32_t codePoint) {
  if (codePoint < 0x10000) return WriteWChar(static_cast<char16_t>(codePoint));
  return WriteWChar(HighSurrogateOf(codePoint)) && WriteWChar(LowSurrogateOf(codePoint));
}

// UTF-16 streams: the bytes of a narrow (UTF-8) character are collected until it is whole.
bool CStream::AssembleNarrow(uint8_t byte) {
  if (m_narrowInCount > 0) {
    if ((byte & 0xC0) == 0x80) {
      m_narrowIn[m_narrowInCount++] = byte;
      int need = SequenceLength(m_narrowIn[0]);
      if (m_narrowInCount < need) return true;
      int used = 0;
      int32_t cp = DecodeUtf8(m_narrowIn, m_narrowIn + m_narrowInCount, used);
      m_narrowInCount = 0;
      if (cp < 0 || used != need) cp = kReplacementChar;
      return WriteCodePoint(static_cast<uint32_t>(cp));
    }
    m_narrowInCount = 0;
    if (!WriteWChar(kReplacementChar)) return false;
  }
  int need = SequenceLength(byte);
  if (need == 1) return WriteWChar(byte);
  if (need == 0) return WriteWChar(kReplacementChar);
  m_narrowIn[0] = byte;
  m_narrowInCount = 1;
  return true;
}

bool CStream::WriteChar(char c) {
  if (c != '\n' && c != 0 && WritesTextRaw()) return WriteTextRun(&c, 1);
  if (m_encoding == kUtf16) return AssembleNarrow(static_cast<uint8_t>(c));
  return PutCharacter(static_cast<uint8_t>(c), false);
}

// Runs of characters that need no work of their own go out in blocks; a line feed, a zero (a
// string stream ends its text there, so it must reach the store alone) and any character met
// while WritesTextRaw is false take the character path.
bool CStream::WriteString(const char* text, int n) {
  if (!text) return true;
  if (m_encoding == kUtf16 || m_outputTranslator) return WriteEach(text, n, [this](char c) { return WriteChar(c); });
  size_t length = n < 0 ? std::strlen(text) : static_cast<size_t>(n);
  size_t i = 0;
  while (i < length) {
    if (text[i] == '\n' || text[i] == 0 || !WritesTextRaw()) {
      if (!PutCharacter(static_cast<uint8_t>(text[i]), false)) return false;
      ++i;
      continue;
    }
    size_t end = std::min(length, i + kMaxTextRun);
    for (const char stop : {'\n', '\0'}) {
      const void* at = std::memchr(text + i + 1, stop, end - i - 1);
      if (at != nullptr) end = static_cast<size_t>(static_cast<const char*>(at) - text);
    }
    if (!WriteTextRun(text + i, static_cast<uint32_t>(end - i))) return false;
    i = end;
  }
  return true;
}

bool CStream::WriteWString(const char16_t* text, int n) {
  if (!text) return true;
  // A string stream ends its text at a zero byte inside a block, which nearly every UTF-16 unit
  // holds: it takes the units one by one.
  if (m_outputTranslator || (m_encoding == kUtf16 && (m_flags & kStringMark))) {
    return WriteEach(text, n, [this](char16_t c) { return WriteWChar(c); });
  }
  if (m_encoding == kUtf16) return WriteUtf16Runs(text, n);
  uint8_t run[kWideRunBuffer];
  for (int i = 0; n < 0 ? text[i] != 0 : i < n;) {
    char16_t c = text[i];
    // Surrogates pair up (or become U+FFFD) on the character path.
    if (c == '\n' || c == 0 || IsHighSurrogate(c) || IsLowSurrogate(c) || !WritesTextRaw()) {
      if (!PutCharacter(c, true)) return false;
      ++i;
      continue;
    }
    uint32_t used = 0;
    for (; n < 0 ? text[i] != 0 : i < n; ++i) {
      c = text[i];
      if (c == '\n' || c == 0 || IsHighSurrogate(c) || IsLowSurrogate(c) || used + 3 > sizeof run) break;
      if (c < 0x80) {
        run[used++] = static_cast<uint8_t>(c);
      } else {
        used += static_cast<uint32_t>(EncodeUtf8(c, reinterpret_cast<char*>(run + used)));
      }
    }
    if (!WriteTextRun(run, used)) return false;
  }
  return true;
}

// The units of a UTF-16 run are stored as they are, so a run between line feeds goes out as one
// block: the text itself when its byte order is the stream's.
bool CStream::WriteUtf16Runs(const char16_t* text, int n) {
  const size_t length = n < 0 ? WcsLen(text) : static_cast<size_t>(n);
  const bool bigEndian = (m_flags & kUtf16BigEndian) != 0;
  const bool asStored = bigEndian == (std::endian::native == std::endian::big);
  uint8_t run[kWideRunBuffer];
  for (size_t i = 0; i < length;) {
    if (text[i] == '\n' || !WritesTextPlain()) {
      if (!WriteWChar(text[i])) return false;
      ++i;
      continue;
    }
    const size_t end = static_cast<size_t>(std::find(text + i, text + length, u'\n') - text);
    if (asStored) {
      while (i < end) {
        const size_t units = std::min(end - i, kMaxTextRun / 2);
        if (!WriteTextRun(text + i, static_cast<uint32_t>(2 * units))) return false;
        i += units;
      }
      continue;
    }
    while (i < end) {
      uint32_t used = 0;
      for (; i < end && used + 2 <= sizeof run; ++i) {
        const char16_t c = text[i];
        run[used++] = static_cast<uint8_t>(bigEndian ? c >> 8 : c);
        run[used++] = static_cast<uint8_t>(bigEndian ? c : c >> 8);
      }
      if (!WriteTextRun(run, used)) return false;
    }
  }
  return true;
}

bool CStream::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = PrintfV(format, args);
  va_end(args);
  return ok;
}

bool CStream::PrintfV(const char* format, va_list args) {
  if (!format) return true;
  return FormatAndWrite(format, args, [this](const char* text, int n) { return WriteString(text, n); });
}

bool CStream::PrintfW(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = PrintfWV(format, args);
  va_end(args);
  return ok;
}

bool CStream::PrintfWV(const char16_t* format, va_list args) {
  if (!format) return true;
  return FormatAndWrite(format, args, [this](const char16_t* text, int n) { return WriteWString(text, n); });
}

bool CStream::CopyFrom(CStream& source, int64_t count, uint32_t& copied) {
  copied = 0;
  bool narrow = source.GetTextEncoding() == kAnsi;
  for (;;) {
    if (count >= 0 && copied >= count) return true;
    if (count < 0 && !source.HasBufferedInput() && source.IsEOF()) return true;
    int status = 0;
    bool ok;
    if (narrow) {
      char c = source.ReadChar(status);
      ok = status == 0 && WriteChar(c);
    } else {
      char16_t c = source.ReadWChar(status);
      ok = status == 0 && WriteWChar(c);
    }
    // A source that cannot tell its end (no positions) ends by a read that finds nothing.
    if (status < 0) return count < 0 && !source.IsFailed();
    if (!ok) return false;
    ++copied;
  }
}

}  // namespace Ulvo

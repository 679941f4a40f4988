// framework/text/Stream.h: Ulvo::CStream, the framework's one byte stream. Concrete kinds
// (memory, string, file, tee, null) provide raw bytes and positions through nine virtual
// operations; this base adds, without further virtual calls, a binary layer (16- and 32-bit
// values in a chosen byte order, running checksum, scrambling) and a text layer (ANSI, UTF-8 or
// UTF-16 text with byte-order marks, line-end translation, push-back, line counting,
// indentation, printf-style output and delimited reading).
//
// Failures put the stream into its failed state (sticky: check once after a sequence); with
// kThrow they throw the status instead. The end of the input is no failure: reads report it by
// status -1 or a false result. "ANSI" is the system code page, UTF-8 here, so narrow text and
// UTF-8 streams carry the same bytes; wide reading decodes UTF-8 strictly (four-byte sequences
// become surrogate pairs, malformed input U+FFFD) and wide writing encodes a surrogate pair as
// one four-byte sequence.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "framework/app/Status.h"
#include "platform/GlobalMemory.h"

namespace Ulvo {

class CString;
class CWString;

class CStream {
 public:
  // Flag bits, given to the constructor; some change later.
  static constexpr uint32_t kThrow = 0x1;              ///< failures throw their status
  static constexpr uint32_t kThrowAtEnd = 0x2;         ///< ReportEOF throws E_UnexpectedEOF
  static constexpr uint32_t kTranslateLineEnds = 0x4;  ///< CR and CR LF read as LF; LF written by the mode
  static constexpr uint32_t kChecksum = 0x8;           ///< every byte read or written is summed
  static constexpr uint32_t kChecksumCrc32 = 0x10;     ///< the checksum is CRC-32, else a byte sum
  static constexpr uint32_t kScrambled = 0x20;         ///< bytes are scrambled in the store
  static constexpr uint32_t kCountLines = 0x40;        ///< line feeds read or written are counted
  static constexpr uint32_t kUtf16BigEndian = 0x80;    ///< UTF-16 text is big-endian
  static constexpr uint32_t kBigEndian = 0x100;        ///< binary values are big-endian
  static constexpr uint32_t kTextKindMark = 0x200;     ///< set by the string and resource-text streams
  static constexpr uint32_t kWriteOnly = 0x400;        ///< no reading, no encoding detection
  static constexpr uint32_t kReadOnly = 0x800;         ///< no writing
  static constexpr uint32_t kNoPositioning = 0x1000;   ///< positions unknown: no encoding detection
  static constexpr uint32_t kStringMark = 0x2000;      ///< set by the string stream
  static constexpr uint32_t kNullMark = 0x4000;        ///< set by the null stream
  static constexpr uint32_t kResourceMark = 0x8000;    ///< set by the resource-text stream
  // 0x10000, 0x20000, 0x40000 and 0x7000000 are options of the memory and file streams.

  enum EState : int32_t { kNotOpen = 0, kOpen = 1, kClosed = 2, kFailed = 3 };
  enum ETextEncoding : int32_t { kAnsi = 0, kUtf8 = 1, kUtf16 = 2 };
  /// How a written line feed goes out with kTranslateLineEnds.
  enum ELineEnd : int32_t { kCrLf = 0, kCr = 1, kLf = 2 };

  /// A hook applied to every character read or written (none is installed by the programs).
  class CCharTranslator {
   public:
    virtual ~CCharTranslator() = default;
    /// Translates `c` in place; false fails the stream with Failure. An output translator that
    /// leaves 0xFFFFFFFF drops the character.
    virtual bool Translate(uint32_t& c, CStream& stream) = 0;
  };

  explicit CStream(uint32_t flags = 0);
  virtual ~CStream();
  CStream(const CStream&) = delete;
  CStream& operator=(const CStream&) = delete;

  // Raw operations of the concrete kinds. Positions, lengths and counts are byte counts.
  /// True when position and length are known and equal.
  virtual bool IsEOF();
  virtual bool Flush();
  /// Reads up to `count` bytes; false at the end (nothing read) or on failure.
  virtual bool Read(uint32_t count, void* buffer, uint32_t& read);
  virtual bool Write(uint32_t count, const void* buffer, uint32_t& written);
  virtual bool SetPos(uint32_t position);
  virtual bool GetPos(uint32_t& position);
  virtual bool SetLength(uint32_t length);
  virtual bool GetLength(uint32_t& length);

  // Failure and state.
  /// Enters the failed state; throws `status` with kThrow, else returns false.
  bool SetError(RStatus status);
  /// Throws E_UnexpectedEOF with kThrowAtEnd; otherwise does nothing.
  void ReportEOF();
  bool IsFailed() const { return m_state == kFailed; }
  bool CanRead() const { return !(m_flags & kWriteOnly) && m_state != kFailed; }
  bool CanWrite() const { return !(m_flags & kReadOnly); }
  bool CanPosition() const { return !(m_flags & kNoPositioning); }
  bool CanDetectEncoding() const { return !(m_flags & (kNoPositioning | kCountLines | kScrambled | kChecksum)); }
  /// True when any bit of `mask` is set.
  bool HasFlag(uint32_t mask) const { return (m_flags & mask) != 0; }
  void SetFlags(uint32_t mask) { m_flags |= mask; }
  void ClearFlags(uint32_t mask) { m_flags &= ~mask; }
  uint32_t GetFlags() const { return m_flags; }
  void SetFlagsWord(uint32_t flags) { m_flags = flags; }
  int32_t GetState() const { return m_state; }
  void SetState(int32_t state) { m_state = state; }
  void EnableLineCounting() { m_flags |= kCountLines; }
  void SetUTF16LittleEndian(bool little) { little ? ClearFlags(kUtf16BigEndian) : SetFlags(kUtf16BigEndian); }
  void SetLittleEndian(bool little) { little ? ClearFlags(kBigEndian) : SetFlags(kBigEndian); }
  bool IsChecksumming() const { return HasFlag(kChecksum); }
  bool IsScrambled() const { return HasFlag(kScrambled); }
  /// GetLength, then SetPos to it.
  bool SeekToEnd();

  // Text state.
  int32_t GetTextEncoding() const { return m_encoding; }
  bool IsUnicodeText() const { return m_encoding != kAnsi; }
  int32_t GetLineEndMode() const { return m_lineEnd; }
  void SetLineEndMode(int32_t mode) { m_lineEnd = mode; }
  int32_t GetLineCount() const { return m_lineCount; }
  void SetLineCount(int32_t count) { m_lineCount = count; }
  /// The next read returns `c`; a value below 1 clears the push-back. A narrow character is
  /// stored as its byte value.
  void PushBack(int32_t c) { m_pushBack = c; }
  void PushBack(char c) { m_pushBack = static_cast<unsigned char>(c); }
  void PushBack(char16_t c) { m_pushBack = c; }
  /// Indentation steps written before the first character of every output line; writers raise
  /// it before a nested block and lower it after.
  int32_t GetIndentLevel() const { return m_indentLevel; }
  void SetIndentLevel(int32_t level) { m_indentLevel = level; }
  void Indent() { ++m_indentLevel; }
  void Unindent() { if (m_indentLevel > 0) --m_indentLevel; }
  bool HasIndentation() const { return m_indentLevel > 0; }
  /// Blanks per step; 0 writes one tab per step.
  int32_t GetIndentWidth() const { return m_indentWidth; }
  void SetIndentWidth(int32_t width) { m_indentWidth = width; }
  /// Translators are not owned; null removes one.
  void SetInputTranslator(CCharTranslator* translator) { m_inputTranslator = translator; }
  void SetOutputTranslator(CCharTranslator* translator) { m_outputTranslator = translator; }

  // Checksum.
  /// Starts a checksum: a byte sum, or CRC-32 (zlib's crc32) with `crc`; the value starts at 0.
  void BeginChecksum(bool crc);
  /// Stops checksumming and returns the value.
  uint32_t EndChecksum();
  uint32_t GetChecksum() const { return m_checksum; }
  void ResetChecksum() { m_checksum = 0; }
  /// Adds one byte by the current checksum mode.
  void AddToChecksum(uint8_t byte);

  // Binary layer.
  bool WriteByte(uint8_t byte);
  /// Writes a block with the checksum and scrambling of WriteByte (the caller's bytes are not
  /// changed).
  bool WriteBytes(uint32_t count, const void* buffer, uint32_t& written);
  bool WriteBytes(uint32_t count, const void* buffer);
  /// One byte; status 0, or -1 and result 0 at the end or on failure.
  uint8_t ReadByte(int& status);
  /// Reads up to `count` bytes; false only when the stream is in the failed state.
  bool ReadBytes(uint32_t count, void* buffer, uint32_t& read);
  /// 16- and 32-bit values in the byte order of kBigEndian (clear: low byte first).
  bool WriteWord(uint16_t value);
  bool WriteDWord(uint32_t value);
  bool ReadWord(uint16_t& value);
  bool ReadDWord(uint32_t& value);
  /// Reads values until `terminator` (not stored, not counted), `maximum` values (below 1: no
  /// limit) or the end; stores them when `buffer` is given (room for `maximum` values) and
  /// reports how many were stored. False when the end came first.
  bool ReadBytesUntil(uint8_t* buffer, uint8_t terminator, int maximum, int& count);
  bool ReadWordsUntil(uint16_t* buffer, uint16_t terminator, int maximum, int& count);
  bool ReadDWordsUntil(uint32_t* buffer, uint32_t terminator, int maximum, int& count);
  /// Copies raw bytes (no checksum, scrambling or text handling) in chunks of at most 1,000
  /// bytes: `count` bytes, or with a negative count until the source's end. True when it
  /// finished that way; false when a read or write failed. `copied` is the bytes written.
  static bool CopyBytes(CStream& destination, CStream& source, int64_t count, uint32_t& copied);
  /// Writes the whole of a global memory block with one Write.
  bool WriteGlobalMemory(HGLOBAL handle, uint32_t& written);

  // Text layer: encodings.
  /// 0 ANSI (nothing written); 1 UTF-8, writing EF BB BF; 2 UTF-16 in the byte order of
  /// `littleEndian`, writing U+FEFF. The mark is written only on a writable stream. Any other
  /// encoding: false.
  bool SetTextEncoding(int32_t encoding, bool littleEndian = true);
  /// Reads a byte-order mark at the position: UTF-16 either order or UTF-8 is selected and the
  /// mark skipped (true); otherwise the position is restored (false). Needs three readable
  /// bytes; refused on streams that cannot read or detect.
  bool DetectTextEncoding();
  /// Writes a UTF-16 code unit in the stream's encoding (UTF-8 for ANSI and UTF-8 streams: a
  /// high surrogate waits for its low one).
  bool WriteCodeUnit(char16_t unit);
  /// Reads a UTF-16 code unit from the store; status -1 at the end.
  char16_t ReadCodeUnit(int& status);
  /// A code unit on Unicode streams, a byte on ANSI streams.
  bool WriteTextUnit(uint32_t unit);
  /// A byte on ANSI streams; status -1 (result 0) on others.
  uint8_t ReadByteIfAnsi(int& status);

  // Text layer: reading. Both readers take the push-back first, fold line ends with
  // kTranslateLineEnds, count line feeds with kCountLines and apply the input translator.
  /// One narrow (UTF-8) character byte; on UTF-16 streams the bytes of each character in turn.
  char ReadChar(int& status);
  /// One UTF-16 code unit.
  char16_t ReadWChar(int& status);
  /// Skips white space and pushes back the first other character; false at the end.
  bool SkipWhiteSpace();
  /// Reads into `buffer` (room for `maximum` + 1 bytes) until `delimiter` (not stored) or
  /// `maximum` characters; always terminates. False when the end came first; a maximum below 1
  /// fails with E_BadArgument (the buffer's size must be known).
  bool ReadUntil(char* buffer, char delimiter, int maximum, int& count);
  /// The same into a string (cleared first); a maximum below 1 means no limit. A delimiter of 0
  /// ends successfully at the end of the input.
  bool ReadStringUntil(CString& text, char delimiter, int maximum, int& count);
  bool ReadWStringUntil(CWString& text, char16_t delimiter, int maximum, int& count);
  /// Wide buffer form of ReadUntil (room for `maximum` + 1 units).
  bool ReadWCharsUntil(char16_t* buffer, char16_t delimiter, int maximum, int& count);

  // Text layer: writing. Indentation goes before the first character of every line (also
  // before the line feed of an empty line); a line feed goes out by the line-end mode with
  // kTranslateLineEnds.
  bool WriteWChar(char16_t c);
  /// A narrow (UTF-8) byte; UTF-16 streams assemble the bytes of a character before writing it.
  bool WriteChar(char c);
  /// `n` characters, or all up to the terminator when `n` is negative.
  bool WriteString(const char* text, int n = -1);
  bool WriteWString(const char16_t* text, int n = -1);
  /// printf-style output (framework rules, see Format.h); long results are not cut.
  bool Printf(const char* format, ...);
  bool PrintfV(const char* format, va_list args);
  bool PrintfW(const char16_t* format, ...);
  bool PrintfWV(const char16_t* format, va_list args);
  /// Copies characters from `source` (narrow from an ANSI source, else wide): `count`
  /// characters, or with a negative count until the source's end. `copied` counts characters.
  bool CopyFrom(CStream& source, int64_t count, uint32_t& copied);

  // Word helpers of the binary layer.
  static constexpr uint32_t MakeLong(uint16_t high, uint16_t low) { return (uint32_t{high} << 16) | low; }
  static constexpr uint16_t HighWord(uint32_t value) { return static_cast<uint16_t>(value >> 16); }
  static constexpr uint16_t LowWord(uint32_t value) { return static_cast<uint16_t>(value); }
  static constexpr uint16_t MakeWord(uint8_t high, uint8_t low) { return static_cast<uint16_t>((high << 8) | low); }
  static constexpr uint8_t HighByte(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
  static constexpr uint8_t LowByte(uint16_t value) { return static_cast<uint8_t>(value); }

 private:
  template <class T>
  bool WriteValue(T value);
  template <class T>
  bool ReadValue(T& value);
  template <class T>
  bool ReadValuesUntil(T* buffer, T terminator, int maximum, int& count);

  // Text helpers (StreamText.cpp).
  int32_t ReadUnit(bool wide, int& status);
  int32_t NextStoreByte(int& status);
  char16_t DecodeUtf8Unit(int& status);
  char ReadNarrowFromUtf16(int& status);
  bool HasBufferedInput() const;
  void ClearBufferedText();
  bool PutCharacter(uint32_t c, bool wide);
  /// True when a character other than a line feed goes to the store as its encoded bytes and
  /// nothing else: no translator, checksum, scrambling, waiting surrogate or indentation due.
  bool WritesTextPlain() const {
    return !m_outputTranslator && !m_pendingHigh && !(m_flags & (kChecksum | kScrambled)) &&
           !(m_atLineStart && m_indentLevel > 0);
  }
  /// The same for UTF-8 bytes, which narrow text also is.
  bool WritesTextRaw() const { return (m_encoding == kAnsi || m_encoding == kUtf8) && WritesTextPlain(); }
  /// Writes the bytes of a run of such characters with one Write.
  bool WriteTextRun(const void* bytes, uint32_t count);
  /// WriteWString on a UTF-16 stream whose store takes blocks as their bytes.
  bool WriteUtf16Runs(const char16_t* text, int n);
  bool EmitUnit(uint32_t c, bool wide);
  bool EmitUtf8(uint32_t codePoint);
  bool AssembleNarrow(uint8_t byte);
  bool WriteCodePoint(uint32_t codePoint);
  template <class Ch>
  bool ReadCharsUntil(Ch* buffer, Ch delimiter, int maximum, int& count);

  uint32_t m_flags;
  int32_t m_state = kNotOpen;
  int32_t m_lineEnd = kCrLf;
  int32_t m_encoding = kAnsi;
  int32_t m_pushBack = -1;
  int32_t m_lineCount = 0;
  uint32_t m_checksum = 0;
  int32_t m_indentLevel = 0;
  int32_t m_indentWidth = 0;
  bool m_atLineStart = true;
  bool m_lastReadWasCR = false;
  CCharTranslator* m_inputTranslator = nullptr;
  CCharTranslator* m_outputTranslator = nullptr;

  // UTF-8 decoding and encoding state of the text layer.
  int32_t m_lookahead = -1;        ///< a byte read past a malformed sequence, next to decode
  int32_t m_unitAhead = -1;        ///< a code unit read ahead (second half of a pair), next to read
  char16_t m_pendingHigh = 0;      ///< high surrogate written, waiting for its low half
  uint8_t m_narrowIn[4] = {};      ///< UTF-16 streams: bytes of a narrow character being written
  uint8_t m_narrowInCount = 0;
  uint8_t m_narrowOut[4] = {};     ///< UTF-16 streams: bytes of a character being read narrow
  uint8_t m_narrowOutCount = 0;
  uint8_t m_narrowOutNext = 0;
};

}  // namespace Ulvo

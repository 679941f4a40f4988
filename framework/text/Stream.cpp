// framework/text/Stream.cpp: the stream base: the raw operations' defaults, failure state and
// the binary layer (checksum, scrambling, byte order, delimited values, block copies). The text
// layer is in StreamText.cpp.

#include "framework/text/Stream.h"

#include "framework/text/StringUtils.h"

#include <zlib.h>

#include <vector>

namespace Ulvo {
namespace {

// Scrambling only hides text from a casual look; it protects nothing. Any fixed byte bijection
// serves, as long as writer and reader agree: XOR, then rotate left by three.
constexpr uint8_t kScrambleKey = 0x5C;

// Carries bytes between callers and the virtual Read and Write of a concrete stream. On the way
// out a byte is added to the checksum, then scrambled, then written; on the way in the order is
// reversed. Words and double words are built from single bytes, so they take the same path, while
// CopyBytes and WriteGlobalMemory go straight to the raw operations. The flag word steers each
// step and can change between calls. The base's own raw operations only report false, so a
// concrete kind overrides those it supports.
uint8_t Scramble(uint8_t b) {
  uint8_t x = static_cast<uint8_t>(b ^ kScrambleKey);
  return static_cast<uint8_t>((x << 3) | (x >> 5));
}

// Undoes the steps of Scramble in reverse order, rotating right before the XOR: 0x41 is stored as
// 0xE8, rotates back to 0x1D and comes out as 0x41.
uint8_t Unscramble(uint8_t b) {
  uint8_t x = static_cast<uint8_t>((b >> 3) | (b << 5));
  return static_cast<uint8_t>(x ^ kScrambleKey);
}

// Process-wide scratch for scrambled blocks; grows to the largest block and lives until exit.
std::vector<uint8_t>& ScratchBuffer(uint32_t size) {
  // The vector never shrinks, so callers must go by their own count and not by its size, and must
  // be done with the content before another scrambled block replaces it.
  static std::vector<uint8_t> buffer;
  if (buffer.size() < size) buffer.resize(size);
  return buffer;
}

constexpr uint32_t kCopyChunk = 1000;

// A running checksum with a block added: CRC-32 or a plain byte sum.
uint32_t AddBlock(uint32_t checksum, bool crc, const uint8_t* bytes, uint32_t count) {
  // zlib's crc32 continues from the earlier value, so the result does not depend on how the data
  // is split into blocks.
  if (crc) return static_cast<uint32_t>(crc32(checksum, bytes, count));
  return checksum + SumBytes(bytes, count);
}

}  // namespace

CStream::CStream(uint32_t flags) : m_flags(flags) {}

CStream::~CStream() = default;

bool CStream::IsEOF() {
  uint32_t position = 0, length = 0;
  return GetPos(position) && GetLength(length) && position == length;
}

bool CStream::Flush() { return true; }

bool CStream::Read(uint32_t, void*, uint32_t& read) {
  read = 0;
  return false;
}

bool CStream::Write(uint32_t, const void*, uint32_t& written) {
  written = 0;
  return false;
}

bool CStream::SetPos(uint32_t) { return false; }
bool CStream::GetPos(uint32_t&) { return false; }
bool CStream::SetLength(uint32_t) { return false; }
bool CStream::GetLength(uint32_t&) { return false; }

bool CStream::SetError(RStatus status) {
  // Set before the throw, so a caller that catches the status still finds the stream failed.
  m_state = kFailed;
  if (m_flags & kThrow) throw status;
  return false;
}

void CStream::ReportEOF() {
  if (m_flags & kThrowAtEnd) throw E_UnexpectedEOF;
}

bool CStream::SeekToEnd() {
  uint32_t length = 0;
  return GetLength(length) && SetPos(length);
}

void CStream::BeginChecksum(bool crc) {
  m_flags |= kChecksum;
  if (crc) {
    m_flags |= kChecksumCrc32;
    m_checksum = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  } else {
    m_flags &= ~kChecksumCrc32;
    m_checksum = 0;
  }
}

uint32_t CStream::EndChecksum() {
  // The CRC-32 mode bit and the value stay, so GetChecksum still returns the sum afterwards.
  m_flags &= ~kChecksum;
  return m_checksum;
}

void CStream::AddToChecksum(uint8_t byte) { m_checksum = AddBlock(m_checksum, HasFlag(kChecksumCrc32), &byte, 1); }

// Checksums cover the plain bytes, before scrambling and after unscrambling, in every form.
bool CStream::WriteByte(uint8_t byte) {
  // CanWrite looks only at kReadOnly; a stream that has already failed still reaches Write.
  if (!CanWrite()) return SetError(E_NoAccess);
  if (m_flags & kChecksum) AddToChecksum(byte);
  if (m_flags & kScrambled) byte = Scramble(byte);
  uint32_t written = 0;
  return Write(1, &byte, written) && written == 1;
}

bool CStream::WriteBytes(uint32_t count, const void* buffer, uint32_t& written) {
  written = 0;
  if (!CanWrite()) return SetError(E_NoAccess);
  if (count == 0) return true;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (m_flags & kChecksum) m_checksum = AddBlock(m_checksum, HasFlag(kChecksumCrc32), bytes, count);
  if (m_flags & kScrambled) {
    std::vector<uint8_t>& scratch = ScratchBuffer(count);
    for (uint32_t i = 0; i < count; ++i) scratch[i] = Scramble(bytes[i]);
    bytes = scratch.data();
  }
  return Write(count, bytes, written);
}

bool CStream::WriteBytes(uint32_t count, const void* buffer) {
  uint32_t written = 0;
  return WriteBytes(count, buffer, written);
}

uint8_t CStream::ReadByte(int& status) {
  uint8_t byte = 0;
  uint32_t read = 0;
  if (!Read(1, &byte, read) || read != 1) {
    // The end and a failure look the same here; IsFailed tells them apart.
    status = -1;
    return 0;
  }
  status = 0;
  if (m_flags & kScrambled) byte = Unscramble(byte);
  if (m_flags & kChecksum) AddToChecksum(byte);
  return byte;
}

bool CStream::ReadBytes(uint32_t count, void* buffer, uint32_t& read) {
  read = 0;
  if (count == 0) return !IsFailed();
  auto* out = static_cast<uint8_t*>(buffer);
  if (m_flags & kScrambled) {
    std::vector<uint8_t>& scratch = ScratchBuffer(count);
    Read(count, scratch.data(), read);
    for (uint32_t i = 0; i < read; ++i) out[i] = Unscramble(scratch[i]);
  } else {
    Read(count, out, read);
  }
  if (m_flags & kChecksum) m_checksum = AddBlock(m_checksum, HasFlag(kChecksumCrc32), out, read);
  // The result of Read is not used, because it is also false at the plain end of the input. The
  // count it reports decides how many bytes are unscrambled and summed, and a short or empty read
  // still returns true unless the stream has failed.
  return !IsFailed();
}

// Sends the value byte by byte through WriteByte. 0x1234 goes out as 34 12 with shifts 0 and 8, or
// as 12 34 with shifts 8 and 0 when kBigEndian is set.
template <class T>
bool CStream::WriteValue(T value) {
  constexpr int n = sizeof(T);
  bool big = (m_flags & kBigEndian) != 0;
  for (int i = 0; i < n; ++i) {
    int shift = 8 * (big ? n - 1 - i : i);
    if (!WriteByte(static_cast<uint8_t>(value >> shift))) return false;
  }
  return true;
}

template <class T>
bool CStream::ReadValue(T& value) {
  constexpr int n = sizeof(T);
  bool big = (m_flags & kBigEndian) != 0;
  T result = 0;
  for (int i = 0; i < n; ++i) {
    int status = 0;
    uint8_t b = ReadByte(status);
    // When the input ends inside a value, the caller's variable keeps its old content, but the
    // bytes read so far are consumed.
    if (status < 0) return false;
    int shift = 8 * (big ? n - 1 - i : i);
    result = static_cast<T>(result | (static_cast<T>(b) << shift));
  }
  value = result;
  return true;
}

bool CStream::WriteWord(uint16_t value) { return WriteValue(value); }
bool CStream::WriteDWord(uint32_t value) { return WriteValue(value); }
bool CStream::ReadWord(uint16_t& value) { return ReadValue(value); }
bool CStream::ReadDWord(uint32_t& value) { return ReadValue(value); }

template <class T>
bool CStream::ReadValuesUntil(T* buffer, T terminator, int maximum, int& count) {
  count = 0;
  for (;;) {
    // Checked before reading, so a terminator right after the last allowed value stays in the
    // stream: from 1 2 0 with a maximum of 2, both values are taken and the 0 is the next byte,
    // word or double word read.
    if (maximum > 0 && count >= maximum) return true;
    T value = 0;
    bool ok = false;
    if constexpr (sizeof(T) == 1) {
      int status = 0;
      value = ReadByte(status);
      ok = status == 0;
    } else {
      ok = ReadValue(value);
    }
    if (!ok) return false;
    if (value == terminator) return true;
    // Without a buffer the values are still consumed and counted, which measures or skips a run.
    if (buffer) buffer[count] = value;
    ++count;
  }
}

bool CStream::ReadBytesUntil(uint8_t* buffer, uint8_t terminator, int maximum, int& count) {
  return ReadValuesUntil(buffer, terminator, maximum, count);
}

bool CStream::ReadWordsUntil(uint16_t* buffer, uint16_t terminator, int maximum, int& count) {
  return ReadValuesUntil(buffer, terminator, maximum, count);
}

bool CStream::ReadDWordsUntil(uint32_t* buffer, uint32_t terminator, int maximum, int& count) {
  return ReadValuesUntil(buffer, terminator, maximum, count);
}

bool CStream::CopyBytes(CStream& destination, CStream& source, int64_t count, uint32_t& copied) {
  copied = 0;
  uint8_t chunk[kCopyChunk];
  int64_t left = count;
  for (;;) {
    uint32_t want = kCopyChunk;
    if (count >= 0) {
      if (left == 0) return true;
      // A count of 2,500 is asked for as 1,000, 1,000 and 500. A shorter read is no error, since
      // only the bytes really read are taken off the rest.
      if (left < want) want = static_cast<uint32_t>(left);
    } else if (source.IsEOF()) {
      return true;
    }
    uint32_t read = 0;
    // An open-ended copy also ends here, with false, when the source's position or length is
    // unknown and its IsEOF therefore stays false.
    if (!source.Read(want, chunk, read) || read == 0) return false;
    uint32_t written = 0;
    // The raw Write is called without the check that WriteBytes makes, so it is made here, and the
    // failure is set on the destination, not on the source.
    if (!destination.CanWrite()) return destination.SetError(E_NoAccess);
    bool ok = destination.Write(read, chunk, written);
    copied += written;
    if (!ok || written != read) return false;
    left -= read;
  }
}

bool CStream::WriteGlobalMemory(HGLOBAL handle, uint32_t& written) {
  written = 0;
  if (!CanWrite()) return SetError(E_NoAccess);
  size_t size = Platform::GlobalSize(handle);
  // Write counts in 32 bits, so a larger block is refused before anything is locked or written.
  if (size > UINT32_MAX) return SetError(E_TooMuchData);
  void* bytes = Platform::GlobalLock(handle);
  if (!bytes) return SetError(E_BadArgument);
  bool ok = Write(static_cast<uint32_t>(size), bytes, written);
  Platform::GlobalUnlock(handle);
  return ok;
}

}  // namespace Ulvo

// framework/text/Radix64.cpp: the radix-64 writer and reader.

#include "framework/text/Radix64.h"

#include <cstdint>

namespace Ulvo {
namespace {

// Turns bytes into 6-bit characters and back, low bits first. Writer and reader each build the
// same two-way table from the caller's two extra characters, so both sides must be given the same
// pair. The writer gathers three bytes at a time and sends each character through one place that
// also breaks lines; the reader keeps the unused high bits of one character until the next
// completes a byte.
class CAlphabet {
 public:
  CAlphabet(char value62, char value63) {
    for (int i = 0; i < 26; ++i) m_chars[i] = static_cast<char>('a' + i);
    for (int i = 0; i < 26; ++i) m_chars[26 + i] = static_cast<char>('A' + i);
    for (int i = 0; i < 10; ++i) m_chars[52 + i] = static_cast<char>('0' + i);
    m_chars[62] = value62;
    m_chars[63] = value63;
    for (int& v : m_values) v = -1;
    // Filled from the top down so that the lowest value wins for a repeated character: with 'a' as
    // value62, 'a' still decodes to 0.
    for (int i = 63; i >= 0; --i) m_values[static_cast<uint8_t>(m_chars[i])] = i;
  }
  char Char(int value) const { return m_chars[value & 63]; }
  /// The value of a character, -1 outside the alphabet.
  int Value(char c) const { return m_values[static_cast<uint8_t>(c)]; }

 private:
  char m_chars[64];
  int m_values[256];
};

}  // namespace

bool WriteRadix64(CStream& destination, CStream& source, int lineLength, const char* lineEnd, const char* linePrefix,
                  char value62, char value63) {
  CAlphabet alphabet(value62, value63);
  bool breakLines = lineLength >= 1 && lineEnd && linePrefix;
  int column = 0;
  auto put = [&](int value) {
    if (!destination.WriteChar(alphabet.Char(value))) return false;
    if (!breakLines || ++column < lineLength) return true;
    // The break follows as soon as a line is full, so a text of exactly lineLength characters also
    // ends with lineEnd and linePrefix.
    column = 0;
    return destination.WriteString(lineEnd) && destination.WriteString(linePrefix);
  };
  uint8_t b[3] = {};
  // The first `n` bytes of `b` (the others zero) as n + 1 characters, four for a whole group.
  auto putGroup = [&](int n) {
    // The bytes 1, 2, 3 give the values 1, 8, 48, 0 and so the characters "biWa".
    const int values[4] = {b[0] & 63, ((b[1] & 15) << 2) | (b[0] >> 6), ((b[2] & 3) << 4) | (b[1] >> 4), b[2] >> 2};
    for (int i = 0; i <= n && i < 4; ++i) {
      if (!put(values[i])) return false;
    }
    return true;
  };
  int n = 0;
  for (;;) {
    int status = 0;
    uint8_t byte = source.ReadByte(status);
    if (status < 0) break;
    b[n++] = byte;
    if (n < 3) continue;
    n = 0;
    if (!putGroup(3)) return false;
  }
  if (n == 0) return true;
  // The array still holds bytes of the previous group, whose bits would otherwise leak into the
  // last character. One remaining byte gives two characters, two give three.
  for (int i = n; i < 3; ++i) b[i] = 0;
  return putGroup(n);
}

bool ReadRadix64(CStream& source, CStream& destination, char terminator, char value62, char value63) {
  CAlphabet alphabet(value62, value63);
  int step = 0;
  int kept = 0;
  for (;;) {
    int status = 0;
    char c = source.ReadChar(status);
    // Tested before the alphabet lookup, so a terminator that is itself an alphabet character
    // still ends the text.
    if (status < 0 || (terminator != 0 && c == terminator)) return true;
    int v = alphabet.Value(c);
    if (v < 0) continue;
    // Each character after the first of a group completes one byte with the bits kept so far.
    switch (step) {
      case 0:
        kept = v;
        break;
      case 1:
        // The cast drops the bits above the byte, which the next line keeps. For "bi", kept is 1
        // and v is 8: the byte written is 1, and 8 >> 2 leaves 2 as the low bits of the second
        // byte.
        if (!destination.WriteByte(static_cast<uint8_t>((v << 6) | kept))) return false;
        kept = v >> 2;
        break;
      case 2:
        if (!destination.WriteByte(static_cast<uint8_t>((v << 4) | kept))) return false;
        kept = v >> 4;
        break;
      default:
        if (!destination.WriteByte(static_cast<uint8_t>((v << 2) | kept))) return false;
        break;
    }
    step = (step + 1) % 4;
  }
}

}  // namespace Ulvo

// framework/text/NibbleStream.h: Ulvo::CNibbleStream, half bytes written to or read from a
// stream, the first of a pair in the high half.
#pragma once

#include <cstdint>

#include "framework/text/Stream.h"

namespace Ulvo {

/// Used for writing or for reading, not both: the pending half byte serves either direction.
class CNibbleStream {
 public:
  /// The stream is not owned.
  explicit CNibbleStream(CStream& stream) : m_stream(&stream) {}

  /// The first nibble (0-15) of a pair waits as the high half; the second completes the byte.
  bool WriteNibble(int nibble);
  /// Writes a waiting high half with a low half of 0; true when none waits.
  bool Flush();
  /// The low half of the byte read last, or the high half of the next byte; -1 at the end.
  int ReadNibble();

 private:
  CStream* m_stream;
  bool m_pending = false;
  uint8_t m_byte = 0;
};

}  // namespace Ulvo

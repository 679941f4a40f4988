// framework/text/NullStream.cpp: the null stream.

#include "framework/text/NullStream.h"

namespace Ulvo {

// Swallows output by reporting the full count as written and letting every seek succeed, while
// reading and the position and length queries keep the base's failing defaults.
CNullStream::CNullStream() : CStream(kWriteOnly | kNoPositioning | kNullMark) { SetState(kOpen); }

CNullStream::~CNullStream() = default;

bool CNullStream::Write(uint32_t count, const void*, uint32_t& written) {
  written = count;
  return true;
}

bool CNullStream::SetPos(uint32_t) { return true; }

}  // namespace Ulvo

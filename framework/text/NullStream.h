// framework/text/NullStream.h: Ulvo::CNullStream, a write-only stream that swallows everything
// (output that nobody asked for, such as a log without a file).
#pragma once

#include "framework/text/Stream.h"

namespace Ulvo {

/// Flags kWriteOnly, kNoPositioning and kNullMark; open. Reading fails; its position and length
/// are unknown, so IsEOF is false.
class CNullStream : public CStream {
 public:
  CNullStream();
  ~CNullStream() override;

  /// Reports every byte as written.
  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  bool SetPos(uint32_t position) override;
};

}  // namespace Ulvo

// rules/values/TextCaptureStream.h: a write-only stream that keeps what is written, for the
// printed forms of syntax-tree objects as texts (messages, tests). Wide text goes out as UTF-8
// (the system code page), without a byte-order mark.
#pragma once

#include <cstdint>
#include <string>

#include "framework/text/Stream.h"
#include "framework/text/String.h"

namespace Ulvo {

class CTextCaptureStream : public CStream {
 public:
  CTextCaptureStream() { SetState(kOpen); }
  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;

  /// The bytes written (UTF-8).
  const std::string& GetBytes() const { return m_bytes; }
  /// The text written, as UTF-16.
  CWString GetText() const;

 private:
  std::string m_bytes;
};

}  // namespace Ulvo

// framework/text/DualStream.h: Ulvo::CDualStream, a tee that writes every byte to two streams
// (for example a log file and standard error).
#pragma once

#include "framework/text/Stream.h"

namespace Ulvo {

class CDualStream : public CStream {
 public:
  /// Neither stream is owned; both must outlive the tee. Takes the first stream's flags; the
  /// tee itself is not open (it has no store of its own).
  CDualStream(CStream& first, CStream& second);
  ~CDualStream() override;

  /// Writes the bytes to both streams (raw, without their text layers); true only when both
  /// succeed; `written` is the second stream's count.
  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  /// Positions both streams; true only when both succeed.
  bool SetPos(uint32_t position) override;

  CStream& GetFirst() const { return *m_first; }
  CStream& GetSecond() const { return *m_second; }

 private:
  CStream* m_first;
  CStream* m_second;
};

}  // namespace Ulvo

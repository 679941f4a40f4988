// framework/text/DualStream.cpp: the tee stream.

#include "framework/text/DualStream.h"

namespace Ulvo {

CDualStream::CDualStream(CStream& first, CStream& second)
    : CStream(first.GetFlags()), m_first(&first), m_second(&second) {}

CDualStream::~CDualStream() = default;

bool CDualStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  uint32_t firstWritten = 0;
  // Both calls are made before the results are joined: written straight into the && expression, a
  // failure of the first stream would keep the bytes from the second. The first stream's count is
  // dropped.
  bool firstOk = m_first->Write(count, buffer, firstWritten);
  bool secondOk = m_second->Write(count, buffer, written);
  return firstOk && secondOk;
}

bool CDualStream::SetPos(uint32_t position) {
  bool firstOk = m_first->SetPos(position);
  bool secondOk = m_second->SetPos(position);
  return firstOk && secondOk;
}

}  // namespace Ulvo

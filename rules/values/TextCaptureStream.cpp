// rules/values/TextCaptureStream.cpp: the stream that keeps its text.

#include "rules/values/TextCaptureStream.h"

namespace Ulvo {

bool CTextCaptureStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  m_bytes.append(static_cast<const char*>(buffer), count);
  written = count;
  return true;
}

// Decoding waits until the text is asked for, so a character whose bytes arrived in two writes is
// still read whole.
CWString CTextCaptureStream::GetText() const {
  CWString text;
  text.AssignMultiByte(m_bytes.c_str(), static_cast<int>(m_bytes.size()), CWString::kUtf8);
  return text;
}

}  // namespace Ulvo

// framework/text/StringStream.cpp: the string stream. Appending at the end, the common case of
// serialisation, grows the string geometrically so that text written byte by byte costs linear
// time despite the string's 100-character capacity steps.

#include "framework/text/StringStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Ulvo {
namespace {

constexpr uint32_t kStringStreamFlags = CStream::kStringMark | CStream::kTextKindMark;

void ReserveGeometric(CString& s, int64_t needed) {
  if (needed <= s.GetCapacity()) return;
  int64_t doubled = 2 * static_cast<int64_t>(s.GetCapacity());
  s.Reserve(static_cast<int>(std::min<int64_t>(std::max(needed, doubled), INT32_MAX - 100)));
}

}  // namespace

CStringStream::CStringStream(CString& string, uint32_t flags) : CStream(flags | kStringStreamFlags), m_string(&string) {
  SetState(kOpen);
}

CStringStream::CStringStream(uint32_t flags) : CStream(flags | kStringStreamFlags), m_string(nullptr) {
  SetState(kOpen);
}

CStringStream::~CStringStream() = default;

bool CStringStream::Read(uint32_t count, void* buffer, uint32_t& read) {
  read = 0;
  auto length = static_cast<uint32_t>(m_string->GetLength());
  if (m_position > length) return SetError(Failure);
  uint32_t n = std::min(count, length - m_position);
  if (n == 0) return false;
  std::memcpy(buffer, m_string->GetText() + m_position, n);
  m_position += n;
  read = n;
  return true;
}

// Blanks up to `length`, or the text cut at `length`.
bool CStringStream::Resize(uint32_t length) {
  if (length > static_cast<uint32_t>(INT32_MAX - 200)) return SetError(Failure);
  int current = m_string->GetLength();
  int n = static_cast<int>(length);
  try {
    if (n > current) {
      ReserveGeometric(*m_string, int64_t{n} + 1);
      m_string->AppendRepeat(' ', n - current);
    } else if (n < current) {
      m_string->Delete(n, current - n);
    }
  } catch (const std::bad_alloc&) {
    return SetError(Failure);
  }
  return true;
}

bool CStringStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  written = 0;
  if (!CanWrite()) return SetError(E_NoAccess);
  if (count == 0) return true;
  uint64_t end = uint64_t{m_position} + count;
  if (end > static_cast<uint64_t>(INT32_MAX - 200)) return SetError(Failure);
  const char* bytes = static_cast<const char*>(buffer);
  auto length = static_cast<uint32_t>(m_string->GetLength());
  try {
    if (m_position == length) {
      // Appending: the text ends at a zero byte in the data.
      if (count == 1) {
        ReserveGeometric(*m_string, int64_t{length} + (bytes[0] != 0) + 1);
        m_string->AppendChar(bytes[0]);
      } else {
        const void* zero = std::memchr(bytes, 0, count);
        int n = zero ? static_cast<int>(static_cast<const char*>(zero) - bytes) : static_cast<int>(count);
        ReserveGeometric(*m_string, int64_t{length} + n + 1);
        m_string->Append(bytes, n);
      }
    } else {
      if (end > length && !Resize(static_cast<uint32_t>(end))) return false;
      {
        CString::CBuffer text(*m_string, 0);
        std::memcpy(text.Get() + m_position, bytes, count);
      }
    }
  } catch (const std::bad_alloc&) {
    return SetError(Failure);
  }
  m_position = static_cast<uint32_t>(end);
  written = count;
  return true;
}

bool CStringStream::SetPos(uint32_t position) {
  // A read-only string is never extended; reading beyond its end fails instead.
  if (CanWrite() && position > static_cast<uint32_t>(m_string->GetLength()) && !Resize(position)) return false;
  m_position = position;
  return true;
}

bool CStringStream::GetPos(uint32_t& position) {
  position = m_position;
  return true;
}

bool CStringStream::SetLength(uint32_t length) {
  if (!CanWrite()) return SetError(E_NoAccess);
  if (!Resize(length)) return false;
  if (m_position > length) m_position = length;
  return true;
}

bool CStringStream::GetLength(uint32_t& length) {
  length = static_cast<uint32_t>(m_string->GetLength());
  return true;
}

}  // namespace Ulvo

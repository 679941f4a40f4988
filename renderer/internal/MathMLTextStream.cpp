// renderer/internal/MathMLTextStream.cpp: the export streams.

#include "renderer/internal/MathMLTextStream.h"

#include <algorithm>
#include <cstring>
#include <new>

CMathMLTextStream::CMathMLTextStream(uint32_t flags) : CStream(flags) {
  (void)Reserve(4096);
  SetState(kOpen);
}

bool CMathMLTextStream::Reserve(uint64_t size) {
  if (size <= m_capacity) return true;
  if (size > UINT32_MAX) return false;
  const uint64_t capacity = std::min<uint64_t>(std::max<uint64_t>(size, 2 * uint64_t{m_capacity}), UINT32_MAX);
  std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[capacity]());
  if (!grown) return false;
  if (m_length > 0) std::memcpy(grown.get(), m_bytes.get(), m_length);
  m_bytes = std::move(grown);
  m_capacity = static_cast<uint32_t>(capacity);
  return true;
}

bool CMathMLTextStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  // The writers' single bytes at the end, kept free of the general case's frame.
  if (count == 1 && m_position == m_length && m_length < m_capacity && CanWrite()) {
    m_bytes[m_length] = *static_cast<const uint8_t*>(buffer);
    m_position = ++m_length;
    written = 1;
    return true;
  }
  return WriteAnywhere(count, buffer, written);
}

bool CMathMLTextStream::WriteAnywhere(uint32_t count, const void* buffer, uint32_t& written) {
  written = 0;
  if (!CanWrite()) return SetError(Ulvo::E_NoAccess);
  if (count == 0) return true;
  const uint64_t end = uint64_t{m_position} + count;
  if (!Reserve(end)) return SetError(Ulvo::Failure);
  // A gap before the position reads as zeros: the block past the length is kept zero.
  std::memcpy(m_bytes.get() + m_position, buffer, count);
  m_position = static_cast<uint32_t>(end);
  m_length = std::max(m_length, m_position);
  written = count;
  return true;
}

bool CMathMLTextStream::SetPos(uint32_t position) {
  m_position = position;
  return true;
}

bool CMathMLTextStream::GetPos(uint32_t& position) {
  position = m_position;
  return true;
}

bool CMathMLTextStream::SetLength(uint32_t length) {
  if (!CanWrite()) return SetError(Ulvo::E_NoAccess);
  if (!Reserve(length)) return SetError(Ulvo::Failure);
  // What a shorter length cuts off is zeroed, so that a later gap reads as zeros.
  if (length < m_length) std::memset(m_bytes.get() + length, 0, m_length - length);
  m_length = length;
  m_position = std::min(m_position, length);
  return true;
}

bool CMathMLTextStream::GetLength(uint32_t& length) {
  length = m_length;
  return true;
}

std::unique_ptr<CMathMLTextStream> MakeMathMLTextStream(int32_t encoding, bool mark) {
  auto stream = std::make_unique<CMathMLTextStream>(Ulvo::CStream::kTranslateLineEnds);
  stream->SetLineEndMode(Ulvo::CStream::kCrLf);
  stream->SetIndentWidth(2);
  stream->SetIndentLevel(0);
  // Setting the encoding writes its mark; a stream that wants none drops it again.
  stream->SetTextEncoding(encoding, true);
  if (!mark) stream->SetLength(0);
  return stream;
}

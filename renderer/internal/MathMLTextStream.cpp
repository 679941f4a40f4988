// renderer/internal/MathMLTextStream.cpp: the export streams.

#include "renderer/internal/MathMLTextStream.h"

#include <algorithm>
#include <cstring>

CMathMLTextStream::CMathMLTextStream(uint32_t flags) : CStream(flags) {
  m_bytes.reserve(4096);
  SetState(kOpen);
}

bool CMathMLTextStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  // The writers' single bytes at the end, kept free of the general case's frame.
  if (count == 1 && m_position == m_bytes.size() && m_position < UINT32_MAX && CanWrite()) {
    m_bytes.push_back(*static_cast<const uint8_t*>(buffer));
    ++m_position;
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
  if (end > UINT32_MAX) return SetError(Ulvo::Failure);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (m_position == m_bytes.size()) {
    if (count == 1) m_bytes.push_back(*bytes);
    else m_bytes.insert(m_bytes.end(), bytes, bytes + count);
  } else {
    if (end > m_bytes.size()) m_bytes.resize(static_cast<size_t>(end));
    std::memcpy(m_bytes.data() + m_position, bytes, count);
  }
  m_position = static_cast<uint32_t>(end);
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
  m_bytes.resize(length);
  m_position = std::min(m_position, length);
  return true;
}

bool CMathMLTextStream::GetLength(uint32_t& length) {
  length = static_cast<uint32_t>(m_bytes.size());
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

// framework/text/StringBuffer.cpp: the operations of the string storage template, instantiated
// for narrow and wide characters.

#include "framework/text/StringBuffer.h"

#include <cstring>
#include <new>
#include <string>

#include "framework/text/Format.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

template <class Ch>
int TextLength(const Ch* text) {
  if (!text) return 0;
  const Ch* p = text;
  while (*p) ++p;
  return static_cast<int>(p - text);
}

template <class Ch>
Ch FoldAscii(Ch c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Ch>(c + 32) : c;
}

template <class Ch>
bool IsStringSpace(Ch c) {
  if constexpr (sizeof(Ch) == 1) {
    return IsSpaceAscii(c);
  } else {
    return IsWSpace(c);
  }
}

template <class Ch>
bool MatchAt(const Ch* at, const Ch* text, int n, bool caseSensitive) {
  for (int i = 0; i < n; ++i) {
    Ch a = at[i], b = text[i];
    if (!a) return false;
    if (caseSensitive ? a != b : FoldAscii(a) != FoldAscii(b)) return false;
  }
  return true;
}

}  // namespace

template <class Ch>
Ch TStringBuffer<Ch>::s_empty[1] = {0};

template <class Ch>
TStringBuffer<Ch>::TStringBuffer(const TStringBuffer& other) {
  if (other.m_length < 1) return;
  Reserve(other.m_length + 1);
  std::memcpy(m_buffer, other.m_buffer, sizeof(Ch) * static_cast<size_t>(other.m_length + 1));
  m_length = other.m_length;
}

template <class Ch>
TStringBuffer<Ch>::TStringBuffer(TStringBuffer&& other) noexcept {
  MoveFrom(other);
}

template <class Ch>
TStringBuffer<Ch>::~TStringBuffer() {
  Free();
}

template <class Ch>
void TStringBuffer<Ch>::Free() noexcept {
  if (m_buffer != s_empty) delete[] m_buffer;
  m_lent = false;
  m_capacity = 0;
  m_length = 0;
  m_buffer = s_empty;
}

template <class Ch>
void TStringBuffer<Ch>::MoveFrom(TStringBuffer& other) noexcept {
  if (this == &other) return;
  Free();
  m_lent = other.m_lent;
  m_capacity = other.m_capacity;
  m_length = other.m_length;
  m_buffer = other.m_buffer;
  other.m_lent = false;
  other.m_capacity = 0;
  other.m_length = 0;
  other.m_buffer = s_empty;
}

template <class Ch>
void TStringBuffer<Ch>::Reserve(int n) {
  if (n <= m_capacity) return;
  int64_t rounded = (static_cast<int64_t>(n) + 99) / 100 * 100;
  if (rounded > INT32_MAX) throw std::bad_alloc();
  Ch* fresh = new Ch[static_cast<size_t>(rounded)];
  std::memcpy(fresh, m_buffer, sizeof(Ch) * static_cast<size_t>(m_length + 1));
  if (m_buffer != s_empty) delete[] m_buffer;
  m_buffer = fresh;
  m_capacity = static_cast<int32_t>(rounded);
}

template <class Ch>
void TStringBuffer<Ch>::Grow(int n) {
  if (n <= m_capacity) return;
  // Steps of 100 alone would copy a long text once per 100 characters appended.
  constexpr int kLongText = 1 << 16;
  constexpr int kLargest = INT32_MAX - 100;
  if (n > kLongText && n < kLargest) {
    const int64_t half = m_capacity + static_cast<int64_t>(m_capacity) / 2;
    if (half > n) n = static_cast<int>(half < kLargest ? half : kLargest);
  }
  Reserve(n);
}

template <class Ch>
Ch* TStringBuffer<Ch>::GetBuffer(int n) {
  if (n >= 1 || m_capacity == 0) Reserve(n < 1 ? 1 : n);
  m_lent = true;
  return m_buffer;
}

template <class Ch>
int TStringBuffer<Ch>::ReleaseBuffer() {
  m_lent = false;
  if (m_capacity > 0) {
    // Whatever was written, the text ends inside the allocation.
    m_buffer[m_capacity - 1] = 0;
    m_length = TextLength(m_buffer);
  }
  return m_length;
}

template <class Ch>
void TStringBuffer<Ch>::Clear() {
  m_length = 0;
  if (m_buffer != s_empty) m_buffer[0] = 0;
}

template <class Ch>
void TStringBuffer<Ch>::Assign(const Ch* text) {
  if (text == m_buffer) return;
  Assign(text, TextLength(text));
}

template <class Ch>
void TStringBuffer<Ch>::Assign(const Ch* text, int n) {
  if (!text || n <= 0) {
    Clear();
    return;
  }
  if (IsOwnBuffer(text)) {
    // A part of our own text: it moves down inside the same buffer.
    int offset = static_cast<int>(text - m_buffer);
    if (n > m_length - offset) n = m_length - offset;
    std::memmove(m_buffer, text, sizeof(Ch) * static_cast<size_t>(n));
    m_length = n;
    m_buffer[n] = 0;
    return;
  }
  Clear();
  Reserve(n + 1);
  std::memcpy(m_buffer, text, sizeof(Ch) * static_cast<size_t>(n));
  m_buffer[n] = 0;
  m_length = n;
}

template <class Ch>
void TStringBuffer<Ch>::Assign(const TStringBuffer& other) {
  if (this == &other) return;
  if (other.m_length < 1) {
    Clear();
    return;
  }
  Assign(other.m_buffer, other.m_length);
}

template <class Ch>
void TStringBuffer<Ch>::AssignCompact(const TStringBuffer& other) {
  if (this == &other) return;
  Free();
  if (other.m_length < 1) return;
  const int n = other.m_length + 1;
  m_buffer = new Ch[static_cast<size_t>(n)];
  std::memcpy(m_buffer, other.m_buffer, sizeof(Ch) * static_cast<size_t>(n));
  m_capacity = n;
  m_length = other.m_length;
}

template <class Ch>
const Ch* TStringBuffer<Ch>::Append(const Ch* text, int n) {
  if (!text) return m_buffer;
  int len = 0;
  if (n < 0) {
    len = TextLength(text);
  } else if (n > 0) {
    const Ch* zero = std::char_traits<Ch>::find(text, static_cast<size_t>(n), Ch{});
    len = zero ? static_cast<int>(zero - text) : n;
  }
  if (m_length + len < 1 || len == 0) return m_buffer;
  if (IsOwnBuffer(text)) {
    std::basic_string<Ch> copy(text, static_cast<size_t>(len));
    return Append(copy.c_str(), len);
  }
  Grow(m_length + len + 1);
  std::memcpy(m_buffer + m_length, text, sizeof(Ch) * static_cast<size_t>(len));
  m_length += len;
  m_buffer[m_length] = 0;
  return m_buffer;
}

template <class Ch>
void TStringBuffer<Ch>::AppendChar(Ch c) {
  if (!c) return;
  Grow(m_length + 2);
  m_buffer[m_length++] = c;
  m_buffer[m_length] = 0;
}

template <class Ch>
const Ch* TStringBuffer<Ch>::AppendRepeat(Ch c, int count) {
  if (count <= 0 || !c) return m_buffer;
  if (m_length + count + 1 > m_capacity) Grow(m_length + count + 1);
  for (int i = 0; i < count; ++i) m_buffer[m_length++] = c;
  m_buffer[m_length] = 0;
  return m_buffer;
}

template <class Ch>
void TStringBuffer<Ch>::Insert(const Ch* text, int position, int n) {
  if (!text) return;
  if (position < 0 || position > m_length) position = m_length;
  int len = 0;
  if (n < 0) {
    len = TextLength(text);
  } else {
    while (len < n && text[len]) ++len;
  }
  if (len == 0) return;
  if (IsOwnBuffer(text)) {
    std::basic_string<Ch> copy(text, static_cast<size_t>(len));
    Insert(copy.c_str(), position, len);
    return;
  }
  Grow(m_length + len + 1);
  std::memmove(m_buffer + position + len, m_buffer + position,
               sizeof(Ch) * static_cast<size_t>(m_length - position + 1));
  std::memcpy(m_buffer + position, text, sizeof(Ch) * static_cast<size_t>(len));
  m_length += len;
}

template <class Ch>
void TStringBuffer<Ch>::Delete(int position, int count) {
  if (position < 0 || position >= m_length || count <= 0) return;
  if (count > m_length - position) count = m_length - position;
  std::memmove(m_buffer + position, m_buffer + position + count,
               sizeof(Ch) * static_cast<size_t>(m_length - position - count + 1));
  m_length -= count;
}

template <class Ch>
int TStringBuffer<Ch>::Replace(const Ch* find, const Ch* replacement) {
  if (!find || !*find) return 0;
  std::basic_string<Ch> what(find), with(replacement ? replacement : find + TextLength(find));
  int findLen = static_cast<int>(what.size());
  int count = 0;
  int position = 0;
  while (position <= m_length) {
    int at = Find(what.c_str(), position, true);
    if (at < 0) break;
    ++count;
    Delete(at, findLen);
    Insert(with.c_str(), at, static_cast<int>(with.size()));
    position = at + static_cast<int>(with.size());
  }
  return count;
}

template <class Ch>
int TStringBuffer<Ch>::ReplaceChar(Ch from, Ch to) {
  if (!from) return 0;
  int count = 0;
  for (int i = 0; i < m_length; ++i) {
    if (m_buffer[i] == from) {
      m_buffer[i] = to;
      ++count;
    }
  }
  if (!to && count > 0) m_length = TextLength(m_buffer);
  return count;
}

template <class Ch>
int TStringBuffer<Ch>::Find(const Ch* text, int start, bool caseSensitive) const {
  if (!text || start < 0 || start > m_length) return -1;
  int n = TextLength(text);
  for (int i = start; i + n <= m_length; ++i) {
    if (MatchAt(m_buffer + i, text, n, caseSensitive)) return i;
  }
  return -1;
}

template <class Ch>
int TStringBuffer<Ch>::FindChar(Ch c, int start, bool caseSensitive) const {
  Ch text[2] = {c, 0};
  if (!c) return -1;
  return Find(text, start, caseSensitive);
}

template <class Ch>
void TStringBuffer<Ch>::AssignMid(const Ch* source, int start, int count) {
  if (!source) return;
  int len = TextLength(source);
  if (start < 0) start = 0;
  if (start > len) start = len;
  if (count < 0 || count > len - start) count = len - start;
  Assign(source + start, count);
}

template <class Ch>
void TStringBuffer<Ch>::TrimLeft() {
  int i = 0;
  while (i < m_length && IsStringSpace(m_buffer[i])) ++i;
  if (i > 0) Delete(0, i);
}

template <class Ch>
void TStringBuffer<Ch>::TrimRight() {
  int n = m_length;
  while (n > 0 && IsStringSpace(m_buffer[n - 1])) --n;
  if (n < m_length) {
    m_length = n;
    m_buffer[n] = 0;
  }
}

template <class Ch>
void TStringBuffer<Ch>::MakeUpper() {
  Ch* p = GetBuffer(0);
  for (int i = 0; i < m_length; ++i) {
    if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<Ch>(p[i] - 32);
  }
  ReleaseBuffer();
}

template <class Ch>
void TStringBuffer<Ch>::MakeLower() {
  Ch* p = GetBuffer(0);
  for (int i = 0; i < m_length; ++i) p[i] = FoldAscii(p[i]);
  ReleaseBuffer();
}

template <class Ch>
void TStringBuffer<Ch>::Format(const Ch* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

template <class Ch>
void TStringBuffer<Ch>::FormatV(const Ch* format, va_list args) {
  Ch work[kFormatBufferSize];
  int n = FormatTextV(work, kFormatBufferSize, format, args);
  Assign(work, n);
}

template <class Ch>
void TStringBuffer<Ch>::AppendFormat(const Ch* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

template <class Ch>
void TStringBuffer<Ch>::AppendFormatV(const Ch* format, va_list args) {
  Ch work[kFormatBufferSize];
  int n = FormatTextV(work, kFormatBufferSize, format, args);
  Append(work, n);
}

template class TStringBuffer<char>;
template class TStringBuffer<char16_t>;

}  // namespace Ulvo

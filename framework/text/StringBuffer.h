// framework/text/StringBuffer.h: the storage template of the framework's narrow and wide
// strings (TStringBuffer<char>, TStringBuffer<char16_t>).
//
// A string owns its characters; an empty string points at one shared static zero character per
// width and costs no allocation. Capacity (terminator included) grows to the next multiple of
// 100 and never shrinks (but through AssignCompact); clearing keeps the buffer. A text that grows beyond 64K characters
// grows by half its capacity at least, so that building a long one costs time in proportion to
// its length. While a writable buffer is lent out
// (GetBuffer or CBuffer) the length is stale until ReleaseBuffer recomputes it.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace Ulvo {

template <class Ch>
class TStringBuffer {
 public:
  TStringBuffer() noexcept = default;
  TStringBuffer(const TStringBuffer& other);
  TStringBuffer(TStringBuffer&& other) noexcept;
  ~TStringBuffer();

  /// Characters before the terminator.
  int GetLength() const { return m_length; }
  /// Characters allocated, terminator included; 0 for the shared empty buffer.
  int GetCapacity() const { return m_capacity; }
  bool IsEmpty() const { return m_length == 0; }
  /// The terminated text; never null.
  const Ch* GetText() const { return m_buffer; }
  const Ch* c_str() const { return m_buffer; }
  operator const Ch*() const { return m_buffer; }
  /// True while a writable buffer is lent out.
  bool IsBufferLent() const { return m_lent; }

  /// Makes room for `n` characters, terminator included.
  void Reserve(int n);
  /// Lends the writable buffer, with room for at least `n` characters (n < 1: as it is).
  Ch* GetBuffer(int n);
  /// Gives the buffer back; the length is recounted up to the first zero character.
  int ReleaseBuffer();

  /// Empties the text, keeping the buffer.
  void Clear();
  /// Replaces the text by a terminated text (null or empty: clears).
  void Assign(const Ch* text);
  /// Replaces the text by `n` characters of `text` (which need not be terminated).
  void Assign(const Ch* text, int n);
  void Assign(const TStringBuffer& other);
  /// Replaces the text by a copy of `other` in a buffer of its size alone: for a text that is
  /// kept as it is, one of many (a tree's), where the steps of 100 would cost more than it.
  void AssignCompact(const TStringBuffer& other);

  /// Appends at most `n` characters of `text` (all when n < 0); returns the buffer.
  const Ch* Append(const Ch* text, int n = -1);
  const Ch* Append(const TStringBuffer& other) { return Append(other.m_buffer, other.m_length); }
  /// Appends one character.
  void AppendChar(Ch c);
  /// Appends `count` copies of `c`; returns the buffer.
  const Ch* AppendRepeat(Ch c, int count);
  /// Inserts at most `n` characters of `text` before `position` (-1: at the end).
  void Insert(const Ch* text, int position, int n = -1);
  /// Removes `count` characters from `position`, never past the end.
  void Delete(int position, int count);
  /// Replaces every occurrence of `find` by `replacement`; the replacement text is never searched
  /// again. Returns the number of replacements (0 for a null or empty find text).
  int Replace(const Ch* find, const Ch* replacement);
  /// Replaces every occurrence of one character by another; the zero character replaces nothing.
  int ReplaceChar(Ch from, Ch to);

  /// Index of the first occurrence of `text` at or after `start`, or -1. Without the case flag
  /// the ASCII letters compare without case.
  int Find(const Ch* text, int start = 0, bool caseSensitive = true) const;
  int FindChar(Ch c, int start = 0, bool caseSensitive = true) const;
  /// Assigns `count` characters of `source` from `start` (both clamped; count -1: to the end).
  void AssignMid(const Ch* source, int start, int count);

  void TrimLeft();
  void TrimRight();
  void Trim() {
    TrimRight();
    TrimLeft();
  }
  void MakeUpper();
  void MakeLower();

  /// printf-style formatting (framework rules, see Format.h) through a 5,000-character work
  /// buffer; a longer result is cut.
  void Format(const Ch* format, ...);
  void FormatV(const Ch* format, va_list args);
  /// Appends formatted text.
  void AppendFormat(const Ch* format, ...);
  void AppendFormatV(const Ch* format, va_list args);

  Ch operator[](int index) const { return m_buffer[index]; }

  /// Lends the writable buffer for the guard's lifetime.
  class CBuffer {
   public:
    CBuffer(TStringBuffer& string, int n) : m_string(string), m_buffer(string.GetBuffer(n)) {}
    ~CBuffer() { m_string.ReleaseBuffer(); }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;
    Ch* Get() const { return m_buffer; }
    operator Ch*() const { return m_buffer; }

   private:
    TStringBuffer& m_string;
    Ch* m_buffer;
  };

 protected:
  TStringBuffer& operator=(const TStringBuffer&) = delete;
  void MoveFrom(TStringBuffer& other) noexcept;
  void Free() noexcept;
  /// Reserve for a text that grows to `n` characters, terminator included.
  void Grow(int n);
  bool IsOwnBuffer(const Ch* p) const { return p >= m_buffer && p <= m_buffer + m_length && m_capacity > 0; }

  bool m_lent = false;
  int32_t m_capacity = 0;
  int32_t m_length = 0;
  Ch* m_buffer = s_empty;

  static Ch s_empty[1];
};

extern template class TStringBuffer<char>;
extern template class TStringBuffer<char16_t>;

}  // namespace Ulvo

// rules/values/FixedText.h: Ulvo::CFixedText, an immutable text that takes exactly the room it
// needs. Compiled programs hold thousands of short names and constants; a CWString rounds every
// buffer up to a hundred characters, which made those texts most of a program's heap. An empty
// text allocates nothing, nor do the few names that every rule file writes again and again.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/text/String.h"

namespace Ulvo {

class CFixedText {
 public:
  CFixedText() noexcept = default;
  /// A copy of the terminated `text` (null: empty).
  explicit CFixedText(const char16_t* text);
  /// A copy of `text`, which may hold zero characters.
  explicit CFixedText(std::u16string_view text);
  ~CFixedText();
  CFixedText(const CFixedText& other) : CFixedText(other.View()) {}
  CFixedText(CFixedText&& other) noexcept;
  CFixedText& operator=(const CFixedText&) = delete;
  CFixedText& operator=(CFixedText&& other) noexcept;

  /// The terminated text; never null.
  const char16_t* GetText() const { return m_text; }
  operator const char16_t*() const { return m_text; }
  int32_t GetLength() const;
  bool IsEmpty() const { return GetLength() == 0; }
  std::u16string_view View() const { return {m_text, static_cast<size_t>(GetLength())}; }
  /// A string of its own, for callers that change or keep it.
  CWString ToString() const;

  friend bool operator==(const CFixedText& a, std::u16string_view b) { return a.View() == b; }
  friend bool operator==(const CFixedText& a, const char16_t* b) { return a.View() == std::u16string_view(b ? b : u""); }
  friend bool operator==(const CFixedText& a, const CWString& b) { return a.View() == b.View(); }
  friend bool operator==(const CFixedText& a, const CFixedText& b) { return a.View() == b.View(); }

 private:
  // The length goes in the two characters before the text, so that a text costs one pointer.
  // Its top bit marks a text cut from a compiling program's arena, which goes with the arena.
  static constexpr int kLengthChars = 2;
  static constexpr uint32_t kInArena = 0x80000000u;
  static_assert(sizeof(int32_t) == kLengthChars * sizeof(char16_t));
  static const char16_t s_empty[kLengthChars + 1];

  /// The text of a name that rule files write hundreds of times, kept once for every copy, or
  /// null.
  static const char16_t* SharedText(std::u16string_view text);
  /// The text is one of the shared ones (or the empty one): nothing to free.
  bool IsShared() const;

  const char16_t* m_text = s_empty + kLengthChars;
};

inline int32_t CFixedText::GetLength() const {
  uint32_t length;
  std::memcpy(&length, m_text - kLengthChars, sizeof length);
  return static_cast<int32_t>(length & ~kInArena);
}

}  // namespace Ulvo

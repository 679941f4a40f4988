// rules/values/FixedText.cpp: the exact-size immutable text.
#include "rules/values/FixedText.h"

#include <algorithm>
#include <utility>

namespace Ulvo {

const char16_t CFixedText::s_empty[kLengthChars + 1] = {0, 0, 0};

CFixedText::CFixedText(const char16_t* text) : CFixedText(std::u16string_view(text ? text : u"")) {}

CFixedText::CFixedText(std::u16string_view text) {
  if (text.empty()) return;
  char16_t* block = new char16_t[kLengthChars + text.size() + 1];
  int32_t length = static_cast<int32_t>(text.size());
  std::memcpy(block, &length, sizeof length);
  std::copy(text.begin(), text.end(), block + kLengthChars);
  block[kLengthChars + text.size()] = 0;
  m_text = block + kLengthChars;
}

CFixedText::~CFixedText() {
  if (m_text != s_empty + kLengthChars) delete[] (m_text - kLengthChars);
}

CFixedText::CFixedText(CFixedText&& other) noexcept : m_text(std::exchange(other.m_text, s_empty + kLengthChars)) {}

CFixedText& CFixedText::operator=(CFixedText&& other) noexcept {
  if (this != &other) {
    CFixedText gone(std::move(*this));
    m_text = std::exchange(other.m_text, s_empty + kLengthChars);
  }
  return *this;
}

CWString CFixedText::ToString() const {
  CWString text;
  text.Assign(m_text, GetLength());
  return text;
}

}  // namespace Ulvo

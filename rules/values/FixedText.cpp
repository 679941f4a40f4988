// rules/values/FixedText.cpp: the exact-size immutable text.
#include "rules/values/FixedText.h"

#include <algorithm>
#include <utility>

namespace Ulvo {

const char16_t CFixedText::s_empty[1] = {0};

CFixedText::CFixedText(const char16_t* text) : CFixedText(std::u16string_view(text ? text : u"")) {}

CFixedText::CFixedText(std::u16string_view text) {
  if (text.empty()) return;
  char16_t* copy = new char16_t[text.size() + 1];
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = 0;
  m_text = copy;
  m_length = static_cast<int32_t>(text.size());
}

CFixedText::~CFixedText() {
  if (m_text != s_empty) delete[] m_text;
}

CFixedText::CFixedText(CFixedText&& other) noexcept
    : m_text(std::exchange(other.m_text, s_empty)), m_length(std::exchange(other.m_length, 0)) {}

CFixedText& CFixedText::operator=(CFixedText&& other) noexcept {
  if (this != &other) {
    CFixedText gone(std::move(*this));
    m_text = std::exchange(other.m_text, s_empty);
    m_length = std::exchange(other.m_length, 0);
  }
  return *this;
}

CWString CFixedText::ToString() const {
  CWString text;
  text.Assign(m_text, m_length);
  return text;
}

}  // namespace Ulvo

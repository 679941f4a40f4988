// graphics/fonts/EncodedString.cpp: runs of font codes and their conversion between encodings.

#include "graphics/fonts/EncodedString.h"

#include "graphics/fonts/Encoding.h"

#include <cstring>

namespace Ulvo {

// A null text gives an empty run that still has its encoding. The cast to unsigned char prevents
// sign extension: byte 0xE9 becomes code 0x00E9, not 0xFFE9.
CEncodedString::CEncodedString(const char* text, const CEncoding* encoding) : m_encoding(encoding) {
  if (!text) return;
  size_t n = std::strlen(text);
  m_text.Reserve(static_cast<int>(n) + 1);
  for (size_t i = 0; i < n; ++i) m_text.AppendChar(static_cast<unsigned char>(text[i]));
}

CEncodedString::CEncodedString(const char16_t* text, const CEncoding* encoding) : m_text(text), m_encoding(encoding) {}

CEncodedString::CEncodedString(char16_t character, const CEncoding* encoding) : m_encoding(encoding) {
  // For example, U+F741 becomes code 0x41 in "Unknown". The other constructors do not make this
  // substitution.
  if (encoding && character >= 0xF700 && character <= 0xF7FF && std::strcmp(encoding->GetName(), "ZRCode") == 0) {
    m_encoding = GetEncodingList().FindByName("Unknown");
    character = static_cast<char16_t>(character - 0xF700);
  }
  m_text.AppendChar(character);
}

namespace {

void AppendConverted(CWString& out, const CWString& text, const CEncoding* from, const CEncoding* to) {
  // Without both encodings nothing is appended, so a conversion from or to null leaves an empty
  // run.
  if (!from || !to) return;
  out.Reserve(out.GetLength() + text.GetLength() + 1);
  for (int i = 0; i < text.GetLength(); ++i) {
    char16_t u = from->ToUnicode(text[i]);
    // Code 0 means that the target lacks the character, so it can never be stored as a converted
    // code.
    uint16_t code = to->FromUnicode(u, 0);
    if (code != 0) out.AppendChar(code);
  }
}

}  // namespace

void CEncodedString::ConvertTo(const CEncoding* target) {
  if (target == m_encoding) return;
  CWString converted;
  AppendConverted(converted, m_text, m_encoding, target);
  m_text = std::move(converted);
  m_encoding = target;
}

void CEncodedString::AssignConverted(const CEncodedString& source, const CEncoding* target) {
  // Clearing m_text below would destroy the source if it is this object. With equal encodings the
  // plain copy also keeps codes that a round trip through characters would drop.
  if (&source == this || target == source.m_encoding) {
    *this = source;
    ConvertTo(target);
    return;
  }
  m_text.Clear();
  AppendConverted(m_text, source.m_text, source.m_encoding, target);
  m_encoding = target;
}

void CEncodedString::GetBytes(CString& out) const {
  out.Clear();
  out.Reserve(m_text.GetLength() + 1);
  for (int i = 0; i < m_text.GetLength(); ++i) out.AppendChar(static_cast<char>(m_text[i] & 0xFF));
}

}  // namespace Ulvo

// renderer/equation/SpeechBookmark.cpp: bookmark numbers as text and back.

#include "renderer/equation/SpeechBookmark.h"

namespace {

// Converts bookmark numbers between decimal text and their 32-bit form. Reading accepts any text
// and yields some number, so callers get no parse error; the clear-all test compares that number,
// not the spelling.
bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

CSpeechBookmark CSpeechBookmark::Read(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - u'0');
    if (value > UINT32_MAX) value = UINT32_MAX + uint64_t{1};  // saturated; keeps growing bounded
  }
  uint32_t number = value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
  // Unsigned negation wraps, so "-268435456" becomes 0xF0000000, the clear-all number.
  if (negative) number = 0u - number;
  return CSpeechBookmark(number);
}

Ulvo::CWString CSpeechBookmark::ToText() const {
  Ulvo::CWString text;
  // A number with slot 3 set has bit 31 set and therefore prints as negative.
  text.Format(u"%d", static_cast<int32_t>(m_number));
  return text;
}

Ulvo::CWString FormatBookmark(bool flag0, bool flag1, bool flag2, bool flag3, uint32_t serial, uint32_t count) {
  // Make masks its fields, so without this check serial 1048576 would silently turn into serial 0.
  if (serial > CSpeechBookmark::kMaxSerial || count > CSpeechBookmark::kMaxCount) return CSpeechBookmark().ToText();
  // Flag 0 alone with serial 5 and count 2 gives 0x10000502, written as "268436738".
  const uint32_t slots = (flag0 ? 1u : 0u) | (flag1 ? 2u : 0u) | (flag2 ? 4u : 0u) | (flag3 ? 8u : 0u);
  return CSpeechBookmark::Make(slots, serial, count).ToText();
}

Ulvo::CWString FormatCurrentBookmark() { return CSpeechBookmark(CSpeechBookmark::kClearAll).ToText(); }

bool IsClearAllBookmark(std::u16string_view text) { return CSpeechBookmark::Read(text).IsClearAll(); }

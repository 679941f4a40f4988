// renderer/equation/RendererClient.cpp: the antialias option text and the BSTR conversions.

#include "renderer/equation/RendererClient.h"

#include "framework/text/CodePage.h"
#include "framework/text/StringUtils.h"
#include "renderer/equation/Supersampling.h"

uint16_t AntialiasFlagsFromText(const char* text) {
  if (text == nullptr) return kAntialiasNever;
  if (Ulvo::StrICmpAscii(text, "true") == 0) return kAntialiasAlways;
  if (Ulvo::StrICmpAscii(text, "automatic") == 0) return kAntialiasAutomatic;
  return kAntialiasNever;
}

namespace {

// The UTF-16 units of UTF-8 text, or writes them when `out` is given: ASCII a byte at a time,
// the rest decoded as the framework's conversion does, which ends at a sequence the text cuts.
size_t ConvertUtf8(const unsigned char* p, const unsigned char* end, char16_t* out) {
  size_t units = 0;
  while (p < end) {
    if (*p < 0x80) {
      if (out) out[units] = *p;
      ++units;
      ++p;
      continue;
    }
    int length = 0;
    const int32_t cp = Ulvo::DecodeUtf8(p, end, length);
    if (cp < 0) break;
    if (cp >= 0x10000) {
      if (out) {
        out[units] = Ulvo::HighSurrogateOf(static_cast<uint32_t>(cp));
        out[units + 1] = Ulvo::LowSurrogateOf(static_cast<uint32_t>(cp));
      }
      units += 2;
    } else {
      if (out) out[units] = static_cast<char16_t>(cp);
      ++units;
    }
    p += length;
  }
  return units;
}

}  // namespace

CComBSTR MakeBSTR(const Ulvo::CString& text) {
  // Made in place: the MathML of an element is several KiB, converted for every element.
  const auto* begin = reinterpret_cast<const unsigned char*>(text.GetText());
  const unsigned char* end = begin + text.GetLength();
  const size_t units = ConvertUtf8(begin, end, nullptr);
  CComBSTR made;
  made.Attach(SysAllocStringLen(nullptr, static_cast<UINT>(units)));
  if (made) ConvertUtf8(begin, end, made);
  return made;
}

Ulvo::CString FromBSTR(BSTR text) {
  Ulvo::CString narrow;
  if (text != nullptr) narrow.AssignWide(text, static_cast<int>(SysStringLen(text)));
  return narrow;
}

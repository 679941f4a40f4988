// renderer/equation/RendererClient.cpp: the antialias option text and the BSTR conversions.

#include "renderer/equation/RendererClient.h"

#include <cstdint>
#include <cstring>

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

// The UTF-16 units of UTF-8 text, written to `out` with kWrite: ASCII copied as it is,
// the rest decoded as the framework's conversion does, which ends at a sequence the text cuts.
template <bool kWrite>
size_t ConvertUtf8(const unsigned char* p, const unsigned char* end, char16_t* out) {
  size_t units = 0;
  while (p < end) {
    // Eight bytes at a time while they are all ASCII.
    if (end - p >= 8) {
      uint64_t eight = 0;
      std::memcpy(&eight, p, 8);
      if ((eight & 0x8080808080808080ull) == 0) {
        if constexpr (kWrite)
          for (int k = 0; k < 8; ++k) out[units + k] = p[k];
        units += 8;
        p += 8;
        continue;
      }
    }
    if (*p < 0x80) {
      if constexpr (kWrite) out[units] = *p;
      ++units;
      ++p;
      continue;
    }
    int length = 0;
    const int32_t cp = Ulvo::DecodeUtf8(p, end, length);
    if (cp < 0) break;
    if (cp >= 0x10000) {
      if constexpr (kWrite) {
        out[units] = Ulvo::HighSurrogateOf(static_cast<uint32_t>(cp));
        out[units + 1] = Ulvo::LowSurrogateOf(static_cast<uint32_t>(cp));
      }
      units += 2;
    } else {
      if constexpr (kWrite) out[units] = static_cast<char16_t>(cp);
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
  const size_t units = ConvertUtf8<false>(begin, end, nullptr);
  CComBSTR made;
  made.Attach(SysAllocStringLen(nullptr, static_cast<UINT>(units)));
  if (made) ConvertUtf8<true>(begin, end, made);
  return made;
}

Ulvo::CString FromBSTR(BSTR text) {
  Ulvo::CString narrow;
  if (text != nullptr) narrow.AssignWide(text, static_cast<int>(SysStringLen(text)));
  return narrow;
}

// renderer/tests/DrawnImageTest.cpp: drawing MathML text and measuring the ink of one colour.

#include "renderer/tests/DrawnImageTest.h"

#include <algorithm>

#include "framework/text/CodePage.h"
#include "renderer/equation/Supersampling.h"

namespace Ulvo::Testing {

bool IsInk(uint32_t argb, EInk ink) {
  const int r = static_cast<int>(argb >> 16 & 0xFF), g = static_cast<int>(argb >> 8 & 0xFF),
            b = static_cast<int>(argb & 0xFF);
  constexpr int kHue = 60;
  switch (ink) {
    case EInk::kRed: return r - g > kHue && r - b > kHue;
    case EInk::kGreen: return g - r > kHue && g - b > kHue;
    case EInk::kBlue: return b - r > kHue && b - g > kHue;
    case EInk::kAny: return std::min({r, g, b}) < 255 - kHue;
  }
  return false;
}

ImageTestSupport::SPixels DrawnImageTest::Draw(const std::string& body, double points, bool antialias,
                                               const std::u16string& mathAttributes, const char16_t* breakWidth) {
  SCOPED_TRACE(body);
  std::u16string mathml(Ulvo::Utf16LengthOfUtf8(body.data(), body.size()), u'\0');
  Ulvo::Utf8ToUtf16(body.data(), body.size(), mathml.data(), mathml.size() + 1);
  return DrawPNG(mathml, points, antialias ? kAntialiasAlways : kAntialiasNever, mathAttributes, breakWidth);
}

SInkBox DrawnImageTest::Ink(const ImageTestSupport::SPixels& pixels, EInk ink) {
  SInkBox box;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (!IsInk(pixels.argb[static_cast<size_t>(y) * pixels.width + x], ink)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

bool DrawnImageTest::InkClearOfTopAndBottom(const ImageTestSupport::SPixels& pixels) {
  const SInkBox all = Ink(pixels, EInk::kAny);
  return !all.Empty() && all.top > 0 && all.bottom < pixels.height;
}

}  // namespace Ulvo::Testing

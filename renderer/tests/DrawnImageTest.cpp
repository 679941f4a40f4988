// renderer/tests/DrawnImageTest.cpp: drawing MathML text and measuring the ink of one colour.

#include "renderer/tests/DrawnImageTest.h"

#include <algorithm>
#include <vector>

#include "framework/text/CodePage.h"
#include "renderer/equation/Supersampling.h"

namespace Ulvo::Testing {

// Alpha is ignored. A colour's channel must exceed both others by more than 60, so a half-covered
// red edge on white, 0xFFFF8080, counts (255 - 128 = 127), while the faint 0xFFFFE0E0 (31) does
// not.
bool IsInk(uint32_t argb, EInk ink) {
  const int r = static_cast<int>(argb >> 16 & 0xFF), g = static_cast<int>(argb >> 8 & 0xFF),
            b = static_cast<int>(argb & 0xFF);
  constexpr int kHue = 60;
  switch (ink) {
    case EInk::kRed: return r - g > kHue && r - b > kHue;
    case EInk::kGreen: return g - r > kHue && g - b > kHue;
    case EInk::kBlue: return b - r > kHue && b - g > kHue;
    // One channel below 195 is enough, so black, grey and strongly coloured pixels all count.
    case EInk::kAny: return std::min({r, g, b}) < 255 - kHue;
  }
  return false;
}

ImageTestSupport::SPixels DrawnImageTest::Draw(const std::string& body, double points, bool antialias,
                                               const std::u16string& mathAttributes, const char16_t* breakWidth) {
  SCOPED_TRACE(body);
  std::u16string mathml(Ulvo::Utf16LengthOfUtf8(body.data(), body.size()), u'\0');
  // The size passed includes the string's own terminator slot, which may hold nothing but a null.
  Ulvo::Utf8ToUtf16(body.data(), body.size(), mathml.data(), mathml.size() + 1);
  return DrawPNG(mathml, points, antialias ? kAntialiasAlways : kAntialiasNever, mathAttributes, breakWidth);
}

SInkBox DrawnImageTest::Ink(const ImageTestSupport::SPixels& pixels, EInk ink) {
  // Without a matching pixel the box keeps its inverted limits and is Empty(); check that before
  // subtracting its edges, which would overflow.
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

int DrawnImageTest::InkClearance(const ImageTestSupport::SPixels& pixels, EInk left, EInk right) {
  // Per pixel row the rightmost ink of `left` and the leftmost of `right`.
  std::vector<int> lastLeft(static_cast<size_t>(pixels.height), -1), firstRight(static_cast<size_t>(pixels.height), -1);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const uint32_t argb = pixels.argb[static_cast<size_t>(y) * pixels.width + x];
      // x ascends, so overwriting leaves the rightmost column, while the test below keeps the
      // first hit; -1 marks a row without that ink.
      if (IsInk(argb, left)) lastLeft[static_cast<size_t>(y)] = x;
      if (firstRight[static_cast<size_t>(y)] < 0 && IsInk(argb, right)) firstRight[static_cast<size_t>(y)] = x;
    }
  }
  int clearance = INT_MAX;
  for (int y = 0; y < pixels.height; ++y) {
    if (lastLeft[static_cast<size_t>(y)] < 0) continue;
    // Neighbouring rows are included so that inks meeting diagonally count as touching. Columns 10
    // and 13 give 13 - 10 - 1 = 2 blank columns; overlapping inks give a negative result.
    for (int row = std::max(y - 1, 0); row <= std::min(y + 1, pixels.height - 1); ++row) {
      if (firstRight[static_cast<size_t>(row)] >= 0)
        clearance = std::min(clearance, firstRight[static_cast<size_t>(row)] - lastLeft[static_cast<size_t>(y)] - 1);
    }
  }
  return clearance;
}

bool DrawnImageTest::InkClearOfTopAndBottom(const ImageTestSupport::SPixels& pixels) {
  const SInkBox all = Ink(pixels, EInk::kAny);
  // A blank image fails too. As bottom is exclusive, bottom == height means ink on the last row.
  return !all.Empty() && all.top > 0 && all.bottom < pixels.height;
}

}  // namespace Ulvo::Testing

// renderer/tests/DrawnImageTest.h: what the tests of drawn formulas share: MathML text in UTF-8
// drawn to a PNG image and decoded, and the ink of the pixels of one colour, so that elements
// painted in their own mathcolor can be measured.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "graphics/tests/ImageTestSupport.h"
#include "renderer/tests/RendererTestSupport.h"

namespace Ulvo::Testing {

enum class EInk { kRed, kGreen, kBlue, kAny };

/// The ink box of the pixels of one colour: left and top inclusive, right and bottom exclusive.
struct SInkBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool Empty() const { return right <= left; }
  int Height() const { return bottom - top; }
  /// Twice the middle, to stay in whole pixels.
  int Middle2() const { return top + bottom; }

  friend bool operator==(const SInkBox&, const SInkBox&) = default;
};

/// Whether a pixel is ink of the colour: antialiased edges keep the colour's hue.
bool IsInk(uint32_t argb, EInk ink);

class DrawnImageTest : public RendererTest {
 protected:
  /// DrawPNG of MathML text in UTF-8, at `points` and 96 dpi, supersampled when `antialias`;
  /// `mathAttributes` (" dir='rtl'") go on the math element, and lines break at `breakWidth`.
  ImageTestSupport::SPixels Draw(const std::string& body, double points = 24, bool antialias = false,
                                 const std::u16string& mathAttributes = u"", const char16_t* breakWidth = u"0px");

  static SInkBox Ink(const ImageTestSupport::SPixels& pixels, EInk ink);
  /// The fewest blank columns between ink of `left` and ink of `right` to its right in the same
  /// or a neighbouring pixel row, where the two inks come closest (their boxes may overlap);
  /// INT_MAX when no such rows hold both.
  static int InkClearance(const ImageTestSupport::SPixels& pixels, EInk left, EInk right);
  /// Nothing is drawn on the image's outermost rows: a glyph reaching them was cut off.
  static bool InkClearOfTopAndBottom(const ImageTestSupport::SPixels& pixels);
};

}  // namespace Ulvo::Testing

// Tests of tables in PNG images of MathML text, measured on the ink of elements in their own
// colour: adjacent table rows never touch whatever spacing they ask for.

#include <gtest/gtest.h>

#include <string>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnTableAndRadicalTest : public Ulvo::Testing::DrawnImageTest {};

TEST_F(DrawnTableAndRadicalTest, AdjacentRowsNeverTouchWhateverTheSpacing) {
  const struct {
    const char* upper;
    const char* lower;
  } rows[] = {
      {"<mfrac mathcolor='red'><mn>1</mn><mn>2</mn></mfrac>", "<mfrac mathcolor='blue'><mn>3</mn><mn>4</mn></mfrac>"},
      {"<msub mathcolor='red'><mi>x</mi><mn>1</mn></msub>", "<msup mathcolor='blue'><mi>X</mi><mn>2</mn></msup>"},
  };
  for (const auto& row : rows) {
    for (const char* spacing : {"0pt", "0ex", "1px"}) {
      for (const char* align : {"baseline", "top", "bottom", "center", "axis"}) {
        const std::string table = std::string("<mtable rowspacing='") + spacing + "'><mtr rowalign='" + align +
                                  "'><mtd>" + row.upper + "</mtd></mtr><mtr rowalign='" + align + "'><mtd>" +
                                  row.lower + "</mtd></mtr></mtable>";
        SCOPED_TRACE(table);
        const ImageTestSupport::SPixels pixels = Draw(table);
        const SInkBox upper = Ink(pixels, EInk::kRed);
        const SInkBox lower = Ink(pixels, EInk::kBlue);
        ASSERT_FALSE(upper.Empty() || lower.Empty());
        EXPECT_GE(lower.top - upper.bottom, 1) << "blank pixel rows between the rows' ink";
      }
    }
  }
}

}  // namespace

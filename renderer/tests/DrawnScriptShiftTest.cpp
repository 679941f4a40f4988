// Tests of script shifts in the PNG image at 24 pt and 96 dpi, measured on the ink of parts painted
// in their own colour: mmultiscripts takes the shifts that msubsup takes.

#include <gtest/gtest.h>
#include <string>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnScriptShiftTest : public Ulvo::Testing::DrawnImageTest {};

TEST_F(DrawnScriptShiftTest, MultiscriptsTakeTheShiftsOfSubSup) {
  // The blue subscript and green superscript stand as high with either element, and nothing is
  // marked red as an attribute the element does not know.
  const char* const shifts[] = {"subscriptshift='300px'", "superscriptshift='2em'",
                                "subscriptshift='20px' superscriptshift='30px'", "subscriptshift='0.5ex'"};
  for (const char* shift : shifts) {
    SCOPED_TRACE(shift);
    const auto draw = [&](const char* element) {
      return Draw(std::string("<") + element + " " + shift +
                  "><mi>x</mi><mi mathcolor='blue'>a</mi><mi mathcolor='#00ff00'>b</mi></" + element + ">");
    };
    const ImageTestSupport::SPixels multi = draw("mmultiscripts");
    const ImageTestSupport::SPixels subsup = draw("msubsup");
    const SInkBox sub = Ink(multi, EInk::kBlue), subExpected = Ink(subsup, EInk::kBlue);
    const SInkBox sup = Ink(multi, EInk::kGreen), supExpected = Ink(subsup, EInk::kGreen);
    ASSERT_FALSE(sub.Empty() || sup.Empty() || subExpected.Empty() || supExpected.Empty());
    EXPECT_TRUE(Ink(multi, EInk::kRed).Empty());
    EXPECT_EQ(multi.height, subsup.height);
    EXPECT_EQ(sub.top, subExpected.top);
    EXPECT_EQ(sup.top, supExpected.top);
  }
}

}  // namespace

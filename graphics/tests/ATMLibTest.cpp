// Tests of the optional Type 1 font manager link: without its library every request answers
// false, quietly.

#include "graphics/fonts/ATMLib.h"

#include <gtest/gtest.h>

namespace {

using namespace Ulvo;

TEST(ATMLibTest, WithoutTheLibraryEveryRequestAnswersFalse) {
  CATMLib& library = GetATMLib();
  EXPECT_FALSE(library.IsAvailable());
  CString text;
  EXPECT_FALSE(library.GetPostScriptName("Nimbus Roman", 0, text));
  EXPECT_FALSE(library.GetFontPaths("Nimbus Roman", 3, text));
  EXPECT_TRUE(text.IsEmpty());
  int32_t major = 1, minor = 1;
  EXPECT_FALSE(library.GetType1FontVersion("Nimbus Roman", 0, major, minor));
  EXPECT_FALSE(library.ReadType1Version("/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1", major, minor));
  EXPECT_EQ(major, 0);
}

}  // namespace

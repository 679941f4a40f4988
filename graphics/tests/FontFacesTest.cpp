// Tests of the face-name tables: phi and set-minus faces and technology names.

#include "graphics/fonts/FontFaces.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

TEST(FontFacesTest, SwappedPhiFacesDrawTheOtherPhi) {
  EXPECT_EQ(MapPhiForFace("Palatino Linotype", 0x03C6), 0x03D5);
  EXPECT_EQ(MapPhiForFace("Palatino Linotype", 0x03D5), 0x03C6);
  EXPECT_EQ(MapPhiForFace("Calibri", 0x03D5), 0x03C6);
  EXPECT_EQ(MapPhiForFace("Calibri", 0x03C6), 0x03C6);
  EXPECT_EQ(MapPhiForFace("cm-roman", 0x03C6), 0x03D5);
  EXPECT_EQ(MapPhiForFace("palatino linotype", 0x03C6), 0x03C6);
  EXPECT_EQ(MapPhiForFace("Palatino Linotype", 0x03B1), 0x03B1);
  EXPECT_EQ(MapPhiForFace(nullptr, 0x03C6), 0x03C6);
}

TEST(FontFacesTest, FacesLackingAPhi) {
  EXPECT_TRUE(FaceLacksPhi("Calibri", 0x03C6));
  EXPECT_FALSE(FaceLacksPhi("Calibri", 0x03D5));
  EXPECT_TRUE(FaceLacksPhi("serif.bolditalic", 0x03D5));
  EXPECT_TRUE(FaceLacksPhi("SimSun", 0x03D5));
  EXPECT_FALSE(FaceLacksPhi("SimSun", 0x03B1));
  EXPECT_FALSE(FaceLacksPhi("Liberation Serif", 0x03C6));
}

TEST(FontFacesTest, OnlyTheSmallSetMinusFaceDrawsTheReverseSolidus) {
  const struct {
    const char* face;
    char16_t code;
    char16_t drawn;
  } cases[] = {
      {"STIXGeneral", 0x2216, 0x29F5}, {"STIXGeneral", 0x29F5, 0x29F5}, {"STIXGeneral", u'\\', u'\\'},
      {"stixgeneral", 0x2216, 0x2216}, {"Times New Roman", 0x2216, 0x2216}, {nullptr, 0x2216, 0x2216},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face != nullptr ? c.face : "(none)");
    EXPECT_EQ(MapSetMinusForFace(c.face, c.code), c.drawn);
  }
}

TEST(FontFacesTest, TechnologyNames) {
  EXPECT_STREQ(GetTechnologyName(0), "PostScript");
  EXPECT_STREQ(GetTechnologyName(2), "OpenType (PostScript)");
  EXPECT_STREQ(GetTechnologyName(3), "OpenType (TrueType)");
  EXPECT_STREQ(GetTechnologyName(7), "(unknown)");
  EXPECT_STREQ(GetTechnologyName(-1), "(unknown)");
}

}  // namespace
}  // namespace Ulvo

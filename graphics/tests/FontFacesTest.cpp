// Tests of the face-name tables: phi faces and technology names.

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

TEST(FontFacesTest, TechnologyNames) {
  EXPECT_STREQ(GetTechnologyName(0), "PostScript");
  EXPECT_STREQ(GetTechnologyName(2), "OpenType (PostScript)");
  EXPECT_STREQ(GetTechnologyName(3), "OpenType (TrueType)");
  EXPECT_STREQ(GetTechnologyName(7), "(unknown)");
  EXPECT_STREQ(GetTechnologyName(-1), "(unknown)");
}

}  // namespace
}  // namespace Ulvo

// Tests of face names resolved through the font mapper over the private font configuration:
// metric twins stand in for the faces they replace, but the mapper's answer to a name it does
// not know never counts as that face.

#include "graphics/fonts/FaceSubstitute.h"

#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/tests/FontTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Ulvo {
namespace {

class FaceSubstituteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::UseFontSet(Testing::kFontSetWithStix);
    InitFontsDefault(list, 0x18);
    ASSERT_GT(list.GetCount(), 0u);
  }
  std::string FaceFor(const char* name) {
    CSystemFont* font = FindFontForFace(list, name);
    return font ? font->GetFaceName().GetText() : "(none)";
  }
  CSystemFontList list;
};

TEST_F(FaceSubstituteTest, NamesResolveToTheirOwnFaceOrTheMappersTwin) {
  struct SCase {
    const char* name;
    const char* face;
  };
  const SCase cases[] = {
      {"Liberation Serif", "Liberation Serif"},
      {"liberation SERIF", "Liberation Serif"},
      {"Times New Roman", "Liberation Serif"},
      {"times new roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Standard Symbols PS", "Standard Symbols PS"},
      {"No Such Face Anywhere", "(none)"},
      {"", "(none)"},
      {nullptr, "(none)"},
      // Longer than a font request carries: its cut form must not stand for it.
      {"Times New Roman Times New Roman Extra", "(none)"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    EXPECT_EQ(FaceFor(c.name), c.face);
  }
}

TEST_F(FaceSubstituteTest, ATwinOutsideTheListIsNoAnswer) {
  const std::vector<CString> faces = {"STIXGeneral", "Standard Symbols PS"};
  list.Rebuild(15, true, 2, &faces);
  ASSERT_EQ(list.FindByName("Liberation Serif"), nullptr);
  EXPECT_EQ(FaceFor("Times New Roman"), "(none)");
  EXPECT_EQ(FaceFor("STIXGeneral"), "STIXGeneral");
}

TEST_F(FaceSubstituteTest, TheMapperNamesItsChoiceAndADefaultFace) {
  EXPECT_EQ(std::string(GetMapperFaceName("Times New Roman").GetText()), "Liberation Serif");
  EXPECT_FALSE(GetMapperFaceName(nullptr).IsEmpty());
  EXPECT_EQ(std::string(GetMapperFaceName("No Such Face Anywhere").GetText()),
            std::string(GetMapperFaceName("").GetText()));
}

}  // namespace
}  // namespace Ulvo

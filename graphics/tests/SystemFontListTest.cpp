// Tests of the installed-font lookups over the private font configuration.

#include "graphics/fonts/SystemFontList.h"

#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/tests/EncodingTestSupport.h"
#include "graphics/tests/FontTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Ulvo {
namespace {

// Runs the lookups of a font list that is built anew for each test from a font set containing the
// STIX faces. The setup chooses the font set, then resets the preferred faces, then fills the
// list, so the list is built from known state. Lookups hand back pointers to fonts or null when
// nothing fits. The class lookup also keeps its answer until the list is rebuilt.
class SystemFontListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::UseFontSet(Testing::kFontSetWithStix);
    // Preferred faces are switched off by one of the tests, and the setting lies outside the list,
    // so it is restored before each test.
    ResetPreferredFaces();
    InitFontsDefault(list, 0x18);
    ASSERT_GT(list.GetCount(), 0u);
  }
  CSystemFontList list;
};

TEST_F(SystemFontListTest, FacesAreFoundWithoutRegardToCase) {
  CSystemFont* font = list.FindByName("liberation serif");
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetFaceName().GetText(), "Liberation Serif");
  // The whole face name has to match; a leading part of it finds nothing.
  EXPECT_EQ(list.FindByName("Liberation"), nullptr);
  EXPECT_EQ(list.FindByName(nullptr), nullptr);
}

TEST_F(SystemFontListTest, LookupsByCharacterEncodingAndClass) {
  CSystemFont* forA = list.FindFontForChar(u'A');
  ASSERT_NE(forA, nullptr);
  EXPECT_TRUE(forA->GetEncoding()->HasAnyInRange(u'A', u'A'));
  // U+4E00 is a CJK ideograph, which no font of this set encodes.
  EXPECT_EQ(list.FindFontForChar(0x4E00), nullptr);
  EXPECT_EQ(list.FindByEncoding(forA->GetEncoding()), forA);
  EXPECT_EQ(list.FindByEncoding(nullptr), nullptr);
  CSystemFont* sans = list.FindByClass(kFontClassSans);
  ASSERT_NE(sans, nullptr);
  EXPECT_EQ(sans->GetClass(), kFontClassSans);
}

TEST_F(SystemFontListTest, ClassFontsComeFromThePreferredFacesUntilTheyAreSwitchedOff) {
  ASSERT_TRUE(ArePreferredFacesEnabled());
  ASSERT_NE(list.GetFontForClass(kFontClassSerif), nullptr);
  EXPECT_STREQ(list.GetFontForClass(kFontClassSerif)->GetFaceName().GetText(), "STIXGeneral");
  ASSERT_NE(list.GetFontForClass(kFontClassVariants), nullptr);
  EXPECT_STREQ(list.GetFontForClass(kFontClassVariants)->GetFaceName().GetText(), "STIXVariants");
  // No preferred sans-serif or fixed-pitch face is installed: the first installed face of the
  // class, not the preferred serif face.
  CSystemFont* sansBefore = list.GetFontForClass(kFontClassSans);
  ASSERT_NE(sansBefore, nullptr);
  EXPECT_EQ(sansBefore->GetClass(), kFontClassSans);
  ASSERT_NE(list.GetFontForClass(kFontClassFixed), nullptr);
  EXPECT_EQ(list.GetFontForClass(kFontClassFixed)->GetClass(), kFontClassFixed);
  // A class number without fonts gives null, not a fallback font.
  EXPECT_EQ(list.GetFontForClass(5), nullptr);

  DisablePreferredFaces();
  EXPECT_EQ(list.GetFontForClass(kFontClassSans), sansBefore) << "cached until rebuilt";
  // The rebuild drops the kept class fonts. With preferred faces off, the class lookup then agrees
  // with the plain search by class.
  list.Rebuild(15, true, 3, nullptr);
  CSystemFont* sans = list.GetFontForClass(kFontClassSans);
  ASSERT_NE(sans, nullptr);
  EXPECT_EQ(sans, list.FindByClass(kFontClassSans));
}

TEST_F(SystemFontListTest, HasGlyphTestsTheMinusSignItself) {
  CSystemFont* font = list.FindByName("Liberation Serif");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(HasGlyph(*font, 0x2212));
  EXPECT_TRUE(HasGlyph(*font, u'a'));

  // An encoding with kappa but no minus sign shows no minus sign.
  CEncoding* saved = font->GetEncoding();
  int32_t origin = font->GetEncodingOrigin();
  auto* kappaOnly = new CByteEncoding("Test.KappaOnly");
  Testing::CUnregister guard(kappaOnly);
  // The one mapping in this encoding, byte 0x6B to kappa. The font file still has a minus sign, so
  // the false result below shows that HasGlyph goes by the encoding.
  kappaOnly->StoreMapping(0x6B, 0x03BA);
  font->SetEncoding(kappaOnly, origin);
  EXPECT_TRUE(HasGlyph(*font, 0x03BA));
  EXPECT_FALSE(HasGlyph(*font, 0x2212));
  // Must come before `guard` goes out of scope, so that the font no longer refers to the test
  // encoding by then.
  font->SetEncoding(saved, origin);
}

TEST_F(SystemFontListTest, MainFontCheckLooksAtTheFirstFont) {
  EXPECT_TRUE(FontListHasLatinMainFont(list));
  CSystemFontList empty;
  // An empty list has no first font, so the check answers false and the main font is null.
  EXPECT_FALSE(FontListHasLatinMainFont(empty));
  EXPECT_EQ(empty.GetMainFont(), nullptr);
}

TEST_F(SystemFontListTest, EveryRebuildAndDestructionMovesTheRebuildCount) {
  const uint64_t before = CSystemFontList::GetRebuildCount();
  InitFontsDefault(list, 0x18);
  const uint64_t afterSetUp = CSystemFontList::GetRebuildCount();
  EXPECT_GT(afterSetUp, before);
  EXPECT_EQ(CSystemFontList::GetRebuildCount(), afterSetUp) << "reading the count moves nothing";
  { CSystemFontList other; }
  // The list in the block above was never filled, yet its end moves the count. How far the count
  // moves is left open.
  EXPECT_GT(CSystemFontList::GetRebuildCount(), afterSetUp);
}

// The block runs in a child process, so std::exit runs the destructors of static objects there,
// and a crash among them shows up as a wrong exit status.
TEST(SystemFontListExitTest, TheProcessWideListEndsCleanlyAfterTheCharacterNamesWereLoaded) {
  // The list is made before main, so it ends after the statics made later; its destructor
  // releases the character names, which were freed a second time when their table ended first.
  EXPECT_EXIT(
      {
        InitFontTables(0);
        GetSystemFontList();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Ulvo

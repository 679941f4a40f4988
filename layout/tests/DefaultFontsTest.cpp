// Tests of the default fonts: what the shipped font set-up gives, an empty font list, a main
// font candidate without a configuration, and the defaults after the font list is rebuilt.

#include "layout/base/DefaultFonts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "layout/base/RenderAttrDefaults.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/tests/LayoutTestFonts.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/fonts/SystemFontList.h"

namespace {

using Ulvo::CSystemFont;
using Ulvo::CSystemFontList;
namespace RA = RenderAttr;

// The keys the loops below walk through. Each must have an entry in the global defaults, even if
// its font is null, because one loop uses the result of Find without a check. RA::Font is not
// among them and is checked only in the table of the first test.
const CRenderAttrKey* const kFontKeys[] = {&RA::MainFont,   &RA::MathFont,           &RA::SymbolFont,
                                           &RA::GreekFont,  &RA::ExtraFont,          &RA::BlackboardBoldFont,
                                           &RA::FrakturFont, &RA::ScriptFont};

std::string FaceOf(const CRenderAttrList& list, const CRenderAttrKey& key) {
  const CRenderAttrValue* entry = list.Find(key);
  // Two kinds of absence are kept apart: "(no entry)" means the key was never set, "none" that it
  // was set to a null font. A test that expects "none" therefore also proves that the entry
  // exists.
  if (entry == nullptr) return "(no entry)";
  const CSystemFont* font = entry->value.GetFont();
  return font ? std::string(font->GetFaceName().c_str()) : "none";
}

class DefaultFontsTest : public testing::Test {
 protected:
  void SetUp() override { Ulvo::Testing::UseShippedFonts(); }
  // The tests empty the global font list or mark its configuration as unread. Setting the fonts up
  // again here keeps that from reaching whatever test runs next in the same program.
  void TearDown() override { Ulvo::Testing::UseShippedFonts(); }
};

TEST_F(DefaultFontsTest, TheShippedSetUpGivesLiberationSerifAndSTIXGeneral) {
  const CRenderAttrList& defaults = GetGlobalRenderAttrDefaults();
  struct Case {
    const CRenderAttrKey& key;
    const char* face;
  } cases[] = {
      {RA::MainFont, "Liberation Serif"},  {RA::GreekFont, "Liberation Serif"},
      {RA::SymbolFont, "STIXGeneral"},     {RA::MathFont, "STIXGeneral"},
      {RA::ExtraFont, "none"},             {RA::BlackboardBoldFont, "Liberation Serif"},
      {RA::FrakturFont, "Liberation Serif"}, {RA::ScriptFont, "Liberation Serif"},
      {RA::Font, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(FaceOf(defaults, c.key), c.face) << c.key.GetName();
}

TEST_F(DefaultFontsTest, AfterAnotherSetUpTheDefaultsNameLiveRecords) {
  // Only checked for null before the second set-up and not touched afterwards, since the record it
  // points to belongs to the list that is then replaced.
  const CSystemFont* before = GetGlobalRenderAttrDefaults().Find(RA::MainFont)->value.GetFont();
  ASSERT_NE(before, nullptr);
  Ulvo::Testing::UseShippedFonts();
  const CRenderAttrList& defaults = GetGlobalRenderAttrDefaults();
  const CSystemFontList& fonts = Ulvo::GetSystemFontList();
  for (const CRenderAttrKey* key : kFontKeys) {
    const CSystemFont* font = defaults.Find(*key)->value.GetFont();
    // A key may rightly have no font, as ExtraFont does with the shipped fonts. The others must
    // point to the very record the new list finds under that name; an equal name is not enough.
    if (font == nullptr) continue;
    // The sanitizer build would report a read of a deleted record here.
    EXPECT_EQ(fonts.FindByName(font->GetFaceName().c_str()), font) << key->GetName();
  }
  EXPECT_EQ(FaceOf(defaults, RA::MathFont), "STIXGeneral");
}

TEST_F(DefaultFontsTest, AnEmptyFontListLeavesEveryFontKeyNull) {
  CSystemFontList& fonts = Ulvo::GetSystemFontList();
  const std::vector<Ulvo::CString> noFaces;
  fonts.Rebuild(15, true, 2, &noFaces);
  ASSERT_EQ(fonts.GetCount(), 0u);
  // With no fonts at all the outcome must not depend on the configuration flag. In both states the
  // selection reports false, yet it still writes a null entry for each key.
  for (bool configured : {true, false}) {
    SCOPED_TRACE(configured ? "configured" : "not configured");
    fonts.SetFontConfigRead(configured);
    CRenderAttrList list;
    EXPECT_FALSE(SelectDefaultFonts(list, nullptr));
    for (const CRenderAttrKey* key : kFontKeys) EXPECT_EQ(FaceOf(list, *key), "none") << key->GetName();
  }
  const CRenderAttrList& defaults = GetGlobalRenderAttrDefaults();
  for (const CRenderAttrKey* key : kFontKeys) EXPECT_EQ(FaceOf(defaults, *key), "none") << key->GetName();
}

TEST_F(DefaultFontsTest, WithoutAConfigurationTheCandidateServesWhenItHasLatinLetters) {
  CSystemFontList& fonts = Ulvo::GetSystemFontList();
  // Has to come before the selection. In this state the candidate passed in decides the main font,
  // and the Greek and script fonts follow it.
  fonts.SetFontConfigRead(false);
  CSystemFont* sans = fonts.FindByName("Liberation Sans");
  ASSERT_NE(sans, nullptr);
  CRenderAttrList list;
  EXPECT_TRUE(SelectDefaultFonts(list, sans));
  EXPECT_EQ(FaceOf(list, RA::MainFont), "Liberation Sans");
  EXPECT_EQ(FaceOf(list, RA::GreekFont), "Liberation Sans");
  EXPECT_EQ(FaceOf(list, RA::SymbolFont), "none") << "only the names are tried";
  EXPECT_EQ(FaceOf(list, RA::ExtraFont), "none");
  EXPECT_NE(FaceOf(list, RA::MathFont), "none") << "the first font with the basic operators";
  EXPECT_EQ(FaceOf(list, RA::ScriptFont), "Liberation Sans");

  CSystemFont* symbols = fonts.FindByName("Standard Symbols PS");
  ASSERT_NE(symbols, nullptr);
  CRenderAttrList replaced;
  EXPECT_FALSE(SelectDefaultFonts(replaced, symbols)) << "no Latin letters";
  // The false above says that the candidate was not taken. The main font is then the list's own
  // choice for class 1, so the entry is still filled.
  EXPECT_EQ(replaced.Find(RA::MainFont)->value.GetFont(), fonts.GetFontForClass(1));
}

}  // namespace

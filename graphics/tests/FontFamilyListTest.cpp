// Tests of font family lists: how a list text splits into names, how names resolve against the
// process-wide font list under the test font configuration, the caches, and the coverage tests.

#include "graphics/fonts/FontFamilyList.h"

#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/tests/FontTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Ulvo {
namespace {

class CRecordingVisitor : public CListAttrVisitor {
 public:
  explicit CRecordingVisitor(size_t stopAfter = 100) : m_stopAfter(stopAfter) {}
  bool Visit(const CString& name) override {
    names.emplace_back(name.GetText());
    return names.size() < m_stopAfter;
  }
  std::vector<std::string> names;

 private:
  size_t m_stopAfter;
};

TEST(FontFamilyListParseTest, ListsSplitIntoQuotedAndBareNames) {
  using Names = std::vector<std::string>;
  struct {
    const char* text;
    Names names;
  } cases[] = {
      {"Times New Roman, serif", {"Times New Roman", "serif"}},
      {"  'Times New Roman' ,Symbol", {"Times New Roman", "Symbol"}},
      {"\" padded \", x", {" padded ", "x"}},
      {"a , , b", {"a", "", "b"}},
      {", serif", {"", "serif"}},
      {"serif,", {"serif"}},
      {"serif   ", {"serif"}},
      {"", {}},
      {"   ", {}},
      // An unclosed quote ends the parse before its name.
      {"'Times New Roman, serif", {}},
      {"serif, \"Liberation Sans", {"serif"}},
      // After a quoted name only a comma goes on.
      {"'a' b, c", {"a"}},
      {"'a''b'", {"a"}},
      {"\"it's\", x", {"it's", "x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CRecordingVisitor visitor;
    ParseFontFamilyList(c.text, visitor);
    EXPECT_EQ(visitor.names, c.names);
  }
  CRecordingVisitor none;
  ParseFontFamilyList(nullptr, none);
  EXPECT_TRUE(none.names.empty());
}

TEST(FontFamilyListParseTest, AVisitorAnsweringFalseStopsTheWalk) {
  CRecordingVisitor visitor(2);
  ParseFontFamilyList("a, b, c, d", visitor);
  EXPECT_EQ(visitor.names, (std::vector<std::string>{"a", "b"}));
}

class FontFamilyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::UseFontSet(Testing::kFontSetWithStix);
    InitFontsDefault(GetSystemFontList(), 0x18);
    ClearFontNameCache();
  }
  void TearDown() override { ClearFontNameCache(); }

  CSystemFont* Serif() { return GetSystemFontList().GetFontForClass(kFontClassSerif); }
  CSystemFont* Named(const char* face) { return GetSystemFontList().FindByName(face); }
};

TEST_F(FontFamilyListTest, NamesResolveToInstalledFontsAndGenericClasses) {
  CSystemFontList& list = GetSystemFontList();
  ASSERT_NE(Serif(), nullptr);
  ASSERT_NE(Named("Liberation Mono"), nullptr);
  struct {
    const char* text;
    CSystemFont* font;
  } cases[] = {
      {"Times New Roman, serif", Serif()},
      {"SERIF", Serif()},
      {"Sans-Serif", list.GetFontForClass(kFontClassSans)},
      {"monospace", list.GetFontForClass(kFontClassFixed)},
      {"liberation mono, serif", Named("Liberation Mono")},
      {"'Liberation Mono'", Named("Liberation Mono")},
      {"No Such Face, 'Liberation Sans', serif", Named("Liberation Sans")},
      {", Liberation Mono", Named("Liberation Mono")},
      {"'Liberation Mono, serif", nullptr},
      {"No Such Face, Another Missing Face", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LookupFontFamily(c.text), c.font);
  }
}

TEST_F(FontFamilyListTest, FoundListsAreCachedWithoutCaseAndMissesAreNot) {
  CSystemFont* serif = LookupFontFamily("Times New Roman, serif");
  ASSERT_NE(serif, nullptr);
  EXPECT_EQ(GetFontNameCacheCount(), 1u);
  EXPECT_EQ(LookupFontFamily("TIMES NEW ROMAN, SERIF"), serif);
  EXPECT_EQ(GetFontNameCacheCount(), 1u);

  EXPECT_EQ(LookupFontFamily("No Such Face"), nullptr);
  EXPECT_EQ(LookupFontFamily("No Such Face"), nullptr);
  EXPECT_EQ(GetFontNameCacheCount(), 1u);

  ClearFontNameCache();
  EXPECT_EQ(GetFontNameCacheCount(), 0u);
  EXPECT_EQ(LookupFontFamily("times new roman, serif"), serif);
}

TEST_F(FontFamilyListTest, RebuildingTheFontListForgetsCachedFonts) {
  ASSERT_NE(LookupFontFamily("Liberation Serif"), nullptr);
  ASSERT_FALSE(GetMathFontList("Liberation Serif").empty());
  EXPECT_EQ(GetFontNameCacheCount(), 1u);
  // The old records are deleted here: a cache that kept them would answer freed memory.
  InitFontsDefault(GetSystemFontList(), 0x18);
  EXPECT_EQ(GetFontNameCacheCount(), 0u);
  EXPECT_EQ(LookupFontFamily("Liberation Serif"), Named("Liberation Serif"));
  EXPECT_EQ(GetMathFontList("Liberation Serif"), std::vector<CSystemFont*>{Named("Liberation Serif")});
}

TEST_F(FontFamilyListTest, MathFontListsCollectEveryInstalledName) {
  std::vector<CSystemFont*> expected = {Named("Liberation Mono"), Serif()};
  EXPECT_EQ(GetMathFontList("Missing, Liberation Mono, serif, Also Missing"), expected);
  EXPECT_EQ(GetMathFontList("Missing, Liberation Mono, serif, Also Missing"), expected);
  EXPECT_TRUE(GetMathFontList("Missing").empty());
  EXPECT_TRUE(GetMathFontList("").empty());
}

TEST_F(FontFamilyListTest, CoverageTestsNeedEveryCharacterOfTheirSet) {
  struct {
    const char* face;
    bool latin, operators, greek;
  } cases[] = {
      {"Liberation Serif", true, true, true},
      {"DejaVu Sans", true, true, true},
      {"STIXSizeOneSym", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    CSystemFont* font = Named(c.face);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FontHasLatinLettersAndDigits(*font), c.latin);
    EXPECT_EQ(FontHasBasicOperators(*font), c.operators);
    EXPECT_EQ(FontHasGreekLetters(*font), c.greek);
  }
}

TEST_F(FontFamilyListTest, TheFirstFontWithBasicOperatorsIsFound) {
  CSystemFont* symbolsOnly = Named("STIXSizeOneSym");
  CSystemFont* mono = Named("Liberation Mono");
  ASSERT_NE(symbolsOnly, nullptr);
  EXPECT_EQ(FindFontWithBasicOperators(std::vector<CSystemFont*>{symbolsOnly, mono}), mono);
  EXPECT_EQ(FindFontWithBasicOperators(std::vector<CSystemFont*>{symbolsOnly}), nullptr);
  EXPECT_EQ(FindFontWithBasicOperators(std::vector<CSystemFont*>{}), nullptr);
  CSystemFont* first = FindFontWithBasicOperators(GetSystemFontList());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(FontHasBasicOperators(*first));
}

}  // namespace
}  // namespace Ulvo

// Tests of the glyph-name tables: standard glyph names of characters, the 'post' and CFF
// standard names and charsets, the Top DICT operator descriptors, and the generator's currency.

#include "graphics/fonts/GlyphNames.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "graphics/internal/CFFOperators.h"
#include "framework/text/String.h"

namespace {

using namespace Ulvo;

// Checks the glyph-name lookups at known entries and just past the ends of their tables.
// Characters go to a listed name or to a uni form, glyph indexes and string numbers to standard
// names, and operator bytes to descriptors. One test walks the standard table itself to check its
// order and size, and the last runs the Python generator to compare the checked-in table with what
// it would produce.
TEST(GlyphNamesTest, StandardNamesComeFromTheGlyphListElseUniForms) {
  // Lookalikes are paired on purpose: 0x2206 is Delta but 0x0394 falls back to uni0394, and
  // likewise for Omega and mu. The fallback counts as success too.
  struct {
    char16_t c;
    const char* name;
  } cases[] = {
      {0x0041, "A"},          {0x2206, "Delta"},      {0x0394, "uni0394"},   {0xE000, "uniE000"},
      {0x0001, "uni0001"},    {0x0410, "afii10017"},  {0x0302, "uni0302"},   {0x2126, "Omega"},
      {0x03A9, "uni03A9"},    {0x00B5, "mu"},         {0x03BC, "uni03BC"},   {0x05D0, "afii57664"},
      {0x2116, "afii61352"},  {0x0122, "Gcommaaccent"}, {0x0219, "scommaaccent"}, {0xFFFF, "uniFFFF"},
      {0x266B, "musicalnotedbl"}, {0x266C, "uni266C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CString name;
    EXPECT_TRUE(GetStandardGlyphName(c.c, name));
    EXPECT_STREQ(name.GetText(), c.name);
  }
}

TEST(GlyphNamesTest, TheStandardTableHoldsItsRangesAndNames) {
  int names = 0;
  int previousEnd = 0;
  for (const SGlyphNameRange& r : kStandardGlyphNameRanges) {
    // Ranges must ascend without overlap. The previous end is exclusive, so a range may start
    // right where the last one stopped.
    EXPECT_GE(r.first, previousEnd);
    previousEnd = r.first + r.count;
    // A null entry is a gap inside a range and adds nothing to the count.
    for (int i = 0; i < r.count; ++i) names += r.names[i] != nullptr;
  }
  EXPECT_EQ(names, 835);
}

TEST(GlyphNamesTest, PostAndCFFStandardNames) {
  EXPECT_STREQ(GetMacGlyphName(0), ".notdef");
  EXPECT_STREQ(GetMacGlyphName(3), "space");
  EXPECT_STREQ(GetMacGlyphName(257), "dcroat");
  // Valid indexes run from 0 to 257, and the first one past them gives null.
  EXPECT_EQ(GetMacGlyphName(258), nullptr);
  EXPECT_STREQ(GetCFFStandardString(12), "plus");
  EXPECT_STREQ(GetCFFStandardString(390), "Semibold");
  EXPECT_EQ(GetCFFStandardString(391), nullptr);
  EXPECT_EQ(GetCFFPredefinedCharsetCount(kCFFCharsetISOAdobe), 229);
  EXPECT_EQ(GetCFFPredefinedCharsetCount(kCFFCharsetExpert), 166);
  EXPECT_EQ(GetCFFPredefinedCharsetCount(kCFFCharsetExpertSubset), 87);
  EXPECT_EQ(GetCFFPredefinedCharsetSID(kCFFCharsetISOAdobe, 228), 228);
  EXPECT_EQ(GetCFFPredefinedCharsetSID(kCFFCharsetExpert, 1), 1);
  // Glyph index and string number part ways here, unlike in the ISOAdobe set, where 228 maps to
  // itself.
  EXPECT_EQ(GetCFFPredefinedCharsetSID(kCFFCharsetExpert, 2), 229);
  EXPECT_EQ(GetCFFPredefinedCharsetSID(kCFFCharsetExpert, 166), -1);
}

TEST(GlyphNamesTest, TopDictOperatorsAreFoundByTheirBytes) {
  EXPECT_EQ(kCFFTopDictOperatorCount, 34);
  // A one-byte operator is looked up with -1 as its second byte; the two-byte ones start with 12.
  const SCFFOperator* charset = FindCFFTopDictOperator(15, -1);
  ASSERT_NE(charset, nullptr);
  EXPECT_STREQ(charset->name, "charset");
  const SCFFOperator* ros = FindCFFTopDictOperator(12, 30);
  ASSERT_NE(ros, nullptr);
  EXPECT_STREQ(ros->name, "ROS");
  EXPECT_EQ(ros->operandCount, 3);
  EXPECT_STREQ(FindCFFTopDictOperator(12, 38)->name, "FontName");
  EXPECT_EQ(FindCFFTopDictOperator(6, -1), nullptr);   // a Private DICT operator
  EXPECT_EQ(FindCFFTopDictOperator(12, 9), nullptr);
  EXPECT_EQ(FindCFFTopDictOperator(12, 300), nullptr);
}

TEST(GlyphNamesTest, TheGeneratedTableIsCurrent) {
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  // A missing variable and a failed import both lead to the skip. The variable is tested first, so
  // no Python process starts without it.
  if (!source || std::system("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-fonttools is not installed";
  // The change of directory happens in the child shell, so the relative paths resolve there and
  // the test's own directory stays as it was.
  std::string command = std::string("cd '") + source +
                        "' && /usr/bin/python3 tools/gen_glyph_names.py --check graphics/fonts/GlyphNames.gen.cpp";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace

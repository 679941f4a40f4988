// Tests of string tables: entry parts, counting up to the end marker, lookups and the
// framework's message tables.

#include "framework/app/ResString.h"

#include <gtest/gtest.h>

#include "framework/app/ResSource.h"
#include "framework/config/VarList.h"

namespace Ulvo {

extern const SResourceModuleData kFrameworkTestResources;

namespace {

class ResStringTest : public ::testing::Test {
 protected:
  CResourceModule m_module{kFrameworkTestResources};
  CBasicResSource m_source{m_module.GetHandle()};

  CString Get(int32_t first, int32_t index, uint32_t flags) {
    CResStringArray table(first, 0, &m_source);
    CString text;
    table.GetString(index, text, flags);
    return text;
  }
};

TEST_F(ResStringTest, PartsOfEntries) {
  struct {
    int32_t index;
    uint32_t flags;
    const char* expected;
  } cases[] = {
      {0, kResSecondPart, "0041"},
      {0, kResThirdPart, "Latin capital letter A"},
      {0, kResFirstPart, ""},
      {0, 0, "0041!Latin capital letter A"},
      {1, kResFirstPart, "a"},
      {1, kResSecondPart, "b"},
      {1, kResThirdPart, "c"},
      {1, kResFirstPart | kResSecondPart, ""},
      {3, kResThirdPart, "keeps the trailing blank "},
      {3, kResSecondPart, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " flags " << c.flags);
    EXPECT_EQ(Get(6000, c.index, c.flags), c.expected);
    CResStringArray table(6000, 0, &m_source);
    char buffer[100];
    EXPECT_EQ(table.GetString(c.index, buffer, sizeof buffer, c.flags), static_cast<int>(strlen(c.expected)));
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(ResStringTest, PartSelectionOfOddEntries) {
  struct {
    const char* entry;
    const char* first;
    const char* second;
    const char* third;
  } cases[] = {
      {"!a", "a", "", ""}, {"!a!b", "a", "", "b"}, {"x!", "", "x", ""}, {"!", "", "", ""}, {"plain", "", "", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const char* expected[] = {c.first, c.second, c.third};
    uint32_t flags[] = {kResFirstPart, kResSecondPart, kResThirdPart};
    for (int i = 0; i < 3; ++i) {
      char text[32];
      strcpy(text, c.entry);
      SelectResStringPart(text, flags[i]);
      EXPECT_STREQ(text, expected[i]);
    }
  }
}

TEST_F(ResStringTest, CountsUpToTheEndMarker) {
  CResStringArray table(5000, 0, &m_source);
  EXPECT_EQ(table.CountStrings(), 5);
  EXPECT_EQ(table.CountStrings(), 5);
  // Plain entries have an empty first part.
  EXPECT_EQ(table.FindString(""), 0);
  EXPECT_EQ(table.FindString("three"), -1);
}

TEST_F(ResStringTest, FindsEntriesByTheirFirstPart) {
  CResStringArray table(6000, 5, &m_source);
  EXPECT_EQ(table.FindString("a"), 1);
  EXPECT_EQ(table.FindString("A"), -1);
  EXPECT_EQ(table.FindString("0041"), -1);
}

TEST_F(ResStringTest, TableWithoutMarkerCountsItsMaximum) {
  CResStringArray table(6000, 20, &m_source);
  EXPECT_EQ(table.CountStrings(), 20);
  CResStringArray unbounded(7000, 0, &m_source);
  EXPECT_EQ(unbounded.CountStrings(), 0);
}

TEST_F(ResStringTest, GlobalVariablesAreFilledOnRequest) {
  GetGlobalVariables().Set("TestAppName", "Kit");
  EXPECT_EQ(Get(6000, 4, kResFillGlobals), "Run Kit!");
  EXPECT_EQ(Get(6000, 4, 0), "Run <TestAppName>!");
  CResStringArray table(6000, 0, &m_source);
  char buffer[5];
  EXPECT_EQ(table.GetString(4, buffer, sizeof buffer, kResFillGlobals), 4);
  EXPECT_STREQ(buffer, "Run ");
  GetGlobalVariables().Remove("TestAppName");
}

TEST_F(ResStringTest, MissingEntriesGiveEmptyText) {
  CString text = "old";
  CResStringArray table(5000, 0, &m_source);
  EXPECT_EQ(table.GetString(500, text, 0), 0);
  EXPECT_TRUE(text.IsEmpty());
  CResStringArray nowhere(5000, 0, nullptr);
  EXPECT_EQ(nowhere.GetString(0, text, 0), 0);
}

TEST(FrameworkStringTest, NumbersMapOntoTheTwoTables) {
  CString text;
  EXPECT_EQ(LoadFrameworkString(3, text, 0), static_cast<int>(strlen("Error in <ErrFile>:\n  <msg>")));
  EXPECT_EQ(text, "Error in <ErrFile>:\n  <msg>");
  for (int32_t number : {1000, -1, 800 + 1000}) {
    SCOPED_TRACE(number);
    text = "old";
    EXPECT_EQ(LoadFrameworkString(number, text, 0), 0);
    EXPECT_TRUE(text.IsEmpty());
    char buffer[10] = "old";
    EXPECT_EQ(LoadFrameworkString(number, buffer, sizeof buffer, 0), 0);
    EXPECT_STREQ(buffer, "");
  }
}

TEST(FrameworkStringTest, WideFormAndGlobals) {
  GetGlobalVariables().Set("AppName", "Lumidrax");
  CWString wide;
  EXPECT_EQ(LoadFrameworkStringW(1, wide, kResFillGlobals), 14);
  EXPECT_EQ(wide, u"Lumidrax Error");
  GetGlobalVariables().Remove("AppName");
}

}  // namespace
}  // namespace Ulvo

// Tests of the character-name table over an entry source, including the shipped name resources.

#include "graphics/fonts/CharNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/fonts/ZRCodeDef.h"
#include "framework/app/ResSource.h"
#include "framework/app/ResString.h"
#include "framework/text/String.h"
#include "platform/Kernel.h"

namespace Ulvo {
namespace {

// Feeds the name table with entries made up by each test and checks lookups, the walk over named
// characters and the rules for building and releasing. The name table, the definitions and the
// default resource source are shared by the process, so the fixture resets them before and after
// each test and puts the previous source back. A test first supplies its entries, then calls
// InitCharNames, and only then looks names up, because the table is built from the source at the
// first lookup.
class CharNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCharNames();
    ClearZRCodeDefs();
    m_previous = GetDefaultResSource();
    SetDefaultResSource(&m_source);
  }
  void TearDown() override {
    ResetCharNames();
    ClearZRCodeDefs();
    SetDefaultResSource(m_previous);
  }
  /// Makes the name resources 14000, 14001, ... of the entries.
  void UseEntries(const std::vector<std::string>& entries) {
    std::string text;
    int number = kFirstCharNameResource;
    // Each line is a resource number, a tab and the entry, so the first one may read 14000, tab,
    // 0009!Tab. The numbers run without gaps in the order given.
    for (const std::string& e : entries) text += std::to_string(number++) + "\t" + e + "\n";
    ASSERT_TRUE(m_module.LoadStrings(text.data(), static_cast<int>(text.size())).Succeeded());
  }

  CResourceModule m_module;
  // Takes the handle of m_module while the fixture is constructed, so m_module has to be declared
  // before it.
  CBasicResSource m_source{m_module.GetHandle()};
  CResSource* m_previous = nullptr;
};

TEST_F(CharNamesTest, EntriesMapCodesToNames) {
  // A usable entry is four hexadecimal digits with capital letters, an exclamation mark and a
  // name. Malformed entries are skipped without ending the load, while !END! ends it, so 0044 is
  // not read.
  UseEntries({"0009!Tab", "0041!Latin capital letter A", "004a!lower-case hex", "XYZ!bad", "!0042!x",
               "0043!", "0041!Replaced A", "!END!", "0044!after the end"});
  EXPECT_FALSE(CharNamesInitialised());
  InitCharNames(0);
  EXPECT_TRUE(CharNamesInitialised());
  CString name;
  EXPECT_TRUE(GetCharName(0x0009, name));
  EXPECT_EQ(name, "Tab");
  EXPECT_TRUE(GetCharName('A', name));
  EXPECT_EQ(name, "Replaced A");  // a later entry with the same code wins
  EXPECT_FALSE(GetCharName(0x004A, name));
  EXPECT_FALSE(GetCharName('B', name));
  EXPECT_FALSE(GetCharName('C', name));  // an empty name counts as none
  EXPECT_FALSE(GetCharName('D', name));
  InitCharNames(0);  // once per process: the table is not built again
  EXPECT_TRUE(GetCharName(0x0009, name));
  // After a release even names that were found before are gone.
  ReleaseCharNames();
  EXPECT_FALSE(GetCharName(0x0009, name));
}

TEST_F(CharNamesTest, AReleaseBeforeTheFirstLookupLeavesTheTableUnbuilt) {
  // The table is built on the first lookup; one released at exit before any lookup is not
  // built afterwards.
  UseEntries({"0041!A", "!END!"});
  InitCharNames(0);
  ReleaseCharNames();
  CString name;
  EXPECT_FALSE(GetCharName('A', name));
  // The walk obeys the same rule as the lookup and reports 0 at once.
  EXPECT_EQ(NextNamedChar(true, name), 0);
}

TEST_F(CharNamesTest, FlagOneLeavesTheTableOut) {
  UseEntries({"0041!A", "!END!"});
  // The first call decides: the later one with 0 does not bring the table back, although the names
  // count as initialised from here on.
  InitCharNames(kNoCharNames);
  InitCharNames(0);
  CString name;
  EXPECT_TRUE(CharNamesInitialised());
  EXPECT_FALSE(GetCharName('A', name));
}

TEST_F(CharNamesTest, DefinitionNamesComeFirst) {
  UseEntries({"0041!Latin capital letter A", "0042!Latin capital letter B", "!END!"});
  InitCharNames(0);
  auto named = std::make_unique<CZRCodeDef>();
  named->code = 0xE000;
  named->name = CString("my symbol");
  auto unnamed = std::make_unique<CZRCodeDef>();
  unnamed->code = 'B';
  auto empty = std::make_unique<CZRCodeDef>();
  empty->code = 'A';
  // An empty name differs from a missing one. The definition without a name falls back to the
  // table, while the one with an empty name reports no name at all.
  empty->name = CString("");
  CString name;
  EXPECT_TRUE(GetZRCodeDefName(*unnamed, name));
  EXPECT_EQ(name, "Latin capital letter B");
  EXPECT_FALSE(GetZRCodeDefName(*empty, name));
  // The moves leave the three pointers null, so the direct checks on the definitions have to come
  // before them.
  AddZRCodeDef(std::move(named));
  AddZRCodeDef(std::move(unnamed));
  AddZRCodeDef(std::move(empty));

  std::vector<std::pair<char16_t, std::string>> walk;
  // True starts the walk, false continues it, and 0 ends it. Definitions come first in the order
  // they were added, then the table. 'B' therefore appears twice, once for its definition and once
  // for the table, and 'A' only once because its definition has an empty name.
  for (char16_t c = NextNamedChar(true, name); c; c = NextNamedChar(false, name)) walk.emplace_back(c, name.GetText());
  std::vector<std::pair<char16_t, std::string>> expected = {
      {0xE000, "my symbol"}, {'B', "Latin capital letter B"}, {'A', "Latin capital letter A"},
      {'B', "Latin capital letter B"}};
  EXPECT_EQ(walk, expected);
  // A finished walk stays finished until it is started again with true.
  EXPECT_EQ(NextNamedChar(false, name), 0);
}

TEST_F(CharNamesTest, ShippedNameResourcesLoad) {
  // The program's own resources, compiled from graphics/resources/charnames.strings.
  CBasicResSource program(Platform::GetMainModuleHandle());
  SetDefaultResSource(&program);
  CResStringList names(kFirstCharNameResource, kMaxCharNameEntries, nullptr);
  int32_t count = names.CountStrings();
  EXPECT_GT(count, 3000);
  // Reaching the limit could mean that the list was cut off there, so the count has to stay below
  // it.
  EXPECT_LT(count, kMaxCharNameEntries);
  InitCharNames(0);
  // The samples reach from a control character to private-use codes, so both ends of the code
  // range are covered.
  struct { char16_t c; const char* name; } cases[] = {
      {0x0009, "Tab"}, {0x0041, "Latin capital letter A"}, {0x00E9, "Latin small letter e with acute"},
      {0x03B1, "Greek small letter alpha"}, {0x2212, "Minus sign"}, {0xF260, "Mathematical bold capital A"},
      {0xEA02, "Much less-than with combining long solidus overlay"},
  };
  CString name;
  for (const auto& c : cases) {
    EXPECT_TRUE(GetCharName(c.c, name)) << c.name;
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace Ulvo

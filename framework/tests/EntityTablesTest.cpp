// Tests of the entity tables: order, lookups and the preferred names.

#include "framework/text/EntityTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace Ulvo {
namespace {

// Checks the tables that map entity names to characters: their order, the lookups by name, and the
// alternate flag that leaves one preferred name for a character.
TEST(EntityTablesTest, TablesAreSortedByUnsignedBytesWithoutRepeatedNames) {
  for (int table : {kXMLEntities, kHTMLEntities, kAllEntities}) {
    SCOPED_TRACE(table);
    auto records = GetEntityTable(table);
    ASSERT_FALSE(records.empty());
    // Strictly less rules out repeated names as well as wrong order; strcmp compares bytes as
    // unsigned.
    for (size_t i = 1; i < records.size(); ++i) EXPECT_LT(std::strcmp(records[i - 1].name, records[i].name), 0);
  }
  EXPECT_TRUE(GetEntityTable(3).empty());
}

TEST(EntityTablesTest, LookupsAreExactAndCaseSensitive) {
  // A result of 0 means that the name was not found, which is also the answer for an empty or null
  // name.
  EXPECT_EQ(LookupNamedEntity(kAllEntities, "Alpha"), 0x0391);
  EXPECT_EQ(LookupNamedEntity(kAllEntities, "alpha"), 0x03B1);
  EXPECT_EQ(LookupNamedEntity(kAllEntities, "ALPHA"), 0);
  EXPECT_EQ(LookupNamedEntity(kHTMLEntities, "nbsp"), 0x00A0);
  EXPECT_EQ(LookupNamedEntity(kHTMLEntities, "minus"), 0x2212);
  EXPECT_EQ(LookupNamedEntity(kHTMLEntities, "ApplyFunction"), 0);
  EXPECT_EQ(LookupNamedEntity(kAllEntities, "nLtv"), 0xEA02);  // a pair drawn by a private-use glyph
  EXPECT_EQ(LookupNamedEntity(kAllEntities, "Afr"), 0xF000);  // a plane-1 letter at its private-use code
  EXPECT_EQ(LookupNamedEntity(kAllEntities, ""), 0);
  EXPECT_EQ(LookupNamedEntity(kAllEntities, nullptr), 0);
}

TEST(EntityTablesTest, AtMostOnePreferredNamePerCharacter) {
  std::map<char16_t, int> preferred;
  for (const SEntityRecord& r : GetEntityTable(kAllEntities)) {
    if (!r.alternate) ++preferred[r.code];
  }
  // Characters that have only alternate names do not enter the map, so this proves at most one
  // preferred name, not exactly one.
  for (const auto& [code, n] : preferred) EXPECT_EQ(n, 1) << static_cast<int>(code);
  for (const SEntityRecord& r : GetEntityTable(kHTMLEntities)) EXPECT_EQ(r.alternate, 0);
}

}  // namespace
}  // namespace Ulvo

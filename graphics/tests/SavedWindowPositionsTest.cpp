// Tests of the saved window positions: storing, replacing, removing and the walk in name order.

#include "graphics/fonts/SavedWindowPositions.h"

#include <vector>
#include <gtest/gtest.h>

namespace {

using Ulvo::CPoint;
using Ulvo::CString;

// Exercises a store of window positions that is reached through free functions and so outlives
// each test. Storing under an existing name replaces the position, and the walk passes the last
// name back in to get the next one.
class SavedWindowPositionsTest : public testing::Test {
 protected:
  void TearDown() override {
    // A name stored by a test must be listed here, or its entry stays for the next test.
    for (const char* name : {"Main", "main", "Palette", "Zoom", "Äther"}) Ulvo::RemoveSavedWindowPosition(name);
  }
};

TEST_F(SavedWindowPositionsTest, StoredPositionsAreFoundAndReplaced) {
  CPoint p;
  EXPECT_FALSE(Ulvo::LookupSavedWindowPosition("Main", p));
  Ulvo::StoreSavedWindowPosition("Main", {10, 20});
  Ulvo::StoreSavedWindowPosition("Main", {-5, 7});
  ASSERT_TRUE(Ulvo::LookupSavedWindowPosition("Main", p));
  EXPECT_EQ(p, CPoint(-5, 7));
  Ulvo::RemoveSavedWindowPosition("Main");
  EXPECT_FALSE(Ulvo::LookupSavedWindowPosition("Main", p));
  // Removing an absent name is allowed.
  Ulvo::RemoveSavedWindowPosition("Main");
}

TEST_F(SavedWindowPositionsTest, NamesAreCaseSensitive) {
  Ulvo::StoreSavedWindowPosition("Main", {1, 1});
  Ulvo::StoreSavedWindowPosition("main", {2, 2});
  CPoint p;
  ASSERT_TRUE(Ulvo::LookupSavedWindowPosition("main", p));
  EXPECT_EQ(p, CPoint(2, 2));
  ASSERT_TRUE(Ulvo::LookupSavedWindowPosition("Main", p));
  EXPECT_EQ(p, CPoint(1, 1));
}

TEST_F(SavedWindowPositionsTest, TheWalkVisitsEveryEntryOnceInByteOrder) {
  Ulvo::StoreSavedWindowPosition("Zoom", {3, 3});
  Ulvo::StoreSavedWindowPosition("main", {2, 2});
  Ulvo::StoreSavedWindowPosition("Äther", {4, 4});
  Ulvo::StoreSavedWindowPosition("Main", {1, 1});
  std::vector<CString> names;
  // An empty name starts the walk.
  CString name;
  CPoint p;
  while (Ulvo::NextSavedWindowPosition(name, p)) names.push_back(name);
  // Bytes decide: 'Z' (0x5A) precedes 'm' (0x6D), and the UTF-8 lead byte of "Ä" (0xC3) comes
  // last.
  EXPECT_EQ(names, (std::vector<CString>{"Main", "Zoom", "main", "Äther"}));
  EXPECT_TRUE(name.IsEmpty());

  // "Palette" would sort before "Zoom", but the walk ends instead of resuming there.
  name = "Palette";  // not present
  EXPECT_FALSE(Ulvo::NextSavedWindowPosition(name, p));
  EXPECT_TRUE(name.IsEmpty());
}

}  // namespace

// rules/tests/SharedNamesTest.cpp: one copy per text, whichever buffer asks and however it is
// measured, also while the table grows and while several threads add the same names.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/SharedNames.h"

namespace Ulvo {
namespace {

std::u16string TestName(const char* family, int i) {
  std::u16string name;
  for (const char* c = family; *c; ++c) name += static_cast<char16_t>(*c);
  for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
  return name;
}

TEST(SharedNamesTest, OneCopyPerTextWhateverTheBuffer) {
  struct SCase {
    const char16_t* text;
    bool shared;
  };
  const SCase cases[] = {
      {u"", true},
      {u"shared-names-a", true},
      {u"_bu_matched", true},
      {u"1234567890", true},
      // 64 units are the most a shared name has.
      {u"x123456789012345678901234567890123456789012345678901234567890123", true},
      {u"x1234567890123456789012345678901234567890123456789012345678901234", false},
  };
  for (const SCase& c : cases) {
    const std::u16string copy = c.text;
    const CWString* byPointer = FindSharedName(c.text);
    const CWString* byView = FindSharedName(std::u16string_view(copy));
    const CWString* byOtherBuffer = FindSharedName(copy.c_str());
    ASSERT_EQ(byPointer != nullptr, c.shared) << copy.size();
    EXPECT_EQ(byPointer, byView);
    EXPECT_EQ(byPointer, byOtherBuffer);
    if (byPointer) {
      EXPECT_EQ(byPointer->View(), std::u16string_view(copy));
    }
  }
  EXPECT_NE(FindSharedName(u"shared-names-a"), FindSharedName(u"shared-names-b"));
  // A view ends where it says, not at a zero.
  EXPECT_EQ(FindSharedName(std::u16string_view(u"shared-names-ab", 14)), FindSharedName(u"shared-names-a"));
}

TEST(SharedNamesTest, NamesKeepTheirCopiesWhileTheTableGrows) {
  std::vector<const CWString*> first;
  for (int i = 0; i < 3000; ++i) first.push_back(FindSharedName(TestName("grow-", i).c_str()));
  for (int i = 0; i < 3000; ++i) {
    const std::u16string name = TestName("grow-", i);
    ASSERT_NE(first[static_cast<size_t>(i)], nullptr);
    EXPECT_EQ(FindSharedName(name.c_str()), first[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(first[static_cast<size_t>(i)]->View(), std::u16string_view(name));
  }
}

TEST(SharedNamesTest, ManyValuesLeaveRoomForTheNamesAfterThem) {
  // A large table's cells: more distinct numbers and short texts than the table takes.
  CAttrTreeNode cells(u"cells");
  for (int i = 0; i < 20000; ++i) {
    auto* cell = new CAttrTreeNode(u"cell");
    cell->SetNumberAttribute(u"dfs", 7000000 + i);
    cell->SetStringAttribute(u"text", TestName("v", i).c_str());
    cells.InsertChild(cell);
  }
  // Names a rule or the engine uses first only then are still shared.
  CAttrTreeNode later(u"later-node-after-many-values");
  later.SetNumberAttribute(u"later-attribute-after-many-values", 1);
  EXPECT_EQ(FindSharedName(u"later-node-after-many-values"), &later.GetName());
  ASSERT_EQ(later.GetAttributeCount(), 1);
  EXPECT_TRUE(later.GetAttribute(0)->HasSharedName());
}

TEST(SharedNamesTest, ThreadsAddingTheSameNamesGetTheSameCopies) {
  constexpr int kThreads = 4;
  constexpr int kNames = 2000;
  std::vector<std::vector<const CWString*>> found(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &found] {
      // Each thread walks the names from another place, so that adds and growth interleave.
      for (int k = 0; k < kNames; ++k) {
        const int i = (k + t * kNames / kThreads) % kNames;
        found[static_cast<size_t>(t)].push_back(FindSharedName(TestName("threads-", i).c_str()));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int k = 0; k < kNames; ++k) {
    const CWString* expected = FindSharedName(TestName("threads-", k).c_str());
    ASSERT_NE(expected, nullptr);
    for (int t = 0; t < kThreads; ++t) {
      const int at = (k - t * kNames / kThreads + kNames) % kNames;
      EXPECT_EQ(found[static_cast<size_t>(t)][static_cast<size_t>(at)], expected) << t << " " << k;
    }
  }
}

}  // namespace
}  // namespace Ulvo

// rules/tests/GapArrayTest.cpp: the gap array reads as the plain array it stands for after
// replacements anywhere: moving the gap both ways, shrinking, growing past its room.

#include <gtest/gtest.h>

#include <vector>

#include "rules/tree/GapArray.h"

namespace Ulvo {
namespace {

TEST(GapArrayTest, ReplacementsAnywhereReadAsOnAPlainArray) {
  struct SStep {
    int front;
    int end;
    int count;
  };
  const SStep steps[] = {
      {2, 5, 1},   // shrinks before the end
      {3, 4, 1},   // just behind
      {0, 1, 1},   // back to the front
      {6, 6, 40},  // grows past the room left
      {1, 30, 0},  // removes across the gap
      {12, 14, 3}, // to the back
      {4, 5, 2},   // and forward again
  };
  std::vector<int> plain(20);
  TGapArray<int> gapped;
  gapped.Assign(20, 0);
  for (int i = 0; i < 20; ++i) plain[i] = gapped[i] = i;
  int next = 100;
  for (const SStep& step : steps) {
    plain.erase(plain.begin() + step.front, plain.begin() + step.end);
    plain.insert(plain.begin() + step.front, static_cast<size_t>(step.count), -1);
    gapped.Replace(step.front, step.end, step.count, -1);
    for (int i = step.front; i < step.front + step.count; ++i) plain[i] = gapped[i] = next++;
    ASSERT_EQ(gapped.GetCount(), static_cast<int>(plain.size()));
    // The two stretches are stored together as they say.
    const int front = gapped.GetFrontCount();
    for (int i = 0; i < gapped.GetCount(); ++i) {
      EXPECT_EQ(gapped[i], plain[i]) << "at " << i << " after replacing from " << step.front;
      EXPECT_EQ(i < front ? gapped.GetFront()[i] : gapped.GetBack()[i - front], plain[i]);
    }
  }
}

TEST(GapArrayTest, ReplacementsByElementsReadAsOnAPlainArray) {
  struct SStep {
    int front;
    int end;
    std::vector<int> items;
  };
  const SStep steps[] = {
      {0, 0, {1, 2, 3, 4, 5, 6, 7, 8}},  // into the empty array
      {8, 8, {9}},                       // at the end
      {2, 6, {10}},                      // a run becomes one
      {1, 2, {11, 12, 13}},              // one becomes a run, behind the gap
      {7, 7, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},  // past the room left
      {0, 3, {}},                        // removed at the front
  };
  std::vector<int> plain;
  TGapArray<int> gapped;
  for (const SStep& step : steps) {
    plain.erase(plain.begin() + step.front, plain.begin() + step.end);
    plain.insert(plain.begin() + step.front, step.items.begin(), step.items.end());
    gapped.Replace(step.front, step.end, step.items.data(), static_cast<int>(step.items.size()));
    ASSERT_EQ(gapped.GetCount(), static_cast<int>(plain.size()));
    for (int i = 0; i < gapped.GetCount(); ++i) EXPECT_EQ(gapped[i], plain[i]) << "at " << i;
  }
  gapped.PushBack(99);
  plain.push_back(99);
  gapped.Erase(1, 2);
  plain.erase(plain.begin() + 1);
  const int* packed = gapped.Pack();
  EXPECT_EQ(std::vector<int>(packed, packed + gapped.GetCount()), plain);
  gapped.Clear();
  EXPECT_TRUE(gapped.IsEmpty());
}

TEST(GapArrayTest, AppendsBetweenReplacementsReadAsOnAPlainArray) {
  // Appends go straight to the end only while no gap is open; a gap left anywhere, used up or
  // not, must still see them land behind the last element.
  std::vector<int> plain;
  TGapArray<int> gapped;
  int next = 0;
  const auto append = [&](int count) {
    for (int i = 0; i < count; ++i, ++next) {
      gapped.PushBack(next);
      plain.push_back(next);
    }
  };
  const auto replace = [&](int front, int end, int count) {
    plain.erase(plain.begin() + front, plain.begin() + end);
    plain.insert(plain.begin() + front, static_cast<size_t>(count), -1);
    gapped.Replace(front, end, count, -1);
  };
  append(5);
  replace(2, 3, 1);  // a gap opened and used up in the middle
  append(3);
  replace(1, 1, 2);  // a gap left open in the middle
  append(4);
  replace(0, 3, 0);
  append(1);
  ASSERT_EQ(gapped.GetCount(), static_cast<int>(plain.size()));
  for (int i = 0; i < gapped.GetCount(); ++i) EXPECT_EQ(gapped[i], plain[i]) << "at " << i;
}

}  // namespace
}  // namespace Ulvo

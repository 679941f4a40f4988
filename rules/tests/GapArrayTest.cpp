// rules/tests/GapArrayTest.cpp: the gap array reads as the plain array it stands for after
// replacements anywhere: moving the gap both ways, shrinking, growing past its room.

#include <gtest/gtest.h>

#include <vector>

#include "rules/program/GapArray.h"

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

}  // namespace
}  // namespace Ulvo

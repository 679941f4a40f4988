// Tests of the cluster iteration over wide texts.

#include "framework/text/CharClusterIterator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Ulvo {
namespace {

// Wide texts are walked cluster by cluster, a cluster being a base with the marks that follow it,
// given as start and length in UTF-16 units. Clusters collects these pairs until the length is 0,
// and checks that Next returns the new start, or -1 past the end.
std::vector<std::pair<int, int>> Clusters(const char16_t* text, bool decompose, bool split) {
  std::vector<std::pair<int, int>> out;
  CCharClusterIterator it(text, decompose, split);
  for (int start = it.GetStart(); it.GetLength() > 0; start = it.Next()) {
    EXPECT_EQ(start, it.GetStart());
    out.emplace_back(it.GetStart(), it.GetLength());
  }
  EXPECT_EQ(it.Next(), -1);
  return out;
}

using Spans = std::vector<std::pair<int, int>>;

TEST(CharClusterIteratorTest, MarksJoinTheirBase) {
  EXPECT_EQ(Clusters(u"a\u0301b", false, false), (Spans{{0, 2}, {2, 1}}));
  // Marks without a base before them form a cluster of their own.
  EXPECT_EQ(Clusters(u"\u0301\u0300x", false, false), (Spans{{0, 2}, {2, 1}}));
  EXPECT_EQ(Clusters(u"", false, false), Spans{});
  // A character beyond the first plane is one base, whose marks follow both its units.
  EXPECT_EQ(Clusters(u"\U0001F600\u0301x\U0001F600", false, false), (Spans{{0, 3}, {3, 1}, {4, 2}}));
}

TEST(CharClusterIteratorTest, DoubleMarksSplitOnlyWhenAsked) {
  // With splitting on, U+035D opens a new cluster and the mark after it joins that one.
  EXPECT_EQ(Clusters(u"a\u035D\u0301", false, true), (Spans{{0, 1}, {1, 2}}));
  EXPECT_EQ(Clusters(u"a\u035D\u0301", false, false), (Spans{{0, 3}}));
  EXPECT_EQ(Clusters(u"a\u035D", false, true), (Spans{{0, 1}, {1, 1}}));
}

TEST(CharClusterIteratorTest, DecomposeFlagWorksOnTheDecomposedText) {
  CCharClusterIterator it(u"\u00C9x", true, false);
  // Positions refer to the decomposed text, so the single input unit U+00C9 gives a cluster of
  // length 2.
  EXPECT_EQ(it.GetText(), u"E\u0301x");
  EXPECT_EQ(it.GetLength(), 2);
  EXPECT_FALSE(HasClass7Mark(it));
  CCharClusterIterator hebrew(u"\u05D0\u05B0", false, false);
  EXPECT_TRUE(HasClass7Mark(hebrew));
}

TEST(CharClusterIteratorTest, LoneSurrogatesAndEveryCodeUnitFormClusters) {
  std::u16string all;
  // In ascending order only DBFF and DC00 form a pair; the other surrogates stand alone.
  for (uint32_t c = 1; c <= 0xFFFF; ++c) all.push_back(static_cast<char16_t>(c));
  CCharClusterIterator it(CWString(all), true, true);
  int covered = 0;
  while (it.GetLength() > 0) {
    covered += it.GetLength();
    it.Next();
  }
  EXPECT_EQ(covered, it.GetText().GetLength());
}

}  // namespace
}  // namespace Ulvo

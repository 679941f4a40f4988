// Tests of the tee stream.

#include "framework/text/DualStream.h"

#include <gtest/gtest.h>

#include "framework/tests/StreamContent.h"
#include "framework/text/MemStream.h"
#include "framework/text/NullStream.h"

namespace Ulvo {
namespace {

// Writes through a CDualStream and checks what arrives in the two streams behind it, including
// when the second one refuses. Rewinding moves both, so the "8" replaces the "7" in each and the
// line end stays.
TEST(DualStreamTest, WritesReachBothStreamsThroughTheTeesTextLayer) {
  CMemStream first, second;
  CDualStream tee(first, second);
  EXPECT_EQ(tee.GetState(), CStream::kNotOpen);
  ASSERT_TRUE(tee.Printf("%d\n", 7));
  EXPECT_EQ(Content(first), "7\n");
  EXPECT_EQ(Content(second), "7\n");
  EXPECT_TRUE(tee.SetPos(0));
  ASSERT_TRUE(tee.WriteChar('8'));
  EXPECT_EQ(Content(first), "8\n");
  EXPECT_EQ(Content(second), "8\n");
}

TEST(DualStreamTest, AFailingSecondStreamStillLetsTheFirstOneWrite) {
  CMemStream first;
  CMemStream second("x", CStream::kReadOnly);
  CDualStream tee(first, second);
  // A starting value other than 0 proves that the failed write stores its count.
  uint32_t written = 9;
  // The call fails and counts 0 bytes, although the first stream has received both.
  EXPECT_FALSE(tee.Write(2, "ab", written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(Content(first), "ab");
  EXPECT_TRUE(second.IsFailed());
}

TEST(DualStreamTest, TakesTheFirstStreamsFlagsAndPositionsBoth) {
  CMemStream first(CStream::kTranslateLineEnds);
  CNullStream second;
  CDualStream tee(first, second);
  EXPECT_TRUE(tee.HasFlag(CStream::kTranslateLineEnds));
  ASSERT_TRUE(tee.WriteString("a\n"));
  EXPECT_EQ(Content(first), "a\r\n");
  EXPECT_TRUE(tee.SetPos(1));
  uint32_t position = 0;
  // Asking for a position fails even after SetPos has succeeded.
  EXPECT_FALSE(tee.GetPos(position));
}

}  // namespace
}  // namespace Ulvo

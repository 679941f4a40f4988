// Tests of the nibble writer and reader.

#include "framework/text/NibbleStream.h"

#include <gtest/gtest.h>

#include "framework/tests/StreamContent.h"
#include "framework/text/MemStream.h"

namespace Ulvo {
namespace {

// Writes half bytes through one stream and reads them back. Flush fills an odd last one with a
// zero low half, and a second Flush adds nothing.
TEST(NibbleStreamTest, PairsOfNibblesMakeBytesHighHalfFirst) {
  CMemStream store;
  CNibbleStream writer(store);
  for (int n : {1, 2, 0xA, 0xF, 7}) ASSERT_TRUE(writer.WriteNibble(n));
  ASSERT_TRUE(writer.Flush());
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(Content(store), "\x12\xAF\x70");

  store.SetPos(0);
  CNibbleStream reader(store);
  // Five were written but three bytes hold six, so the filler reads as 0 before -1 marks the end.
  int expected[] = {1, 2, 0xA, 0xF, 7, 0, -1};
  for (int n : expected) EXPECT_EQ(reader.ReadNibble(), n);
}

}  // namespace
}  // namespace Ulvo

// Tests of the null stream.

#include "framework/text/NullStream.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

// Checks that a null stream counts all bytes as written and takes a position far out, while
// reading gives -1 although IsEOF stays false.
TEST(NullStreamTest, AcceptsEveryWriteAndReadsNothing) {
  CNullStream s;
  EXPECT_EQ(s.GetFlags(), 0x5400u);
  EXPECT_EQ(s.GetState(), CStream::kOpen);
  uint32_t written = 0;
  EXPECT_TRUE(s.Write(10, "0123456789", written));
  EXPECT_EQ(written, 10u);
  EXPECT_TRUE(s.Printf("%s\n", "anything"));
  EXPECT_TRUE(s.SetPos(100));
  EXPECT_FALSE(s.IsEOF());
  EXPECT_FALSE(s.CanRead());
  int status = 0;
  s.ReadByte(status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(s.DetectTextEncoding());
}

}  // namespace
}  // namespace Ulvo

// Tests of the hex dump.

#include "framework/text/HexDump.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/text/StringStream.h"

namespace Ulvo {
namespace {

// 41 is printable and appears as A; 00 and 7F are control characters and appear as dots.
TEST(HexDumpTest, AShortBlockIsPaddedToAFullLine) {
  const uint8_t bytes[] = {0x41, 0x00, 0x7F};
  CString text;
  CStringStream s(text);
  ASSERT_TRUE(HexDump(s, bytes, bytes + 3));
  // 13 empty cells of three blanks and three group blanks; 13 empty characters and three more.
  EXPECT_EQ(std::string(text.GetText()), "0x0000: 41 00 7f " + std::string(42, ' ') + " |A.." + std::string(16, ' ') + "|\n");
}

TEST(HexDumpTest, FullLinesCarryOffsetsPrefixesAndGroups) {
  // The bytes run from 61 to 74. Sixteen fill the first line and four are left for the second,
  // whose offset is therefore 0x0010. The prefix is repeated on each line.
  uint8_t bytes[20];
  for (int i = 0; i < 20; ++i) bytes[i] = static_cast<uint8_t>('a' + i);
  CString text;
  CStringStream s(text);
  ASSERT_TRUE(HexDump(s, bytes, bytes + 20, "> "));
  EXPECT_EQ(text,
            "> 0x0000: 61 62 63 64  65 66 67 68  69 6a 6b 6c  6d 6e 6f 70  |abcd efgh ijkl mnop|\n"
            "> 0x0010: 71 72 73 74                                         |qrst               |\n");
}

TEST(HexDumpTest, AnEmptyBlockWritesNothingAndAFailedWriteIsReported) {
  const uint8_t bytes[] = {1};
  CString text;
  CStringStream s(text);
  // Equal start and end pointers are a valid empty block, which counts as success. The read-only
  // stream below needs a byte to write before it can fail.
  EXPECT_TRUE(HexDump(s, bytes, bytes));
  EXPECT_TRUE(text.IsEmpty());
  CStringStream readOnly(text, CStream::kReadOnly);
  EXPECT_FALSE(HexDump(readOnly, bytes, bytes + 1));
}

}  // namespace
}  // namespace Ulvo

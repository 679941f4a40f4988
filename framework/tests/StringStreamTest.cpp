// Tests of the string stream: positional writes that pad with blanks, zero bytes that end the
// text, reads, lengths, read-only strings and indented text output.

#include "framework/text/StringStream.h"

#include <gtest/gtest.h>

#include <string>

namespace Ulvo {
namespace {

TEST(StringStreamTest, APositionBeyondTheEndPadsTheStringWithBlanks) {
  CString text("ab");
  CStringStream s(text);
  EXPECT_TRUE(s.HasFlag(CStream::kStringMark));
  EXPECT_TRUE(s.HasFlag(CStream::kTextKindMark));
  // On a writable stream the padding happens in SetPos itself, before anything is written: length
  // 2 and position 5 give three blanks.
  ASSERT_TRUE(s.SetPos(5));
  EXPECT_EQ(text, "ab   ");
  ASSERT_TRUE(s.WriteChar('x'));
  EXPECT_EQ(text, "ab   x");
  EXPECT_STREQ(s.GetText(), "ab   x");
}

TEST(StringStreamTest, WritesOverwriteAppendAndStopAtAZeroByte) {
  CString text;
  CStringStream s(text);
  ASSERT_TRUE(s.WriteString("hello world"));
  ASSERT_TRUE(s.SetPos(6));
  // Writing starts at position 6, so "hello " stays, "world" is overwritten and the sixth
  // character extends the text from 11 to 12.
  ASSERT_TRUE(s.WriteString("there!"));
  EXPECT_EQ(text, "hello there!");
  ASSERT_TRUE(s.SetPos(5));
  // The zero byte lands at index 5 and cuts everything behind it, which the length read below
  // confirms.
  ASSERT_TRUE(s.WriteByte(0));
  EXPECT_EQ(text, "hello");
  uint32_t length = 0;
  s.GetLength(length);
  EXPECT_EQ(length, 5u);

  CString appended;
  CStringStream a(appended);
  // The position counts all five bytes although the text ends at the zero after "ab". The next
  // write at position 5 therefore first fills indexes 2 to 4 with blanks.
  ASSERT_TRUE(a.WriteBytes(5, "ab\0cd"));
  EXPECT_EQ(appended, "ab");
  uint32_t position = 0;
  a.GetPos(position);
  EXPECT_EQ(position, 5u);
  ASSERT_TRUE(a.WriteByte('z'));
  EXPECT_EQ(appended, "ab   z");
}

TEST(StringStreamTest, ReadsCopyFromThePositionAndFailBeyondTheEnd) {
  CString text("abc");
  CStringStream s(text);
  char buffer[8];
  uint32_t read = 0;
  ASSERT_TRUE(s.SetPos(1));
  // A short read counts as success: 8 bytes are asked for, 2 remain, and read reports 2. Only the
  // next call, which finds nothing left, returns false, and that is end of file rather than
  // failure.
  EXPECT_TRUE(s.Read(8, buffer, read));
  EXPECT_EQ(std::string(buffer, read), "bc");
  EXPECT_FALSE(s.Read(8, buffer, read));
  EXPECT_FALSE(s.IsFailed());
  EXPECT_TRUE(s.IsEOF());

  CString cut;
  CStringStream z(cut);
  ASSERT_TRUE(z.WriteBytes(3, "a\0b"));
  // Here the position is 3 but the text is only "a". Reading from beyond the end fails the stream,
  // unlike reading exactly at the end.
  EXPECT_FALSE(z.Read(1, buffer, read));
  EXPECT_TRUE(z.IsFailed());
}

TEST(StringStreamTest, SetLengthPadsOrCutsAndMovesThePosition) {
  CString text("abcdef");
  CStringStream s(text);
  ASSERT_TRUE(s.SetPos(6));
  // Cutting the text to 3 pulls the position back from 6, so it does not stay beyond the end.
  ASSERT_TRUE(s.SetLength(3));
  EXPECT_EQ(text, "abc");
  uint32_t position = 0;
  s.GetPos(position);
  EXPECT_EQ(position, 3u);
  ASSERT_TRUE(s.SetLength(5));
  EXPECT_EQ(text, "abc  ");
}

TEST(StringStreamTest, AReadOnlyStringIsNeverChanged) {
  CString text("abc");
  CStringStream s(text, CStream::kReadOnly);
  EXPECT_FALSE(s.WriteChar('x'));
  EXPECT_TRUE(s.IsFailed());
  // The position may still move past the end, even after the failed write, but without the padding
  // a writable stream would do.
  EXPECT_TRUE(s.SetPos(9));
  EXPECT_EQ(text, "abc");
}

TEST(StringStreamTest, ManySmallWritesBuildTheWholeText) {
  CString text;
  CStringStream s(text);
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    char c = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(s.WriteChar(c));
    expected += c;
  }
  EXPECT_EQ(std::string(text.GetText()), expected);
}

TEST(StringStreamTest, IndentedOutputBuildsNestedBlocks) {
  CString text;
  CStringStream s(text);
  s.SetIndentWidth(3);
  ASSERT_TRUE(s.WriteString("top\n"));
  s.Indent();
  ASSERT_TRUE(s.WriteString("-option\n"));
  s.Indent();
  // At level 2 and width 3 each line gets six blanks. The second line feed starts a line of its
  // own, so the empty line carries the indent too.
  ASSERT_TRUE(s.Printf("%s\n\n", "explained"));
  s.SetIndentLevel(0);
  ASSERT_TRUE(s.WriteString("end\n"));
  EXPECT_EQ(text, "top\n   -option\n      explained\n      \nend\n");
}

}  // namespace
}  // namespace Ulvo

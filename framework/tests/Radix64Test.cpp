// Tests of the radix-64 writer and reader.

#include "framework/text/Radix64.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/tests/StreamContent.h"
#include "framework/text/MemStream.h"
#include "framework/text/StringStream.h"

namespace Ulvo {
namespace {

// The byte count is passed explicitly, so zero bytes in the input are encoded too. The defaults
// give one unbroken line.
std::string Encode(const std::string& bytes, int lineLength = 0, const char* end = nullptr, const char* prefix = nullptr) {
  CMemStream source(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  CString text;
  CStringStream out(text);
  EXPECT_TRUE(WriteRadix64(out, source, lineLength, end, prefix));
  return text.GetText();
}

// The source stream is made from a C string and so ends at its zero byte; a terminator of 0 asks
// for no earlier stop.
std::string Decode(const std::string& text, char terminator = 0) {
  CMemStream source(text.c_str());
  CMemStream out;
  EXPECT_TRUE(ReadRadix64(source, out, terminator));
  return Content(out);
}

TEST(Radix64Test, GroupsOfThreeBytesBecomeFourCharactersWithoutPadding) {
  // The low six bits come first, with 'a' as 0. 0xFF gives 63, written '-', then the remaining 3,
  // written 'd'. One byte left over takes two characters and two bytes take three.
  struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {std::string(1, '\0'), "aa"},
      {"\x01", "ba"},
      {std::string("\xFF", 1), "-d"},
      {"ab", "Hjg"},
      {"abc", "Hj2y"},
      {"abcd", "Hj2yKb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Encode(c.bytes), c.text);
    EXPECT_EQ(Decode(c.text), c.bytes);
  }
}

TEST(Radix64Test, EveryByteValueRoundTripsThroughBrokenLines) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Divided by three, these lengths leave 0, 1 and 2 bytes, so each form of the last group is met.
  for (size_t n : {size_t{255}, size_t{256}, size_t{254}}) {
    SCOPED_TRACE(n);
    std::string part = bytes.substr(0, n);
    std::string text = Encode(part, 20, "\n", "  ");
    // The break falls after 20 characters and the prefix opens the next line; Decode has to skip
    // both.
    EXPECT_EQ(text.substr(20, 3), "\n  ");
    EXPECT_EQ(Decode(text), part);
  }
}

TEST(Radix64Test, ReadingStopsAtTheTerminatorAndSkipsForeignCharacters) {
  EXPECT_EQ(Decode("Hj 2y\n*Hj2y", '*'), "abc");
  // One character carries six bits, too few for a byte, so nothing is written and the read still
  // succeeds.
  EXPECT_EQ(Decode("H"), "");
}

TEST(Radix64Test, TheLastTwoCharactersAreTheCallersChoice) {
  CMemStream source(static_cast<const void*>("\xFF\xFF\xFF"), 3);
  CString text;
  CStringStream out(text);
  // Three 0xFF bytes make four groups of value 63, each written as the last character, here '.'.
  // The reader must be given the same pair.
  ASSERT_TRUE(WriteRadix64(out, source, 0, nullptr, nullptr, '_', '.'));
  EXPECT_EQ(text, "....");
  CMemStream back(text.GetText());
  CMemStream bytes;
  ASSERT_TRUE(ReadRadix64(back, bytes, 0, '_', '.'));
  EXPECT_EQ(Content(bytes), "\xFF\xFF\xFF");
}

}  // namespace
}  // namespace Ulvo

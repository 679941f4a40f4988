// Tests of the framework's printf engine: string rules, numbers, sizes, cutting.

#include "framework/text/Format.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

// Formats known arguments and compares the resulting text exactly. Two variadic helpers, one for
// char and one for char16_t, format into 256-unit stack buffers and return strings, and the
// conversion, width and number tests go through them. The capacity tests call the buffer functions
// directly, because they also check the returned length and need tiny buffers.
std::string N(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  FormatTextV(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::u16string W(const char16_t* format, ...) {
  char16_t buffer[256];
  va_list args;
  va_start(args, format);
  FormatTextV(buffer, 256, format, args);
  va_end(args);
  return buffer;
}

// The argument type follows the letter and not the width of the format: %s takes UTF-8 and %S
// takes UTF-16 in both, and the text is converted to the output's encoding.
TEST(FormatTest, StringConversionsFollowTheFrameworkRulesInBothWidths) {
  EXPECT_EQ(N("[%s|%S]", "n\xC3\xA9", u"w\u00E9"), "[n\xC3\xA9|w\xC3\xA9]");
  EXPECT_EQ(W(u"[%s|%S]", "n\xC3\xA9", u"w\u00E9"), u"[n\u00E9|w\u00E9]");
  EXPECT_EQ(W(u"%ls %ws %hS", u"a", u"b", "c"), u"a b c");
  EXPECT_EQ(N("%c%C%lc", 'x', u'\u00E9', u'y'), "x\xC3\xA9y");
  EXPECT_EQ(N("%s", static_cast<const char*>(nullptr)), "(null)");
  // This character is a surrogate pair in UTF-16 and four bytes in UTF-8.
  EXPECT_EQ(W(u"%S", u"\U0001D400"), u"\U0001D400");
  EXPECT_EQ(N("%S", u"\U0001D400"), "\xF0\x9D\x90\x80");
}

TEST(FormatTest, WidthPrecisionAndAlignment) {
  EXPECT_EQ(N("[%5s][%-5s][%.2s]", "ab", "ab", "abc"), "[   ab][ab   ][ab]");
  // Each star takes its width from the arguments, ahead of the value: 4 then 7, 3 then 8.
  EXPECT_EQ(N("[%*d][%-*d]", 4, 7, 3, 8), "[   7][8  ]");
  // Precision counts bytes here: three would cover one two-byte character and half of the next, so
  // the second is dropped whole.
  EXPECT_EQ(N("%.3s", "\xC3\xA9\xC3\xA9"), "\xC3\xA9");  // never half a character
  EXPECT_EQ(W(u"[%4S]", u"\u00E9"), u"[   \u00E9]");
}

TEST(FormatTest, NumbersAndSizes) {
  EXPECT_EQ(N("%d %i %u %x %X %o", -5, 6, 7u, 255u, 255u, 8u), "-5 6 7 ff FF 10");
  EXPECT_EQ(N("%08.3f|%e|%g", 3.14159, 1.5, 0.25), "0003.142|1.500000e+00|0.25");
  EXPECT_EQ(N("%lld %I64d %llu", -1LL << 40, 1LL << 40, ~0ULL), "-1099511627776 1099511627776 18446744073709551615");
  // The size prefixes narrow the value: 70000 - 65536 = 4464, and 300 - 256 = 44.
  EXPECT_EQ(N("%zu %hd %hhu", static_cast<size_t>(9), 70000, 300), "9 4464 44");
  EXPECT_EQ(N("%!d%%", 3), "3%");
  // 2.25 is an exact tie in binary, and it goes to the even digit, 2.2.
  EXPECT_EQ(W(u"%+d %#x %5.1f", 3, 16u, 2.25), u"+3 0x10   2.2");
}

TEST(FormatTest, PercentNWritesNothingAndUnknownConversionsStand) {
  int n = 123;
  EXPECT_EQ(N("a%nb", &n), "ab");
  EXPECT_EQ(n, 123);
  EXPECT_EQ(N("%y!"), "%y!");
  EXPECT_EQ(N("end%"), "end");
}

TEST(FormatTest, OutputIsCutAtTheCapacityOnACharacterBoundary) {
  char small[6];
  EXPECT_EQ(FormatToBuffer(small, sizeof small, "%s", "abcdefgh"), 5);
  EXPECT_STREQ(small, "abcde");
  char utf[6];
  // One byte is left before the terminator and the character needs two, so the result stays at
  // four.
  EXPECT_EQ(FormatToBuffer(utf, sizeof utf, "abcd%s", "\xC3\xA9"), 4);
  EXPECT_STREQ(utf, "abcd");
  char16_t wide[3];
  // After the letter a single unit is free, too little for the surrogate pair.
  EXPECT_EQ(FormatToBufferW(wide, 3, u"a%S", u"\U0001D400"), 1);
  EXPECT_EQ(WcsCmp(wide, u"a"), 0);
  char huge[16];
  FormatToBuffer(huge, sizeof huge, "%99999d", 1);  // a width far past the buffer
  EXPECT_EQ(std::string(huge), std::string(15, ' '));
  char none[1];
  EXPECT_EQ(FormatToBuffer(none, 1, "abc"), 0);
  EXPECT_STREQ(none, "");
}

TEST(FormatTest, FormatWideOfAnEmptyFormatIsEmpty) {
  // The x shows that the terminator really gets written.
  char16_t out[4] = {u'x', 0};
  EXPECT_EQ(FormatToBufferW(out, 4, u""), 0);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
}  // namespace Ulvo

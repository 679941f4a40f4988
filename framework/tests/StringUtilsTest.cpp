// Tests of the string utilities: character tests, ASCII folding, numbers, hex, format rewriting.

#include "framework/text/StringUtils.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/text/String.h"

namespace Ulvo {
namespace {

TEST(StringUtilsTest, AsciiCaseInsensitiveComparison) {
  EXPECT_EQ(StrICmpAscii("ABC", "abc"), 0);
  EXPECT_LT(StrICmpAscii("a", "B"), 0);
  EXPECT_NE(StrICmpAscii("\xC4", "\xE4"), 0);  // bytes above 127 do not fold
  // Only the first three characters are compared, so the differing fourth does not matter; a count
  // of 0 makes any two texts equal.
  EXPECT_EQ(StrNICmpAscii("abcX", "ABCy", 3), 0);
  EXPECT_EQ(StrNICmpAscii("a", "b", 0), 0);
  EXPECT_EQ(WcsICmp(u"MathML", u"mathml"), 0);
  EXPECT_EQ(WcsNICmp(u"ab", u"AC", 1), 0);
}

TEST(StringUtilsTest, CaseInsensitiveSearch) {
  const char* text = "Hello World";
  EXPECT_EQ(StrIStr(text, "WORLD"), text + 6);
  EXPECT_EQ(StrIStr(text, ""), text);
  EXPECT_EQ(StrIStr("ab", "abc"), nullptr);
  const char16_t* wide = u"xMATHy";
  EXPECT_EQ(WcsIStr(wide, u"math"), wide + 1);
  // The null pointer marks the end of the table; without it the search for "mute" would run past
  // the array.
  const char* table[] = {"none", "Normal", "debug", nullptr};
  EXPECT_EQ(FindNameNoCase(table, "NORMAL"), 1);
  EXPECT_EQ(FindNameNoCase(table, "mute"), -1);
}

TEST(StringUtilsTest, CharacterClasses) {
  EXPECT_TRUE(IsNameChar('-') && IsNameChar('.') && IsNameChar('_') && IsNameChar('z'));
  EXPECT_FALSE(IsNameChar('~'));
  EXPECT_TRUE(IsUnreservedChar('~'));
  // The characters are cast to unsigned char because plain char may be signed, which would turn
  // bytes above 127 into negative values.
  for (char c : std::string("%:/?#[]@!$&'()*+,;= ")) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(IsUrlSafe(static_cast<unsigned char>(c)));
  }
  EXPECT_TRUE(IsUrlSafe('a') && IsUrlSafe('~') && IsUrlSafe('"'));
  EXPECT_FALSE(IsUrlSafe(127));
  EXPECT_FALSE(IsUrlSafe(200));
  // The second argument marks the first character of an identifier, where a digit is not allowed.
  EXPECT_TRUE(IsIdentifierChar('_', true));
  EXPECT_FALSE(IsIdentifierChar('1', true));
  EXPECT_TRUE(IsIdentifierChar('1', false));
}

TEST(StringUtilsTest, HexDigitsAndValues) {
  // Values above 15 wrap around, so 16 gives the digit for 0.
  EXPECT_EQ(HexDigit(16), '0');
  EXPECT_EQ(HexDigit(11), 'B');
  EXPECT_EQ(HexValue('g'), -1);
  EXPECT_EQ(HexValue('f'), 15);
  EXPECT_EQ(HexPairValue("7F"), 127);
  char pair[2];
  ByteToHex(0xA5, pair);
  EXPECT_EQ(pair[0], 'A');
  EXPECT_EQ(pair[1], '5');
  unsigned char bytes[4];
  EXPECT_EQ(HexTextToBytes("0A1bC", bytes, 4), 2);  // the final single digit is ignored
  EXPECT_EQ(bytes[1], 0x1B);
  // The last argument limits the bytes written: three pairs are given, but only two fit.
  EXPECT_EQ(HexTextToBytes("FFFFFF", bytes, 2), 2);
}

TEST(StringUtilsTest, NumbersInEveryRadix) {
  char buffer[40];
  EXPECT_STREQ(IntToString(-5, buffer, 10), "-5");
  // Only radix 10 shows a sign here. In radix 16 the 32-bit pattern is printed, and 2^32 - 5 is
  // fffffffb.
  EXPECT_STREQ(IntToString(-5, buffer, 16), "fffffffb");
  EXPECT_STREQ(IntToString(-1, buffer, 16), "ffffffff");
  // The smallest value has no positive counterpart in 32 bits, so its digits can't come from plain
  // signed negation.
  EXPECT_STREQ(IntToString(INT32_MIN, buffer, 10), "-2147483648");
  EXPECT_STREQ(UIntToDigits(255, buffer, 16, false), "ff");
  // With true the value is negated modulo 2^32 and a minus sign is put in front, so 5 becomes the
  // 32 digits of 2^32 - 5. Sign, digits and terminator need 34 places, which the 40 of the buffer
  // cover.
  EXPECT_STREQ(UIntToDigits(5, buffer, 2, true), "-11111111111111111111111111111011");
  char16_t wide[40];
  EXPECT_EQ(std::u16string(IntToWString(42, wide, 10)), u"42");
}

TEST(StringUtilsTest, TrimmingAndSearchHelpers) {
  // A writable array is needed because the trimming shortens the text in place; a literal must not
  // be modified.
  char text[] = "ab \t\r\n";
  EXPECT_STREQ(TrimTrailingSpace(text), "ab");
  EXPECT_STREQ(SkipSpace("  x "), "x ");
  char16_t wide[] = u"x\u3000 ";
  EXPECT_EQ(std::u16string(TrimTrailingWSpace(wide)), u"x");
  EXPECT_EQ(CountChar("a,b,,c", ','), 3);
  const char* lines = "one\r\ntwo";
  // In a CR LF pair the result points at the CR, the first of the two, at index 3.
  EXPECT_EQ(FindLineBreak(lines), lines + 3);
  EXPECT_EQ(FindLineBreak("none"), nullptr);
  char mixed[] = "MiXeD";
  EXPECT_STREQ(StrLwrAscii(mixed), "mixed");
  EXPECT_STREQ(StrUprAscii(mixed), "MIXED");
}

TEST(StringUtilsTest, RewriteWideFormatSwapsTheStringConversions) {
  CWString out;
  // %s and %S change places and keep their width and flags, as in %-10s. %lc and %C both become
  // %c, while number conversions such as %5.2f and %ld pass unchanged.
  EXPECT_GT(RewriteWideFormat(u"a %-10s b %lc c %5.2f d %S e %ld %C", out), 0);
  EXPECT_EQ(out, u"a %-10S b %c c %5.2f d %s e %ld %c");
  // An empty format returns 0 and also clears what the previous call left in out.
  EXPECT_EQ(RewriteWideFormat(u"", out), 0);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(StringUtilsTest, ByteSumsAndSearch) {
  const char data[] = "abcabc";
  EXPECT_EQ(SumBytes(data, 3), 97u + 98u + 99u);
  EXPECT_EQ(FindBytes(data, 6, "ca", 2), data + 2);
  // The text sought is longer than the two bytes searched, so nothing is found and bytes beyond
  // the given size do not count.
  EXPECT_EQ(FindBytes(data, 2, "abc", 3), nullptr);
  EXPECT_EQ(NarrowCharToWide('A'), u'A');
  // Single characters convert only within ASCII here: 0xE9 alone becomes the replacement
  // character.
  EXPECT_EQ(NarrowCharToWide(0xE9), 0xFFFD);
  EXPECT_EQ(WideCharToNarrow(u'A'), 'A');
}

}  // namespace
}  // namespace Ulvo

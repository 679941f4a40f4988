// Tests of the text rules of operator dictionary lines: splitting, trimming, the numbers and the
// spacing conversion, also under a process locale whose decimal point is a comma.

#include "renderer/opdict/OpDictText.h"

#include "renderer/tests/CommaLocale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Drops the upper byte of each unit, so it suits only the ASCII texts used in traces and expected
// results.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Without a separator the whole text becomes the head and the rest is empty. Blanks stay where
// they are, since trimming is a separate step.
TEST(OpDictTextTest, SplitAtFirstKeepsEverythingAfterTheFirstSeparator) {
  struct {
    std::u16string_view text;
    std::u16string head, rest;
  } cases[] = {
      {u"a,b,c", u"a", u"b,c"}, {u",x", u"", u"x"}, {u"x,", u"x", u""},
      {u"abc", u"abc", u""},    {u"", u"", u""},    {u" a , b ", u" a ", u" b "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string(c.text)));
    // The stale contents show that both outputs are overwritten, also when their part is empty.
    std::u16string head = u"stale", rest = u"stale";
    SplitAtFirst(c.text, u',', head, rest);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(rest, c.rest);
  }
  std::u16string text = u"one;two;three", rest;
  // The input view points into the very string that receives the head, so both parts must be taken
  // out before that string is written.
  SplitAtFirst(text, u';', text, rest);
  EXPECT_EQ(text, u"one");
  EXPECT_EQ(rest, u"two;three");
}

// No-break space U+00A0 and ideographic space U+3000 count as white space too; the blank inside "a
// b" stays.
TEST(OpDictTextTest, TrimmingRemovesWideWhiteSpaceAtBothEnds) {
  EXPECT_EQ(TrimOpDictText(u" \t\u00A0 a b \u3000\r"), u"a b");
  EXPECT_EQ(TrimOpDictText(u"   "), u"");
  EXPECT_EQ(TrimOpDictText(u""), u"");
}

// Reading stops at the first character that doesn't fit, and no number at all gives 0. An exponent
// needs digits: "1e2x" is 100, but "1.5EM" and "1e+" keep only what precedes the e. Hexadecimal
// and the words inf and nan aren't numbers here.
TEST(OpDictTextTest, NumbersReadAsFarAsTheyGo) {
  struct {
    std::u16string_view text;
    double value;
  } cases[] = {
      {u"22", 22},      {u" -150", -150}, {u"+16.67", 16.67}, {u".5", 0.5},      {u"5.", 5},
      {u"1.5EM", 1.5},  {u"1e2x", 100},   {u"1e", 1},         {u"1e+", 1},       {u"2E-1", 0.2},
      {u"", 0},         {u".", 0},        {u"-", 0},          {u"thinmathspace", 0}, {u"0x10", 0},
      {u"inf", 0},      {u"nan", 0},      {u"1,5", 1},        {u"1e-999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string(c.text)));
    EXPECT_DOUBLE_EQ(ReadOpDictNumber(c.text), c.value);
  }
  // Too large a value becomes infinity with its sign, while too small a one, 1e-999 above, becomes
  // 0.
  EXPECT_EQ(ReadOpDictNumber(u"1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadOpDictNumber(u"-1e999"), -std::numeric_limits<double>::infinity());
}

// Overflow stops at the limits, and these are symmetric: the lowest result is -max, not the
// int64_t minimum. "12g" in radix 16 stops at g and gives 18.
TEST(OpDictTextTest, IntegersReadInTheirRadixAndSaturate) {
  struct {
    std::u16string_view text;
    int radix;
    int64_t value;
  } cases[] = {
      {u"41", 16, 0x41},
      {u"1D400", 16, 0x1D400},
      {u"fffF", 16, 0xFFFF},
      {u" +65", 10, 65},
      {u"-7x", 10, -7},
      {u"X41", 10, 0},
      {u"", 10, 0},
      {u"12g", 16, 0x12},
      {u"99999999999999999999999", 10, std::numeric_limits<int64_t>::max()},
      {u"-99999999999999999999999", 16, -std::numeric_limits<int64_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string(c.text)));
    EXPECT_EQ(ReadOpDictInteger(c.text, c.radix), c.value);
  }
}

// A bare number is divided by 100 and written with six decimals: 16.67 becomes "0.166700 em". Text
// containing a lower-case "em" passes through unchanged, blanks and junk included, so "1.5EM"
// still counts as a bare number.
void ExpectSpacings() {
  struct {
    std::u16string_view text;
    const char* converted;
  } cases[] = {
      {u"22", "0.220000 em"},
      {u"16.67", "0.166700 em"},
      {u"1.5EM", "0.015000 em"},
      {u"-150", "-1.500000 em"},
      {u"0", "0.000000 em"},
      {u"thinmathspace", "0.000000 em"},
      {u"0.1em", "0.1em"},
      {u" 2em junk", " 2em junk"},
      {u"1e999", "inf em"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.converted);
    EXPECT_EQ(Narrow(ConvertOpDictSpacing(c.text)), c.converted);
  }
}

TEST(OpDictTextTest, SpacingsAreHundredthsOfAnEmUnlessTheySayEm) { ExpectSpacings(); }

// With a comma as decimal point, a reader that follows the locale would stop 16.67 at 16 and take
// "1,5" for 1.5. ExpectSpacings adds the writing side, where the point could turn into a comma.
TEST(OpDictTextTest, TheProcessLocaleChangesNoNumber) {
  RendererTesting::CCommaDecimalLocale comma;
  if (!comma.IsActive()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  EXPECT_DOUBLE_EQ(ReadOpDictNumber(u"16.67"), 16.67);
  EXPECT_DOUBLE_EQ(ReadOpDictNumber(u"1,5"), 1);
  ExpectSpacings();
}

}  // namespace

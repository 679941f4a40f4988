// Tests of the locale-free number texts and the filling of message places.

#include "framework/text/PlainFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace Ulvo {
namespace {

// Compares number reading, number formatting and message filling with fixed expected results. The
// two leading readers take the number a text starts with and give 0 when there is none, while
// ReadWholeInteger accepts nothing but blanks around the digits and sign. One test changes the
// numeric locale of the whole process and must set it back for the tests after it.
TEST(PlainFormatTest, ReadsTheLeadingDecimalNumberOnly) {
  struct SCase {
    const char* text;
    double value;
  } const cases[] = {
      {"12.5", 12.5}, {"  -3e2px", -300}, {"+.5", 0.5}, {"7,5", 7}, {"1e999", 0}, {"inf", 0},
      {"-nan", 0},    {"0x10", 0},        {"abc", 0},   {"", 0},    {"-", 0},     {".", 0},
  };
  // Out of range counts as no number: 1e999 gives 0, not infinity, as do the words inf and nan.
  // 0x10 ends after its leading zero and 7,5 at the comma.
  for (const SCase& c : cases) EXPECT_EQ(ReadLeadingDecimal(c.text), c.value) << c.text;
  EXPECT_EQ(ReadLeadingDecimal(nullptr), 0);
}

TEST(PlainFormatTest, ReadsTheLeadingIntegerClampedTo32Bits) {
  struct SCase {
    const char* text;
    int32_t value;
  } const cases[] = {
      {"96", 96},
      {" -5 dpi", -5},
      {"+7", 7},
      {"12.9", 12},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999999", -2147483647 - 1},
      {"x1", 0},
  };
  // One above the largest value, 2147483648, already clamps to 2147483647, and longer digit
  // strings do the same instead of wrapping.
  for (const SCase& c : cases) EXPECT_EQ(ReadLeadingInteger(c.text), c.value) << c.text;
}

TEST(PlainFormatTest, AWholeIntegerIsTheWholeTextOrNone) {
  const struct {
    const char* text;
    bool whole;
    int32_t value;
  } cases[] = {
      {"72", true, 72},        {" +72\t", true, 72},      {"-5", true, -5},           {"99999999999", true, 2147483647},
      {"1e3", false, 0},       {"72abc", false, 0},       {"7.5", false, 0},          {"", false, 0},
      {" ", false, 0},         {"-", false, 0},           {"7 2", false, 0},          {"0x20", false, 0},
  };
  for (const auto& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(ReadWholeInteger(c.text, value), c.whole) << c.text;
    // The refused rows expect 0, so the 72 read from "72abc" must not reach the caller. A number
    // too large is still whole and comes back clamped.
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(PlainFormatTest, NumbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma, when the machine has one; the C locale otherwise.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the next setlocale call may overwrite the text this pointer refers to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(ReadLeadingDecimal("2.25"), 2.25);
  EXPECT_EQ(FormatFixed(12, 6, 2), " 12.00");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PlainFormatTest, FixedFormatPadsAndRounds) {
  EXPECT_EQ(FormatFixed(12, 6, 2), " 12.00");
  // The width is a minimum: the rounded text has 7 characters and is not cut to 6.
  EXPECT_EQ(FormatFixed(1234.567, 6, 2), "1234.57");
  EXPECT_EQ(FormatFixed(-0.5, 0, 1), "-0.5");
  // 301 digits, the point and two decimals make 304, so no fixed small buffer may limit the text.
  EXPECT_EQ(FormatFixed(1e300, 6, 2).GetLength(), 304);
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 6, 2), "");
  EXPECT_EQ(FormatInteger(-42), "-42");
  EXPECT_EQ(FormatInteger(4294967295), "4294967295");
}

TEST(PlainFormatTest, PlacesTakeTheArgumentsAsTheyAre) {
  EXPECT_EQ(FillPlaces("a %s b %s c", {"1", "2"}), "a 1 b 2 c");
  // An inserted argument isn't searched for places again, or the "%s" put in first would swallow
  // the second argument.
  EXPECT_EQ(FillPlaces("%s%s", {"%s", "%d"}), "%s%d");
  // A place without an argument becomes empty, and an argument without a place is dropped.
  EXPECT_EQ(FillPlaces("only %s and %s", {"one"}), "only one and ");
  EXPECT_EQ(FillPlaces("no places", {"unused"}), "no places");
  EXPECT_EQ(FillPlaces("", {}), "");
  std::string long_text(10000, 'x');
  EXPECT_EQ(FillPlaces("[%s]", {long_text}).GetLength(), 10002);
}

}  // namespace
}  // namespace Ulvo

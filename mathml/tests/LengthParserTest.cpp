// Tests of the number-and-unit reader in its strict and lenient modes.

#include "mathml/values/LengthParser.h"

#include "mathml/tests/ValueTestSupport.h"
#include "mathml/values/Distance.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Ulvo;

// Each test hands CheckAll a table of texts, and CheckAll passes a row to Check once for the mode
// it names, or twice for kBoth. Check runs ParseNumberAndUnit and compares the answer, the number,
// the unit and the result fields. The tables are split by whether a unit follows the number,
// because that is where strict and lenient reading part.
enum EMode { kStrict, kLenient, kBoth };

struct SLengthCase {
  const char16_t* text;
  EMode mode;
  bool ok;
  double number = 0;
  const CDistanceUnit* unit = nullptr;
  int32_t consumed = 0;
  bool plus = false;
  bool minus = false;
};

void Check(const SLengthCase& c, bool strict) {
  SCOPED_TRACE(testing::Message() << '"' << Testing::Utf8(c.text) << (strict ? "\" strict" : "\" lenient"));
  double number = -1;
  const CDistanceUnit* unit = nullptr;
  CLengthParseResult result;
  ASSERT_EQ(ParseNumberAndUnit(c.text, number, unit, result, strict), c.ok);
  // What a failed parse leaves in number, unit and result is not checked.
  if (!c.ok) return;
  // Compared without tolerance: 2.54cm must give the same double as the literal 2.54.
  EXPECT_EQ(number, c.number);
  // Units are compared by address, so the parser must hand out the shared CDistanceUnit objects.
  EXPECT_EQ(unit, c.unit);
  EXPECT_EQ(result.consumed, c.consumed);
  EXPECT_EQ(result.plusSign, c.plus);
  EXPECT_EQ(result.minusSign, c.minus);
  EXPECT_EQ(result.bareNumber, !strict && unit == &CDistanceUnit::kTimesNorm);
  // Strict "0 junk" yields kPt though no "pt" is written, so the flag must be set. The search
  // covers the whole text: a bare zero with "pt" in its junk would be expected wrongly.
  EXPECT_EQ(result.unitlessZero, strict && c.unit == &CDistanceUnit::kPt &&
                                     std::u16string_view(c.text).find(u"pt") == std::u16string_view::npos);
}

void CheckAll(std::initializer_list<SLengthCase> cases) {
  for (const SLengthCase& c : cases) {
    if (c.mode != kLenient) Check(c, true);
    if (c.mode != kStrict) Check(c, false);
  }
}

const CDistanceUnit* const kPt = &CDistanceUnit::kPt;
const CDistanceUnit* const kEm = &CDistanceUnit::kEm;
const CDistanceUnit* const kLengthNorm = &CDistanceUnit::kTimesNorm;

TEST(LengthParserTest, NumbersWithAUnitReadTheSameInBothModes) {
  CheckAll({
      {u"12pt", kBoth, true, 12, kPt, 4},
      {u"12 pt", kBoth, true, 12, kPt, 5},
      {u" +12pt", kBoth, true, 12, kPt, 6, true},
      {u"- 3em", kBoth, true, -3, kEm, 5, false, true},
      {u"50%", kBoth, true, 50, &CDistanceUnit::kPercentNorm, 3},
      {u".5em", kBoth, true, 0.5, kEm, 4},
      {u"5.em", kBoth, true, 5, kEm, 4},
      {u"0.3em", kBoth, true, 0.3, kEm, 5},
      {u"2.54cm", kBoth, true, 2.54, &CDistanceUnit::kCm, 6},
  });
}

TEST(LengthParserTest, WhiteSpaceAfterTheUnitIsIgnored) {
  CheckAll({
      {u"12pt ", kBoth, true, 12, kPt, 5},
      {u"12pt\t\n", kBoth, true, 12, kPt, 6},
      {u" 1 in  ", kBoth, true, 1, &CDistanceUnit::kIn, 7},
  });
}

TEST(LengthParserTest, WithoutAUnitStrictModeTakesOnlyZero) {
  CheckAll({
      {u"0", kStrict, true, 0, kPt, 1},
      {u"0 junk", kStrict, true, 0, kPt, 2},
      {u"-0", kStrict, true, 0, kPt, 2, false, true},
      {u"5", kStrict, false},
      {u"12PT", kStrict, false},
      {u"1e3pt", kStrict, false},
  });
}

// A unit counts only if nothing but white space follows it. In "12 pt junk" the reader falls back
// to the bare number and consumes 3: two digits and the blank.
TEST(LengthParserTest, WithoutAUnitLenientModeTakesAMultipleOfTheNormalValue) {
  CheckAll({
      {u"5", kLenient, true, 5, kLengthNorm, 1},
      {u"5 ", kLenient, true, 5, kLengthNorm, 2},
      {u"12PT", kLenient, true, 12, kLengthNorm, 2},
      {u"1e3pt", kLenient, true, 1, kLengthNorm, 1},
      {u"12 pt junk", kLenient, true, 12, kLengthNorm, 3},
      {u"0", kLenient, true, 0, kLengthNorm, 1},
  });
}

TEST(LengthParserTest, TextWithoutOneNumberFails) {
  CheckAll({
      {u".", kBoth, false}, {u"+", kBoth, false},   {u"-em", kBoth, false}, {u"1.2.3", kBoth, false},
      {u"", kBoth, false},  {u"   ", kBoth, false}, {u"em", kBoth, false},  {u"+-1pt", kBoth, false},
  });
}

TEST(LengthParserTest, LongDigitStringsNeitherOverflowNorDrift) {
  // 400 zeros pass a double's range of about 1e308, so scaling digit by digit without care would
  // show up here.
  std::u16string zeros(400, u'0');
  std::u16string smallText = zeros + u"1pt";
  std::u16string hugeText = u"1" + zeros + u"pt";
  std::u16string longFraction = u"0." + zeros + u"pt";
  CheckAll({
      {u"99999999999999999999pt", kBoth, true, 1e20, kPt, 22},
      {smallText.c_str(), kBoth, true, 1, kPt, static_cast<int32_t>(smallText.size())},
      {longFraction.c_str(), kBoth, true, 0, kPt, static_cast<int32_t>(longFraction.size())},
      // Beyond a double: no length at all rather than an infinite one.
      {hugeText.c_str(), kBoth, false},
  });
}

}  // namespace

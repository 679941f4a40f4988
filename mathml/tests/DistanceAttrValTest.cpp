// Tests of the length values: strict and lenient lengths, named spaces, keywords that stand for
// lengths, text after a length, and the printing of a length's number.

#include "mathml/values/DistanceAttrVal.h"

#include "mathml/tests/ValueTestSupport.h"
#include "mathml/values/EnumAttrVal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;
using Ulvo::Testing::Utf8;

// Runs length texts through the attribute value classes and compares the parse result, the set
// state, the printed text and, where a row names a unit, the number and unit record. Table rows go
// through CheckDistance, which parses each text into a fresh object. The remaining checks reuse
// one object through several Parse, SetDistance or Reset calls, to show that the earlier state is
// gone. Printing and cloning are checked at the end. kDistanceNorm is the unit a number without a
// unit name gets where such numbers are allowed.
const CDistanceUnit* const kDistanceNorm = &CDistanceUnit::kTimesNorm;

// Rows for illegal text stop after the result, since nothing else is compared for them. A null
// unit means that number and unit are not checked, so a row such as "thinmathspace" tests only the
// result and the printed name.
struct SDistanceCase {
  const char16_t* text;
  EAttrParse result;
  const char* printed = "";
  double number = 0;
  const CDistanceUnit* unit = nullptr;
};

template <class V>
void CheckDistance(std::initializer_list<SDistanceCase> cases) {
  for (const SDistanceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << Utf8(c.text) << "\" as " << typeid(V).name());
    V value;
    // A mismatch returns from this helper only: the remaining rows of the table are skipped, but
    // the calling test goes on with its next statement.
    ASSERT_EQ(value.Parse(c.text), c.result);
    EXPECT_EQ(value.IsSet(), c.result == kAttrValid);
    if (c.result != kAttrValid) continue;
    EXPECT_EQ(Printed(value), c.printed);
    // Lets value classes without IsDistance share this helper. For such a class the block is
    // discarded at compile time, so a number or unit given in its rows would not be compared.
    if constexpr (requires { value.IsDistance(); }) {
      if (!c.unit) continue;
      EXPECT_TRUE(value.IsDistance());
      EXPECT_DOUBLE_EQ(value.GetNumber(), c.number);
      EXPECT_EQ(value.GetUnit(), c.unit);
    }
  }
}

// Names must match in case, while blanks around a length and before its unit are accepted and do
// not come back in print: " -1.5 ex " prints "-1.5ex".
TEST(DistanceAttrValTest, NamedSpacesComeBeforeLengths) {
  CheckDistance<CReqNamedspaceAttrVal>({
      {u"thinmathspace", kAttrValid, "thinmathspace"},
      {u"ThinMathSpace", kAttrInvalid},
      {u"0.5em", kAttrValid, "0.5em", 0.5, &CDistanceUnit::kEm},
      {u"2", kAttrValid, "2", 2, kDistanceNorm},
      {u"50%", kAttrValid, "50%", 50, &CDistanceUnit::kPercentNorm},
      {u"12pt ", kAttrValid, "12pt", 12, &CDistanceUnit::kPt},
      {u" -1.5 ex ", kAttrValid, "-1.5ex", -1.5, &CDistanceUnit::kEx},
  });
  // The same object is parsed twice, so the second text must clear the named space the first one
  // left. While a name is held the value is no distance and its number reads 0.
  CReqNamedspaceAttrVal lspace;
  ASSERT_EQ(lspace.Parse(u"thinmathspace"), kAttrValid);
  uint32_t namedspace = 0;
  EXPECT_TRUE(lspace.GetNamedspace(namedspace));
  EXPECT_EQ(namedspace, CNamedspace::kThin);
  EXPECT_FALSE(lspace.IsDistance());
  EXPECT_EQ(lspace.GetNumber(), 0);
  ASSERT_EQ(lspace.Parse(u"1em"), kAttrValid);
  EXPECT_FALSE(lspace.GetNamedspace(namedspace));
  EXPECT_EQ(lspace.GetNamedspaceOrZero(), 0u);
}

// Each of these names is stored as a fraction of an em, from -1/18 to -7/18, not as a named space.
// Printing must still give the name: "negativethinmathspace" is -3/18 em, which as a plain number
// would print "-0.1667em". Shortened and lengthened names are refused.
TEST(DistanceAttrValTest, TheNegativeNamedSpacesAreLengthsThatPrintAsTheirNames) {
  const CDistanceUnit* const em = &CDistanceUnit::kEm;
  CheckDistance<CReqNamedspaceAttrVal>({
      {u"negativeveryverythinmathspace", kAttrValid, "negativeveryverythinmathspace", -1 / 18.0, em},
      {u"negativeverythinmathspace", kAttrValid, "negativeverythinmathspace", -2 / 18.0, em},
      {u"negativethinmathspace", kAttrValid, "negativethinmathspace", -3 / 18.0, em},
      {u"negativemediummathspace", kAttrValid, "negativemediummathspace", -4 / 18.0, em},
      {u"negativethickmathspace", kAttrValid, "negativethickmathspace", -5 / 18.0, em},
      {u"negativeverythickmathspace", kAttrValid, "negativeverythickmathspace", -6 / 18.0, em},
      {u"negativeveryverythickmathspace", kAttrValid, "negativeveryverythickmathspace", -7 / 18.0, em},
      {u"negative", kAttrInvalid},
      {u"negativethin", kAttrInvalid},
      {u"negative thinmathspace", kAttrInvalid},
      {u"NegativeThinMathSpace", kAttrInvalid},
      {u"negativethinmathspace2", kAttrInvalid},
  });
  // Through the values that read a named space after their keywords, as the mspace width does.
  CheckDistance<TDistanceAndNumberEnumAttrVal<CMathSize, 1>>(
      {{u"negativethinmathspace", kAttrValid, "negativethinmathspace", -3 / 18.0, em}});
  // The clone must carry over whatever makes the length print as its name; copying number and unit
  // alone would turn the text into a decimal.
  CReqNamedspaceAttrVal width;
  ASSERT_EQ(width.Parse(u"negativethinmathspace"), kAttrValid);
  EXPECT_EQ(width.GetNamedspaceOrZero(), 0u);
  EXPECT_EQ(Printed(*width.Clone()), "negativethinmathspace");
}

// The whole text must be used up. Exponents are refused here too, although CDistance itself reads
// "1e1pt" as 10 points.
TEST(DistanceAttrValTest, TextAfterALengthMakesItIllegal) {
  CheckDistance<CReqNamedspaceAttrVal>({
      {u"2 junk", kAttrInvalid}, {u"1em width", kAttrInvalid}, {u"12PT", kAttrInvalid},
      {u"1e3pt", kAttrInvalid},  {u"2 thinmathspace", kAttrInvalid}, {u"", kAttrInvalid},
  });
  CheckDistance<CReqDistanceAttrVal>({{u"0 junk", kAttrInvalid}, {u"5pt x", kAttrInvalid}});
}

// A unit is required except for zero: "5" is illegal, "0" is legal. The bare zero gets the point
// record as its unit, and IsBareZero tells it apart, as it prints "0" without "pt".
TEST(DistanceAttrValTest, PlainLengthsAreStrict) {
  CheckDistance<CReqDistanceAttrVal>({
      {u"12pt", kAttrValid, "12pt"}, {u"0", kAttrValid, "0"}, {u"5", kAttrInvalid},
      {u"-0.25in", kAttrValid, "-0.25in"}, {u"thinmathspace", kAttrInvalid},
  });
  CReqDistanceAttrVal zero;
  ASSERT_EQ(zero.Parse(u"0"), kAttrValid);
  EXPECT_TRUE(zero.IsBareZero());
  EXPECT_EQ(zero.GetUnit(), &CDistanceUnit::kPt);
}

// With TDistanceAndNumberEnumAttrVal a keyword is also a distance: "big" reads as 1.25 times the
// norm but prints as "big". A bare "0" has the times-norm unit here, not points as in the strict
// class.
TEST(DistanceAttrValTest, KeywordsOfTheEnumerationComeFirst) {
  TDistanceAndNumberEnumAttrVal<CMathSize, 1> mathsize;
  ASSERT_EQ(mathsize.Parse(u"big"), kAttrValid);
  EXPECT_TRUE(mathsize.IsKeyword());
  EXPECT_TRUE(mathsize.IsDistance());
  EXPECT_DOUBLE_EQ(mathsize.GetNumber(), 1.25);
  EXPECT_EQ(mathsize.GetUnit(), kDistanceNorm);
  EXPECT_EQ(Printed(mathsize), "big");
  ASSERT_EQ(mathsize.Parse(u"thinmathspace"), kAttrValid);
  EXPECT_FALSE(mathsize.IsKeyword());
  EXPECT_EQ(mathsize.GetNumber(), 0);
  EXPECT_EQ(mathsize.GetNamedspaceOrZero(), CNamedspace::kThin);

  CheckDistance<TDistanceAndNumberEnumAttrVal<CLineThick, 0>>({
      {u"thick", kAttrValid, "thick", 12, &CDistanceUnit::kPercentFont},
      {u"medium", kAttrValid, "medium", 7.5, &CDistanceUnit::kPercentFont},
      {u"2", kAttrValid, "2", 2, kDistanceNorm},
      {u"0", kAttrValid, "0", 0, kDistanceNorm},
      {u"Thick", kAttrInvalid},
  });
  CheckDistance<TDistanceAndNumberEnumAttrVal<CInfinity, 1>>({{u"infinity", kAttrValid, "infinity", 10000, kDistanceNorm}});
  CheckDistance<TDistanceAndNumberEnumAttrVal<CCharSpacing, 0>>({{u"loose", kAttrValid, "loose", 40, &CDistanceUnit::kPercentFont}});

  // With this class the keyword has no length behind it, so "auto" is a keyword and not a
  // distance; parsing "80%" afterwards reverses both answers.
  TDistanceAndEnumAttrVal<CTableWidth> width;
  ASSERT_EQ(width.Parse(u"auto"), kAttrValid);
  EXPECT_TRUE(width.IsKeyword());
  EXPECT_FALSE(width.IsDistance());
  EXPECT_EQ(width.GetKeyword(), CTableWidth::kAuto);
  ASSERT_EQ(width.Parse(u"80%"), kAttrValid);
  EXPECT_FALSE(width.IsKeyword());
  EXPECT_TRUE(width.IsDistance());
}

// SetDistance must drop the keyword, or the value would still print by its name instead of "3pt".
// Reset also removes the inner value, and an unset value prints the second argument of Printed.
TEST(DistanceAttrValTest, SettingADistanceReplacesAKeyword) {
  TDistanceAndNumberEnumAttrVal<CMathSize, 1> mathsize(CMathSize::kSmall);
  EXPECT_DOUBLE_EQ(mathsize.GetNumber(), 0.8);
  mathsize.SetDistance(3, &CDistanceUnit::kPt);
  EXPECT_FALSE(mathsize.IsKeyword());
  EXPECT_EQ(Printed(mathsize), "3pt");
  mathsize.Reset();
  EXPECT_FALSE(mathsize.IsSet());
  EXPECT_EQ(mathsize.GetInner(), nullptr);
  EXPECT_EQ(Printed(mathsize, u"#"), "#");
}

// Numbers of at least 1 keep up to four decimals (2.123456 gives 2.1235); smaller ones keep about
// four significant digits (1/18 gives 0.05556), and trailing zeros go. The size 303 for 1e300 is
// 301 digits plus "pt".
TEST(DistanceAttrValTest, LengthsPrintWithTheDecimalsTheyNeed) {
  struct SPrint {
    double number;
    const char* printed;
  };
  const SPrint cases[] = {
      {2, "2"},           {0.5, "0.5"},       {0.25, "0.25"},     {2.125, "2.125"},
      {1.0 / 18, "0.05556"}, {2.123456, "2.1235"}, {1.0 / 3, "0.3333"}, {1e-16, "0"},
      {0.29, "0.29"},     {0.099999, "0.1"},  {-0.00001, "-0.00001"}, {3000000000.5, "3000000000.5"},
      {3e9, "3000000000"}, {-2.5, "-2.5"}, {2.47486, "2.4749"}, {2.00011, "2.0001"},
      // Its first text, 0.001001, would read back into a number that prints 0.001.
      {0.0010014, "0.001"},
  };
  // Printing, parsing and printing again must give the same text, so that a length does not drift
  // when it is written and read repeatedly.
  for (const SPrint& c : cases) {
    SCOPED_TRACE(c.number);
    CReqDistanceAttrVal length(c.number, &CDistanceUnit::kEm);
    std::string printed = Printed(length);
    EXPECT_EQ(printed, std::string(c.printed) + "em");
    CReqDistanceAttrVal again;
    ASSERT_EQ(again.Parse(ToWString(printed.c_str()).GetText()), kAttrValid);
    EXPECT_EQ(Printed(again), printed);
  }
  // Great magnitudes convert nothing to an integer.
  EXPECT_EQ(Printed(CReqDistanceAttrVal(1e300, &CDistanceUnit::kPt)).size(), 303u);
  // The absolute unit adds no name to the number, although its display name is "absolute".
  EXPECT_EQ(Printed(CReqDistanceAttrVal(1, &CDistanceUnit::kAbsolute)), "1");
}

// The four values cover a named space, a plain distance, a keyword without a length and a keyword
// with one. Comparing the inner pointers shows that the copy shares nothing there; it also needs
// each value to have an inner object, because two nulls would count as equal.
TEST(DistanceAttrValTest, ClonesAreDeepAndOfTheSameClass) {
  const std::unique_ptr<CEnumDistAttrVal> values[] = {
      std::make_unique<CReqNamedspaceAttrVal>(CNamedspace::kThick),
      std::make_unique<COptNamedspaceAttrVal>(1, kDistanceNorm),
      std::make_unique<TDistanceAndEnumAttrVal<CVAlignment>>(CVAlignment::kMiddle),
      std::make_unique<TDistanceAndNumberEnumAttrVal<CLineThick, 0>>(CLineThick::kThin),
  };
  for (const auto& value : values) {
    SCOPED_TRACE(typeid(*value).name());
    std::unique_ptr<CAttrValue> clone = value->Clone();
    EXPECT_EQ(typeid(*clone), typeid(*value));
    EXPECT_EQ(Printed(*clone), Printed(*value));
    auto* copy = static_cast<CEnumDistAttrVal*>(clone.get());
    EXPECT_NE(copy->GetInner(), value->GetInner());
    EXPECT_DOUBLE_EQ(copy->GetNumber(), value->GetNumber());
  }
}

}  // namespace

// Tests of the scalar attribute values: what each kind accepts, what it holds and prints, the
// set flag after failures, and printing that reads back into the same text.

#include "mathml/values/ScalarAttrVal.h"

#include "mathml/tests/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;

// Runs text through the scalar attribute value kinds and compares the parse result, the set flag,
// the held value and the printed text. Rows of text, expected result and expected printing go
// through one templated checker that builds a new value for each row, so no row depends on what an
// earlier one left behind. A second kind of table works the other way round: it prints a double,
// parses the print and prints again, and both texts must agree. Other tests parse repeatedly into
// one object to see what a failure leaves in it, or work through CAttrValue pointers to check
// failed parses and clones across several kinds.
struct SParseCase {
  const char16_t* text;
  EAttrParse result;
  /// The printed value after a valid parse.
  const char* printed;
};

// The set flag is tied to the result: a row expects IsSet() exactly when it expects kAttrValid.
// For CPosIntAttrVal, which starts out set, a failing row therefore also shows that the parse
// cleared the flag.
template <class V>
void CheckParses(const SParseCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const SParseCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " \"" << Testing::Utf8(c.text) << "\"");
    V value;
    EXPECT_EQ(value.Parse(c.text), c.result);
    EXPECT_EQ(value.IsSet(), c.result == kAttrValid);
    // A failing row's printed text is never compared, so its empty string says nothing about what
    // such a value prints.
    if (c.result == kAttrValid) {
      EXPECT_EQ(Printed(value), c.printed);
    }
  }
}

// Neither case nor white space is forgiven, and empty text is refused here, although the number
// kinds read it as 0.
TEST(ScalarAttrValTest, BooleansAreExactlyTrueOrFalse) {
  const SParseCase cases[] = {
      {u"true", kAttrValid, "true"}, {u"false", kAttrValid, "false"}, {u"True", kAttrInvalid, ""},
      {u" true", kAttrInvalid, ""},  {u"true ", kAttrInvalid, ""},    {u"1", kAttrInvalid, ""},
      {u"yes", kAttrInvalid, ""},    {u"", kAttrInvalid, ""},
  };
  CheckParses<CBoolAttrVal>(cases, std::size(cases));
}

// Empty text is valid and gives 0, but blanks alone are invalid: skipping white space does not
// turn them into the empty case. An exponent mark needs digits after it, so "1e" and "1e+" fail as
// a whole instead of yielding 1. "0e999" is valid because a zero stays zero under any exponent.
TEST(ScalarAttrValTest, DoublesAllowLeadingButNotTrailingWhiteSpace) {
  const SParseCase cases[] = {
      {u"0.71", kAttrValid, "0.71"},   {u"0.71 ", kAttrInvalid, ""}, {u" 12", kAttrValid, "12"},
      {u"12px", kAttrInvalid, ""},     {u"", kAttrValid, "0"},       {u"   ", kAttrInvalid, ""},
      {u".5", kAttrValid, "0.50"},     {u"5.", kAttrValid, "5"},     {u"+2", kAttrValid, "2"},
      {u"-2.5", kAttrValid, "-2.50"},  {u"1e5", kAttrValid, "100000"}, {u"2.5E-1", kAttrValid, "0.25"},
      {u"1e", kAttrInvalid, ""},       {u"1e+", kAttrInvalid, ""},   {u".", kAttrInvalid, ""},
      {u"-", kAttrInvalid, ""},        {u"0e999", kAttrValid, "0"},
  };
  CheckParses<CDoubleAttrVal>(cases, std::size(cases));
}

// Too small counts as out of range just as too great does, so "1e-999" does not quietly become 0.
// In "1e999x" both faults are present and the range result wins over the trailing x.
TEST(ScalarAttrValTest, DoublesBeyondRangeAnswerOutOfRangeBeforeTrailingText) {
  const SParseCase cases[] = {
      {u"1e999", kAttrOutOfRange, ""}, {u"-1e999", kAttrOutOfRange, ""}, {u"1e-999", kAttrOutOfRange, ""},
      {u"1e999x", kAttrOutOfRange, ""},
  };
  CheckParses<CDoubleAttrVal>(cases, std::size(cases));
}

// The C library's strtod accepts all of these spellings, so a parser resting on it has to turn
// them away itself.
TEST(ScalarAttrValTest, HexadecimalInfinityAndNotANumberAreNoNumbers) {
  const SParseCase cases[] = {
      {u"0x10", kAttrInvalid, ""}, {u"inf", kAttrInvalid, ""}, {u"infinity", kAttrInvalid, ""},
      {u"-inf", kAttrInvalid, ""}, {u"nan", kAttrInvalid, ""}, {u"NAN(1)", kAttrInvalid, ""},
  };
  CheckParses<CDoubleAttrVal>(cases, std::size(cases));
}

TEST(ScalarAttrValTest, DoublesHoldTheCorrectlyRoundedNumber) {
  CDoubleAttrVal value;
  ASSERT_EQ(value.Parse(u"0.71"), kAttrValid);
  EXPECT_EQ(value.GetValue(), 0.71);
  // This text and the literal 0.3 lie nearest to the same double, so exact equality is the right
  // comparison.
  ASSERT_EQ(value.Parse(u"0.30000000000000001"), kAttrValid);
  EXPECT_EQ(value.GetValue(), 0.3);
  // The digit 1 stands at decimal place 501, so the text means 10^-501 times 10^501, which is 1.
  // The digits alone would underflow and the exponent alone would overflow; only a parser that
  // combines them before judging the range gets 1.
  std::u16string longDigits = u"0." + std::u16string(500, u'0') + u"1e501";
  ASSERT_EQ(value.Parse(longDigits.c_str()), kAttrValid);
  EXPECT_EQ(value.GetValue(), 1.0);
}

struct SPrintCase {
  double value;
  const char* printed;
};

// Each printed text must also read back into a value that prints the same.
void CheckPrints(std::initializer_list<SPrintCase> cases) {
  for (const SPrintCase& c : cases) {
    SCOPED_TRACE(c.value);
    std::string printed = Printed(CDoubleAttrVal(c.value));
    EXPECT_EQ(printed, c.printed);
    CDoubleAttrVal again;
    // A failed ASSERT returns from this function and leaves the later rows unchecked.
    ASSERT_EQ(again.Parse(ToWString(printed.c_str()).GetText()), kAttrValid);
    // Texts are compared, not numbers, because printing drops digits: 0.333 prints as "0.33",
    // which reads back as a different number but prints as "0.33" again.
    EXPECT_EQ(Printed(again), printed);
  }
}

// A whole number prints bare only if it fits 32 signed bits. -2147483648 is the lowest that fits,
// while 2147483648 is one past the highest and so gets ".00".
TEST(ScalarAttrValTest, DoublesPrintWithoutDecimalsOnlyWhenA32BitInteger) {
  CheckPrints({{2, "2"},
               {1, "1"},
               {2.5, "2.50"},
               {0.333, "0.33"},
               {-0.25, "-0.25"},
               {3000000000.0, "3000000000.00"},
               {-2147483648.0, "-2147483648"},
               {2147483648.0, "2147483648.00"}});
  // Great magnitudes print in full, converting nothing to an integer.
  std::string huge = Printed(CDoubleAttrVal(1e300));
  // 1e300 has 301 digits before the point, and ".00" adds three.
  EXPECT_EQ(huge.size(), 304u);
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
}

TEST(ScalarAttrValTest, DoublesThatRoundToWholeNumbersPrintAsTheyReadBack) {
  CheckPrints({{2.999, "3"}, {0.004, "0"}, {-0.001, "-0"}, {2147483646.999, "2147483647"},
               {2147483647.999, "2147483648.00"}, {2.996, "3"}, {2.994, "2.99"}});
}

TEST(ScalarAttrValTest, DoublesIgnoreTheCLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // A null second argument only queries the locale. The answer is copied because a later setlocale
  // call may overwrite the string it points to.
  std::string saved = previous ? previous : "C";
  // The second locale is tried only if the first is refused. A refused setlocale changes nothing,
  // so the skip leaves the locale as it was.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  CDoubleAttrVal value;
  // Results are stored and checked only after the locale is restored, so that no early return can
  // leave the decimal comma in force for later tests.
  EAttrParse result = value.Parse(u"0.71");
  std::string printed = Printed(value);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(result, kAttrValid);
  EXPECT_EQ(printed, "0.71");
}

// Further code units are ignored instead of making the text invalid, and a leading space is itself
// the character. Empty text is valid too: it holds the zero unit and prints as nothing.
TEST(ScalarAttrValTest, CharactersHoldTheFirstCodeUnit) {
  const SParseCase cases[] = {
      {u",", kAttrValid, ","}, {u"ab", kAttrValid, "a"}, {u"", kAttrValid, ""}, {u" x", kAttrValid, " "},
  };
  CheckParses<CCharAttrVal>(cases, std::size(cases));
  CCharAttrVal empty;
  ASSERT_EQ(empty.Parse(u""), kAttrValid);
  EXPECT_EQ(empty.GetValue(), u'\0');
}

// The range result wins over trailing text here as well, and a number of any length is out of
// range, not invalid. A fraction is refused, not cut off: "1.5" does not give 1.
TEST(ScalarAttrValTest, IntegersAreRangeCheckedTo32Bits) {
  const SParseCase cases[] = {
      {u"2147483647", kAttrValid, "2147483647"},
      {u"-2147483648", kAttrValid, "-2147483648"},
      {u"2147483648", kAttrOutOfRange, ""},
      {u"-2147483649", kAttrOutOfRange, ""},
      {u"99999999999999999999999999999999", kAttrOutOfRange, ""},
      {u"99999999999999999999999999999999x", kAttrOutOfRange, ""},
      {u" 12", kAttrValid, "12"},
      {u"12 ", kAttrInvalid, ""},
      {u"1.5", kAttrInvalid, ""},
      {u"", kAttrValid, "0"},
      {u" ", kAttrInvalid, ""},
      {u"+", kAttrInvalid, ""},
      {u"0x1F", kAttrInvalid, ""},
  };
  CheckParses<CIntAttrVal>(cases, std::size(cases));
  CIntAttrVal big;
  EXPECT_EQ(big.Parse(u"2147483648"), kAttrOutOfRange);
  // The value still moves to the nearest limit although the parse failed, so a caller has to go by
  // the result or the set flag, not by the number.
  EXPECT_EQ(big.GetValue(), 2147483647);
  EXPECT_EQ(big.Parse(u"-99999999999"), kAttrOutOfRange);
  // Written as a difference because the literal 2147483648 does not fit an int before the minus is
  // applied.
  EXPECT_EQ(big.GetValue(), -2147483647 - 1);
}

// The sign mode follows the very first code unit: " +1" parses to 1 but counts as unsigned, since
// a space comes before the plus. The mode is held apart from the number, which is how "-0" keeps
// its minus.
TEST(ScalarAttrValTest, SignedIntegersKeepTheWrittenSign) {
  struct SCase {
    const char16_t* text;
    int32_t value;
    int32_t signMode;
    const char* printed;
  };
  const SCase cases[] = {
      {u"+1", 1, CSignedIntAttrVal::kPlus, "+1"},  {u" +1", 1, CSignedIntAttrVal::kNoSign, "1"},
      {u"-2", -2, CSignedIntAttrVal::kMinus, "-2"}, {u"2", 2, CSignedIntAttrVal::kNoSign, "2"},
      {u"+0", 0, CSignedIntAttrVal::kPlus, "+0"},  {u"-0", 0, CSignedIntAttrVal::kMinus, "-0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Testing::Utf8(c.text));
    CSignedIntAttrVal value;
    ASSERT_EQ(value.Parse(c.text), kAttrValid);
    EXPECT_EQ(value.GetValue(), c.value);
    EXPECT_EQ(value.GetSignMode(), c.signMode);
    EXPECT_EQ(Printed(value), c.printed);
  }
  // A negative number prints its own minus and the plus mode adds nothing, so the text is "-3" and
  // not "+-3".
  EXPECT_EQ(Printed(CSignedIntAttrVal(-3, CSignedIntAttrVal::kPlus)), "-3");
}

// The 32-bit range is judged before the sign, so "-2147483649" is out of range while "-1" is
// invalid. "-0" passes because its value is 0.
TEST(ScalarAttrValTest, PositiveIntegersRefuseNegativeNumbers) {
  const SParseCase cases[] = {
      {u"0", kAttrValid, "0"},  {u"-0", kAttrValid, "0"},          {u"+5", kAttrValid, "5"},
      {u"-1", kAttrInvalid, ""}, {u"2147483648", kAttrOutOfRange, ""}, {u"-2147483649", kAttrOutOfRange, ""},
  };
  CheckParses<CPosIntAttrVal>(cases, std::size(cases));
  CPosIntAttrVal value;
  // A default value is set, so the refused -1 must have cleared the flag; the valid 7 sets it
  // again.
  EXPECT_EQ(value.SetValue(-1), kAttrInvalid);
  EXPECT_FALSE(value.IsSet());
  EXPECT_EQ(value.SetValue(7), kAttrValid);
  EXPECT_TRUE(value.IsSet());
  // The constructor does not refuse negative numbers as SetValue() does.
  EXPECT_TRUE(CPosIntAttrVal(-3).IsSet());
}

TEST(ScalarAttrValTest, DefaultStatesFollowTheKind) {
  EXPECT_FALSE(CBoolAttrVal().IsSet());
  EXPECT_FALSE(CDoubleAttrVal().IsSet());
  EXPECT_FALSE(CCharAttrVal().IsSet());
  EXPECT_FALSE(CIntAttrVal().IsSet());
  EXPECT_FALSE(CStringAttrVal().IsSet());
  EXPECT_FALSE(CErrorAttrVal().IsSet());
  // The integer kinds with a meaning of their own for 0 start out set.
  EXPECT_TRUE(CSignedIntAttrVal().IsSet());
  EXPECT_TRUE(CPosIntAttrVal().IsSet());
  EXPECT_EQ(Printed(CSignedIntAttrVal()), "0");
}

// CCharAttrVal and CStringAttrVal are not listed because "bogus" is valid text for them, nor is
// CErrorAttrVal, whose refused parse leaves it set.
TEST(ScalarAttrValTest, AFailedParseLeavesTheResettingKindsNotSet) {
  const std::unique_ptr<CAttrValue> values[] = {
      std::make_unique<CBoolAttrVal>(true), std::make_unique<CDoubleAttrVal>(1.5),
      std::make_unique<CIntAttrVal>(4),     std::make_unique<CSignedIntAttrVal>(4, 1),
      std::make_unique<CPosIntAttrVal>(4),
  };
  for (const auto& value : values) {
    SCOPED_TRACE(typeid(*value).name());
    ASSERT_TRUE(value->IsSet());
    EXPECT_NE(value->Parse(u"bogus"), kAttrValid);
    EXPECT_FALSE(value->IsSet());
  }
}

TEST(ScalarAttrValTest, TextIsCopiedUnchanged) {
  const SParseCase cases[] = {{u" a, b ", kAttrValid, " a, b "}, {u"", kAttrValid, ""}};
  CheckParses<CStringAttrVal>(cases, std::size(cases));
}

// Even text in the printed form is refused, and the refusal leaves name, text, code and set flag
// as they were.
TEST(ScalarAttrValTest, ErrorRecordsPrintNameAndTextAndNeverParse) {
  CErrorAttrVal error(u"mathcolor", u"#12", CErrorAttrVal::kIllegalValue);
  EXPECT_TRUE(error.IsSet());
  EXPECT_EQ(Printed(error), "mathcolor=#12");
  EXPECT_EQ(error.Parse(u"mathcolor=red"), kAttrInvalid);
  EXPECT_EQ(Printed(error), "mathcolor=#12");
  EXPECT_EQ(error.GetCode(), CErrorAttrVal::kIllegalValue);
  EXPECT_TRUE(error.IsSet());
}

TEST(ScalarAttrValTest, ClonesAreOfTheSameClassAndPrintTheSame) {
  const std::unique_ptr<CAttrValue> values[] = {
      std::make_unique<CBoolAttrVal>(true),           std::make_unique<CDoubleAttrVal>(2.5),
      std::make_unique<CCharAttrVal>(u';'),           std::make_unique<CIntAttrVal>(-7),
      std::make_unique<CSignedIntAttrVal>(0, 2),      std::make_unique<CPosIntAttrVal>(3),
      std::make_unique<CStringAttrVal>(u"x y"),       std::make_unique<CErrorAttrVal>(u"a", u"b", 2),
  };
  for (const auto& value : values) {
    SCOPED_TRACE(typeid(*value).name());
    std::unique_ptr<CAttrValue> clone = value->Clone();
    // typeid of a dereferenced polymorphic pointer names the object's real class, so a kind that
    // inherited Clone() from another and returned that class would fail here.
    EXPECT_EQ(typeid(*clone), typeid(*value));
    EXPECT_EQ(Printed(*clone), Printed(*value));
    EXPECT_EQ(clone->IsSet(), value->IsSet());
  }
}

}  // namespace

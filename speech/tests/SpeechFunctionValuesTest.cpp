// Tests of the speech functions that compute from their arguments alone: arithmetic with its
// overflow and rounding edges, character texts, digit words, the prosody stacks and bookmarks,
// each through a one-rule program as rule files call them.

#include <gtest/gtest.h>

#include <string>

#include "speech/functions/SpeechFunctionTable.h"
#include "speech/tests/FunctionTestSupport.h"

namespace {

// Runs calls as rule programs write them and compares the answers as text, so numbers, truth
// values and words share one form of table. Expect walks a table of calls that succeed, while
// ErrorOf gives the message of a failing call to the tests that look for parts of it. The prosody
// functions carry stacks from one call to the next, so the order of their rows matters, and
// ResetSpeechFunctionState has to separate their groups.
struct ValueCase {
  const char* call;
  const char* answer;
};

class SpeechFunctionValuesTest : public Ulvo::Test::SpeechFunctionFixture {
 protected:
  void Expect(const ValueCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(cases[i].call);
      EXPECT_EQ(Call(cases[i].call), cases[i].answer);
    }
  }
  /// The error text of a failing call, or "(answered ...)".
  std::string ErrorOf(const std::string& call) {
    const std::string answer = Call(call);
    // Only a leading "error: " counts as failure; an answer is wrapped, so the failed check prints
    // what the call returned instead.
    return answer.rfind("error: ", 0) == 0 ? answer : "(answered " + answer + ")";
  }
};

TEST_F(SpeechFunctionValuesTest, ArithmeticWrapsAndRoundsHalfAwayFromZero) {
  // A sum wraps at 32 bits, and a remainder takes the sign of the dividend: mod(-7, 3) is -1.
  // Powers and roots round: 2 to the -1 is 0.5 and gives 1, 2 to the -2 is 0.25 and gives 0. A
  // result that is not a number or does not fit, such as pow(2, 31), gives -2147483648; pow(-2,
  // 31) reaches that value exactly.
  const ValueCase cases[] = {
      {"sum(2147483647, 1)", "-2147483648"}, {"sum(-5, 3)", "-2"},
      {"mod(-7, 3)", "-1"},                  {"mod(7, -3)", "1"},
      {"mod(-2147483648, 2)", "0"},          {"mod(5, -1)", "0"},
      {"pow(2, 10)", "1024"},                {"pow(2, -1)", "1"},
      {"pow(2, -2)", "0"},                   {"pow(2, 31)", "-2147483648"},
      {"pow(-2, 31)", "-2147483648"},        {"pow(0, -1)", "-2147483648"},
      {"pow(\"3\", 2)", "9"},                {"rootof(27, 3)", "3"},
      {"rootof(10, 2)", "3"},                {"rootof(-8, 3)", "-2147483648"},
      {"rootof(4, 0)", "-2147483648"},       {"rootof(1, 0)", "1"},
  };
  Expect(cases, std::size(cases));
}

TEST_F(SpeechFunctionValuesTest, ModByZeroAndItsOverflowFailWithAMessage) {
  // The second call has a divisor other than 0, but its quotient 2147483648 does not fit in 32
  // bits, which leaves the C++ remainder undefined.
  for (const char* call : {"mod(1, 0)", "mod(-2147483648, -1)"}) {
    SCOPED_TRACE(call);
    const std::string error = ErrorOf(call);
    EXPECT_NE(error.find("'mod'"), std::string::npos) << error;
    EXPECT_NE(error.find("while evaluating 'mod' function"), std::string::npos) << error;
  }
  // Arguments are counted from 0 in the message. A text that reads as a number is accepted, as
  // pow("3", 2) shows above.
  EXPECT_NE(ErrorOf("pow(\"x\", 2)").find("while evaluating argument 0, expecting number"), std::string::npos);
  EXPECT_NE(ErrorOf("sum(1, 2, 3)").find("wrong number of arguments for 'sum' function"), std::string::npos);
}

TEST_F(SpeechFunctionValuesTest, CharactersDigitsAndTheirWords) {
  const char* words = "\"w0\",\"w1\",\"w2\",\"w3\",\"w4\",\"w5\",\"w6\",\"w7\",\"w8\",\"w9\",\"other\"";
  // Codes are spelled as at least four hex digits, the last two joined when there are five: 8722
  // is 2212 and gives "2 2 1 2", 119808 is 1d400 and gives "1 d 4 00". Positions count from 0. In
  // known_notations unknown names drop out, updiagonalarrow gives way to northeastarrow, and the
  // diagonal strikes move ahead of box.
  const ValueCase cases[] = {
      {"toStr(\"x\", 65)", "A"},
      {"toStr(\"x\", 8722)", "x 2 2 1 2"},
      {"toStr(\"x\", 119808)", "x 1 d 4 00"},
      {"toStr(\"unicode char\", 9731)", "unicode char 2 6 0 3"},
      {"toStr(\"\", 256)", " 0 1 0 0"},
      {"charAt(\"abc\", 1)", "98"},
      {"charAt(\"abc\", 3)", "0"},
      {"charAt(\"abc\", -1)", "0"},
      {"word_at(\"box  circle top\", 0)", "box"},
      {"word_at(\" box  circle top\", 1)", "circle"},
      {"word_at(\"box circle top \", 2)", "top"},
      {"word_at(\"box circle\", 2)", ""},
      {"word_at(\"box\", -1)", ""},
      {"word_at(\"\", 0)", ""},
      {"known_notations(\"box foo,circle  madruwb\")", "box circle madruwb"},
      {"known_notations(\"foo\")", ""},
      {"known_notations(\"\")", ""},
      {"known_notations(\"northeastarrow updiagonalarrow phasorangle\")", "northeastarrow phasorangle"},
      {"known_notations(\"updiagonalarrow phasorangle\")", "updiagonalarrow phasorangle"},
      {"known_notations(\"updiagonalstrike box downdiagonalstrike\")", "updiagonalstrike downdiagonalstrike box"},
      {"char_set(8279)", "prime"},
      {"char_set(39)", "prime"},
      {"char_set(8213)", "line"},
      {"char_set(8711)", "differential"},
      {"char_set(176)", "degree"},
      {"char_set(97)", ""},
      {"is_space(12288)", "true"},
      {"is_space(5760)", "true"},
      {"is_space(173)", "false"},
      {"is_invisible(173)", "true"},
      {"is_invisible(8205)", "true"},
      {"is_invisible(32)", "false"},
  };
  Expect(cases, std::size(cases));
  // A digit may come as its value or its character code, so 7 and 55 both pick w7; 10 and -1 are
  // neither and take the last word.
  for (const auto& [code, word] : {std::pair{"55", "w7"}, {"7", "w7"}, {"48", "w0"}, {"10", "other"}, {"-1", "other"}}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Call(std::string("digit_to_string(") + code + "," + words + ")"), word);
  }
  // The long base evaluates no argument past its twelve, and refuses fewer.
  EXPECT_EQ(Call(std::string("digit_to_string(3,") + words + ", 1 / 0)"), "w3");
  EXPECT_NE(ErrorOf("digit_to_string(3, \"w0\")").find("too few arguments for 'digit_to_string'"), std::string::npos);
}

TEST_F(SpeechFunctionValuesTest, ProsodyStacksSetAndRestorePerExpression) {
  // One rule program keeps its stacks across calls until the program resets them.
  ResetSpeechFunctionState();
  // Both pitch functions share one stack. The first call pushes 140 and 120 percent of it, 168;
  // the second, with false, drops 168 and answers 140, whatever its own base and percentage.
  const ValueCase pitch[] = {
      {"pitch_change(140, 120, true)", "168"},
      {"pitch_change_sapi5(0, 50, false)", "140"},
  };
  Expect(pitch, std::size(pitch));
  const std::string unbalanced = ErrorOf("pitch_change(140, 0, false)");
  EXPECT_NE(unbalanced.find("pitch_change stack is empty -- unbalanced set/get?"), std::string::npos) << unbalanced;
  EXPECT_EQ(Call("pitch_change(150, 100, true)"), "150") << "an emptied stack starts from the base again";

  ResetSpeechFunctionState();
  // The base counts only while a stack is empty: rate_change halves the 10 left by
  // rate_change_sapi5, not 180, and the second volume call halves 50. The SAPI 5 steps are
  // logarithmic, so 200 percent adds 24 to the pitch and 50 percent takes 24 away.
  const ValueCase sapi5[] = {
      {"pitch_change_sapi5(0, 200, true)", "24"},
      {"rate_change_sapi5(0, 300, true)", "10"},
      {"rate_change(180, 50, true)", "5"},
      {"volume_change(100, 50, true)", "50"},
      {"volume_change(100, 50, true)", "25"},
  };
  Expect(sapi5, std::size(sapi5));
  // Without this reset the next call would start from 24 and answer 0.
  ResetSpeechFunctionState();
  EXPECT_EQ(Call("pitch_change_sapi5(0, 50, true)"), "-24");
  EXPECT_EQ(Call("pitch_change_sapi5(0, 0, true)"), "-2147483648") << "the logarithm of 0 is no number to round";
  ResetSpeechFunctionState();
}

TEST_F(SpeechFunctionValuesTest, PausesAndBookmarks) {
  // The pause shrinks by a factor of 3 for every 10 steps of rate: at 5, 100 / 1.732 rounds to 58.
  // A bookmark holds slot flags from bit 28 up, the serial from bit 8 and the count in the low
  // byte: slot 0, serial 5 and count 2 give 268435456 + 1280 + 2 = 268436738. "ALL" sets the four
  // flags whatever the masks; a group that no mask asks for gives 0.
  const ValueCase cases[] = {
      {"sapi5_pause(300, 10)", "100"},
      {"sapi5_pause(300, -10)", "900"},
      {"sapi5_pause(100, 5)", "58"},
      {"compute_bookmark(16777216, 5, \"word\", 2)", "268436738"},
      {"compute_bookmark(1, 5, \"Word\", 2)", "-2147482366"},
      {"compute_bookmark(0, 5, \"Fraction\", 2)", "0"},
      {"compute_bookmark(-1, 5, \"Paragraph\", 2)", "0"},
      {"compute_bookmark(0, 5, \"ALL\", 2)", "-268435456"},
      {"compute_bookmark(33554432, 1, \"fraction\", 0)", "268435712"},
      // Serial and count keep to their fields.
      {"compute_bookmark(16777216, 4097, \"Word\", 258)", "268435714"},
  };
  Expect(cases, std::size(cases));
}

}  // namespace

// Tests that the forms converters write for what others write otherwise say the same (the
// cases of mathml/tests/ConverterFormCases.h), and of forms near them: upright letters that
// spell no name, a negation without a character of its own, a name with its argument.

#include <gtest/gtest.h>

#include <string>

#include "mathml/tests/ConverterFormCases.h"
#include "speech/tests/ShippedRulesSupport.h"

namespace {

class ConverterFormsSpeechTest : public Ulvo::Test::EnglishSpeechFixture {};

TEST_F(ConverterFormsSpeechTest, EachFormSaysWhatTheFlatOneSays) {
  for (const Ulvo::Test::SConverterForm& form : Ulvo::Test::kConverterForms) {
    EXPECT_EQ(SpeakMath(form.written), std::string(form.speech) + " ") << form.written;
    EXPECT_EQ(SpeakMath(form.flat), std::string(form.speech) + " ") << form.flat;
  }
  // Italic letters are variables, and upright ones that spell no name, or more than one, letters.
  EXPECT_EQ(SpeakMath("<mi>m</mi><mi>o</mi><mi>d</mi>"), "m o d ");
  EXPECT_EQ(SpeakMath("<mi mathvariant='normal'>m</mi><mi mathvariant='normal'>o</mi><mi mathvariant='normal'>d</mi>"
                      "<mi mathvariant='normal'>e</mi>"),
            "m o d e ");
  EXPECT_EQ(SpeakMath("<mi mathvariant='normal'>m</mi><mi>o</mi><mi mathvariant='normal'>d</mi>"), "m o d ");
  // A negation without a character of its own says so.
  EXPECT_EQ(SpeakMath("<mi>a</mi><mo>&#x226A;&#x338;</mo><mn>0</mn>"), "a is much less than negated 0 ");
  // A name with its argument still applies to it, also to the minus sign of its argument.
  EXPECT_EQ(SpeakMath("<mi>rank</mi><mo>&#x2061;</mo><mi>A</mi><mo>=</mo><mi>n</mi>"), "rank of A equals n ");
  EXPECT_EQ(SpeakMath("<mi>sin</mi><mo>&#x2061;</mo><mo form='prefix'>&#x2212;</mo><mi>x</mi>"), "sine of minus x ");
  EXPECT_EQ(SpeakMath("<mi>sin</mi><mo>&#x2061;</mo><mo>&#x2212;</mo><mi>x</mi>"), "sine of minus x ");
}

}  // namespace

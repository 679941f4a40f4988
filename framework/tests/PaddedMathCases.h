// framework/tests/PaddedMathCases.h: math elements padded inside with long white space or
// comments, each beside the same element without them, which both programs must draw and speak
// alike; a padded one with a wrong end tag after the padding, whose place the equation program
// names in the text as written.
#pragma once

#include <string>
#include <vector>

namespace Ulvo::Test {

struct SPaddedMathCase {
  std::string what;
  std::string padded;
  std::string plain;
};

inline constexpr size_t kPaddingLength = 300000;

inline std::vector<SPaddedMathCase> PaddedMathCases() {
  const std::string blanks(kPaddingLength, ' ');
  const std::string lines = blanks + "\n" + blanks + "\r\n" + blanks;
  const std::string comment = "<!--" + std::string(kPaddingLength, 'c') + "\n-->";
  return {
      {"white space between the elements", "<math>" + lines + "<mi>x</mi>" + lines + "<mo>+</mo>" + blanks +
                                               "<mn>1</mn>" + lines + "</math>",
       "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"},
      {"comments between the elements", "<math><mrow>" + comment + "<mi>x</mi>" + comment + "<mo>+</mo><mn>1</mn></mrow></math>",
       "<math><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow></math>"},
      {"a comment in a token", "<math><mi>a" + comment + "b</mi></math>", "<math><mi>ab</mi></math>"},
      {"white space in a token", "<math><mtext>a" + lines + "b</mtext></math>", "<math><mtext>a b</mtext></math>"},
      {"white space in a semantics element", "<math><semantics>" + lines + "<mi>x</mi>" + lines +
                                                 "<annotation-xml encoding='MathML-Content'>" + lines +
                                                 "<ci>x</ci></annotation-xml></semantics></math>",
       "<math><semantics><mi>x</mi><annotation-xml encoding='MathML-Content'><ci>x</ci></annotation-xml>"
       "</semantics></math>"},
  };
}

/// A padded element whose wrong end tag stands on line 3, column `ErrorColumn()` as written.
inline std::string PaddedMathWithWrongEndTag() {
  const std::string blanks(kPaddingLength, ' ');
  return "<math>" + blanks + "\n" + blanks + "<!--\n" + blanks + "-->" + blanks + "<mi>x</mo></math>";
}
inline size_t ErrorColumn() { return 3 + 2 * kPaddingLength + 7 + 1; }

}  // namespace Ulvo::Test

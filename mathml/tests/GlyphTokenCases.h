// mathml/tests/GlyphTokenCases.h: tokens that hold an mglyph (its place in MathML) or an
// alignment mark beside or instead of characters, as both programs must speak them: a glyph
// by its alt, as a glyph alone is, "image" for one without; a mark not at all. The speech
// tests (EnglishSpeechTest.cpp) and both programs' tests read it.
#pragma once

#include <string>
#include <vector>

namespace Ulvo::Test {

struct SGlyphTokenCase {
  std::string math;    // the content of a math element
  std::string speech;  // the plain speech, without its final blank
};

inline std::vector<SGlyphTokenCase> GlyphTokenCases() {
  return {
      {"<mi><mglyph src=\"a.png\" alt=\"g\"/></mi>", "g"},
      {"<mn><mglyph fontfamily=\"f\" index=\"3\" alt=\"seven\"/></mn>", "seven"},
      {"<mi>x</mi><mo><mglyph src=\"p.png\" alt=\"plus\"/></mo><mi>y</mi>", "x plus y"},
      {"<mtext><mglyph alt=\"star\" src=\"s.png\"/></mtext>", "star"},
      {"<ms><mglyph alt=\"q\" src=\"q.png\"/></ms>", "\"q\""},
      {"<mi mathvariant=\"bold\"><mglyph alt=\"q\" src=\"q.png\"/></mi>", "q"},
      {"<mi><mglyph src=\"a.png\"/></mi>", "image"},
      {"<mn><mglyph fontfamily=\"f\" index=\"3\"/></mn>", "image"},
      {"<mglyph src=\"a.png\"/>", "image"},
      {"<mfrac><mi><mglyph src=\"a.png\" alt=\"a\"/></mi><mn>2</mn></mfrac>", "the fraction a over 2 end fraction"},
      // A mark beside a token's characters leaves them one token.
      {"<mi>sin<malignmark/></mi><mi>x</mi>", "sine x"},
      {"<mi>x<malignmark/></mi>", "x"},
  };
}

}  // namespace Ulvo::Test

// Tests of the shipped English rule set on what is hidden and on characters: an annotation that
// is not drawn is never spoken, styled letters say their style, private-use characters the
// letter they stand for, and every other character a name, never its code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/tests/ShippedRulesSupport.h"

#include "framework/tests/Corpus.h"

namespace {

using SpeechCase = Ulvo::Test::SEnglishSpeechCase;

class EnglishCharacterSpeechTest : public Ulvo::Test::EnglishSpeechFixture {};

TEST_F(EnglishCharacterSpeechTest, AnnotationsAreNeverSpoken) {
  const SpeechCase cases[] = {
      {"<semantics><mi>x</mi><annotation-xml encoding=\"MathML-Content\"><ci>y</ci></annotation-xml></semantics>", "x"},
      {"<semantics><mi>x</mi><annotation encoding=\"application/x-tex\">y+z</annotation></semantics>", "x"},
      {"<semantics><mi>x</mi><annotation-xml encoding=\"application/xhtml+xml\"><span>y</span></annotation-xml>"
       "</semantics>",
       "x"},
      {"<semantics><mi>x</mi><annotation-xml encoding=\"MathML-Content\"><apply><plus/><ci>y</ci><ci>z</ci></apply>"
       "</annotation-xml><annotation encoding=\"TeX\">y+z</annotation></semantics><mo>=</mo><mn>1</mn>",
       "x equals 1"},
      // Content MathML first: its converted presentation, once.
      {"<semantics><apply><plus/><ci>a</ci><ci>b</ci></apply><annotation encoding=\"TeX\">a+b</annotation></semantics>",
       "a plus b"},
  };
  ExpectSpeech(cases);
}

// A presentation annotation is drawn in place of what it annotates, and so is what is said.
TEST_F(EnglishCharacterSpeechTest, SemanticsSaysWhatIsDrawn) {
  const SpeechCase cases[] = {
      {"<semantics><apply><plus/><ci>a</ci><ci>c</ci></apply><annotation-xml encoding=\"MathML-Presentation\">"
       "<mi>a</mi><mo>+</mo><mi>b</mi></annotation-xml></semantics>",
       "a plus b"},
      {"<semantics><mi>x</mi><annotation-xml encoding=\"MathML-Presentation\"><mi>y</mi></annotation-xml></semantics>",
       "y"},
      // As a converter writes it: ids and xrefs, rows, a content annotation and the TeX beside it.
      {"<semantics id=\"m1a\"><mrow id=\"m1.3\" xref=\"m1.3.cmml\"><mi id=\"m1.1\">x</mi></mrow>"
       "<annotation-xml encoding=\"mathml-presentation\" id=\"m1b\"><mrow><mi>y</mi><mo>+</mo><mn>1</mn></mrow>"
       "</annotation-xml><annotation-xml encoding=\"MathML-Content\" id=\"m1c\"><ci id=\"m1.1.cmml\">x</ci>"
       "</annotation-xml><annotation encoding=\"application/x-tex\">y+1</annotation></semantics><mo>=</mo><mn>2</mn>",
       "y plus 1 equals 2"},
      // An annotation of another encoding is not drawn: the annotated expression is.
      {"<semantics><mi>x</mi><annotation-xml encoding=\"application/mathml-presentation+xml\"><mi>y</mi>"
       "</annotation-xml></semantics>",
       "x"},
  };
  ExpectSpeech(cases);
}

TEST_F(EnglishCharacterSpeechTest, StyledLettersSayTheirStyle) {
  const SpeechCase cases[] = {
      // Each style of the plane-1 letters, which the reader keeps at private-use codes.
      {"<mi>&#x1D431;</mi>", "bold x"},
      {"<mi>&#x1D465;</mi>", "italic x"},
      {"<mi>&#x1D499;</mi>", "bold italic x"},
      {"<mi>&#x1D49C;</mi>", "script A"},
      {"<mi>&#x1D4D0;</mi>", "bold script A"},
      {"<mi>&#x1D524;</mi>", "fraktur g"},
      {"<mi>&#x1D538;</mi>", "double-struck A"},
      {"<mi>&#x1D56C;</mi>", "bold fraktur A"},
      {"<mi>&#x1D5A0;</mi>", "sans-serif A"},
      {"<mi>&#x1D5D4;</mi>", "sans-serif bold A"},
      {"<mi>&#x1D608;</mi>", "sans-serif italic A"},
      {"<mi>&#x1D63C;</mi>", "sans-serif bold italic A"},
      {"<mi>&#x1D670;</mi>", "monospace A"},
      {"<mi>&#x1D6A4;</mi>", "italic dotless i"},
      {"<mi>&#x1D6C2;</mi>", "bold alpha"},
      {"<mi>&#x1D70B;</mi>", "italic pi"},
      {"<mi>&#x1D736;</mi>", "bold italic alpha"},
      {"<mi>&#x1D74E;</mi>", "bold italic omega"},
      {"<mi>&#x1D76E;</mi>", "sans-serif bold capital omega"},
      {"<mi>&#x1D7AA;</mi>", "sans-serif bold italic alpha"},
      {"<mi>&#x1D7CB;</mi>", "bold digamma"},
      {"<mi>&#x1D7CF;</mi>", "bold 1"},
      {"<mi>&#x1D7D9;</mi>", "double-struck 1"},
      {"<mi>&#x1D7E3;</mi>", "sans-serif 1"},
      {"<mi>&#x1D7ED;</mi>", "sans-serif bold 1"},
      {"<mi>&#x1D7F7;</mi>", "monospace 1"},
      {"<mi>&#x1D405;</mi><mo>&#x2062;</mo><mi>&#x1D429;</mi>", "bold F bold p"},
      // A number says its style once, and a text reads its characters plain.
      {"<mn>&#x1D7CF;&#x1D7D0;</mn>", "bold 12"},
      {"<mtext>&#x1D41A;&#x1D41B;</mtext>", "ab"},
      // The letterlike symbols in the holes of plane 1, and the double-struck Greek.
      {"<mi>&#x2112;</mi><mo>,</mo><mi>&#x211B;</mi><mo>,</mo><mi>&#x2131;</mi><mo>,</mo><mi>&#x2133;</mi>",
       "script L comma script R comma script F comma script M"},
      {"<mi>&#x210B;</mi><mi>&#x212D;</mi><mi>&#x211D;</mi><mi>&#x2124;</mi><mi>&#x210E;</mi><mi>&#x2113;</mi>",
       "script H fraktur C double-struck R double-struck Z italic h script l"},
      {"<mi>&#x213C;</mi><mi>&#x213F;</mi>", "double-struck pi double-struck capital pi"},
      // The real and the imaginary part keep their names.
      {"<mi>&#x211C;</mi><mi>&#x2111;</mi>", "real part imaginary part"},
      // A mathvariant is spoken as the styled character.
      {"<mi mathvariant=\"bold\">x</mi>", "bold x"},
      {"<mi mathvariant=\"double-struck\">R</mi>", "double-struck R"},
      {"<mi mathvariant=\"fraktur\">g</mi>", "fraktur g"},
      {"<mi mathvariant=\"script\">L</mi>", "script L"},
      {"<mi mathvariant=\"bold-sans-serif\">A</mi>", "sans-serif bold A"},
      {"<mi mathvariant=\"bold\">&#x3B1;</mi>", "bold alpha"},
      {"<mi mathvariant=\"bold\">1</mi>", "bold 1"},
      {"<mi mathvariant=\"normal\">x</mi>", "x"},
      {"<mi mathvariant=\"script\">1</mi>", "1"},
  };
  ExpectSpeech(cases);
}

// A name of several letters says its style once and then the name, as the plain name is said.
TEST_F(EnglishCharacterSpeechTest, AStyledNameSaysItsStyleOnce) {
  const SpeechCase cases[] = {
      {"<mi>&#x1D41A;&#x1D41B;</mi>", "bold ab"},
      {"<mi>&#x1D5BF;&#x1D5CF;</mi>", "sans-serif fv"},
      {"<mi>&#x1D695;&#x1D692;&#x1D69C;&#x1D69D;</mi>", "monospace list"},
      {"<mi>&#x1D6C2;&#x1D6C3;</mi>", "bold alpha beta"},
      {"<msub id=\"s.1\"><mi id=\"s.2\">S</mi><mi id=\"s.3\">&#x1D401;&#x1D407;</mi></msub>", "S sub bold BH"},
      {"<mi mathvariant=\"bold\">ab</mi>", "bold ab"},
      {"<mi mathvariant=\"monospace\">list</mi>", "monospace list"},
      {"<mi mathvariant=\"bold\">sin</mi><mo>&#x2061;</mo><mi>x</mi>", "bold sine of x"},
      {"<mi mathvariant=\"normal\">sin</mi><mo>&#x2061;</mo><mi>x</mi>", "sine of x"},
      // A letter of another style in the name says its own.
      {"<mi>&#x1D41A;&#x1D44F;</mi>", "bold a italic b"},
      {"<mi>a&#x1D41B;</mi>", "a bold b"},
  };
  ExpectSpeech(cases);
}

TEST_F(EnglishCharacterSpeechTest, PrivateUseCharactersSayWhatTheyStandFor) {
  const SpeechCase cases[] = {
      // The content conversion's differential d, exponential e, imaginary i and operator D;
      // the space before a differential joins and says nothing.
      {"<mi>&#xED10;</mi><mi>&#xED11;</mi><mi>&#xED12;</mi><mo>&#xED16;</mo>", "d e i D"},
      {"<mi>x</mi><mi>&#xEF08;</mi><mo>&#xED10;</mo><mi>x</mi>", "x d x"},
      {"<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit>"
       "<ci>f</ci></apply>",
       "the integral from 0 to 1 of f d x"},
      {"<apply><power/><exponentiale/><apply><times/><imaginaryi/><ci>t</ci></apply></apply>",
       "e to the power i t end power"},
      // A private-use code of the fonts is the character it stands for.
      {"<mo>&#xFE37;</mo>", "overbrace"},
  };
  ExpectSpeech(cases);
}

TEST_F(EnglishCharacterSpeechTest, EveryCharacterHasAName) {
  const SpeechCase cases[] = {
      {"<mi>a</mi><mo>&#x27C2;</mo><mi>b</mi>", "a is perpendicular to b"},
      {"<mi>a</mi><mo>&#x2262;</mo><mi>b</mi>", "a is not identical to b"},
      {"<mi>a</mi><mo>&#x2AC5;</mo><mi>b</mi>", "a is a subset of or equal to b"},
      // The last word is the Unicode name.
      {"<mi>&#x633;</mi>", "arabic letter seen"},
      {"<mi>&#x2103;</mi>", "degree celsius"},
      {"<mi>&#xF900;</mi>", "cjk compatibility ideograph"},
      {"<mi>&#x4E00;</mi>", "cjk unified ideograph"},
      {"<mi>&#x1F600;</mi>", "grinning face"},
      {"<mi>&#x378;</mi>", "unknown character"},
  };
  ExpectSpeech(cases);
}

// A stroke through an arrow negates the relation the arrow says, written as one character or
// with U+0338 after the arrow.
TEST_F(EnglishCharacterSpeechTest, AStruckArrowSaysItsRelationNegated) {
  const SpeechCase cases[] = {
      {"<mi>a</mi><mo>&#x21CF;</mo><mi>b</mi>", "a does not imply b"},
      {"<mi>a</mi><mo>&#x21D2;&#x338;</mo><mi>b</mi>", "a does not imply b"},
      {"<mi>a</mi><mo>&#x21CD;</mo><mi>b</mi>", "a is not implied by b"},
      {"<mi>a</mi><mo>&#x21CE;</mo><mi>b</mi>", "a is not equivalent to b"},
      {"<mi>a</mi><mo>&#x21D4;&#x338;</mo><mi>b</mi>", "a is not equivalent to b"},
      {"<mi>a</mi><mo>&#x219B;</mo><mi>b</mi>", "a not right arrow b"},
      {"<mi>a</mi><mo>&#x219A;</mo><mi>b</mi>", "a not left arrow b"},
      {"<mi>a</mi><mo>&#x21AE;</mo><mi>b</mi>", "a not left right arrow b"},
      // The arrows unstruck.
      {"<mi>a</mi><mo>&#x21D2;</mo><mi>b</mi>", "a implies b"},
      {"<mi>a</mi><mo>&#x2192;</mo><mi>b</mi>", "a right arrow b"},
  };
  ExpectSpeech(cases);
}

// A character drawn as nothing says nothing, in text or as a token; a space of any width is the
// space between words.
TEST_F(EnglishCharacterSpeechTest, InvisibleCharactersAreSilentAndSpacesAreBlanks) {
  const SpeechCase cases[] = {
      {"<mtext>non&#xAD;residue</mtext>", "nonresidue"},
      {"<mtext>a&#x200C;b&#x200D;c</mtext>", "abc"},
      {"<mi>x</mi><mo>&#xFEFF;</mo><mi>y</mi>", "x y"},
      {"<mi>x</mi><mo>&#x180E;</mo><mi>y</mi>", "x y"},
      {"<mi>x</mi><mo>&#x34F;</mo><mi>y</mi>", "x y"},
      {"<mi>x</mi><mi>&#xAD;</mi><mi>y</mi>", "x y"},
      {"<mi>x</mi><mtext>&#x200D;</mtext><mi>y</mi>", "x y"},
      {"<mtext>if&#x3000;x</mtext>", "if x"},
      {"<mtext>if&#x1680;x</mtext>", "if x"},
      {"<mi>x</mi><mtext>&#x3000;</mtext><mi>y</mi>", "x y"},
      {"<mi>x</mi><mtext>&#x1680;</mtext><mi>y</mi>", "x y"},
      {"<mi>x</mi><mtext>&#xA0;</mtext><mi>y</mi>", "x y"},
      // Characters that are seen are heard.
      {"<mtext>a&#x2010;b</mtext>", "a hyphen b"},
      {"<mtext>a&#x2012;b</mtext>", "a figure dash b"},
  };
  ExpectSpeech(cases);
}

// The annotations of a line removed, as the realworld corpus gives them. A plain scan: libstdc++'s
// regex matcher recurses once per character and runs out of stack on the longer lines.
std::string WithoutAnnotations(const std::string& line) {
  std::string kept;
  size_t from = 0;
  for (size_t open = line.find("<annotation"); open != std::string::npos; open = line.find("<annotation", from)) {
    const std::string close = line.compare(open, 15, "<annotation-xml") == 0 ? "</annotation-xml>" : "</annotation>";
    const size_t end = line.find(close, open);
    if (end == std::string::npos) break;
    kept.append(line, from, open - from);
    from = end + close.size();
  }
  return kept.append(line, from);
}

// Every corpus file, the malformed lines included.
std::vector<std::string> EveryCorpusFile() {
  std::vector<std::string> files = {"malformed.txt"};
  for (const char* name : Ulvo::Test::kCorpusFiles) files.push_back(std::string(name) + ".txt");
  return files;
}

TEST_F(EnglishCharacterSpeechTest, CorpusLinesSayNoCodeAndNothingOfTheirAnnotations) {
  int annotated = 0;
  for (const std::string& file : EveryCorpusFile()) {
    const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines(file.c_str());
    EXPECT_FALSE(lines.empty()) << file;
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      const std::string speech = Speak(line);
      EXPECT_EQ(speech.find("unicode char"), std::string::npos) << speech;
      const std::string plain = WithoutAnnotations(line);
      if (plain == line) continue;
      ++annotated;
      EXPECT_EQ(speech, Speak(plain));
    }
  }
  EXPECT_GT(annotated, 10);
}

// A point is said only as a decimal point, before the digits after it, and a full stop ends the
// word before it: an engine reading the words says "dot" for one standing alone.
TEST_F(EnglishCharacterSpeechTest, CorpusLinesSayPointOnlyBeforeDigits) {
  int points = 0, stops = 0;
  for (const std::string& file : EveryCorpusFile()) {
    const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines(file.c_str());
    EXPECT_FALSE(lines.empty()) << file;
    for (const std::string& line : lines) {
      const std::string speech = " " + Speak(line) + " ";
      for (size_t at = speech.find(" point "); at != std::string::npos; at = speech.find(" point ", at + 1)) {
        ++points;
        const char next = speech[at + 7];
        EXPECT_TRUE(next >= '0' && next <= '9') << file << ": " << speech;
      }
      EXPECT_EQ(speech.find(" . "), std::string::npos) << file << ": " << speech;
      stops += speech.find(". ") != std::string::npos;
    }
  }
  EXPECT_GT(points, 0);
  EXPECT_GT(stops, 0);
}

}  // namespace

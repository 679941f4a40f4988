// Tests of letters and operators in PNG images of MathML text at 24 pt: Greek symbol and archaic
// letters in italic, styled letters drawn from an installed font in their style instead of the red
// missing-glyph mark (and named in EPS), characters no font has, sans-serif and monospace faces,
// circled binary operators at the size of their operands, accents that do not stretch, and primes
// as superscripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "framework/text/String.h"
#include "graphics/tests/ImageTestSupport.h"
#include "renderer/equation/EquationMetrics.h"
#include "renderer/equation/MathMLRender.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/tests/RendererTestSupport.h"

namespace {

using Ulvo::Testing::RendererTest;

/// The ink of the pixels of one colour class: its box (empty when there is none) and count.
struct SInk {
  int left = 0, top = 0, right = 0, bottom = 0;
  int count = 0;
  int Height() const { return bottom - top; }
};

bool IsRed(uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > g + 60 && r > b + 60;
}

bool IsDark(uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return !IsRed(argb) && r < 160 && g < 160 && b < 160;
}

SInk InkOf(const ImageTestSupport::SPixels& image, bool (*inClass)(uint32_t)) {
  SInk ink;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!inClass(image.argb[static_cast<size_t>(y) * image.width + x])) continue;
      if (ink.count == 0) ink = {x, y, x + 1, y + 1, 0};
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
      ++ink.count;
    }
  }
  return ink;
}

class LetterImageTest : public RendererTest {
 protected:
  ImageTestSupport::SPixels Image(const std::u16string& content) { return DrawPNG(content); }
};

TEST_F(LetterImageTest, GreekSymbolAndArchaicLettersAreItalicAsOtherSmallGreekLetters) {
  // The symbol forms, then the archaic letters: koppa, stigma, digamma, sampi.
  for (const char16_t* letter : {u"\u03F5", u"\u03D1", u"\u03F1", u"\u03F0", u"\u03D0", u"\u03D9", u"\u03DB",
                                 u"\u03DD", u"\u03DF", u"\u03E1"}) {
    SCOPED_TRACE(static_cast<int>(letter[0]));
    const auto automatic = Image(std::u16string(u"<mi>") + letter + u"</mi>");
    const auto normal = Image(std::u16string(u"<mi mathvariant='normal'>") + letter + u"</mi>");
    const auto italic = Image(std::u16string(u"<mi mathvariant='italic'>") + letter + u"</mi>");
    EXPECT_NE(automatic.argb, normal.argb);
    EXPECT_EQ(automatic.argb, italic.argb);
  }
}

TEST_F(LetterImageTest, StyledLettersAreDrawnFromAnInstalledFont) {
  const char16_t* const cases[] = {
      u"<mi>&#x1D49C;</mi>",  // script A
      u"<mi>&#x1D504;</mi>",  // Fraktur A
      u"<mi>&#x1D538;</mi>",  // double-struck A
      u"<mi>&#x1D53C;</mi>",  // double-struck E
      u"<mi>&#x1D56C;</mi>",  // bold Fraktur A
      u"<mi mathvariant='fraktur'>g</mi>",
      u"<mi mathvariant='script'>a</mi>",
      u"<mi mathvariant='double-struck'>a</mi>",
      u"<mi mathvariant='bold-fraktur'>a</mi>",
      u"<mi mathvariant='bold-script'>A</mi>",
  };
  for (const char16_t* mathml : cases) {
    SCOPED_TRACE(std::string(mathml, mathml + std::char_traits<char16_t>::length(mathml)));
    const auto image = Image(mathml);
    EXPECT_EQ(InkOf(image, IsRed).count, 0) << "the missing-glyph mark";
    EXPECT_GT(InkOf(image, IsDark).count, 20);
  }
  // The styles asked for, not one letter for all.
  EXPECT_NE(Image(u"<mi mathvariant='fraktur'>a</mi>").argb, Image(u"<mi mathvariant='bold-fraktur'>a</mi>").argb);
  EXPECT_NE(Image(u"<mi mathvariant='script'>a</mi>").argb, Image(u"<mi mathvariant='fraktur'>a</mi>").argb);
}

/// Whether the ink is an empty box, as a font draws a glyph it does not have: at least half as
/// wide as high (a double-struck I is narrower), every edge of the ink's box inked, nothing
/// inside.
bool IsEmptyBox(const ImageTestSupport::SPixels& image, const SInk& ink) {
  const int width = ink.right - ink.left, height = ink.bottom - ink.top;
  if (ink.count == 0 || height < 6 || width * 2 < height) return false;
  const auto dark = [&](int x, int y) { return IsDark(image.argb[static_cast<size_t>(y) * image.width + x]); };
  int top = 0, bottom = 0, left = 0, right = 0;
  for (int x = ink.left; x < ink.right; ++x) {
    top += dark(x, ink.top);
    bottom += dark(x, ink.bottom - 1);
  }
  for (int y = ink.top; y < ink.bottom; ++y) {
    left += dark(ink.left, y);
    right += dark(ink.right - 1, y);
  }
  if (std::min(top, bottom) * 10 < width * 8 || std::min(left, right) * 10 < height * 8) return false;
  for (int y = ink.top + height / 4; y < ink.bottom - height / 4; ++y) {
    for (int x = ink.left + width / 4; x < ink.right - width / 4; ++x) {
      if (dark(x, y)) return false;
    }
  }
  return true;
}

std::u16string CharacterReference(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "&#x%X;", static_cast<unsigned>(c));
  return std::u16string(text, text + std::strlen(text));
}

TEST_F(LetterImageTest, EveryStyledLetterIsItsGlyphOrThePlainLetterNeverAMarkOrAnEmptyBox) {
  std::vector<std::u16string> cases;
  // The mathematical alphanumeric symbols of plane 1 but the code points Unicode leaves out (the
  // letterlike symbols stand for them).
  constexpr uint32_t kHoles[] = {0x1D455, 0x1D49D, 0x1D4A0, 0x1D4A1, 0x1D4A3, 0x1D4A4, 0x1D4A7,
                                 0x1D4A8, 0x1D4AD, 0x1D4BA, 0x1D4BC, 0x1D4C4, 0x1D506, 0x1D50B,
                                 0x1D50C, 0x1D515, 0x1D51D, 0x1D53A, 0x1D53F, 0x1D545, 0x1D547,
                                 0x1D548, 0x1D549, 0x1D551, 0x1D6A6, 0x1D6A7, 0x1D7CC, 0x1D7CD};
  for (uint32_t c = 0x1D400; c <= 0x1D7FF; ++c) {
    if (std::find(std::begin(kHoles), std::end(kHoles), c) == std::end(kHoles)) {
      cases.push_back(u"<mi>" + CharacterReference(c) + u"</mi>");
    }
  }
  // Greek letters in every style.
  std::u16string greek;
  for (char16_t c = 0x0391; c <= 0x03A9; ++c) {
    if (c != 0x03A2) greek += c;
  }
  for (char16_t c = 0x03B1; c <= 0x03C9; ++c) greek += c;
  greek += u"\u03F4\u2207\u2202\u03F5\u03D1\u03F0\u03D5\u03F1\u03D6\u03DC\u03DD";
  for (const char* variant : {"normal", "bold", "italic", "bold-italic", "fraktur", "bold-fraktur", "script",
                              "bold-script", "double-struck", "sans-serif", "bold-sans-serif", "sans-serif-italic",
                              "sans-serif-bold-italic", "monospace"}) {
    for (char16_t letter : greek) {
      cases.push_back(u"<mi mathvariant='" + std::u16string(variant, variant + std::strlen(variant)) + u"'>" +
                      letter + u"</mi>");
    }
  }
  for (const std::u16string& mathml : cases) {
    Ulvo::CString narrow;
    narrow.AssignWide(mathml.data(), static_cast<int>(mathml.size()));
    SCOPED_TRACE(narrow.GetText());
    const auto image = Image(mathml);
    const SInk ink = InkOf(image, IsDark);
    EXPECT_EQ(InkOf(image, IsRed).count, 0) << "the missing-glyph mark";
    EXPECT_GT(ink.count, 10);
    EXPECT_FALSE(IsEmptyBox(image, ink)) << "a glyph the font does not have";
  }
}

TEST_F(LetterImageTest, AStyledLetterNoFontHasIsThePlainLetter) {
  for (const char16_t* letter : {u"\u03B1", u"\u03C9", u"\u0394", u"\u2207"}) {
    SCOPED_TRACE(static_cast<int>(letter[0]));
    const std::u16string text = std::u16string(u"'>") + letter + u"</mi>";
    const auto styled = Image(u"<mi mathvariant='double-struck" + text);
    std::vector<int32_t> codes;
    for (const Ulvo::Testing::SStatusEntry& entry : Ulvo::Testing::ReadStatus(Render())) codes.push_back(entry.code);
    EXPECT_EQ(codes, std::vector<int32_t>{4103}) << "drawn as a substitute, not as a missing character";
    EXPECT_EQ(styled.argb, Image(u"<mi mathvariant='normal" + text).argb);
  }
}

TEST_F(LetterImageTest, ACharacterNoFontHasIsDrawnAsAnInterchangeableOneOrAsOneMark) {
  // The CJK angle brackets as the glyphs of the mathematical ones; a character beyond the first
  // plane as one missing-glyph mark with one message, as a character of the first plane no font has.
  const struct {
    const char16_t* text;
    const char16_t* drawnAs;
    std::vector<int32_t> status;
  } cases[] = {
      {u"<mo>\u3008</mo><mi>x</mi><mo>\u3009</mo>",
       u"<mo stretchy='false'>\u27E8</mo><mi>x</mi><mo stretchy='false'>\u27E9</mo>", {4103, 4103}},
      {u"<mi>\U0001F600</mi>", u"<mi>\u4E00</mi>", {4102}},
      {u"<mtext>a\U0001F600b</mtext>", u"<mtext>a\u4E00b</mtext>", {4102}},
      {u"<mi>\U0001F600\u0301</mi><mi>\U0001F600</mi>", u"<mi>\u4E00\u0301</mi><mi>\u4E00</mi>", {4102, 4102}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const auto image = Image(c.text);
    std::vector<int32_t> codes;
    for (const Ulvo::Testing::SStatusEntry& entry : Ulvo::Testing::ReadStatus(Render())) codes.push_back(entry.code);
    EXPECT_EQ(codes, c.status);
    EXPECT_EQ(image.argb, Image(c.drawnAs).argb);
  }
}

TEST_F(LetterImageTest, EPSNamesThePlaneOneGlyphOfAStyledLetter) {
  IEqnLibEquation& renderer = Renderer();
  ASSERT_EQ(Load(u"<math><mi>&#x1D538;</mi><mi mathvariant='fraktur'>g</mi></math>"), S_OK);
  BSTR eps = nullptr;
  ASSERT_EQ(renderer.GetEPS(&eps, 0), S_OK);
  const std::u16string text = Ulvo::Testing::Text(eps);
  SysFreeString(eps);
  EXPECT_NE(text.find(u"/u1D538"), std::u16string::npos);
  EXPECT_NE(text.find(u"/u1D524"), std::u16string::npos);
  EXPECT_EQ(text.find(u"(?)"), std::u16string::npos);
}

TEST_F(LetterImageTest, SansSerifAndMonospaceHaveTheirOwnFaces) {
  const auto serif = Image(u"<mi mathvariant='normal'>a</mi>");
  const auto sans = Image(u"<mi mathvariant='sans-serif'>a</mi>");
  const auto mono = Image(u"<mi mathvariant='monospace'>a</mi>");
  EXPECT_NE(sans.argb, serif.argb);
  EXPECT_NE(mono.argb, serif.argb);
  EXPECT_NE(mono.argb, sans.argb);
  EXPECT_EQ(Image(u"<mi>&#x1D5BA;</mi>").argb, sans.argb) << "sans-serif small a";
}

TEST_F(LetterImageTest, CircledBinaryOperatorsAreNotLargeOperators) {
  int height = 0;
  for (const char16_t* op : {u"\u2295", u"\u2297", u"\u2299"}) {
    SCOPED_TRACE(static_cast<int>(op[0]));
    const std::u16string before = u"<mi>A</mi><mo mathcolor='red'";
    const std::u16string after = std::u16string(u">") + op + u"</mo><mi>B</mi>";
    const auto image = Image(before + after);
    EXPECT_EQ(image.argb, Image(before + u" largeop='false'" + after).argb);
    height = std::max(height, InkOf(image, IsRed).Height());
  }
  const auto nary = Image(u"<mi>A</mi><mo mathcolor='red'>\u2A01</mo><mi>B</mi>");
  EXPECT_GT(InkOf(nary, IsRed).Height(), height) << "the n-ary circled plus stays large";
}

TEST_F(LetterImageTest, AnAccentThatDoesNotStretchHasTheAccentShape) {
  const struct {
    const char16_t* ascii;
    const char16_t* accent;
  } cases[] = {{u"^", u"\u02C6"}, {u"~", u"\u02DC"}, {u"\u203E", u"\u00AF"}};
  for (const auto& c : cases) {
    // The overline's own glyph is a hairline: as an accent it is the macron's bar.
    SCOPED_TRACE(static_cast<int>(c.ascii[0]));
    const std::u16string before = u"<mover accent='true'><mi>w</mi><mo mathcolor='red' stretchy='false'>";
    const auto image = Image(before + c.ascii + u"</mo></mover>");
    EXPECT_EQ(image.argb, Image(before + c.accent + u"</mo></mover>").argb);
    const SInk mark = InkOf(image, IsRed);
    ASSERT_GT(mark.count, 0);
    EXPECT_LE(mark.Height() * 2, InkOf(image, IsDark).Height());
  }
}

TEST_F(LetterImageTest, APrimeSuperscriptIsAsLargeAsInTextWithItsTopNearTheBasesTop) {
  for (const char16_t* prime : {u"\u2032", u"\u2033"}) {
    SCOPED_TRACE(static_cast<int>(prime[0]));
    const std::u16string mo = std::u16string(u"<mo mathcolor='red'>") + prime + u"</mo>";
    const auto scripted = Image(u"<msup><mi>S</mi>" + mo + u"</msup>");
    const auto text = Image(u"<mi>S</mi>" + mo);
    const SInk mark = InkOf(scripted, IsRed);
    const SInk base = InkOf(scripted, IsDark);
    ASSERT_GT(mark.count, 0);
    EXPECT_NEAR(mark.Height(), InkOf(text, IsRed).Height(), 1);
    EXPECT_LE(std::abs(mark.top - base.top), base.Height() / 8);
  }
}

}  // namespace

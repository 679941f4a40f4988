// Tests of the CSS colour text: hexadecimal, functional and named forms, refusals, and printing
// back.

#include "graphics/images/CSSColor.h"

#include "platform/SysColor.h"

#include <gtest/gtest.h>

namespace {

// Runs each colour text through ParseCSSColor and compares both the verdict and the output with a
// table row, then formats colours and parses the text back. The output starts as this sentinel,
// whose top byte is not zero as it is in an RGB() value, so a refused text that still writes a
// colour is noticed. COLORREF keeps red in the low byte, which is why #0F8 is expected as
// 0x0088FF00.
constexpr COLORREF kUntouched = 0x12345678;

struct SCase {
  const char16_t* text;
  bool ok;
  COLORREF colour;
};

// For a refused text the colour field of the row is ignored, and the output has to keep the
// sentinel.
void Check(const SCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const SCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    COLORREF colour = kUntouched;
    EXPECT_EQ(Ulvo::ParseCSSColor(c.text, colour), c.ok);
    EXPECT_EQ(colour, c.ok ? c.colour : kUntouched);
  }
}

TEST(CSSColorTest, HexadecimalForms) {
  const SCase cases[] = {
      {u"#0F8", true, 0x0088FF00},   {u"#00ff88", true, 0x0088FF00}, {u"#FFF", true, 0x00FFFFFF},
      {u"  #102030 ", true, RGB(0x10, 0x20, 0x30)},
      {u"#12345", false, 0},         {u"#", false, 0},               {u"#abcxyz", false, 0},
      {u"#1234567", false, 0},       {u"#12 3", false, 0},           {u"#ggg", false, 0},
  };
  Check(cases, std::size(cases));
}

TEST(CSSColorTest, FunctionalForms) {
  // Percentages are cut, not rounded: 50% of 255 is 127.5 and gives 127, 12.5% is 31.875 and gives
  // 31. Components out of range are clamped, so 300 gives 255, -10 gives 0, and a number too big
  // for 32 bits still ends at 255.
  const SCase cases[] = {
      {u"rgb(255, 128, 0)", true, 0x000080FF},
      {u"RGB(100%, 50%, 0%)", true, RGB(255, 127, 0)},
      {u"rgb(300, 20, 20)", true, RGB(255, 20, 20)},
      {u"rgb( 10, 20, 30)", true, RGB(10, 20, 30)},
      {u" rgb(10,20,30) ", true, RGB(10, 20, 30)},
      {u"rgb(-10, 20, 30)", true, RGB(0, 20, 30)},
      {u"rgb(150%, 12.5%, 99999999999)", true, RGB(255, 31, 255)},
      {u"rgb(10, 50%, 30)", true, RGB(10, 127, 30)},
      {u"rgb(10, 20)", false, 0},
      {u"rgb(10, 20, 30", false, 0},
      {u"rgb(10 20 30)", false, 0},
      {u"rgb(10, 20, 30) x", false, 0},
      {u"rgb(a, b, c)", false, 0},
      {u"color: rgb(1, 2, 3)", false, 0},
      {u"rgb(,,)", false, 0},
  };
  Check(cases, std::size(cases));
}

TEST(CSSColorTest, NamedColours) {
  // The system colours are asked from GetSysColor at run time because they depend on the user's
  // settings.
  const SCase cases[] = {
      {u"Navy", true, 0x00800000},      {u"NAVY", true, 0x00800000},      {u"navy", true, 0x00800000},
      {u"aliceblue", true, RGB(0xF0, 0xF8, 0xFF)}, {u"yellowgreen", true, RGB(0x9A, 0xCD, 0x32)},
      {u"lightgrey", true, RGB(0xD3, 0xD3, 0xD3)}, {u" red ", true, RGB(255, 0, 0)},
      {u"buttonface", true, GetSysColor(COLOR_BTNFACE)}, {u"WindowText", true, GetSysColor(COLOR_WINDOWTEXT)},
      {u"scrollbar", true, GetSysColor(COLOR_SCROLLBAR)},
      {u"zzz", false, 0}, {u"grey", false, 0}, {u"", false, 0}, {u"   ", false, 0}, {u"nav", false, 0},
      {u"navyy", false, 0}, {u"activeborde", false, 0},
  };
  Check(cases, std::size(cases));
  COLORREF colour = kUntouched;
  EXPECT_TRUE(Ulvo::LookupCSSColorName(u"Teal", colour));
  EXPECT_EQ(colour, RGB(0, 128, 128));
  // Blanks are trimmed by ParseCSSColor but not by the bare name lookup, so the leading space
  // makes this one fail.
  EXPECT_FALSE(Ulvo::LookupCSSColorName(u" teal", colour));
  EXPECT_FALSE(Ulvo::ParseRGBFunction(u"#fff", colour));
}

TEST(CSSColorTest, ColoursPrintBackAsSixDigits) {
  Ulvo::CWString text;
  Ulvo::FormatCSSColor(0x0088FF00, text);
  EXPECT_EQ(text, Ulvo::CWString(u"#00ff88"));
  for (const char16_t* form : {u"#0a1b2c", u"rgb(1, 2, 3)", u"peru"}) {
    COLORREF colour = 0;
    ASSERT_TRUE(Ulvo::ParseCSSColor(form, colour));
    Ulvo::FormatCSSColor(colour, text);
    COLORREF again = 1;
    ASSERT_TRUE(Ulvo::ParseCSSColor(text.GetText(), again));
    EXPECT_EQ(again, colour);
  }
  // Checked at compile time, so a wrong swap stops the build.
  static_assert(Ulvo::SwapRedBlue(0x112233) == 0x332211);
}

}  // namespace

// Tests of the colour attribute values: CSS colour text in, six hexadecimal digits out, and the
// background colour that may be transparent.

#include "mathml/values/ColorAttrVal.h"

#include "mathml/tests/ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;

TEST(ColorAttrValTest, ColoursPrintAsSixLowerCaseDigits) {
  struct SCase {
    const char16_t* text;
    EAttrParse result;
    const char* printed;
  };
  // A three-digit colour doubles each digit, so #F00 reads as ff, 00, 00. The texts that fail,
  // among them the two-digit #12 and the empty text, leave a fresh value printing its starting
  // black.
  const SCase cases[] = {
      {u"#F00", kAttrValid, "#ff0000"},          {u"#00Ff80", kAttrValid, "#00ff80"},
      {u"navy", kAttrValid, "#000080"},          {u"rgb(1, 2, 3)", kAttrValid, "#010203"},
      {u"transparent", kAttrInvalid, "#000000"}, {u"#12", kAttrInvalid, "#000000"},
      {u"", kAttrInvalid, "#000000"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Testing::Utf8(c.text));
    // Made anew for each case, since a failed parse keeps the earlier colour and would hide what a
    // fresh value prints.
    COSColorAttrVal colour;
    EXPECT_EQ(colour.Parse(c.text), c.result);
    EXPECT_EQ(colour.IsSet(), c.result == kAttrValid);
    EXPECT_EQ(Printed(colour), c.printed);
  }
}

TEST(ColorAttrValTest, AFailedColourKeepsWhatItHad) {
  COSColorAttrVal colour;
  ASSERT_EQ(colour.Parse(u"#123456"), kAttrValid);
  EXPECT_EQ(colour.Parse(u"nocolour"), kAttrInvalid);
  EXPECT_TRUE(colour.IsSet());
  EXPECT_EQ(Printed(colour), "#123456");
}

TEST(ColorAttrValTest, ComponentConstructorMakesADefaultThatHoldsNothing) {
  COSColorAttrVal colour(1, 2, 3);
  // Red sits in the lowest byte: 1 + (2 << 8) + (3 << 16) is 0x030201, while the printed form puts
  // red first.
  EXPECT_EQ(colour.GetColor(), 0x030201u);
  EXPECT_FALSE(colour.IsSet());
  EXPECT_EQ(Printed(colour), "#010203");
}

TEST(ColorAttrValTest, BackgroundsMayBeTransparent) {
  CTransOSColorAttrVal fresh;
  EXPECT_FALSE(fresh.IsSet());
  EXPECT_TRUE(fresh.IsTransparent());
  // A transparent value still answers with a colour, and that colour is white.
  EXPECT_EQ(fresh.GetColor(), 0xFFFFFFu);

  CTransOSColorAttrVal background;
  ASSERT_EQ(background.Parse(u"transparent"), kAttrValid);
  EXPECT_TRUE(background.IsSet());
  EXPECT_EQ(Printed(background), "transparent");
  EXPECT_EQ(background.GetColor(), 0xFFFFFFu);

  ASSERT_EQ(background.Parse(u"#F00"), kAttrValid);
  EXPECT_FALSE(background.IsTransparent());
  EXPECT_EQ(Printed(background), "#ff0000");

  // The keyword is matched by case, so the capital T fails. Unlike the plain colour, a background
  // that fails to parse loses its set state, here the red from before.
  EXPECT_EQ(background.Parse(u"Transparent"), kAttrInvalid);
  EXPECT_FALSE(background.IsSet());

  CTransOSColorAttrVal setDefault(true);
  EXPECT_TRUE(setDefault.IsSet());
  EXPECT_EQ(Printed(setDefault), "transparent");
  // The clone must carry the transparent state, not just the white behind it.
  EXPECT_EQ(Printed(*setDefault.Clone()), "transparent");
}

}  // namespace

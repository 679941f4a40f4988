// Tests of padded lengths (increments, pseudo-units, named spaces) and of the frame-spacing
// pair.

#include "mathml/values/PadAttrVal.h"

#include "mathml/tests/ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;
using Ulvo::Testing::Utf8;

// Each row goes through Parse, the getters and Printed, and a clone must print the same text. In
// these rows a leading sign makes the length an increment, so "+0 width" and "-0 width" are
// increments while "3" is not.
TEST(PadAttrValTest, PaddedLengthsReadAndPrintBack) {
  struct SCase {
    const char16_t* text;
    const char* printed;
    double number;
    const CDistanceUnit* unit;
    bool increment;
    // -1 when the text names no dimension. A named space such as thinmathspace is reported through
    // namedSpace instead, and its row keeps -1 here.
    int32_t reference;
    uint32_t namedSpace;
  };
  const CDistanceUnit* norm = &CDistanceUnit::kTimesNorm;
  const CDistanceUnit* percent = &CDistanceUnit::kPercentNorm;
  const SCase cases[] = {
      {u"+2 width", "+2 width", 2, norm, true, 0, 0},
      {u"-0.5 height", "-0.5 height", -0.5, norm, true, 2, 0},
      {u"50% depth", "50% depth", 50, percent, false, 3, 0},
      {u"2 thinmathspace", "2 thinmathspace", 2, norm, false, -1, 5},
      {u"2 lspace", "2 lspace", 2, norm, false, 1, 0},
      {u"+0 width", "+0 width", 0, norm, true, 0, 0},
      {u"-0 width", "-0 width", 0, norm, true, 0, 0},
      {u"50%", "50%", 50, percent, false, -1, 0},
      {u"50 % width ", "50% width", 50, percent, false, 0, 0},
      {u"+1em", "+1em", 1, &CDistanceUnit::kEm, true, -1, 0},
      {u"3", "3", 3, norm, false, -1, 0},
      {u"1.5 veryverythickmathspace", "1.5 veryverythickmathspace", 1.5, norm, false, -1, 9},
      {u"25% fit", "25% fit", 25, percent, false, -1, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CPadNamedspaceAttrVal pad;
    ASSERT_EQ(pad.Parse(c.text), kAttrValid);
    EXPECT_TRUE(pad.IsSet());
    EXPECT_EQ(Printed(pad), c.printed);
    // Exact comparison works because every number in the table is exact in binary. It can't tell
    // -0 from 0, so the sign of "-0 width" is checked through the printed text alone.
    EXPECT_EQ(pad.GetPadNumber(), c.number);
    // Compares addresses, so GetUnit must return the shared CDistanceUnit objects and not copies.
    EXPECT_EQ(pad.GetUnit(), c.unit);
    EXPECT_EQ(pad.IsIncrement(), c.increment);
    EXPECT_EQ(pad.GetReferenceDimension(), c.reference);
    EXPECT_EQ(pad.GetNamedSpaceUnit(), c.namedSpace);
    EXPECT_EQ(Printed(*pad.Clone()), c.printed);
  }
}

TEST(PadAttrValTest, AnythingElseAfterTheNumberIsIllegal) {
  // A real unit and a dimension don't combine in text, so "1em width" fails although "1em" and "2
  // width" are each accepted forms. Names are matched whole and by case: "thinmathspacex" and
  // "Width" both fail.
  const char16_t* texts[] = {u"2 junk", u"1em width", u"12pt width", u"2 thinmathspacex", u"2 width height",
                             u"50%% depth", u"2 voffset", u"width", u"", u"2 Width"};
  for (const char16_t* text : texts) {
    SCOPED_TRACE(Utf8(text));
    CPadNamedspaceAttrVal pad;
    EXPECT_EQ(pad.Parse(text), kAttrInvalid);
    EXPECT_FALSE(pad.IsSet());
    EXPECT_EQ(pad.GetReferenceDimension(), CPadNamedspaceAttrVal::kNone);
    EXPECT_EQ(pad.GetInner(), nullptr);
  }
}

TEST(PadAttrValTest, SetPadDistanceKeepsTheGivenFlags) {
  CPadNamedspaceAttrVal pad;
  // Pairs a real unit with a dimension, as the parser refuses to do for "1em width". The increment
  // flag adds no plus to a negative number.
  pad.SetPadDistance(-1, &CDistanceUnit::kEx, true, CPadNamedspaceAttrVal::kDepth);
  EXPECT_EQ(Printed(pad), "-1ex depth");
  pad.Reset();
  EXPECT_FALSE(pad.IsIncrement());
  EXPECT_EQ(pad.GetReferenceDimension(), -1);
  EXPECT_EQ(pad.GetPadNumber(), 0);
}

TEST(PadAttrValTest, DimensionNamesAreForDiagnostics) {
  // Offset by one so that -1 lands on index 0: dimension 3 reads names[4], "padDescent". The
  // values -1 and 5 lie just outside the named range 0 to 4.
  const char* names[] = {"(none)", "padWidth", "padLeftSpace", "padAscent", "padDescent", "padVoffset", "(none)"};
  for (int32_t dimension = -1; dimension <= 5; ++dimension)
    EXPECT_STREQ(PadDimensionName(dimension), names[dimension + 1]);
}

TEST(PadAttrValTest, FrameSpacingTakesTwoTokens) {
  struct SCase {
    const char16_t* text;
    EAttrParse result;
    const char* printed;
  };
  // Blanks, a comma or both part the tokens, and a third token is ignored. One token alone is
  // invalid, not used twice.
  const SCase cases[] = {
      {u"0.4em 0.5ex", kAttrValid, "0.4em 0.5ex"},
      {u"0.4em,0.5ex", kAttrValid, "0.4em 0.5ex"},
      {u" 0.4em , 0.5ex ", kAttrValid, "0.4em 0.5ex"},
      {u"0.4em 0.5ex 9pt", kAttrValid, "0.4em 0.5ex"},
      {u"thinmathspace 2", kAttrValid, "thinmathspace 2"},
      {u"0.4em", kAttrInvalid, ""},
      {u"", kAttrInvalid, ""},
      {u"0.4em junk", kAttrInvalid, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CDualNamedspaceAttrVal spacing;
    EXPECT_EQ(spacing.Parse(c.text), c.result);
    EXPECT_EQ(spacing.IsSet(), c.result == kAttrValid);
    if (c.result == kAttrValid) {
      EXPECT_EQ(Printed(spacing), c.printed);
      EXPECT_EQ(Printed(*spacing.Clone()), c.printed);
    }
  }
  CDualNamedspaceAttrVal built(0.4, &CDistanceUnit::kEm, 0.5, &CDistanceUnit::kEx);
  EXPECT_TRUE(built.IsSet());
  // The text passed in, "stale", must not show up in the result.
  EXPECT_EQ(Printed(built, u"stale"), "0.4em 0.5ex");
  EXPECT_DOUBLE_EQ(built.GetSecond().GetNumber(), 0.5);
}

}  // namespace

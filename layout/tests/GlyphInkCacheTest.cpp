// Tests of glyph ink measurement on the shipped fonts: boxes and advances against the same glyph
// drawn alone into a large 1-bit bitmap, growth past the estimated box, scaling above 128 px,
// blank glyphs, the Symbol face's ∂, and the cache (one measurement per key, shared across
// resolutions, emptied by a font-list rebuild).

#include "layout/ink/GlyphInkCache.h"

#include "layout/tests/LayoutTestFonts.h"
#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/fonts/BuiltinEncodings.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Ulvo {
namespace {

// The resolution handed to the lookups. It takes no part in the cache key: the test that repeats a
// lookup with 300 gets the same record.
constexpr int32_t kInkResolution = 96;
// The pixel value that the content and trim searches skip as background; any other value counts as
// ink.
constexpr uint32_t kWhite = 0;

// The independent reference for a measured record: the extent and width of a glyph drawn by the
// canvas, with its bitmap kept so that single bands can be searched again later.
struct SDrawn {
  // False for a blank glyph; `box` then describes no ink, and the tests of blank glyphs compare
  // with `width` instead.
  bool inked = false;
  CRect box;  ///< glyph coordinates
  int32_t width = 0;
  std::unique_ptr<CMonochromeBitmap> bitmap;
  // Subtracting it turns bitmap coordinates into glyph coordinates, adding it turns them back.
  CPoint origin;  ///< where the glyph origin lies in the bitmap
};

class GlyphInkCacheTest : public ::testing::Test {
 protected:
  // Sets the fonts up anew for each test, which also empties the cache. The assertion around the
  // helper makes a failed set-up fatal here, so the test body is then not run.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Testing::UseShippedFonts()); }

  // Uses EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
  // a value. A face that is not found is therefore reported, and the spec is still returned with a
  // null font.
  static CFontSpec Spec(const char* face, int32_t size, uint32_t style = 0) {
    CSystemFont* font = GetSystemFontList().FindByName(face);
    EXPECT_NE(font, nullptr) << face;
    return CFontSpec(font, size, style, 0, 0);
  }

  // Returns a shifted copy. Called with the negated origin it leads into glyph coordinates, with
  // the origin itself into the bitmap.
  static CRect Moved(const CRect& r, CPoint by) {
    return CRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
  }

  static CEncodedString Run(char16_t code) { return CEncodedString(code, FindBuiltinEncoding("ZRCode")); }

  // The glyph drawn alone far from every edge of a 1-bit bitmap, in glyph coordinates.
  static SDrawn DrawAlone(const CFontSpec& spec, char16_t code) {
    constexpr int32_t kSide = 1000;
    SDrawn out;
    // Leaves 401 columns to the left, 599 to the right, 603 rows above and 397 below. The largest
    // size drawn here is 128 px; a glyph that reached an edge would be cut and give a false
    // reference.
    out.origin = CPoint(401, 603);
    out.bitmap = std::make_unique<CMonochromeBitmap>(kSide, kSide);
    {
      // The inner scope ends the canvas before the bitmap's pixels are read.
      CBitmapCanvas canvas(*out.bitmap);
      // The content search looks for anything that is not white, so the ground has to be white
      // before the glyph goes on.
      canvas.FillRect(out.bitmap->GetBounds(), WhiteColor());
      canvas.DrawText(out.origin, Run(code), spec, BlackColor());
      out.width = canvas.GetTextWidth(Run(code), spec);
    }
    out.inked = out.bitmap->GetContentBounds(out.box, kWhite);
    out.box = Moved(out.box, CPoint(-out.origin.x, -out.origin.y));
    return out;
  }
};

// Compares each record with the drawn glyph field by field: box, advance, key, bands, and the two
// row ends. `beyondEstimate` is checked both ways, so the table must hold glyphs that fit the
// estimated box as well as glyphs that make the raster grow.
TEST_F(GlyphInkCacheTest, TheInkBoxIsWhatTheGlyphDrawnAloneShows) {
  struct Case {
    const char* face;
    char16_t code;
    int32_t size;
    uint32_t style;
    bool beyondEstimate;  // the ink leaves the largest box the size was thought to allow
  } cases[] = {
      {"Liberation Serif", u'A', 40, 0, false},
      {"Liberation Serif", u'g', 128, 0, false},
      {"Liberation Serif", u'i', 128, 0, false},  // a band in the gap between the dot and the stem
      {"Liberation Serif", u'f', 60, CFontSpec::kItalic, false},
      {"Liberation Sans", u'Q', 7, CFontSpec::kBold, false},
      {"STIXGeneral", 0x222B, 100, 0, false},
      {"STIXGeneral", 0x20D7, 100, 0, false},  // a combining mark: all its ink left of the origin
      {"STIXGeneral", 0x27FA, 100, 0, true},   // wider than one and a half em
      {"STIXIntegralsD", 0x222B, 100, 0, true},
      {"STIXSizeFourSym", u'(', 128, 0, true},
      {"Liberation Serif", u'.', 20, 0, false},  // after the tall ones: the grown raster holds nothing else
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " U+" + std::to_string(c.code) + " " + std::to_string(c.size));
    const CFontSpec spec = Spec(c.face, c.size, c.style);
    const GlyphInk& ink = LookupGlyphInk(spec, c.code, kInkResolution);
    const SDrawn drawn = DrawAlone(spec, c.code);
    ASSERT_TRUE(drawn.inked);
    EXPECT_EQ(ink.box, drawn.box);
    EXPECT_EQ(ink.advance, drawn.width);
    EXPECT_EQ(ink.spec, spec);
    EXPECT_EQ(ink.code, c.code);
    CRect estimate;
    spec.GetMaxGlyphBounds(estimate);
    const bool beyond = ink.box.left < estimate.left || ink.box.top < estimate.top ||
                        ink.box.right > estimate.right || ink.box.bottom > estimate.bottom;
    EXPECT_EQ(beyond, c.beyondEstimate);

    // Each band's edges are the bitmap's own trims of the band's rows; an empty band sits in the
    // middle of the box.
    ASSERT_EQ(ink.bandCount, std::min(ink.box.Height(), GlyphInk::kMaxBands));
    // The shift rounds down for negative sums too, where division would round toward zero: a sum
    // of -3 gives -2 and not -1. This matters for glyphs whose ink lies left of the origin.
    const int32_t middle = (ink.box.left + ink.box.right) >> 1;
    for (int32_t i = 0; i < ink.bandCount; ++i) {
      SCOPED_TRACE(i);
      // The band's rows over the full width of the ink box, moved into the bitmap, where the trims
      // work.
      CRect left = Moved(CRect(ink.box.left, ink.BandTop(i), ink.box.right, ink.BandTop(i + 1)), drawn.origin);
      // A copy, because a trim narrows the rectangle it is given; each side has to start from the
      // untrimmed band.
      CRect right = left;
      const bool inked = drawn.bitmap->TrimLeft(left, kWhite);
      // Both trims search the same rows, so they must agree on whether there is ink at all.
      ASSERT_EQ(drawn.bitmap->TrimRight(right, kWhite), inked);
      EXPECT_EQ(ink.leftEdges[i], inked ? left.left - drawn.origin.x : middle);
      EXPECT_EQ(ink.rightEdges[i], inked ? right.right - drawn.origin.x : middle);
    }
    EXPECT_EQ(ink.topBandEnd, ink.rightEdges[0]);
    // The single row just above the baseline, y from -1 to 0. A glyph with no ink there, such as a
    // mark high above the line, reports the right edge of its box instead.
    CRect row = Moved(CRect(ink.box.left, -1, ink.box.right, 0), drawn.origin);
    EXPECT_EQ(ink.baselineRowEnd, drawn.bitmap->TrimRight(row, kWhite) ? row.right - drawn.origin.x : ink.box.right);
  }
}

// Larger sizes are not drawn: the record is the one at 128 px scaled by size / 128, for 200 px by
// 1.5625. Size 129 is the first one past the limit, and the space shows that blank records are
// scaled by the same rule.
TEST_F(GlyphInkCacheTest, AboveOneHundredTwentyEightPixelsTheMeasurementIsScaled) {
  struct Case {
    const char* face;
    char16_t code;
    int32_t size;
    uint32_t style;
  } cases[] = {
      {"Liberation Serif", u'A', 200, 0},
      {"Liberation Serif", u'g', 200, CFontSpec::kItalic},
      {"STIXGeneral", 0x222B, 200, 0},
      {"STIXSizeFourSym", u'(', 200, 0},
      {"Liberation Serif", u'x', 129, 0},
      {"Liberation Serif", u' ', 200, 0},
      {"DejaVu Sans", u'W', 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " U+" + std::to_string(c.code) + " " + std::to_string(c.size));
    const CFontSpec large = Spec(c.face, c.size, c.style);
    // A copy and not a reference: scaling it in place must not alter the cached record for 128 px.
    GlyphInk expected = LookupGlyphInk(Spec(c.face, 128, c.style), c.code, kInkResolution);
    ScaleGlyphInk(expected, c.size, 128);
    // A record carries the spec it was asked for. Without this the comparison of whole records
    // would fail on the 128-px spec alone.
    expected.spec = large;
    EXPECT_EQ(LookupGlyphInk(large, c.code, kInkResolution), expected);
  }
}

// With no ink to measure, the record takes a box one row high, from -1 to 0, as wide as the
// advance, and no bands. Code that reads the box thus still finds the glyph's width.
TEST_F(GlyphInkCacheTest, ABlankGlyphIsItsAdvanceOnTheBaseline) {
  struct Case {
    const char* face;
    char16_t code;
    int32_t size;
  } cases[] = {
      {"Liberation Serif", u' ', 40},
      {"Liberation Sans", u' ', 11},
      {"DejaVu Sans", 0x2003, 30},  // em space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " U+" + std::to_string(c.code));
    const CFontSpec spec = Spec(c.face, c.size);
    const GlyphInk& ink = LookupGlyphInk(spec, c.code, kInkResolution);
    const SDrawn drawn = DrawAlone(spec, c.code);
    EXPECT_FALSE(drawn.inked);
    // A width of 0 would make the comparisons below hold for an empty record as well.
    ASSERT_GT(drawn.width, 0);
    EXPECT_EQ(ink.box, CRect(0, -1, drawn.width, 0));
    EXPECT_EQ(ink.advance, drawn.width);
    EXPECT_EQ(ink.baselineRowEnd, drawn.width);
    EXPECT_EQ(ink.topBandEnd, drawn.width);
    EXPECT_EQ(ink.bandCount, 0);
    EXPECT_EQ(ink.GetCentroid().x, 0);
  }
}

// Calls the measurement directly, not through the cache. A null font and a size of 0 or less must
// return before anything is drawn, with a box that has one row and no width.
TEST_F(GlyphInkCacheTest, NoFontAndSizesBelowOnePixelGiveAnEmptyBlank) {
  const CFontSpec specs[] = {{nullptr, 40, 0, 0, 0}, Spec("Liberation Serif", 0), Spec("Liberation Serif", -12)};
  for (const CFontSpec& spec : specs) {
    SCOPED_TRACE(spec.size);
    const GlyphInk ink = MeasureGlyphInk(spec, u'A');
    EXPECT_EQ(ink.box, CRect(0, -1, 0, 0));
    EXPECT_EQ(ink.advance, 0);
    EXPECT_EQ(ink.bandCount, 0);
  }
}

// The addition is a tenth of the drawn width, cut to whole pixels but at least 1: a width of 24
// gains 2, a width of 6 gains 1. It depends on the face, as the same code in Liberation Serif
// gains nothing.
TEST_F(GlyphInkCacheTest, TheSymbolFacesPartialSignGetsATenthMoreAdvance) {
  struct Case {
    const char* face;
    int32_t size;
    bool wider;
  } cases[] = {
      {"Standard Symbols PS", 40, true},
      {"Standard Symbols PS", 6, true},  // a tenth rounds to 0: one pixel
      {"Liberation Serif", 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size));
    const CFontSpec spec = Spec(c.face, c.size);
    const GlyphInk& ink = LookupGlyphInk(spec, 0x2202, kInkResolution);
    const SDrawn drawn = DrawAlone(spec, 0x2202);
    ASSERT_TRUE(drawn.inked);
    EXPECT_EQ(ink.advance, drawn.width + (c.wider ? std::max(drawn.width * 10 / 100, 1) : 0));
    EXPECT_EQ(ink.box, drawn.box) << "the ink is unchanged";
  }
}

// Equal edges are how a record marks a band without ink, since an inked band has its right edge
// past its left. The middle of the box is used for both, so the band has no width there.
TEST_F(GlyphInkCacheTest, ABandInTheGapOfAnIHasBothEdgesAtTheMiddle) {
  const GlyphInk& ink = LookupGlyphInk(Spec("Liberation Serif", 128), u'i', kInkResolution);
  ASSERT_EQ(ink.bandCount, 10);
  const int32_t middle = (ink.box.left + ink.box.right) / 2;
  int32_t empty = 0;
  for (int32_t i = 0; i < ink.bandCount; ++i) {
    // Bands with ink are passed over; what is left are the blank ones.
    if (ink.leftEdges[i] != ink.rightEdges[i]) continue;
    EXPECT_EQ(ink.leftEdges[i], middle);
    ++empty;
  }
  EXPECT_GE(empty, 1) << "the gap between the dot and the stem is a band's height at 128 px";
}

// The key is the font spec and the code. The counter is compared with its value at the start, so
// the test does not depend on what was measured before it.
TEST_F(GlyphInkCacheTest, EachFontSpecAndCodeIsMeasuredOnceWhateverTheResolution) {
  const CFontSpec spec = Spec("Liberation Serif", 41);
  const uint64_t before = GetGlyphInkMeasurementCount();
  const GlyphInk& first = LookupGlyphInk(spec, u'k', kInkResolution);
  EXPECT_EQ(GetGlyphInkMeasurementCount(), before + 1);
  // Other glyphs join the cache in between; the first record stays where it was.
  for (char16_t c = u'a'; c <= u'z'; ++c) LookupGlyphInk(spec, c, kInkResolution);
  const uint64_t filled = GetGlyphInkMeasurementCount();
  // The loop asks for 26 letters, but `k` is already there: 25 new measurements and the first one
  // make 26.
  EXPECT_EQ(filled, before + 26);
  // Compares addresses, not contents: callers hold references to records, so adding others must
  // not move them.
  EXPECT_EQ(&LookupGlyphInk(spec, u'k', kInkResolution), &first);
  EXPECT_EQ(&LookupGlyphInk(spec, u'k', 300), &first);
  EXPECT_EQ(GetGlyphInkMeasurementCount(), filled);

  // Another size and another style are different specs, and each costs one measurement, hence the
  // 2 below.
  const GlyphInk& larger = LookupGlyphInk(spec.Scaled(2, 1), u'k', kInkResolution);
  EXPECT_NE(&larger, &first);
  const GlyphInk& italic = LookupGlyphInk(CFontSpec(spec.font, 41, CFontSpec::kItalic, 0, 0), u'k', kInkResolution);
  EXPECT_NE(&italic, &first);
  EXPECT_EQ(GetGlyphInkMeasurementCount(), filled + 2);
}

// Checks the boxes where they are put to use: several glyphs of different faces, sizes and styles
// on one canvas. The ink found in the bitmap must be exactly the union of the record boxes moved
// to their places, neither wider nor tighter.
TEST_F(GlyphInkCacheTest, GlyphsDrawnTogetherCoverTheUnionOfTheirBoxes) {
  struct Placed {
    CFontSpec spec;
    char16_t code;
    CPoint at;
  } placed[] = {
      {Spec("Liberation Serif", 40), u'W', CPoint(30, 200)},
      {Spec("Liberation Serif", 40, CFontSpec::kItalic), u'f', CPoint(75, 200)},
      {Spec("STIXGeneral", 60), 0x222B, CPoint(100, 210)},
      {Spec("Liberation Sans", 128), u'g', CPoint(150, 180)},
      {Spec("Standard Symbols PS", 30), 0x2202, CPoint(260, 120)},
  };
  CMonochromeBitmap bitmap(400, 300);
  {
    CBitmapCanvas canvas(bitmap);
    canvas.FillRect(bitmap.GetBounds(), WhiteColor());
    for (const Placed& p : placed) canvas.DrawText(p.at, Run(p.code), p.spec, BlackColor());
  }
  CRect expected;
  bool first = true;
  for (const Placed& p : placed) {
    const CRect& box = LookupGlyphInk(p.spec, p.code, kInkResolution).box;
    const CRect moved = Moved(box, p.at);
    // The first box starts the union, so the default rectangle in `expected` never enters it.
    expected = first ? moved : RectUnion(expected, moved);
    first = false;
  }
  CRect bounds;
  ASSERT_TRUE(bitmap.GetContentBounds(bounds, kWhite));
  EXPECT_EQ(bounds, expected);
}

// Records are keyed by a spec that holds a font pointer. Once the list is rebuilt, a record left
// behind could answer for a new font at the same address, so the rebuild has to empty the cache.
TEST_F(GlyphInkCacheTest, ASecondFontSetUpLeavesNoRecordOfADeletedFont) {
  // Its font pointer is good until the second set-up; `old` must not be used after that.
  const CFontSpec old = Spec("Liberation Serif", 33);
  LookupGlyphInk(old, u'A', kInkResolution);
  LookupGlyphInk(old, u'B', kInkResolution);
  // Ensures there is something to empty; otherwise the zero below would prove nothing.
  ASSERT_GE(GetCachedGlyphInkCount(), 2u);

  ASSERT_NO_FATAL_FAILURE(Testing::UseShippedFonts());
  EXPECT_EQ(GetCachedGlyphInkCount(), 0u);
  // The new record may sit where the deleted one was: it is measured afresh all the same.
  const CFontSpec renewed = Spec("Liberation Serif", 33);
  const uint64_t before = GetGlyphInkMeasurementCount();
  const GlyphInk& ink = LookupGlyphInk(renewed, u'A', kInkResolution);
  EXPECT_EQ(GetGlyphInkMeasurementCount(), before + 1);
  EXPECT_EQ(ink.spec.font, renewed.font);
  EXPECT_EQ(GetCachedGlyphInkCount(), 1u);
}

}  // namespace
}  // namespace Ulvo

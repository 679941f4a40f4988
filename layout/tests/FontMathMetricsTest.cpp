// Tests of the font metrics taken from reference glyphs: the reference set by encoding, the
// values on the shipped fonts, the cache by (font spec, resolution), the per-size records,
// and the slant and axis formulas on hand-made records.

#include "layout/ink/FontMathMetrics.h"

#include "layout/ink/GlyphInkCache.h"
#include "layout/tests/LayoutTestFonts.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/fonts/SystemFontList.h"

#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

constexpr int32_t kResolution = 96;

TEST(FontMathMetricsFormulaTest, SlantForScalesTheSlantByTheCapHeight) {
  // The result is dy * slant / capHeight to the nearest whole number, with the sign of dy: 30 * 6
  // / 30 is 6. The row with cap height 0 guards against a division by zero.
  struct { int32_t slant, capHeight, dy, expected; } cases[] = {
      {7, 20, 10, 4},    // 3.5 rounds away from zero
      {7, 20, -10, -4},
      {6, 30, 30, 6},
      {6, 30, 4, 1},     // 0.8
      {7, 0, 10, 0},     // no cap height: no slant
      {0, 25, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slant * 1000 + c.capHeight);
    FontMathMetrics m;
    m.slant = c.slant;
    m.capHeight = c.capHeight;
    EXPECT_EQ(m.SlantFor(c.dy), c.expected);
  }
}

TEST(FontMathMetricsFormulaTest, TheAxisIsTheMiddleTruncatedTowardZero) {
  // The axis is (top + bottom + e) / 2, so e is added before halving: 14 + 11 gives 12, and with e
  // = 1 it is 26 / 2 = 13. The sum -7 gives -3, not -4, which a shift in place of the division
  // would get wrong.
  struct { int32_t top, bottom, e, expected; } cases[] = {
      {14, 11, 0, 12}, {14, 11, 1, 13}, {-3, -4, 0, -3}, {3, 4, -9, -1}, {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top * 100 + c.bottom);
    // The per-size record and the font record each have a GetAxis, and the two must agree on every
    // row.
    SizeMetrics size;
    size.axisTop = c.top;
    size.axisBottom = c.bottom;
    EXPECT_EQ(size.GetAxis(c.e), c.expected);
    FontMathMetrics font;
    font.axisTop = c.top;
    font.axisBottom = c.bottom;
    EXPECT_EQ(font.GetAxis(c.e), c.expected);
  }
}

TEST(FontMathMetricsFormulaTest, TheReferenceGlyphsFollowTheFontsEncoding) {
  struct Case {
    const char* encoding;
    // In order: the glyph for the axis, the x-height, the cap height and the slant. A 0 means that
    // the set has no glyph for that purpose.
    char16_t glyphs[4];
  } cases[] = {
      {"Symbol", {0x2212, 0x03C0, 0x0399, 0x0399}},
      {"ZRExtra", {0x22EF, 0x2235, 0x210F, 0}},
      {"WinANSI", {u'=', u'x', u'I', u'I'}},
      {"Mathematica1", {u'=', u'x', u'I', u'I'}},  // only when no "Symbol" is registered
      {nullptr, {u'=', u'x', u'I', u'I'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding ? c.encoding : "none");
    const CEncoding* encoding = c.encoding ? GetEncodingList().FindByName(c.encoding) : nullptr;
    if (c.encoding) {
      // A name that is not registered would look like the case without an encoding and could pass
      // on its default glyphs, so the lookup is checked first.
      ASSERT_NE(encoding, nullptr);
    }
    const SReferenceGlyphs& set = GetReferenceGlyphs(encoding);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(set.glyphs[i], c.glyphs[i]) << "glyph " << i;
  }
}

class FontMathMetricsTest : public ::testing::Test {
 protected:
  // A fatal failure inside a helper ends just the helper; the wrapper makes it end the set-up as
  // well, so no test runs without its fonts.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Testing::UseShippedFonts()); }

  static CSystemFont* Font(const char* face) {
    CSystemFont* font = GetSystemFontList().FindByName(face);
    // An ASSERT macro cannot be used in a function that returns a value, so a missing face is
    // recorded as a plain failure.
    EXPECT_NE(font, nullptr) << face;
    return font;
  }
  static const GlyphInk& Ink(const CFontSpec& spec, char16_t code) { return LookupGlyphInk(spec, code, kResolution); }
};

TEST_F(FontMathMetricsTest, MetricsComeFromTheInkOfTheEncodingsReferenceGlyphs) {
  struct Case {
    const char* face;
    uint32_t style;
    char16_t axis, x, cap;  // the glyphs the values must come from
  } cases[] = {
      {"Liberation Serif", 0, u'=', u'x', u'I'},
      {"Liberation Serif", CFontSpec::kItalic, u'=', u'x', u'I'},
      {"DejaVu Sans", CFontSpec::kBold | CFontSpec::kItalic, u'=', u'x', u'I'},
      {"Standard Symbols PS", 0, 0x2212, 0x03C0, 0x0399},
      {"Standard Symbols PS", CFontSpec::kItalic, 0x2212, 0x03C0, 0x0399},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " style " + std::to_string(c.style));
    const CFontSpec spec(Font(c.face), 48, c.style, 0, 0);
    const FontMathMetrics& m = GetMathMetrics(spec, kResolution);
    SScaledMetrics scaled;
    GetScaledMetrics(*spec.font, 48, scaled);
    EXPECT_EQ(m.ascent, scaled.ascent);
    EXPECT_EQ(m.descent, scaled.descent);
    // Ink boxes are measured downward from the baseline, so what lies above it is negative and the
    // sign is turned to get a height.
    EXPECT_EQ(m.axisTop, -Ink(spec, c.axis).box.top);
    EXPECT_EQ(m.axisBottom, -Ink(spec, c.axis).box.bottom);
    EXPECT_EQ(m.xHeight, -Ink(spec, c.x).box.top);
    EXPECT_EQ(m.capHeight, -Ink(spec, c.cap).box.top);
    // The axis lies between the baseline and the x-height, below the cap height.
    EXPECT_GT(m.GetAxis(0), 0);
    EXPECT_LT(m.GetAxis(0), m.xHeight);
    EXPECT_LT(m.xHeight, m.capHeight);
    if (c.style & CFontSpec::kItalic) {
      const GlyphInk& stem = Ink(spec, c.cap);
      // The slant is how far the ink of the cap glyph reaches to the right beyond the end of its
      // baseline row: a stem that ends at 12 on the baseline and at 20 on the right leans by 8.
      // Upright styles keep 0.
      EXPECT_EQ(m.slant, stem.box.right - stem.baselineRowEnd);
      EXPECT_GT(m.slant, 0);
      EXPECT_GT(m.SlantFor(m.capHeight), 0);
    } else {
      EXPECT_EQ(m.slant, 0);
    }
  }
}

TEST_F(FontMathMetricsTest, AnotherResolutionHasItsOwnMetricsOverTheSameInk) {
  const CFontSpec spec(Font("Liberation Serif"), 37, 0, 0, 0);
  const FontMathMetrics& screen = GetMathMetrics(spec, 96);
  // The counts are taken after the first lookup, so anything the second one measures or stores
  // would show as a difference.
  const uint64_t measured = GetGlyphInkMeasurementCount();
  const size_t records = GetCachedGlyphInkCount();
  const FontMathMetrics& print = GetMathMetrics(spec, 600);
  EXPECT_NE(&print, &screen);
  EXPECT_EQ(screen.resolution, 96);
  EXPECT_EQ(print.resolution, 600);
  EXPECT_EQ(print.xHeight, screen.xHeight);
  EXPECT_EQ(print.GetAxis(0), screen.GetAxis(0));
  EXPECT_EQ(GetGlyphInkMeasurementCount(), measured) << "the ink records are shared";
  EXPECT_EQ(GetCachedGlyphInkCount(), records);
  // The first record is still at its old address after another was added, so references to cached
  // metrics survive later lookups.
  EXPECT_EQ(&GetMathMetrics(spec, 96), &screen);
}

TEST_F(FontMathMetricsTest, WithoutAFontEveryValueIsZero) {
  // The resolution is part of the key and is recorded even without a font; the italic style must
  // not lead to a slant being measured.
  const FontMathMetrics& m = GetMathMetrics(CFontSpec(nullptr, 40, CFontSpec::kItalic, 0, 0), kResolution);
  EXPECT_EQ(m.resolution, kResolution);
  for (int32_t v : {m.ascent, m.descent, m.axisTop, m.axisBottom, m.xHeight, m.capHeight, m.slant}) EXPECT_EQ(v, 0);
}

TEST_F(FontMathMetricsTest, ASizeRecordTakesItsExtentFromTheFirstFontAndItsAxisFromTheSecond) {
  CSystemFont* text = Font("Liberation Serif");
  CSystemFont* math = Font("Standard Symbols PS");
  SizeMetrics out;
  // An arbitrary marker: filling the record must leave this field alone, even though a size of 30
  // is passed in.
  out.size = 777;
  FillSizeMetrics(out, 30, kResolution, text, math);
  const FontMathMetrics& first = GetMathMetrics(CFontSpec(text, 30, 0, 0, 0), kResolution);
  const FontMathMetrics& second = GetMathMetrics(CFontSpec(math, 30, 0, 0, 0), kResolution);
  EXPECT_EQ(out.size, 777) << "the size table keeps its own size";
  EXPECT_EQ(out.ascent, first.ascent);
  EXPECT_EQ(out.descent, first.descent);
  EXPECT_EQ(out.xHeight, first.xHeight);
  EXPECT_EQ(out.axisTop, second.axisTop);
  EXPECT_EQ(out.axisBottom, second.axisBottom);
  // Without this difference the axis checks above would also pass if both values came from the
  // first font.
  EXPECT_NE(first.axisTop, second.axisTop) << "the two fonts must tell the sources apart";

  SizeMetrics none;
  FillSizeMetrics(none, 30, kResolution, nullptr, nullptr);
  EXPECT_EQ(none.ascent, 0);
  EXPECT_EQ(none.axisTop, 0);
}

TEST_F(FontMathMetricsTest, ASecondFontSetUpLeavesNoMetricsOfADeletedFont) {
  (void)GetMathMetrics(CFontSpec(Font("Liberation Serif"), 29, 0, 0, 0), kResolution);
  // The cache must hold something first, or finding it empty after the second set-up would prove
  // nothing.
  ASSERT_GE(GetCachedMathMetricsCount(), 1u);
  ASSERT_NO_FATAL_FAILURE(Testing::UseShippedFonts());
  EXPECT_EQ(GetCachedMathMetricsCount(), 0u);
  // The set-up replaces the font objects, so the face is looked up again instead of reusing the
  // earlier pointer.
  const CFontSpec renewed(Font("Liberation Serif"), 29, 0, 0, 0);
  EXPECT_EQ(GetMathMetrics(renewed, kResolution).spec.font, renewed.font);
  EXPECT_EQ(GetCachedMathMetricsCount(), 1u);
}

TEST_F(FontMathMetricsTest, AFontOfTheExtraEncodingHasNoSlantGlyph) {
  // No installed face has the ZRExtra encoding: lend it to one for the test.
  CSystemFont* font = Font("STIXGeneral");
  CEncoding* extra = GetEncodingList().FindByName("ZRExtra");
  ASSERT_NE(extra, nullptr);
  CEncoding* saved = font->GetEncoding();
  // Encoding and origin are saved together because SetEncoding replaces both, and both go back
  // before the checks.
  const int32_t origin = font->GetEncodingOrigin();
  font->SetEncoding(extra, origin);
  const CFontSpec spec(font, 52, CFontSpec::kItalic, 0, 0);
  // Kept as a copy, not a reference: the set-up below empties the cache before the values are
  // compared.
  const FontMathMetrics m = GetMathMetrics(spec, kResolution);
  // The expected heights are read while the encoding is still lent, since these codes have to be
  // looked up through it.
  const int32_t capHeight = -Ink(spec, 0x210F).box.top;
  const int32_t xHeight = -Ink(spec, 0x2235).box.top;
  font->SetEncoding(saved, origin);
  // The records measured under the lent encoding must not outlive the test.
  ASSERT_NO_FATAL_FAILURE(Testing::UseShippedFonts());
  // The style is italic, yet the fourth reference glyph of this encoding is 0, so there is no stem
  // to measure and the slant stays 0.
  EXPECT_EQ(m.slant, 0);
  EXPECT_EQ(m.capHeight, capHeight);
  EXPECT_EQ(m.xHeight, xHeight);
}

}  // namespace
}  // namespace Ulvo

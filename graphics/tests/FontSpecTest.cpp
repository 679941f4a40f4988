// Tests of CFontSpec: glyph bounds, scaling, ordering and font specs made from face names.

#include "graphics/fonts/FontSpec.h"

#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/canvas/Geometry.h"
#include "graphics/tests/FontTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace Ulvo {
namespace {

// Checks CFontSpec as a plain value: what it derives from its size (glyph bounds, scaled copies,
// rendering flags), how it hashes and compares, and how a face name becomes a font. Apart from the
// hash test, which uses made-up addresses, the tests before the last pass a null font, so they
// need no installed fonts. The last one depends on order: the font set is chosen, the font list is
// set up, and only then is a spec made from a name.
TEST(FontSpecTest, MaximumGlyphBoundsFollowSizeAndStretch) {
  // Size 12 gives 12 / 2 = 6 to the left, 12 * 3 / 2 = 18 up and right, and 12 down. Stretch 50
  // halves the vertical sides and -50 the horizontal ones. Size 7 shows the truncation: 3 and 10,
  // not 3.5 and 10.5.
  struct { int32_t size, stretch, left, top, right, bottom; } cases[] = {
      {12, 0, -6, -18, 18, 12}, {12, 50, -6, -9, 18, 6}, {12, -50, -3, -18, 9, 12}, {0, 0, 0, 0, 0, 0},
      {7, 0, -3, -10, 10, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size * 1000 + c.stretch);
    CFontSpec spec(nullptr, c.size, 0, c.stretch, 0);
    CRect r;
    spec.GetMaxGlyphBounds(r);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.right, c.right);
    EXPECT_EQ(r.bottom, c.bottom);
  }
}

TEST(FontSpecTest, TheHashTellsApartSpecsThatDifferInAnyOneField) {
  // Fake font addresses: the hash never reads the record.
  auto* font = reinterpret_cast<CSystemFont*>(uintptr_t{0x1000});
  auto* other = reinterpret_cast<CSystemFont*>(uintptr_t{0x1040});
  const CFontSpec base(font, 40, 0, 0, 0);
  // Each variant differs from base in one field only, so a hash that skips a field fails at that
  // field's index.
  const CFontSpec variants[] = {{other, 40, 0, 0, 0}, {font, 41, 0, 0, 0}, {font, 40, CFontSpec::kItalic, 0, 0},
                                {font, 40, 0, -50, 0}, {font, 40, 0, 0, CFontSpec::kNoAntialias}};
  // Specs that compare equal must hash equal, or unordered containers lose entries.
  EXPECT_EQ(std::hash<CFontSpec>()(base), std::hash<CFontSpec>()(CFontSpec(font, 40, 0, 0, 0)));
  for (const CFontSpec& v : variants) {
    SCOPED_TRACE(&v - variants);
    // A hash may collide in general; this pins only these near neighbours, so a new hash function
    // has to keep them apart.
    EXPECT_NE(std::hash<CFontSpec>()(v), std::hash<CFontSpec>()(base));
  }
}

TEST(FontSpecTest, ScaledTruncatesTowardZero) {
  CFontSpec spec(nullptr, 10, 1, 0, 2);
  EXPECT_EQ(spec.Scaled(2, 3).size, 6);
  // -20 / 3 is -6 when truncated; rounding down would give -7.
  EXPECT_EQ(spec.Scaled(-2, 3).size, -6);
  // A zero divisor leaves the size as it was instead of dividing.
  EXPECT_EQ(spec.Scaled(1, 0).size, 10);
  EXPECT_EQ(spec.Scaled(2, 3).style, 1u);
  EXPECT_EQ(spec.Scaled(2, 3).flags, 2u);
}

TEST(FontSpecTest, AntialiasModesAddTheirRenderingFlag) {
  constexpr uint32_t kBoth = CFontSpec::kClearType | CFontSpec::kNoAntialias;
  // Always wins over never, and automatic starts adding kClearType at size 18. Below that,
  // automatic adds nothing by itself, so a never bit set beside it takes effect.
  struct { uint32_t mode; int32_t size; uint32_t sourceFlags, flags; } cases[] = {
      {kAntialiasAlways, 10, 0, CFontSpec::kClearType},
      {kAntialiasAlways | kAntialiasNever, 10, 0, CFontSpec::kClearType},
      {kAntialiasNever, 40, 0, CFontSpec::kNoAntialias},
      {kAntialiasAutomatic, 18, 0, CFontSpec::kClearType},
      {kAntialiasAutomatic, 17, 0, 0},
      {kAntialiasAutomatic | kAntialiasNever, 17, 0, CFontSpec::kNoAntialias},
      {0, 40, 0, 0},
      // Flags are added, never taken away.
      {kAntialiasNever, 40, CFontSpec::kClearType, kBoth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.size);
    CFontSpec source(nullptr, c.size, CFontSpec::kItalic, -20, c.sourceFlags);
    // Size, style and stretch start out different from the source, so the comparison below proves
    // that they were copied.
    CFontSpec copy(nullptr, 1, 0, 0, 0);
    CopyFontSpecWithAntialias(copy, source, c.mode);
    EXPECT_EQ(copy.flags, c.flags);
    // With the flags made equal, == compares the remaining fields.
    copy.flags = source.flags;
    EXPECT_EQ(copy, source);
  }
}

TEST(FontSpecTest, SizesNearTheLimitSaturate) {
  CFontSpec huge(nullptr, INT32_MAX, 0, 0, 0);
  EXPECT_EQ(huge.Scaled(2, 1).size, INT32_MAX);
  // -2 * INT32_MAX is about twice what 32 bits hold, so the result stops at INT32_MIN instead of
  // wrapping to a small number.
  EXPECT_EQ(huge.Scaled(-2, 1).size, INT32_MIN);
  CRect r;
  huge.GetMaxGlyphBounds(r);
  // Half the size still fits, so the left side is exact while top and right, at one and a half
  // times the size, are clamped.
  EXPECT_EQ(r.left, -(INT32_MAX / 2));
  EXPECT_EQ(r.top, INT32_MIN);
  EXPECT_EQ(r.right, INT32_MAX);
  EXPECT_EQ(r.bottom, INT32_MAX);
}

TEST(FontSpecTest, FontSpecsOrderByTheirFieldsInTurn) {
  CFontSpec a(nullptr, 12, 0, 0, 0), b(nullptr, 12, 0, 0, 1);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a < a);
  // The smaller size decides, although all the later fields are larger.
  EXPECT_TRUE(CFontSpec(nullptr, 11, 9, 9, 9) < CFontSpec(nullptr, 12, 0, 0, 0));
}

TEST(FontSpecTest, FaceNameFindsTheInstalledFont) {
  Testing::UseFontSet(Testing::kFontSetWithStix);
  InitFontsDefault(GetSystemFontList(), 0x18);
  // The name is matched without regard to case; the spec then holds the font under its installed
  // spelling.
  CFontSpec spec("LIBERATION SERIF", 24, 2, 0);
  ASSERT_NE(spec.font, nullptr);
  EXPECT_STREQ(spec.font->GetFaceName().GetText(), "Liberation Serif");
  EXPECT_EQ(spec.stretch, 0);
  // An unknown face gives a null font, not a substitute, so callers must check.
  EXPECT_EQ(CFontSpec("No Such Face", 24, 0, 0).font, nullptr);
  SScaledMetrics metrics;
  // At a size equal to the em height the scale is one, so the ascent comes back in the font's own
  // units.
  GetScaledMetrics(*spec.font, spec.font->GetEmHeight(), metrics);
  EXPECT_EQ(metrics.ascent, spec.font->GetAscent());
  GetScaledMetrics(*spec.font, 0, metrics);
  EXPECT_EQ(metrics.ascent, 0);
}

}  // namespace
}  // namespace Ulvo

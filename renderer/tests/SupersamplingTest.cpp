// Tests of the supersampling arithmetic: when automatic mode supersamples, the bitmap an export
// draws on (a baseline on a block boundary, no ink row cut), the size limit checked before any
// bitmap is made, the drawing flags, and the metrics of the reduced image.

#include "renderer/equation/Supersampling.h"

#include <gtest/gtest.h>

#include "renderer/equation/EquationMetrics.h"
#include "renderer/records/AmbientEnvironment.h"
#include "renderer/records/RenderOptions.h"

namespace {

TEST(SupersamplingTest, AutomaticModeSupersamplesLargeFonts) {
  const struct {
    uint32_t flags;
    double points;
    int32_t resolution;
    bool expected;
  } cases[] = {
      {kAntialiasAutomatic, 14, 96, true},
      {kAntialiasAutomatic, 13.9, 96, false},
      {kAntialiasAutomatic, 43.75, 300, true},
      {kAntialiasAutomatic, 43.7, 300, false},
      {kAntialiasAutomatic, 0, 96, false},  // a font-relative size
      {kAntialiasAlways, 1, 96, true},
      {kAntialiasAlways | kAntialiasNever, 1, 96, true},
      {kAntialiasNever, 100, 96, false},
      {0, 100, 96, false},
      {kAntialiasAlways, 12, INT32_MAX / 2, false},  // four times that would not fit
  };
  for (const auto& c : cases) {
    int32_t factor = 0;
    EXPECT_EQ(DecideSupersampling(c.flags, c.points, c.resolution, factor), c.expected)
        << c.flags << " " << c.points << " " << c.resolution;
    EXPECT_EQ(factor, c.expected ? 4 : 1);
  }
}

TEST(SupersamplingTest, TheFontSizeComesFromTheEnvironment) {
  const struct {
    double points;
    bool expected;
  } cases[] = {{14, true}, {13.9, false}};
  for (const auto& c : cases) {
    CRenderOptions options(u"serif", c.points, 96, u"0px");
    CAmbientEnvironment environment(options);
    int32_t factor = 0;
    EXPECT_EQ(DecideSupersampling(kAntialiasAutomatic, &environment, 96, factor), c.expected) << c.points;
  }
  int32_t factor = 0;
  EXPECT_FALSE(DecideSupersampling(kAntialiasAutomatic, nullptr, 96, factor)) << "12 points without one";
  EXPECT_TRUE(DecideSupersampling(kAntialiasAutomatic, nullptr, 82, factor));
}

TEST(SupersamplingTest, TheBitmapKeepsTheBaselineOnABlockBoundary) {
  const struct {
    CEquationMetrics box;
    int32_t factor;
    int32_t shift, descent;
    int64_t width, height;
  } cases[] = {
      // A descent of 5 moves the tree 1 down; the height grows by it, so no ink row is cut.
      {{0, 0, 39, 22, 5}, 4, 1, 6, 40, 24},
      {{0, 0, 39, 23, 5}, 4, 1, 6, 40, 28},
      {{0, 0, 40, 22, 8}, 4, 0, 8, 44, 24},
      {{0, 0, 39, 22, 5}, 1, 0, 5, 40, 23},
      // An empty box is still one block.
      {{0, 0, -1, -1, 0}, 4, 0, 0, 4, 4},
      {{0, 0, -1, -1, 0}, 1, 0, 0, 1, 1},
      {{3, 2, 10, 9, -2}, 4, 0, -2, 8, 8},
  };
  for (const auto& c : cases) {
    const SBitmapFrame frame = ComputeBitmapFrame(c.box, c.factor);
    EXPECT_EQ(frame.shift, c.shift) << c.box.bottom << " " << c.factor;
    EXPECT_EQ(frame.descent, c.descent);
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
  }
}

TEST(SupersamplingTest, LargeBitmapsAreRefused) {
  const struct {
    int64_t width, height;
    bool allowed;
  } cases[] = {
      {16384, 4096, true},  {16385, 1, false}, {1, 16385, false}, {16384, 4097, false},
      {8192, 8192, true},   {0, 10, false},    {10, -1, false},   {1, 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsBitmapSizeAllowed(c.width, c.height), c.allowed) << c.width << "x" << c.height;
}

TEST(SupersamplingTest, DrawingAfterSupersamplingDoesNotSmoothAgain) {
  EXPECT_EQ(GetDrawingFlags(kAntialiasAlways, 4), uint32_t{kAntialiasNever});
  EXPECT_EQ(GetDrawingFlags(kAntialiasAutomatic | 8, 4), uint32_t{kAntialiasNever | 8});
  EXPECT_EQ(GetDrawingFlags(kAntialiasAutomatic, 1), uint32_t{kAntialiasAutomatic});
  EXPECT_EQ(GetDrawingFlags(kAntialiasNever, 1), uint32_t{kAntialiasNever});
}

TEST(SupersamplingTest, TheReducedImagesMetrics) {
  CEquationMetrics metrics{3, 2, 40, 30, 6, 5, 1, 33};
  ReduceSupersampledMetrics(metrics, 40, 32);
  EXPECT_EQ(metrics.left, 0);
  EXPECT_EQ(metrics.top, 0);
  EXPECT_EQ(metrics.right, 10);
  EXPECT_EQ(metrics.bottom, 8);
  EXPECT_EQ(metrics.descent, 1) << "6 / 4, truncated";
  EXPECT_EQ(metrics.leftExtent, 2) << "rounded up";
  EXPECT_EQ(metrics.rightExtent, 1);
  EXPECT_EQ(metrics.smallestFontSize, 9);
  CEquationMetrics none;
  ReduceSupersampledMetrics(none, 4, 4);
  EXPECT_EQ(none.smallestFontSize, -1);
}

}  // namespace

// Tests of the logical-to-device mapping.

#include "graphics/canvas/CoordSys.h"

#include <gtest/gtest.h>

namespace {

using Ulvo::CCoordSys;
using Ulvo::CPoint;
using Ulvo::CRect;

// Pins down the integer arithmetic between logical and device units. The constructor takes the
// device origin and the numerator, then the logical origin and the denominator, so x becomes
// device origin + (x - logical origin) * numerator / denominator. The tests read single
// coordinates, points, sizes and rectangles back in both directions.
TEST(CoordSysTest, TheIdentityReturnsEveryInput) {
  const CCoordSys c;
  for (int32_t v : {-7, 0, 1, 1000}) {
    EXPECT_EQ(c.LogicalToDeviceX(v), v);
    EXPECT_EQ(c.LogicalToDeviceY(v), v);
    EXPECT_EQ(c.LogicalToDeviceLength(v), v);
    EXPECT_EQ(c.DeviceToLogicalX(v), v);
    EXPECT_EQ(c.DeviceToLogicalY(v), v);
    EXPECT_EQ(c.DeviceToLogicalLength(v), v);
    EXPECT_EQ(c.RoundUpToDeviceUnit(v), v);
  }
  CRect r(1, 2, 3, 4);
  c.LogicalToDevice(r);
  EXPECT_EQ(r, CRect(1, 2, 3, 4));
  EXPECT_EQ(c, CCoordSys(0, 0, 1, 0, 0, 1));
}

TEST(CoordSysTest, ThreeLogicalUnitsPerPixelTruncateTowardsZero) {
  const CCoordSys c(0, 0, 1, 0, 0, 3);
  // -4 / 3 becomes -1, not -2 as rounding down would give.
  EXPECT_EQ(c.LogicalToDeviceX(-4), -1);
  EXPECT_EQ(c.LogicalToDeviceX(5), 1);
  EXPECT_EQ(c.DeviceToLogicalX(2), 6);
  // 4 units reach into a second pixel, and two pixels are 6 units.
  EXPECT_EQ(c.RoundUpToDeviceUnit(4), 6);
  EXPECT_EQ(c.RoundUpToDeviceUnit(6), 6);
  // Snapping goes to the device and back: 5 becomes 1 pixel, then 3 units.
  EXPECT_EQ(c.SnapToDevice(CPoint(5, -5)), CPoint(3, -3));
  EXPECT_EQ(c.SnapToDeviceSize(CPoint(7, 2)), CPoint(6, 0));
}

TEST(CoordSysTest, OriginsShiftBothWays) {
  const CCoordSys c(10, 20, 2, 100, 200, 1);
  EXPECT_EQ(c.LogicalToDevice(CPoint(101, 199)), CPoint(12, 18));
  EXPECT_EQ(c.DeviceToLogical(CPoint(12, 18)), CPoint(101, 199));
  // Sizes are scaled without the origins, and the sign is kept.
  EXPECT_EQ(c.LogicalToDeviceSize(CPoint(3, -4)), CPoint(6, -8));
  EXPECT_EQ(c.DeviceToLogicalSize(CPoint(6, -8)), CPoint(3, -4));
  CRect r(100, 200, 110, 205);
  c.LogicalToDevice(r);
  EXPECT_EQ(r, CRect(10, 20, 30, 30));
  EXPECT_EQ(c.LogicalToDeviceRect(CRect(100, 200, 110, 205)), CRect(10, 20, 30, 30));
}

TEST(CoordSysTest, RoundUpToDeviceUnitKeepsLengthsWhenPixelsAreSmallerThanAUnit) {
  const CCoordSys c(0, 0, 4, 0, 0, 1);
  // With 4 pixels to a unit each whole length already ends on a pixel.
  EXPECT_EQ(c.RoundUpToDeviceUnit(5), 5);
}

TEST(CoordSysTest, LargeCoordinatesDoNotOverflowTheProduct) {
  const CCoordSys c(0, 0, 1000, 0, 0, 1000);
  // The product is 2000000000000, far past 32 bits, although the result fits.
  EXPECT_EQ(c.LogicalToDeviceX(2000000000), 2000000000);
}

}  // namespace

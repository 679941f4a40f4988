// graphics/canvas/CoordSys.cpp: the logical-to-device conversions of CCoordSys.

#include "graphics/canvas/CoordSys.h"

namespace Ulvo {

namespace {

// v * num / den in 64 bits, truncated towards zero and kept to 32 bits.
int32_t Scale(int64_t v, int32_t num, int32_t den) {
  // Truncation treats both signs alike: at 1/2, 7 becomes 3 and -7 becomes -3, not -4.
  return static_cast<int32_t>(v * num / den);
}

// A coordinate from one system into the other: its distance from `fromOrigin`, scaled, added
// to `toOrigin`.
int32_t Map(int32_t v, int32_t fromOrigin, int32_t num, int32_t den, int32_t toOrigin) {
  // Widening v before the subtraction keeps the distance between two far-apart 32-bit values from
  // overflowing.
  return Scale(static_cast<int64_t>(v) - fromOrigin, num, den) + toOrigin;
}

}  // namespace

// Both unit counts serve as divisors, one in each direction, so a 0 in either would make a
// conversion divide by zero.
CCoordSys::CCoordSys(int32_t deviceOriginX, int32_t deviceOriginY, int32_t deviceUnits, int32_t logicalOriginX,
                     int32_t logicalOriginY, int32_t logicalUnits)
    : m_deviceOriginX(deviceOriginX),
      m_deviceOriginY(deviceOriginY),
      m_deviceUnits(deviceUnits != 0 ? deviceUnits : 1),
      m_logicalOriginX(logicalOriginX),
      m_logicalOriginY(logicalOriginY),
      m_logicalUnits(logicalUnits != 0 ? logicalUnits : 1) {}

int32_t CCoordSys::LogicalToDeviceX(int32_t x) const {
  // With 1 device unit to 20 logical units, logical origin 100 and device origin 5, x = 150 gives
  // 50 / 20 = 2, plus 5 = 7. DeviceToLogicalX(7) then gives 140, as the remainder is lost.
  return Map(x, m_logicalOriginX, m_deviceUnits, m_logicalUnits, m_deviceOriginX);
}

int32_t CCoordSys::LogicalToDeviceY(int32_t y) const {
  return Map(y, m_logicalOriginY, m_deviceUnits, m_logicalUnits, m_deviceOriginY);
}

int32_t CCoordSys::LogicalToDeviceLength(int32_t d) const {
  // A length has no position, so neither origin takes part.
  return Scale(d, m_deviceUnits, m_logicalUnits);
}

int32_t CCoordSys::DeviceToLogicalX(int32_t x) const {
  return Map(x, m_deviceOriginX, m_logicalUnits, m_deviceUnits, m_logicalOriginX);
}

int32_t CCoordSys::DeviceToLogicalY(int32_t y) const {
  return Map(y, m_deviceOriginY, m_logicalUnits, m_deviceUnits, m_logicalOriginY);
}

int32_t CCoordSys::DeviceToLogicalLength(int32_t d) const {
  return Scale(d, m_logicalUnits, m_deviceUnits);
}

void CCoordSys::LogicalToDevice(CRect& r) const {
  // Each edge is mapped on its own, so rectangles that share a logical edge also share the device
  // edge. The width can therefore differ from LogicalToDeviceLength of the logical width: at 1/20
  // with origins 0, edges 15 and 45 map to 0 and 2, while the length 30 maps to 1.
  r = CRect(LogicalToDeviceX(r.left), LogicalToDeviceY(r.top), LogicalToDeviceX(r.right), LogicalToDeviceY(r.bottom));
}

int32_t CCoordSys::RoundUpToDeviceUnit(int32_t d) const {
  // With 20 logical units to a pixel, 41 gives 60 / 20 * 20 = 60, and 40 gives 59 / 20 * 20 = 40,
  // so exact multiples stay as they are.
  const int32_t r = m_logicalUnits / m_deviceUnits;
  if (r == 0) return d;
  return static_cast<int32_t>((static_cast<int64_t>(r) + d - 1) / r * r);
}

}  // namespace Ulvo

// graphics/canvas/CoordSys.h: Ulvo::CCoordSys, the mapping from the logical units in which
// callers give coordinates to the device pixels in which a canvas draws. Every canvas is one.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"

namespace Ulvo {

/// Logical (x - logical origin) * device units / logical units + device origin, and back;
/// divisions truncate towards zero. A new mapping is the identity.
class CCoordSys {
 public:
  CCoordSys() = default;
  /// Unit counts must not be 0 (they are taken as 1 then).
  CCoordSys(int32_t deviceOriginX, int32_t deviceOriginY, int32_t deviceUnits, int32_t logicalOriginX,
            int32_t logicalOriginY, int32_t logicalUnits);

  int32_t LogicalToDeviceX(int32_t x) const;
  int32_t LogicalToDeviceY(int32_t y) const;
  int32_t LogicalToDeviceLength(int32_t d) const;
  int32_t DeviceToLogicalX(int32_t x) const;
  int32_t DeviceToLogicalY(int32_t y) const;
  int32_t DeviceToLogicalLength(int32_t d) const;

  CPoint LogicalToDevice(CPoint p) const { return {LogicalToDeviceX(p.x), LogicalToDeviceY(p.y)}; }
  CPoint DeviceToLogical(CPoint p) const { return {DeviceToLogicalX(p.x), DeviceToLogicalY(p.y)}; }
  CPoint LogicalToDeviceSize(CPoint s) const { return {LogicalToDeviceLength(s.x), LogicalToDeviceLength(s.y)}; }
  CPoint DeviceToLogicalSize(CPoint s) const { return {DeviceToLogicalLength(s.x), DeviceToLogicalLength(s.y)}; }
  /// Converts the rectangle in place.
  void LogicalToDevice(CRect& r) const;
  /// The rectangle converted, as a new value.
  CRect LogicalToDeviceRect(const CRect& r) const {
    CRect device = r;
    LogicalToDevice(device);
    return device;
  }

  /// Logical to device and back, so that the point lands on a whole device pixel.
  CPoint SnapToDevice(CPoint p) const { return DeviceToLogical(LogicalToDevice(p)); }
  CPoint SnapToDeviceSize(CPoint s) const { return DeviceToLogicalSize(LogicalToDeviceSize(s)); }
  /// A logical length rounded up to a whole multiple of the logical size of one pixel; unchanged
  /// when a pixel is smaller than one logical unit.
  int32_t RoundUpToDeviceUnit(int32_t d) const;

  int32_t GetDeviceOriginX() const { return m_deviceOriginX; }
  int32_t GetDeviceOriginY() const { return m_deviceOriginY; }
  int32_t GetDeviceUnits() const { return m_deviceUnits; }
  int32_t GetLogicalOriginX() const { return m_logicalOriginX; }
  int32_t GetLogicalOriginY() const { return m_logicalOriginY; }
  int32_t GetLogicalUnits() const { return m_logicalUnits; }
  void SetLogicalOrigin(int32_t x, int32_t y) {
    m_logicalOriginX = x;
    m_logicalOriginY = y;
  }

  friend bool operator==(const CCoordSys&, const CCoordSys&) = default;

 private:
  int32_t m_deviceOriginX = 0;
  int32_t m_deviceOriginY = 0;
  int32_t m_deviceUnits = 1;
  int32_t m_logicalOriginX = 0;
  int32_t m_logicalOriginY = 0;
  int32_t m_logicalUnits = 1;
};

}  // namespace Ulvo

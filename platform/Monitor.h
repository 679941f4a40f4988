// platform/Monitor.h: stand-in for the USER monitor queries. There is no display: one
// pseudo-monitor of 1920 x 1080 pixels at the origin answers every query.
#pragma once

namespace Platform {

struct SMonitorRect {
  int left, top, right, bottom;
};

/// The pseudo-monitor's screen rectangle.
SMonitorRect GetMonitorRect();
/// Its work area (the whole screen: there is no task bar).
SMonitorRect GetMonitorWorkArea();

}  // namespace Platform

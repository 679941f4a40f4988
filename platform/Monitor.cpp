// platform/Monitor.cpp: the one pseudo-monitor.

#include "platform/Monitor.h"

namespace Platform {

SMonitorRect GetMonitorRect() { return {0, 0, 1920, 1080}; }
SMonitorRect GetMonitorWorkArea() { return GetMonitorRect(); }

}  // namespace Platform

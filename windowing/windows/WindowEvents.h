// windowing/windows/WindowEvents.h: the events that framework windows dispatch to their event
// maps, with the identifiers derived classes bind their handlers to.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"
#include "framework/app/Events.h"

struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

namespace Ulvo {

// Window event identifiers (control events are in windowing/controls/CtrlEvent.h).
enum : uint32_t {
  kEventCreated = 2,
  kEventClose = 3,
  kEventDestroyed = 4,
  kEventGetCursor = 5,
  kEventGetSizeLimits = 6,
  kEventResized = 7,
  kEventActivate = 17,
  kEventDeactivated = 18,
  kEventHelp = 25,
  kEventMouseDown = 27,
  kEventMouseMove = 29,
};

/// A handler that clears the flag keeps the window open.
class CCloseEvent : public CEvent {
 public:
  CCloseEvent() : CEvent(kEventClose) {}
  bool mayClose = true;
};

/// A handler names the cursor to show over a point of the client area.
class CGetCursorEvent : public CEvent {
 public:
  explicit CGetCursorEvent(CPoint p) : CEvent(kEventGetCursor), point(p) {}
  CPoint point;
  HCURSOR cursor = nullptr;
};

/// Client-area size limits; they arrive holding the system's limits.
class CGetSizeLimitsEvent : public CEvent {
 public:
  CGetSizeLimitsEvent(CPoint minimum_, CPoint maximum_)
      : CEvent(kEventGetSizeLimits), minimum(minimum_), maximum(maximum_) {}
  CPoint minimum;
  CPoint maximum;
};

/// A handler that clears the flag keeps the window from becoming the focus target.
class CActivateEvent : public CEvent {
 public:
  CActivateEvent() : CEvent(kEventActivate) {}
  bool mayTakeFocus = true;
};

class CHelpEvent : public CEvent {
 public:
  explicit CHelpEvent(uint32_t helpId_) : CEvent(kEventHelp), helpId(helpId_) {}
  uint32_t helpId;
};

}  // namespace Ulvo

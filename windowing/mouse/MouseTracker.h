// windowing/mouse/MouseTracker.h: Ulvo::CMouseTracker, which captures the mouse for a window
// and hands back one mouse step at a time from a private message loop, optionally keeping the
// cursor inside a rectangle; escape gives up.
#pragma once

#include "graphics/canvas/Geometry.h"

namespace Ulvo {

class CBaseWindow;
class CMouseEvent;

class CMouseTracker {
 public:
  /// With a rectangle (client coordinates) the cursor is kept inside it. Captures the mouse.
  CMouseTracker(CBaseWindow& window, const CRect* constraint);
  /// Releases the capture.
  ~CMouseTracker();
  CMouseTracker(const CMouseTracker&) = delete;
  CMouseTracker& operator=(const CMouseTracker&) = delete;

  /// Waits for the next step: a key (escape gives false), a button, a move, or at least every
  /// 50 ms a timer tick; the event then holds the time, the client point, the modifiers and the
  /// buttons. False also when the quit message comes.
  bool TrackNext(CMouseEvent& event);

 private:
  CBaseWindow* m_window;
  bool m_constrained;
  CRect m_constraint;
};

}  // namespace Ulvo

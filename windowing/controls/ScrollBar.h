// windowing/controls/ScrollBar.h: scroll bars: the native side, the control and its geometry.
#pragma once

#include <cstdint>

#include "windowing/controls/Control.h"
#include "windowing/controls/CtrlEvent.h"

namespace Ulvo {

/// In the parent's client coordinates. Orientation 0 horizontal at the top, 1 vertical at the
/// left, 2 horizontal at the bottom, 3 vertical at the right.
struct CScrollBarGeometry {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t orientation = 0;
};

class CScrollBarOSControl : public virtual COSWindow {
 public:
  void SetRange(int32_t minimum, int32_t maximum, int32_t page, bool redraw) const;
  void SetPosition(int32_t position, bool redraw) const;
  CScrollInfo GetScrollInfo() const;
};

class CScrollBarControl : public CControl, private CScrollBarOSControl {
 public:
  CScrollBarControl(CControlList& owner, int32_t id);
  /// Range 0 to 100, no page.
  CScrollBarControl(CControlList& owner, int32_t id, const CScrollBarGeometry& geometry);
  /// Thumb, line and page steps become scroll events (11); the other codes are not handled.
  bool HandleMessage(const SWindowMessage& message) override;

  int32_t GetPosition() const { return GetScrollInfo().position; }
  using CScrollBarOSControl::GetScrollInfo;
  using CScrollBarOSControl::SetPosition;
  using CScrollBarOSControl::SetRange;
  /// The system's scroll-bar thickness.
  static int32_t GetHorizontalHeight();
  static int32_t GetVerticalWidth();
};

}  // namespace Ulvo

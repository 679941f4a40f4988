// windowing/controls/CtrlEvent.h: the events controls report to their control list: clicks,
// focus, scroll steps and selection changes.
#pragma once

#include <cstdint>

#include "framework/app/Events.h"

namespace Ulvo {

class CControl;
class CScrollBarControl;

// Control event identifiers.
enum : uint32_t {
  kCtrlEventClicked = 8,
  kCtrlEventFocusGained = 9,
  kCtrlEventScrolled = 11,
  kCtrlEventSelectionChanged = 12,
};

/// A scroll bar's state: minimum, maximum, page, position, track position.
struct CScrollInfo {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t page = 0;
  int32_t position = 0;
  int32_t trackPosition = 0;
};

class CCtrlEvent : public CEvent {
 public:
  /// The identifier is the control's when a control is given, else `id`.
  CCtrlEvent(uint32_t eventId, CControl* control, int32_t id = 0);

  /// Not owned; may be null.
  CControl* GetControl() const { return m_control; }
  int32_t GetControlId() const { return m_id; }

 private:
  CControl* m_control;
  int32_t m_id;
};

class CScrollCtrlEvent : public CCtrlEvent {
 public:
  /// Scroll kinds.
  enum : int32_t {
    kThumbTrack = 1,
    kThumbPosition = 2,
    kLineUp = 3,
    kLineDown = 4,
    kPageUp = 5,
    kPageDown = 6,
  };

  CScrollCtrlEvent(CControl* control, int32_t scrollKind, const CScrollInfo& info)
      : CCtrlEvent(kCtrlEventScrolled, control), m_kind(scrollKind), m_info(info) {}

  int32_t GetScrollKind() const { return m_kind; }
  const CScrollInfo& GetScrollInfo() const { return m_info; }
  /// Null when the control is of another kind.
  CScrollBarControl* GetScrollBar() const;

 private:
  int32_t m_kind;
  CScrollInfo m_info;
};

}  // namespace Ulvo

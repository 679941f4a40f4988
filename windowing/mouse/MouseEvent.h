// windowing/mouse/MouseEvent.h: events with a point, and mouse events with the modifier keys and
// button states, made directly or from a window's mouse message.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"
#include "framework/app/Events.h"

namespace Ulvo {

struct SWindowMessage;

class CPointEvent : public CEvent, public CPoint {
 public:
  /// A time of 0 is the current tick count.
  CPointEvent(uint32_t id, int32_t x, int32_t y, uint32_t time = 0) : CEvent(id, time), CPoint(x, y) {}
  CPointEvent(const CPointEvent&) = default;
  CPointEvent& operator=(const CPointEvent&) = default;
};

class CMouseEvent : public CPointEvent {
 public:
  /// Modifier bits; bit 0 is always set, bits 5 to 7 mean nothing.
  enum : uint8_t { kAlways = 0x01, kControl = 0x02, kAlt = 0x04, kShift = 0x08, kFourth = 0x10 };

  CMouseEvent(uint32_t id, CPoint point, uint32_t time, uint8_t modifiers, bool left, bool right)
      : CPointEvent(id, point.x, point.y, time), m_modifiers(modifiers), m_left(left), m_right(right) {}
  /// From a mouse message: the message time, x and y as signed 16-bit numbers, shift and
  /// control from wParam, alt from the key state, the buttons from wParam.
  CMouseEvent(uint32_t id, const SWindowMessage& message);
  CMouseEvent(const CMouseEvent&) = default;
  CMouseEvent& operator=(const CMouseEvent&) = default;

  /// Bits 1 to 4 and bit 0; bits 5 to 7 keep their value.
  void SetModifiers(bool control, bool alt, bool shift, bool fourth);
  uint8_t GetModifiers() const { return m_modifiers; }
  bool IsControlDown() const { return m_modifiers & kControl; }
  bool IsAltDown() const { return m_modifiers & kAlt; }
  bool IsShiftDown() const { return m_modifiers & kShift; }
  bool IsLeftDown() const { return m_left; }
  bool IsRightDown() const { return m_right; }
  void SetButtons(bool left, bool right) {
    m_left = left;
    m_right = right;
  }

 private:
  uint8_t m_modifiers;
  bool m_left;
  bool m_right;
};

/// The smaller of the drag rectangle's sides.
int32_t GetDragThreshold();
/// The smaller of the double-click rectangle's sides.
int32_t GetDoubleClickDistance();
uint32_t GetDoubleClickInterval();

}  // namespace Ulvo

// mathml/tree/SdEvent.h: the renderer's mouse events and CSdEventTarget, the one-operation
// interface through which MathML nodes and layout nodes receive them. The layout tree hit-tests
// an event and hands it to the MathML nodes under the point, which follow links and show ids
// through the caller's mouse host.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"

/// The host that the caller of the renderer's mouse operations passes; nodes only hand it on.
class IEqnLibMouseHost;

class CSdEvent {
 public:
  /// Kinds the nodes act on; others are ignored.
  enum : int32_t { kButtonDown = 0, kButtonUp = 1 };

  explicit CSdEvent(int32_t kind_) : kind(kind_) {}
  virtual ~CSdEvent() = default;

  int32_t kind;
};

class CMouseSdEvent : public CSdEvent {
 public:
  CMouseSdEvent(int32_t kind_, Ulvo::CPoint point_) : CSdEvent(kind_), point(point_) {}

  /// Device pixels.
  Ulvo::CPoint point;
  /// Set by the layout node that passes the event on while the point lies in its box.
  bool inside = false;
};

class CSdEventTarget {
 public:
  /// `keys` is the key state of the mouse operation, handed on unchanged.
  virtual void HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t keys) = 0;

 protected:
  CSdEventTarget() = default;
  CSdEventTarget(const CSdEventTarget&) = default;
  CSdEventTarget& operator=(const CSdEventTarget&) = default;
  ~CSdEventTarget() = default;
};

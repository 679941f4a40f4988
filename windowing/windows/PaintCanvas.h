// windowing/windows/PaintCanvas.h: Ulvo::COSPaintCanvas, a canvas for painting a window's
// invalid area, over BeginPaint and EndPaint.
#pragma once

#include "graphics/canvas/PortCanvas.h"
#include "platform/WindowGeometry.h"

namespace Ulvo {

/// Begins painting when built and ends it when destroyed; a base ahead of the canvas, so that
/// the device context outlives the canvas drawn over it.
struct SPaintSession {
  explicit SPaintSession(HWND window_) : window(window_) { BeginPaint(window, &paint); }
  ~SPaintSession() { EndPaint(window, &paint); }
  SPaintSession(const SPaintSession&) = delete;
  SPaintSession& operator=(const SPaintSession&) = delete;

  HWND window;
  PAINTSTRUCT paint{};
};

class COSPaintCanvas : private SPaintSession, public COSPortCanvas {
 public:
  /// The invalid area becomes valid.
  explicit COSPaintCanvas(HWND window) : SPaintSession(window), COSPortCanvas(paint.hdc) {}

  /// The area to paint, in client coordinates.
  CRect GetPaintRect() const {
    return CRect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
  }
};

}  // namespace Ulvo

// layout/tests/RecordingCanvas.h: a canvas for the layout tests that draws nothing and writes
// down each call it receives, in logical units, so that a test can check what a layout tree
// drew and in which order.
#pragma once

#include <string>
#include <vector>

#include "graphics/canvas/Canvas.h"
#include "graphics/fonts/FontSpec.h"
#include "framework/text/String.h"

namespace Ulvo {
class CEncoding;
}

namespace Ulvo::Testing {

/// Calls read like "FillRect(0,0,10,5)#ff0000" or "DrawLine(0,3)-(10,3) 2 #000000 dash".
class CRecordingCanvas : public CCanvas {
 public:
  /// What a DrawText call was given.
  struct SText {
    CPoint at;
    CWString text;
    const CEncoding* encoding = nullptr;
    CFontSpec font;
    uint32_t colorRef = 0;
  };

  std::vector<std::string> calls;
  /// Every DrawText call in order, also listed in `calls`.
  std::vector<SText> texts;

  /// The calls, one a line.
  std::string Joined() const;
  /// How many calls start with `prefix` ("DrawLine", "FillPolygon").
  int CountCalls(const std::string& prefix) const;

  void FrameRect(const CRect& r, const CColor& colour, int32_t thickness) override;
  void FillRect(const CRect& r, const CColor& colour) override;
  void FrameRegion(HRGN region, const CColor& colour, int32_t thickness) override;
  void FillRegion(HRGN region, const CColor& colour) override;
  void FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) override;
  void FillOval(const CRect& bounds, const CColor& colour) override;
  void FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) override;
  void FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) override;
  void FillPolygon(const CPoint* points, int count, const CColor& colour) override;
  void DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) override;
  void DrawLine(CPoint from, CPoint to, const CColor& colour, int32_t thickness, const CDashPattern* pattern) override;
  void FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  void FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  void DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour, bool outline,
                   bool fill) override;
  void DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) override;
  void FillDeviceRect(const CRect& r, const CColor& colour) override;
  void FillDevicePolygon(const CPoint* points, int count, const CColor& colour) override;
};

}  // namespace Ulvo::Testing

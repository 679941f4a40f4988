// graphics/canvas/PortCanvas.h: Ulvo::CPortCanvas, the canvas over a GDI device context: the
// drawing engine of every raster output (the bitmap canvas is one over a memory device
// context), and Ulvo::COSPortCanvas over a caller's device context. Pens and brushes come from
// the GDI object caches and stay selected after an operation; the device context restores its
// initial objects when it is detached.
#pragma once

#include <cstdint>

#include "graphics/canvas/Canvas.h"
#include "graphics/canvas/DC.h"

namespace Ulvo {

class CColor;
class CEncodedString;
class CFontSpec;

class CPortCanvas : public CCanvas {
 public:
  /// Identity mapping, save count 0; the device context gets transparent text backgrounds, a
  /// white background colour, baseline text alignment and aspect filtering.
  explicit CPortCanvas(CDC* dc);
  /// Restores every state SaveState saved.
  ~CPortCanvas() override;

  /// SaveDC on the device context, counted.
  void SaveState();
  /// RestoreDC of the last saved state, when one is left.
  void RestoreState();
  int32_t GetSaveCount() const { return m_saveCount; }
  void InvertRect(const CRect& r);
  CDC* GetDC() const { return m_dc; }

  void FrameRect(const CRect& r, const CColor& colour, int32_t thickness) override;
  void FrameRegion(HRGN region, const CColor& colour, int32_t thickness) override;
  void FillRegion(HRGN region, const CColor& colour) override;
  void FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) override;
  /// With a one-pixel pen of the colour, so the figure covers its whole box.
  void FillOval(const CRect& bounds, const CColor& colour) override;
  void FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) override;
  void FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) override;
  /// The run converted into the font's encoding, drawn at its baseline.
  void DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) override;
  void FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  void FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  /// Degenerate boxes (too small for the figure's proportions) draw nothing.
  void DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour, bool outline,
                   bool fill) override;
  /// A bracket narrower than 4 device units is drawn as the narrowest one.
  void DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) override;
  bool IsRectVisible(const CRect& r) override;
  bool IsPointVisible(CPoint p) override;
  /// GDI leaves the right column and the bottom row unfilled.
  void FillDeviceRect(const CRect& r, const CColor& colour) override;
  void FillDevicePolygon(const CPoint* points, int count, const CColor& colour) override;

  /// The advance of the run in the font, in logical units.
  int32_t GetTextWidth(const CEncodedString& text, const CFontSpec& font);
  /// Ascent, descent and leading in logical units; 20 % of the ascent, at most the internal
  /// leading, moves from the ascent to the leading.
  void GetFontMetrics(const CFontSpec& font, int32_t& ascent, int32_t& descent, int32_t& leading);

 private:
  /// An inside-frame pen of the colour and the hollow brush; false when the colour has no pen.
  bool SelectFramePen(const CColor& colour, int32_t thickness);
  /// The run in the font's encoding, the font selected; false when the font is not installed.
  bool PrepareText(const CEncodedString& text, const CFontSpec& font, CEncodedString& converted);

  CDC* m_dc;
  int32_t m_saveCount = 0;
};

/// A port canvas of a screen-like device context.
class CScreenCanvas : public CPortCanvas {
 public:
  explicit CScreenCanvas(CDC* dc) : CPortCanvas(dc) {}
};

/// A canvas over a caller's device context, which it leaves as it found it.
class COSPortCanvas : private TDCHolder<CPortDC>, public CScreenCanvas {
 public:
  explicit COSPortCanvas(HDC hdc);
  ~COSPortCanvas() override;
};

}  // namespace Ulvo

// graphics/canvas/DC.h: Ulvo::CDC, the thin layer over a GDI device context through which the
// GDI canvases, the bitmap canvas and the GDI text code draw, and the process-wide caches of
// pens, brushes and fonts it selects from.
//
// Use counts: a cached object's count is the number of device-context wrappers that have it
// selected now. Selecting counts the new object up before the old one counts down, so
// reselecting never drops an object to 0 in between; only FlushGDICaches frees objects, and
// only those with a count below 1, so an object in use is never deleted.
#pragma once

#include <cstdint>
#include <utility>

#include "framework/app/IdleTask.h"
#include "graphics/canvas/Geometry.h"
#include "platform/GdiDraw.h"

namespace Ulvo {

class CCanvas;
class CCoordSys;
class CEncodedString;

/// A cached GDI object: the handle (owned), its description and its use count.
struct CCachedPen {
  HPEN handle = nullptr;
  LOGPEN description{};
  int32_t useCount = 0;
};
struct CCachedBrush {
  HBRUSH handle = nullptr;
  LOGBRUSH description{};
  int32_t useCount = 0;
};
struct CCachedFont {
  HFONT handle = nullptr;
  LOGFONTA description{};
  int32_t useCount = 0;
};

/// Pens match when the styles are equal and the style is the null pen or colours and widths agree.
bool PensMatch(const LOGPEN& a, const LOGPEN& b);
/// Brushes match when the styles are equal and: solid compares colours; null always matches;
/// pattern compares the hatch fields; any other style both.
bool BrushesMatch(const LOGBRUSH& a, const LOGBRUSH& b);
/// Fonts match field by field except pitch and family; face names exactly.
bool FontsMatch(const LOGFONTA& a, const LOGFONTA& b);

/// The first cached pen that matches, or a new one with use count 0.
CCachedPen* FindOrCreatePen(const LOGPEN& description);
CCachedBrush* FindOrCreateBrush(const LOGBRUSH& description);
/// The first cached font that matches, or a new one (CreateFontIndirectA) with use count 0.
CCachedFont* GetCachedFont(const LOGFONTA& description);
/// Deletes every cached pen, brush and font whose use count is below 1.
void FlushGDICaches();
/// How many objects the caches hold (pens, brushes, fonts).
int GetCachedPenCount();
int GetCachedBrushCount();
int GetCachedFontCount();

class CDC {
 public:
  /// Attaches to a device context that the caller keeps.
  explicit CDC(HDC hdc);
  /// Detaches when still attached.
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetHandle() const { return m_hdc; }

  void SelectPen(const LOGPEN& description);
  void SelectBrush(const LOGBRUSH& description);
  /// Selects a font of the cache; nothing happens when the selected one already matches.
  void SelectLogFont(const LOGFONTA& description);
  void SelectBitmap(HBITMAP bitmap);
  CCachedPen* GetSelectedPen() const { return m_pen.cached; }
  CCachedBrush* GetSelectedBrush() const { return m_brush.cached; }
  CCachedFont* GetSelectedFont() const { return m_font.cached; }

  /// Selects back the objects the device context held before the first selections, lowers the
  /// use counts of the cached objects, forgets the handle and returns it.
  HDC Detach();

  // Drawing with the selected objects, straight to the platform (device coordinates after the
  // viewport origin).
  void Rectangle(const CRect& r);
  void Ellipse(const CRect& r);
  /// One corner ellipse size for width and height.
  void RoundRect(const CRect& r, int32_t corner);
  /// Any number of points.
  void Polygon(const CPoint* points, int count);
  void Arc(const CRect& r, CPoint start, CPoint end);
  void MoveTo(CPoint p, CPoint* previous = nullptr);
  void LineTo(CPoint p);
  /// A brush of the description is made for the call and deleted after it.
  void FrameRect(const CRect& r, const LOGBRUSH& brush);
  void FillRect(const CRect& r, const LOGBRUSH& brush);
  void InvertRect(const CRect& r);
  void FrameRegion(HRGN region, const LOGBRUSH& brush, int32_t width, int32_t height);
  void FillRegion(HRGN region, const LOGBRUSH& brush);
  bool IsRectVisible(const CRect& r) const;
  bool IsPointVisible(CPoint p) const;
  void BitBlt(const CRect& destination, HDC source, CPoint from, DWORD rop);
  void StretchBlt(const CRect& destination, HDC source, const CRect& from, DWORD rop);
  /// Scrolls by (dx, dy); the uncovered part goes to `update` (when given) and `updateRect`.
  void ScrollDC(int32_t dx, int32_t dy, const CRect* scroll, const CRect* clip, HRGN update, CRect* updateRect);
  void OffsetViewportOrg(int32_t dx, int32_t dy, CPoint* previous = nullptr);
  CPoint SetViewportOrg(CPoint origin);
  void TextOut(CPoint p, const char* text, int length);
  void TextOut(CPoint p, const char16_t* text, int length);
  CPoint GetTextExtent(const char* text, int length) const;
  CPoint GetTextExtent(const char16_t* text, int length) const;
  /// The description of a pen or brush handle; false for another handle.
  static bool GetObject(HGDIOBJ handle, LOGPEN& pen);
  static bool GetObject(HGDIOBJ handle, LOGBRUSH& brush);

 private:
  template <class Record>
  struct SSelection {
    HGDIOBJ initial = nullptr;
    Record* cached = nullptr;
  };
  template <class Record>
  void Select(SSelection<Record>& selection, Record* record);

  HDC m_hdc;
  SSelection<CCachedPen> m_pen;
  SSelection<CCachedBrush> m_brush;
  SSelection<CCachedFont> m_font;
  HGDIOBJ m_initialBitmap = nullptr;
  bool m_bitmapSelected = false;
};

/// `SelectLogFont` of a wrapper.
void SelectLogFont(CDC& dc, const LOGFONTA& description);

/// The screen's colour class (0 two colours, 1 a palette of 3 to 256, 2 anything else), its
/// pixels per logical inch and its size.
struct SScreenInfo {
  int32_t colourClass;
  int32_t pixelsPerInch;
  int32_t reserved1;
  int32_t reserved2;
  int32_t width;
  int32_t height;
};
void GetScreenInfo(SScreenInfo& info);
struct SMonitorInfo {
  int32_t colourClass;
  int32_t pixelsPerInch;
  CRect workArea;
};
/// The monitor nearest to the rectangle: the pseudo-monitor, whose work area is the screen.
void GetMonitorInfoForRect(const CRect& r, SMonitorInfo& info);

/// Region helpers; DeleteRegion forgets the handle. Regions are translated, never scaled.
void OffsetRegion(HRGN region, CPoint by);
/// Moves the region by (LogicalToDeviceX(0), LogicalToDeviceY(0)).
void RegionToDevice(HRGN region, const CCoordSys& coordinates);
HRGN CreateRectRegion(const CRect& r);
HRGN CreateEmptyRegion();
HRGN CopyRegion(HRGN region);
void DeleteRegion(HRGN& region);

/// Clips a canvas to a logical rectangle or region while it lives, then puts the previous clip
/// back (or none when there was none).
class CClipSaver {
 public:
  CClipSaver(CCanvas& canvas, HDC hdc, const CRect& clip);
  CClipSaver(CCanvas& canvas, HDC hdc, HRGN clip);
  ~CClipSaver();
  CClipSaver(const CClipSaver&) = delete;
  CClipSaver& operator=(const CClipSaver&) = delete;

 private:
  void Keep();
  HDC m_hdc;
  HRGN m_kept = nullptr;
  bool m_hadClip = false;
};

/// A wrapper over a caller's device context: destruction only detaches.
class CPortDC : public CDC {
 public:
  explicit CPortDC(HDC hdc) : CDC(hdc) {}
};

/// A memory device context of its own, deleted after detaching.
class CMemDC : public CDC {
 public:
  CMemDC();
  ~CMemDC() override;
};

/// Holds a device-context wrapper ahead of a canvas base that draws through it (the wrapper is
/// made before the canvas and destroyed after it).
template <class DC>
struct TDCHolder {
  template <class... Arguments>
  explicit TDCHolder(Arguments&&... arguments) : m_heldDC(std::forward<Arguments>(arguments)...) {}
  DC m_heldDC;
};

/// Flushes the caches once per idle period.
class CFlushIdleTask : public CIdleTask {
 public:
  explicit CFlushIdleTask(void* owner) : CIdleTask(0), m_owner(owner) {}
  bool RunPass(uint32_t pass, uint32_t idleMs) override;
  void* GetOwner() const { return m_owner; }

 private:
  void* m_owner;
};

/// Constructing one adds a flush task to the execution module's idle tasks (when there is one).
class CGDICacheFlusher {
 public:
  CGDICacheFlusher();
};

}  // namespace Ulvo

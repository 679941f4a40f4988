// platform/GdiAttributes.cpp: device-context attributes (colours, modes, alignment, viewport,
// device capabilities), regions as lists of disjoint rectangles, and clipping.

#include "platform/internal/GdiObjects.h"

#include <algorithm>

#include "platform/Monitor.h"

namespace Platform::Gdi {
namespace {

// Rectangles are half-open: right and bottom lie just outside, so equal edges cover no pixel.
bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Takes the inner one of each pair of edges: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. `out`
// is written even when the answer is false and may then be inverted, so use it only after true.
bool Intersect(const RECT& a, const RECT& b, RECT& out) {
  out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return !IsEmptyRect(out);
}

// a minus b: up to four disjoint pieces.
void Subtract(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  RECT overlap;
  if (!Intersect(a, b, overlap)) {
    out.push_back(a);
    return;
  }
  // The bands above and below take the full width of a, while the side pieces take just the
  // overlap's height; otherwise the corners would be listed twice. {0,0,10,10} minus {3,3,6,6}
  // gives {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
  if (a.top < overlap.top) out.push_back({a.left, a.top, a.right, overlap.top});
  if (overlap.bottom < a.bottom) out.push_back({a.left, overlap.bottom, a.right, a.bottom});
  if (a.left < overlap.left) out.push_back({a.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < a.right) out.push_back({overlap.right, overlap.top, a.right, overlap.bottom});
}

// Each cut is applied to what the cuts before it left over, so the pieces stay disjoint when the
// rectangles of a are. An empty b gives a back unchanged.
std::vector<RECT> Minus(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> pieces = a;
  for (const RECT& cut : b) {
    std::vector<RECT> next;
    for (const RECT& p : pieces) Subtract(p, cut, next);
    pieces.swap(next);
  }
  return pieces;
}

int Kind(const std::vector<RECT>& rects) {
  return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Swaps in a new value through a pointer to a state member and answers the old one, as the GDI
// setters do. A handle that is no device context gives `failure` and changes nothing. `value` and
// `failure` must have the same type, since both deduce T.
template <class T, class Field>
T Exchange(HDC hdc, Field field, T value, T failure) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return failure;
  T before = dc->state.*field;
  dc->state.*field = value;
  return before;
}

template <class T, class Field>
T Read(HDC hdc, Field field, T failure) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  return dc ? dc->state.*field : failure;
}

}  // namespace
}  // namespace Platform::Gdi

using namespace Platform::Gdi;

COLORREF SetTextColor(HDC hdc, COLORREF c) { return Exchange(hdc, &SDCState::textColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &SDCState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return Exchange(hdc, &SDCState::bkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &SDCState::bkColor, CLR_INVALID); }
// An unknown mode answers 0, the same as a bad handle, and leaves the mode in force as it was.
int SetBkMode(HDC hdc, int mode) {
  return mode == TRANSPARENT || mode == OPAQUE ? Exchange(hdc, &SDCState::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC hdc) { return Read(hdc, &SDCState::bkMode, 0); }
UINT SetTextAlign(HDC hdc, UINT align) { return Exchange(hdc, &SDCState::textAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC hdc) { return Read(hdc, &SDCState::textAlign, GDI_ERROR); }
DWORD SetMapperFlags(HDC hdc, DWORD flags) { return Exchange(hdc, &SDCState::mapperFlags, flags, GDI_ERROR); }
int SetPolyFillMode(HDC hdc, int mode) {
  return mode == ALTERNATE || mode == WINDING ? Exchange(hdc, &SDCState::polyFillMode, mode, 0) : 0;
}
int GetPolyFillMode(HDC hdc) { return Read(hdc, &SDCState::polyFillMode, 0); }
int SetStretchBltMode(HDC hdc, int mode) {
  return mode >= BLACKONWHITE && mode <= HALFTONE ? Exchange(hdc, &SDCState::stretchMode, mode, 0) : 0;
}
int GetStretchBltMode(HDC hdc) { return Read(hdc, &SDCState::stretchMode, 0); }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  // The old origin is handed out before the new one is stored; `previous` may be null.
  if (previous) *previous = dc->state.viewportOrg;
  dc->state.viewportOrg = {x, y};
  return 1;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  if (previous) *previous = dc->state.viewportOrg;
  dc->state.viewportOrg.x += dx;
  dc->state.viewportOrg.y += dy;
  return 1;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !origin) return 0;
  *origin = dc->state.viewportOrg;
  return 1;
}

// The viewport origin is all that separates the two coordinate systems: with the origin at
// (10,20), device point (15,25) becomes logical (5,5). Null points are accepted when there is
// nothing to convert.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || (!points && count > 0)) return 0;
  for (int i = 0; i < count; ++i) {
    points[i].x -= dc->state.viewportOrg.x;
    points[i].y -= dc->state.viewportOrg.y;
  }
  return 1;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || (!points && count > 0)) return 0;
  for (int i = 0; i < count; ++i) {
    points[i].x += dc->state.viewportOrg.x;
    points[i].y += dc->state.viewportOrg.y;
  }
  return 1;
}

// Screen size and resolution are answered even for a null handle; BITSPIXEL alone depends on the
// device context, through the bitmap selected into it.
int GetDeviceCaps(HDC hdc, int index) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  Platform::SMonitorRect screen = Platform::GetMonitorRect();
  switch (index) {
    case HORZRES: return screen.right - screen.left;
    case VERTRES: return screen.bottom - screen.top;
    case BITSPIXEL: return dc ? dc->state.bitmap->bitsPerPixel : 24;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

// Regions

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto region = std::make_unique<CRegionObject>();
  // The corners may come in any order: (10,10,0,0) gives {0,0,10,10}. An empty rectangle still
  // yields a valid region, one without rectangles.
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  if (!IsEmptyRect(r)) region->rects.push_back(r);
  return RegisterObject(std::move(region));
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int op) {
  CRegionObject* to = AsRegion(destination);
  CRegionObject* first = AsRegion(a);
  // RGN_COPY ignores the second source, so b may then be null or invalid.
  CRegionObject* second = op == RGN_COPY ? nullptr : AsRegion(b);
  if (!to || !first || (op != RGN_COPY && !second)) return RGN_ERROR;
  // Built apart from the destination, because that may be the same region as a source.
  std::vector<RECT> result;
  switch (op) {
    case RGN_COPY: result = first->rects; break;
    case RGN_OR:
      // Only the part of the second region outside the first is added, which keeps the list
      // disjoint: {0,0,10,10} or {5,0,15,10} is stored as {0,0,10,10} and {10,0,15,10}.
      result = first->rects;
      for (const RECT& r : Minus(second->rects, first->rects)) result.push_back(r);
      break;
    case RGN_AND:
      // Both lists are disjoint in themselves, so the pairwise overlaps are disjoint too.
      for (const RECT& x : first->rects)
        for (const RECT& y : second->rects) {
          RECT overlap;
          if (Intersect(x, y, overlap)) result.push_back(overlap);
        }
      break;
    case RGN_DIFF: result = Minus(first->rects, second->rects); break;
    case RGN_XOR:
      result = Minus(first->rects, second->rects);
      for (const RECT& r : Minus(second->rects, first->rects)) result.push_back(r);
      break;
    // Leaves before the swap, so an unknown operation does not touch the destination.
    default: return RGN_ERROR;
  }
  to->rects.swap(result);
  return Kind(to->rects);
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  CRegionObject* region = AsRegion(handle);
  if (!region) return RGN_ERROR;
  for (RECT& r : region->rects) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  return Kind(region->rects);
}

int GetRgnBox(HRGN handle, RECT* box) {
  CRegionObject* region = AsRegion(handle);
  if (!region || !box) return RGN_ERROR;
  *box = RECT{0, 0, 0, 0};
  // The first rectangle starts the box, because starting from the zeros above would pull the point
  // (0,0) into it. A region without rectangles keeps the zero box.
  for (size_t i = 0; i < region->rects.size(); ++i) {
    const RECT& r = region->rects[i];
    *box = i == 0 ? r
                  : RECT{std::min(box->left, r.left), std::min(box->top, r.top), std::max(box->right, r.right),
                         std::max(box->bottom, r.bottom)};
  }
  return Kind(region->rects);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  CRegionObject* region = AsRegion(handle);
  if (!region) return 0;
  for (const RECT& r : region->rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return 1;
  return 0;
}

int SelectClipRgn(HDC hdc, HRGN handle) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return RGN_ERROR;
  // A null handle lifts clipping altogether, unlike an empty region, which sets hasClip with no
  // rectangles and so hides everything.
  if (!handle) {
    dc->state.hasClip = false;
    dc->state.clip.clear();
    return SIMPLEREGION;
  }
  CRegionObject* region = AsRegion(handle);
  if (!region) return RGN_ERROR;
  dc->state.hasClip = true;
  // The rectangles are copied, so changing or deleting the region later leaves the clip alone.
  // They are device coordinates: moving the viewport origin does not move them.
  dc->state.clip = region->rects;
  return Kind(region->rects);
}

int GetClipRgn(HDC hdc, HRGN handle) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  CRegionObject* region = AsRegion(handle);
  if (!dc || !region) return -1;
  // Without a clip the answer is 0 and the caller's region keeps its old content; 1 means it was
  // overwritten, -1 that a handle was bad.
  if (!dc->state.hasClip) return 0;
  region->rects = dc->state.clip;
  return 1;
}

int GetClipBox(HDC hdc, RECT* box) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !box) return RGN_ERROR;
  CSurface surface(*dc);
  // The surface works in device pixels; taking the offsets away gives logical coordinates, so with
  // an x offset of 10 device edge 0 is reported as -10.
  const RECT& b = surface.Bounds();
  *box = {b.left - surface.OffsetX(), b.top - surface.OffsetY(), b.right - surface.OffsetX(),
          b.bottom - surface.OffsetY()};
  return surface.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !rect) return 0;
  CSurface surface(*dc);
  // The clip is kept in device pixels, so the logical rectangle is shifted by the viewport origin
  // before the test.
  RECT device{rect->left + surface.OffsetX(), rect->top + surface.OffsetY(), rect->right + surface.OffsetX(),
              rect->bottom + surface.OffsetY()};
  return surface.IsRectVisible(device) ? 1 : 0;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  CSurface surface(*dc);
  return surface.IsVisible(x + surface.OffsetX(), y + surface.OffsetY()) ? 1 : 0;
}

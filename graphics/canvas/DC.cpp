// graphics/canvas/DC.cpp: the device-context wrapper, its selections and the process-wide
// caches of GDI pens, brushes and fonts.

#include "graphics/canvas/DC.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "graphics/canvas/Canvas.h"
#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"

namespace Ulvo {
namespace {

// One cache per kind: records in creation order, each owning its GDI object. A cache given a
// hash of the descriptions (equal for any two that match) also indexes its records by it, in
// creation order within each hash, so that a search looks only at records that can match.
template <class Record>
class TGdiCache {
 public:
  using Description = decltype(Record::description);
  using Hash = size_t (*)(const Description&);

  // Without a hash, m_index stays empty and a search walks through all the records.
  explicit TGdiCache(Hash hash = nullptr) : m_hash(hash) {}
  ~TGdiCache() {
    for (auto& r : m_records) DeleteObject(r->handle);
  }

  // The record returned belongs to the cache. Its address stays the same while the cache grows,
  // because the vector holds pointers, but Flush may destroy it as long as its use count is below
  // 1. A caller that keeps it must raise the count, as CDC::Select does.
  template <class Match, class Create>
  Record* FindOrCreate(const Description& description, Match match, Create create) {
    if (m_hash) {
      auto found = m_index.find(m_hash(description));
      if (found != m_index.end())
        for (Record* r : found->second)
          if (match(r->description, description)) return r;
    } else {
      for (auto& r : m_records)
        if (match(r->description, description)) return r.get();
    }
    auto record = std::make_unique<Record>();
    record->handle = create(&description);
    // Read the description back, as GDI stores it (a pen's y width is dropped).
    if (GetObjectA(record->handle, sizeof record->description, &record->description) == 0)
      record->description = description;
    // The index entry must be made before the move below, which leaves `record` null. It uses the
    // description as stored, the same one that Flush hashes when it rebuilds the index.
    if (m_hash) m_index[m_hash(record->description)].push_back(record.get());
    m_records.push_back(std::move(record));
    return m_records.back().get();
  }

  void Flush() {
    // Going backwards means that an erase shifts only records already looked at.
    for (size_t i = m_records.size(); i-- > 0;) {
      // A count of 1 or more means that a CDC still has the object selected, so its handle must
      // stay alive.
      if (m_records[i]->useCount >= 1) continue;
      DeleteObject(m_records[i]->handle);
      m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!m_hash) return;
    // The index may still point to records just destroyed, so it is rebuilt whole. Walking
    // m_records in order restores the creation order within each hash.
    m_index.clear();
    for (auto& r : m_records) m_index[m_hash(r->description)].push_back(r.get());
  }

  int Count() const { return static_cast<int>(m_records.size()); }

 private:
  std::vector<std::unique_ptr<Record>> m_records;
  Hash m_hash;
  std::unordered_map<size_t, std::vector<Record*>> m_index;
};

// Over exactly the fields FontsMatch compares.
size_t HashFont(const LOGFONTA& f) {
  // Any field added here must also be compared in FontsMatch. Otherwise two matching fonts could
  // hash differently, and the search would miss the existing record.
  size_t h = 0;
  auto mix = [&h](uint64_t part) { h = (h ^ part) * 0x100000001B3ull; };
  for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) mix(static_cast<uint32_t>(v));
  for (BYTE v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality})
    mix(v);
  // The name is read up to its terminator, where strncmp in FontsMatch stops too, so leftover
  // bytes behind it cannot separate equal names.
  for (int i = 0; i < LF_FACESIZE && f.lfFaceName[i]; ++i) mix(static_cast<unsigned char>(f.lfFaceName[i]));
  return h;
}

TGdiCache<CCachedPen>& PenCache() {
  // Built on first use and destroyed at process exit, when the cache's destructor deletes the
  // remaining pens.
  static TGdiCache<CCachedPen> cache;
  return cache;
}
TGdiCache<CCachedBrush>& BrushCache() {
  static TGdiCache<CCachedBrush> cache;
  return cache;
}
TGdiCache<CCachedFont>& FontCache() {
  // Never destroyed, like the font database: its fonts hold open faces, and unmapping their
  // files at exit is a large share of a short run.
  static TGdiCache<CCachedFont>* const cache = new TGdiCache<CCachedFont>(HashFont);
  return *cache;
}

}  // namespace

bool PensMatch(const LOGPEN& a, const LOGPEN& b) {
  if (a.lopnStyle != b.lopnStyle) return false;
  // A null pen draws nothing, so its colour and width do not count. For other styles only the x
  // width is compared, since GDI does not use y.
  return a.lopnStyle == PS_NULL || (a.lopnColor == b.lopnColor && a.lopnWidth.x == b.lopnWidth.x);
}

bool BrushesMatch(const LOGBRUSH& a, const LOGBRUSH& b) {
  if (a.lbStyle != b.lbStyle) return false;
  // Each style compares only the fields that GDI reads for it: a solid brush has no hatch, and a
  // null brush has neither colour nor hatch.
  switch (a.lbStyle) {
    case BS_SOLID: return a.lbColor == b.lbColor;
    case BS_NULL: return true;
    case 3: return a.lbHatch == b.lbHatch;  // BS_PATTERN
    default: return a.lbColor == b.lbColor && a.lbHatch == b.lbHatch;
  }
}

bool FontsMatch(const LOGFONTA& a, const LOGFONTA& b) {
  // The face name is compared with regard to case, so "Arial" and "arial" get separate records.
  // The length limit covers a name that fills the whole array without a terminator.
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfCharSet == b.lfCharSet &&
         std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfOutPrecision == b.lfOutPrecision &&
         a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality;
}

CCachedPen* FindOrCreatePen(const LOGPEN& description) {
  return PenCache().FindOrCreate(description, PensMatch, CreatePenIndirect);
}

CCachedBrush* FindOrCreateBrush(const LOGBRUSH& description) {
  return BrushCache().FindOrCreate(description, BrushesMatch, CreateBrushIndirect);
}

CCachedFont* GetCachedFont(const LOGFONTA& description) {
  return FontCache().FindOrCreate(description, FontsMatch, CreateFontIndirectA);
}

void FlushGDICaches() {
  PenCache().Flush();
  BrushCache().Flush();
  FontCache().Flush();
}

int GetCachedPenCount() { return PenCache().Count(); }
int GetCachedBrushCount() { return BrushCache().Count(); }
int GetCachedFontCount() { return FontCache().Count(); }

// CDC

CDC::CDC(HDC hdc) : m_hdc(hdc) {}

CDC::~CDC() {
  // Puts the original objects back but does not delete the device context; that is left to whoever
  // owns it, such as CMemDC.
  if (m_hdc) Detach();
}

template <class Record>
void CDC::Select(SSelection<Record>& selection, Record* record) {
  // The new record is counted before the old one is released. On the first selection `before` is
  // the context's own object, kept for Detach; on later ones it is a cached handle and is dropped.
  // Selecting pen A and then B leaves A at 0 uses, B at 1 and `initial` unchanged.
  ++record->useCount;
  HGDIOBJ before = SelectObject(m_hdc, record->handle);
  if (selection.cached) --selection.cached->useCount;
  else selection.initial = before;
  selection.cached = record;
}

void CDC::SelectPen(const LOGPEN& description) {
  // Reading the cached description is valid at any time, because the use count held by this
  // selection keeps Flush from destroying the record.
  if (m_pen.cached && PensMatch(m_pen.cached->description, description)) return;
  Select(m_pen, FindOrCreatePen(description));
}

void CDC::SelectBrush(const LOGBRUSH& description) {
  if (m_brush.cached && BrushesMatch(m_brush.cached->description, description)) return;
  Select(m_brush, FindOrCreateBrush(description));
}

void CDC::SelectLogFont(const LOGFONTA& description) {
  if (m_font.cached && FontsMatch(m_font.cached->description, description)) return;
  Select(m_font, GetCachedFont(description));
}

void CDC::SelectBitmap(HBITMAP bitmap) {
  HGDIOBJ before = SelectObject(m_hdc, bitmap);
  // Only the first call sees the bitmap that the context came with; later ones get back a bitmap
  // selected here, which must not replace it. Bitmaps are not cached or counted, so their owner
  // must keep them alive while they are selected.
  if (!m_bitmapSelected) {
    m_initialBitmap = before;
    m_bitmapSelected = true;
  }
}

HDC CDC::Detach() {
  // The original object goes back in before the count drops, so a record that Flush may delete is
  // no longer selected here. Clearing `cached` makes a second Detach do nothing for this
  // selection.
  auto restore = [this](auto& selection) {
    if (!selection.cached) return;
    SelectObject(m_hdc, selection.initial);
    --selection.cached->useCount;
    selection.cached = nullptr;
    selection.initial = nullptr;
  };
  restore(m_pen);
  restore(m_brush);
  if (m_bitmapSelected && m_initialBitmap) SelectObject(m_hdc, m_initialBitmap);
  m_bitmapSelected = false;
  m_initialBitmap = nullptr;
  restore(m_font);
  // The caller receives the handle and with it the duty to release it. The wrapper is left with
  // null, so its destructor does nothing more.
  HDC hdc = m_hdc;
  m_hdc = nullptr;
  return hdc;
}

void SelectLogFont(CDC& dc, const LOGFONTA& description) { dc.SelectLogFont(description); }

// Drawing wrappers

void CDC::Rectangle(const CRect& r) { ::Rectangle(m_hdc, r.left, r.top, r.right, r.bottom); }
void CDC::Ellipse(const CRect& r) { ::Ellipse(m_hdc, r.left, r.top, r.right, r.bottom); }
void CDC::RoundRect(const CRect& r, int32_t corner) { ::RoundRect(m_hdc, r.left, r.top, r.right, r.bottom, corner, corner); }

void CDC::Polygon(const CPoint* points, int count) {
  if (!points || count < 1) return;
  std::vector<POINT> buffer(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) buffer[static_cast<size_t>(i)] = {ClampToInt(points[i].x), ClampToInt(points[i].y)};
  ::Polygon(m_hdc, buffer.data(), count);
}

void CDC::Arc(const CRect& r, CPoint start, CPoint end) {
  ::Arc(m_hdc, r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
}

void CDC::MoveTo(CPoint p, CPoint* previous) {
  // Starts at zero, so `previous` receives (0, 0) if the call fails.
  POINT before{};
  ::MoveToEx(m_hdc, p.x, p.y, &before);
  if (previous) *previous = {before.x, before.y};
}

void CDC::LineTo(CPoint p) { ::LineTo(m_hdc, p.x, p.y); }

namespace {

// The brush exists only for the duration of `call`, which must not keep it. It goes to GDI as an
// argument, so neither the brush selected in the context nor the brush cache is touched.
template <class Call>
void WithBrush(const LOGBRUSH& description, Call call) {
  HBRUSH brush = CreateBrushIndirect(&description);
  call(brush);
  DeleteObject(brush);
}

RECT ToRECT(const CRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void CDC::FrameRect(const CRect& r, const LOGBRUSH& brush) {
  RECT rect = ToRECT(r);
  WithBrush(brush, [&](HBRUSH b) { ::FrameRect(m_hdc, &rect, b); });
}

void CDC::FillRect(const CRect& r, const LOGBRUSH& brush) {
  RECT rect = ToRECT(r);
  // GDI leaves out the right and bottom edges: a rectangle from 0 to 10 fills the pixels 0 to 9.
  WithBrush(brush, [&](HBRUSH b) { ::FillRect(m_hdc, &rect, b); });
}

void CDC::InvertRect(const CRect& r) {
  RECT rect = ToRECT(r);
  ::InvertRect(m_hdc, &rect);
}

void CDC::FrameRegion(HRGN region, const LOGBRUSH& brush, int32_t width, int32_t height) {
  WithBrush(brush, [&](HBRUSH b) { ::FrameRgn(m_hdc, region, b, width, height); });
}

void CDC::FillRegion(HRGN region, const LOGBRUSH& brush) {
  WithBrush(brush, [&](HBRUSH b) { ::FillRgn(m_hdc, region, b); });
}

bool CDC::IsRectVisible(const CRect& r) const {
  RECT rect = ToRECT(r);
  return ::RectVisible(m_hdc, &rect) != 0;
}

bool CDC::IsPointVisible(CPoint p) const { return ::PtVisible(m_hdc, p.x, p.y) != 0; }

void CDC::BitBlt(const CRect& d, HDC source, CPoint from, DWORD rop) {
  ::BitBlt(m_hdc, d.left, d.top, d.Width(), d.Height(), source, from.x, from.y, rop);
}

void CDC::StretchBlt(const CRect& d, HDC source, const CRect& from, DWORD rop) {
  ::StretchBlt(m_hdc, d.left, d.top, d.Width(), d.Height(), source, from.left, from.top, from.Width(), from.Height(), rop);
}

void CDC::ScrollDC(int32_t dx, int32_t dy, const CRect* scroll, const CRect* clip, HRGN update, CRect* updateRect) {
  // A null `scroll` or `clip` is passed on as null, not as an empty rectangle, which would mean
  // something else to GDI.
  RECT s = scroll ? ToRECT(*scroll) : RECT{}, c = clip ? ToRECT(*clip) : RECT{}, u{};
  ::ScrollDC(m_hdc, dx, dy, scroll ? &s : nullptr, clip ? &c : nullptr, update, &u);
  if (updateRect) *updateRect = {u.left, u.top, u.right, u.bottom};
}

// Moves the origin relative to where it is, so repeated calls add up; SetViewportOrg replaces it.
// Both hand back the former origin, with which a caller can restore it.
void CDC::OffsetViewportOrg(int32_t dx, int32_t dy, CPoint* previous) {
  POINT before{};
  ::OffsetViewportOrgEx(m_hdc, dx, dy, &before);
  if (previous) *previous = {before.x, before.y};
}

CPoint CDC::SetViewportOrg(CPoint origin) {
  POINT before{};
  ::SetViewportOrgEx(m_hdc, origin.x, origin.y, &before);
  return {before.x, before.y};
}

void CDC::TextOut(CPoint p, const char* text, int length) { ::TextOutA(m_hdc, p.x, p.y, text, length); }
// The length counts UTF-16 units, so a character outside the basic plane counts as two.
void CDC::TextOut(CPoint p, const char16_t* text, int length) { ::TextOutW(m_hdc, p.x, p.y, text, length); }

// Measures with the font selected at the moment, so SelectLogFont has to come first. A failed call
// gives (0, 0).
CPoint CDC::GetTextExtent(const char* text, int length) const {
  SIZE size{};
  ::GetTextExtentPoint32A(m_hdc, text, length, &size);
  return {size.cx, size.cy};
}

CPoint CDC::GetTextExtent(const char16_t* text, int length) const {
  SIZE size{};
  ::GetTextExtentPoint32W(m_hdc, text, length, &size);
  return {size.cx, size.cy};
}

bool CDC::GetObject(HGDIOBJ handle, LOGPEN& pen) {
  // True only when GDI filled the whole structure; on false the contents of `pen` must not be
  // used.
  return GetObjectA(handle, sizeof pen, &pen) == static_cast<int>(sizeof pen);
}

bool CDC::GetObject(HGDIOBJ handle, LOGBRUSH& brush) {
  return GetObjectA(handle, sizeof brush, &brush) == static_cast<int>(sizeof brush);
}

// Screen and monitors: there is no display, only the pseudo-monitor.

void GetScreenInfo(SScreenInfo& info) {
  HDC hdc = CreateCompatibleDC(nullptr);
  int colours = GetDeviceCaps(hdc, NUMCOLORS);
  // Two colours give class 0, 3 to 256 give 1, and everything else gives 2. That includes the -1
  // which GetDeviceCaps returns for devices with more than 8 bits per pixel.
  info.colourClass = colours == 2 ? 0 : colours >= 3 && colours <= 256 ? 1 : 2;
  info.pixelsPerInch = GetDeviceCaps(hdc, LOGPIXELSX);
  info.reserved1 = info.reserved2 = 0;
  info.width = GetDeviceCaps(hdc, HORZRES);
  info.height = GetDeviceCaps(hdc, VERTRES);
  DeleteDC(hdc);
}

// The rectangle plays no part: there is one monitor, and its work area is the full screen starting
// at (0, 0).
void GetMonitorInfoForRect(const CRect&, SMonitorInfo& info) {
  SScreenInfo screen;
  GetScreenInfo(screen);
  info.colourClass = screen.colourClass;
  info.pixelsPerInch = screen.pixelsPerInch;
  info.workArea = {0, 0, screen.width, screen.height};
}

// Regions

void OffsetRegion(HRGN region, CPoint by) { OffsetRgn(region, by.x, by.y); }

void RegionToDevice(HRGN region, const CCoordSys& coordinates) {
  // Shifts the region by the device position of logical (0, 0) and does not scale it. With logical
  // origin (30, 40), device origin (0, 0) and equal units, it moves by (-30, -40).
  OffsetRegion(region, {coordinates.LogicalToDeviceX(0), coordinates.LogicalToDeviceY(0)});
}

HRGN CreateRectRegion(const CRect& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }
HRGN CreateEmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

HRGN CopyRegion(HRGN region) {
  // CombineRgn writes into a region that already exists, so an empty one is made first. The caller
  // owns the copy and frees it with DeleteRegion.
  HRGN copy = CreateEmptyRegion();
  CombineRgn(copy, region, nullptr, RGN_COPY);
  return copy;
}

void DeleteRegion(HRGN& region) {
  if (region) DeleteObject(region);
  // Clearing the caller's handle makes a second call harmless.
  region = nullptr;
}

CClipSaver::CClipSaver(CCanvas& canvas, HDC hdc, const CRect& clip) : m_hdc(hdc) {
  // The old clip must be fetched before SelectClipRgn replaces it.
  Keep();
  CRect device = canvas.LogicalToDeviceRect(clip);
  HRGN region = CreateRectRegion(device);
  SelectClipRgn(m_hdc, region);
  // SelectClipRgn works with a copy of the region, so this one can be deleted at once.
  DeleteRegion(region);
}

CClipSaver::CClipSaver(CCanvas& canvas, HDC hdc, HRGN clip) : m_hdc(hdc) {
  Keep();
  // RegionToDevice moves a region in place, so it works on a copy and the caller's region stays
  // where it was.
  HRGN region = CopyRegion(clip);
  RegionToDevice(region, canvas);
  SelectClipRgn(m_hdc, region);
  DeleteRegion(region);
}

void CClipSaver::Keep() {
  m_kept = CreateEmptyRegion();
  // GetClipRgn returns 1 only if the context has a clip region; on 0 or -1, m_kept remains empty.
  m_hadClip = GetClipRgn(m_hdc, m_kept) == 1;
}

CClipSaver::~CClipSaver() {
  // Null removes clipping altogether. Selecting the empty m_kept for a context that had no clip
  // region would instead hide all later drawing.
  SelectClipRgn(m_hdc, m_hadClip ? m_kept : nullptr);
  DeleteRegion(m_kept);
}

CMemDC::CMemDC() : CDC(CreateCompatibleDC(nullptr)) {}

CMemDC::~CMemDC() {
  // Detach must run before DeleteDC, as it still selects the original objects back into the
  // context. It also clears the handle, so the base destructor that follows finds null and does
  // not touch the deleted context.
  if (HDC hdc = Detach()) DeleteDC(hdc);
}

bool CFlushIdleTask::RunPass(uint32_t, uint32_t) {
  FlushGDICaches();
  return false;
}

CGDICacheFlusher::CGDICacheFlusher() {
  // Without a module no idle task is added, and this object then has no effect on the caches.
  if (CExecModule* module = GetExecModule()) module->AddIdleTask(new CFlushIdleTask(this));
}

}  // namespace Ulvo

// graphics/canvas/DC.cpp: the device-context wrapper, its selections and the process-wide
// caches of GDI pens, brushes and fonts.

#include "graphics/canvas/DC.h"

#include <cstring>
#include <memory>
#include <vector>

#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"

namespace Ulvo {
namespace {

// One cache per kind: records in creation order, each owning its GDI object.
template <class Record>
class TGdiCache {
 public:
  static constexpr size_t kGrowth = 20;

  ~TGdiCache() {
    for (auto& r : m_records) DeleteObject(r->handle);
  }

  template <class Match, class Create, class Description>
  Record* FindOrCreate(const Description& description, Match match, Create create) {
    for (auto& r : m_records)
      if (match(r->description, description)) return r.get();
    auto record = std::make_unique<Record>();
    record->handle = create(&description);
    // Read the description back, as GDI stores it (a pen's y width is dropped).
    if (GetObjectA(record->handle, sizeof record->description, &record->description) == 0)
      record->description = description;
    if (m_records.size() == m_records.capacity()) m_records.reserve(m_records.size() + kGrowth);
    m_records.push_back(std::move(record));
    return m_records.back().get();
  }

  void Flush() {
    for (size_t i = m_records.size(); i-- > 0;) {
      if (m_records[i]->useCount >= 1) continue;
      DeleteObject(m_records[i]->handle);
      m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  int Count() const { return static_cast<int>(m_records.size()); }

 private:
  std::vector<std::unique_ptr<Record>> m_records;
};

TGdiCache<CCachedPen>& PenCache() {
  static TGdiCache<CCachedPen> cache;
  return cache;
}
TGdiCache<CCachedBrush>& BrushCache() {
  static TGdiCache<CCachedBrush> cache;
  return cache;
}
TGdiCache<CCachedFont>& FontCache() {
  static TGdiCache<CCachedFont> cache;
  return cache;
}

}  // namespace

bool PensMatch(const LOGPEN& a, const LOGPEN& b) {
  if (a.lopnStyle != b.lopnStyle) return false;
  return a.lopnStyle == PS_NULL || (a.lopnColor == b.lopnColor && a.lopnWidth.x == b.lopnWidth.x);
}

bool BrushesMatch(const LOGBRUSH& a, const LOGBRUSH& b) {
  if (a.lbStyle != b.lbStyle) return false;
  switch (a.lbStyle) {
    case BS_SOLID: return a.lbColor == b.lbColor;
    case BS_NULL: return true;
    case 3: return a.lbHatch == b.lbHatch;  // BS_PATTERN
    default: return a.lbColor == b.lbColor && a.lbHatch == b.lbHatch;
  }
}

bool FontsMatch(const LOGFONTA& a, const LOGFONTA& b) {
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
  if (m_hdc) Detach();
}

template <class Record>
void CDC::Select(SSelection<Record>& selection, Record* record) {
  ++record->useCount;
  HGDIOBJ before = SelectObject(m_hdc, record->handle);
  if (selection.cached) --selection.cached->useCount;
  else selection.initial = before;
  selection.cached = record;
}

void CDC::SelectPen(const LOGPEN& description) {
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
  if (!m_bitmapSelected) {
    m_initialBitmap = before;
    m_bitmapSelected = true;
  }
}

HDC CDC::Detach() {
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
  HDC hdc = m_hdc;
  m_hdc = nullptr;
  return hdc;
}

void SelectLogFont(CDC& dc, const LOGFONTA& description) { dc.SelectLogFont(description); }

CMemDC::CMemDC() : CDC(CreateCompatibleDC(nullptr)) {}

CMemDC::~CMemDC() {
  if (HDC hdc = Detach()) DeleteDC(hdc);
}

bool CFlushIdleTask::RunPass(uint32_t, uint32_t) {
  FlushGDICaches();
  return false;
}

CGDICacheFlusher::CGDICacheFlusher() {
  if (CExecModule* module = GetExecModule()) module->AddIdleTask(new CFlushIdleTask(this));
}

}  // namespace Ulvo

// platform/GdiDC.cpp: device contexts and the life of GDI objects: creation and deletion of
// memory device contexts, selection, stock objects, handle checks and GetObjectA.

#include "platform/internal/GdiObjects.h"

#include <cstring>
#include <unordered_set>

namespace Platform::Gdi {
namespace {

// Handles are checked against these sets, so that a stale or foreign handle fails the call
// as in GDI instead of being followed.
std::unordered_set<const HGDIOBJ__*>& LiveObjects() {
  static std::unordered_set<const HGDIOBJ__*> objects;
  return objects;
}

std::unordered_set<const HDC__*>& LiveDCs() {
  static std::unordered_set<const HDC__*> dcs;
  return dcs;
}

SObjectState* StateOf(HGDIOBJ object) {
  if (!object || !LiveObjects().count(object)) return nullptr;
  return dynamic_cast<SObjectState*>(object);
}

template <class T>
void Select(T*& slot, T* object) {
  ++object->selections;
  if (slot) --slot->selections;
  slot = object;
}

}  // namespace

void AddLiveObject(HGDIOBJ object) { LiveObjects().insert(object); }

CDeviceContext* AsDeviceContext(HDC hdc) {
  if (!hdc || !LiveDCs().count(hdc)) return nullptr;
  return dynamic_cast<CDeviceContext*>(hdc);
}

CFontObject* AsFont(HGDIOBJ object) { return StateOf(object) ? dynamic_cast<CFontObject*>(object) : nullptr; }

CFontObject* StockFont(int which) {
  auto make = [](LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    CFontObject* font = AsFont(CreateFontIndirectA(&lf));
    font->stock = true;
    return font;
  };
  static CFontObject* systemFont = make(16);
  static CFontObject* guiFont = make(-11);
  return which == DEFAULT_GUI_FONT ? guiFont : systemFont;
}

}  // namespace Platform::Gdi

using namespace Platform::Gdi;

HDC CreateCompatibleDC(HDC) {
  auto* dc = new CDeviceContext;
  Select(dc->font, StockFont(SYSTEM_FONT));
  LiveDCs().insert(dc);
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  LiveDCs().erase(hdc);
  --dc->font->selections;
  delete dc;
  return 1;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !StateOf(object)) return nullptr;
  if (CFontObject* font = dynamic_cast<CFontObject*>(object)) {
    CFontObject* before = dc->font;
    Select(dc->font, font);
    return before;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  SObjectState* state = StateOf(object);
  if (!state) return 0;
  if (state->stock) return 1;
  if (state->selections > 0) return 0;
  LiveObjects().erase(object);
  delete object;
  return 1;
}

HGDIOBJ GetStockObject(int which) {
  switch (which) {
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: return StockFont(which);
    default: return nullptr;
  }
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
  if (CFontObject* font = AsFont(object)) {
    int needed = static_cast<int>(sizeof(LOGFONTA));
    if (!buffer) return needed;
    if (size < needed) return 0;
    std::memcpy(buffer, &font->logFont, sizeof(LOGFONTA));
    return needed;
  }
  return 0;
}

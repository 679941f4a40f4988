// platform/GdiDC.cpp: device contexts and the life of GDI objects: creation and deletion of
// memory device contexts, selection, stock objects, handle checks and GetObjectA.

#include "platform/internal/GdiObjects.h"

#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>

namespace Platform::Gdi {
namespace {

// Handles are checked against these sets, so that a stale or foreign handle fails the call
// as in GDI instead of being followed.
// They are never destroyed: objects cached by the engine are deleted by exit-time destructors
// that may run after this file's statics would have been.
std::unordered_set<const HGDIOBJ__*>& LiveObjects() {
  // Built on the first call, so objects registered while other files' statics are still being set
  // up already find the set in place.
  static auto* objects = new std::unordered_set<const HGDIOBJ__*>;
  return *objects;
}

// Device contexts have a set of their own, so a device context handle is looked up here and an
// object handle in LiveObjects; neither check can answer for the other.
std::unordered_set<const HDC__*>& LiveDCs() {
  static auto* dcs = new std::unordered_set<const HDC__*>;
  return *dcs;
}

constexpr int kStockBitmap = 21;  // DEFAULT_BITMAP

// Fills logPen for a pen and logBrush for any other type; if constexpr drops the other branch,
// which would not compile for T. The stock flag makes DeleteObject leave the object alone.
template <class T, class Description>
T* MakeStock(const Description& description) {
  auto object = std::make_unique<T>();
  if constexpr (std::is_same_v<T, CPenObject>) object->logPen = description;
  else object->logBrush = description;
  object->stock = true;
  return RegisterObject(std::move(object));
}

// Anything other than WHITE_PEN and NULL_PEN answers the black pen. The first call makes all
// three, and later calls hand out the same objects.
CPenObject* StockPen(int which) {
  static CPenObject* const kBlack = MakeStock<CPenObject>(LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 0)});
  static CPenObject* const kWhite = MakeStock<CPenObject>(LOGPEN{PS_SOLID, {0, 0}, RGB(255, 255, 255)});
  static CPenObject* const kNull = MakeStock<CPenObject>(LOGPEN{PS_NULL, {0, 0}, 0});
  return which == WHITE_PEN ? kWhite : which == NULL_PEN ? kNull : kBlack;
}

// Here the fallback is the white brush, the one a new device context starts with.
CBrushObject* StockBrush(int which) {
  static CBrushObject* const kWhite = MakeStock<CBrushObject>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
  static CBrushObject* const kBlack = MakeStock<CBrushObject>(LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0});
  static CBrushObject* const kNull = MakeStock<CBrushObject>(LOGBRUSH{BS_NULL, 0, 0});
  return which == BLACK_BRUSH ? kBlack : which == NULL_BRUSH ? kNull : kWhite;
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing and the answer
// is 0, never a partial copy; in a larger one the bytes past the description stay untouched.
template <class T>
int CopyDescription(const T& description, int size, void* buffer) {
  int needed = static_cast<int>(sizeof(T));
  if (!buffer) return needed;
  if (size < needed) return 0;
  std::memcpy(buffer, &description, sizeof(T));
  return needed;
}

// The object as the given final type, or null. A comparison of dynamic types is all it takes
// for a final class, where dynamic_cast would walk the class hierarchy at each handle check.
template <class T, class Handle>
T* Exactly(Handle* object) {
  static_assert(std::is_final_v<T>);
  // typeid reads the object itself, so the handle must be non-null and already found in a live set
  // before it comes here.
  return typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

// The set lookup compares only the pointer value, and the object is read after it has been found.
// That order lets a stale handle end in null without being followed.
SObjectState* StateOf(HGDIOBJ object) {
  if (!object || !LiveObjects().count(object)) return nullptr;
  if (auto* font = Exactly<CFontObject>(object)) return font;
  if (auto* bitmap = Exactly<CBitmapObject>(object)) return bitmap;
  if (auto* pen = Exactly<CPenObject>(object)) return pen;
  if (auto* brush = Exactly<CBrushObject>(object)) return brush;
  if (auto* region = Exactly<CRegionObject>(object)) return region;
  return nullptr;
}

// The count covers every slot that refers to the object, in current and in saved states alike;
// DeleteObject refuses while it is above 0.
template <class T>
void Hold(T* object) {
  if (object) ++object->selections;
}

template <class T>
void Release(T* object) {
  if (object) --object->selections;
}

// Overload resolution prefers this to the template for bitmaps. It takes no null, since a device
// context always has a bitmap. A stock bitmap gets no owner, so many device contexts can hold it
// at once.
void Hold(CBitmapObject* bitmap, HDC__* dc) {
  ++bitmap->selections;
  if (!bitmap->stock) bitmap->selectedInto = dc;
}

// The owner is forgotten only with the last hold. A bitmap selected and then saved by SaveDC
// counts 2; selecting another leaves 1, and it still belongs to this device context.
void Release(CBitmapObject* bitmap) {
  if (--bitmap->selections <= 0) bitmap->selectedInto = nullptr;
}

void HoldAll(const SDCState& s, HDC__* dc) {
  Hold(s.font);
  Hold(s.pen);
  Hold(s.brush);
  Hold(s.bitmap, dc);
}

void ReleaseAll(const SDCState& s) {
  Release(s.font);
  Release(s.pen);
  Release(s.brush);
  Release(s.bitmap);
}

// A single black pixel: make_unique zeroes the four bytes, and bit 0 is the first entry of the
// colour table.
CBitmapObject* StockBitmap() {
  static CBitmapObject* const kBitmap = [] {
    auto bitmap = std::make_unique<CBitmapObject>();
    bitmap->width = bitmap->height = 1;
    bitmap->bitsPerPixel = 1;
    bitmap->stride = 4;
    bitmap->owned = std::make_unique<uint8_t[]>(4);
    bitmap->pixels = bitmap->owned.get();
    bitmap->colours = {RGB(0, 0, 0), RGB(255, 255, 255)};
    bitmap->stock = true;
    return RegisterObject(std::move(bitmap));
  }();
  return kBitmap;
}

}  // namespace

// Until an object has passed through here, StateOf treats its handle as dead; DeleteObject takes
// it out again.
void AddLiveObject(HGDIOBJ object) { LiveObjects().insert(object); }

CDeviceContext* AsDeviceContext(HDC hdc) {
  if (!hdc || !LiveDCs().count(hdc)) return nullptr;
  return Exactly<CDeviceContext>(hdc);
}

// StateOf settles that the handle is live, Exactly that it has the wanted type: a live pen given
// to AsFont yields null. The four functions below work the same way.
CFontObject* AsFont(HGDIOBJ object) { return StateOf(object) ? Exactly<CFontObject>(object) : nullptr; }
CPenObject* AsPen(HGDIOBJ object) { return StateOf(object) ? Exactly<CPenObject>(object) : nullptr; }
CBrushObject* AsBrush(HGDIOBJ object) { return StateOf(object) ? Exactly<CBrushObject>(object) : nullptr; }
CBitmapObject* AsBitmap(HGDIOBJ object) { return StateOf(object) ? Exactly<CBitmapObject>(object) : nullptr; }
CRegionObject* AsRegion(HGDIOBJ object) { return StateOf(object) ? Exactly<CRegionObject>(object) : nullptr; }

CFontObject* StockFont(int which) {
  auto make = [](LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Mapped when first drawn with or measured.
    CFontObject* font = RegisterObject(std::make_unique<CFontObject>(lf));
    font->stock = true;
    return font;
  };
  // Each made when first asked for: every memory DC starts with the system font, few programs
  // ask for the other.
  if (which == DEFAULT_GUI_FONT) {
    // In a LOGFONT a negative height is the character height, while a positive one, as for the
    // system font below, is the cell height including internal leading.
    static CFontObject* guiFont = make(-11);
    return guiFont;
  }
  static CFontObject* systemFont = make(16);
  return systemFont;
}

}  // namespace Platform::Gdi

using namespace Platform::Gdi;

// The argument is ignored. Every slot starts with a stock object and SelectObject only ever puts
// in a live one, so code that uses the state need not test the slots for null.
HDC CreateCompatibleDC(HDC) {
  auto* dc = new CDeviceContext;
  dc->state.font = StockFont(SYSTEM_FONT);
  dc->state.pen = StockPen(BLACK_PEN);
  dc->state.brush = StockBrush(WHITE_BRUSH);
  dc->state.bitmap = StockBitmap();
  HoldAll(dc->state, dc);
  LiveDCs().insert(dc);
  return dc;
}

// Each saved level has holds of its own, so these are released along with the current ones. The
// objects themselves live on and can be deleted once nothing else holds them.
BOOL DeleteDC(HDC hdc) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  LiveDCs().erase(hdc);
  ReleaseAll(dc->state);
  for (const SDCState& s : dc->saved) ReleaseAll(s);
  delete dc;
  return 1;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !StateOf(object)) return nullptr;
  auto swap = [](auto*& slot, auto* chosen) -> HGDIOBJ {
    auto* before = slot;
    // Holding before releasing keeps the count from touching 0 when the object is already in the
    // slot: 1, 2, then 1 again.
    Hold(chosen);
    Release(before);
    slot = chosen;
    return before;
  };
  SDCState& s = dc->state;
  if (auto* font = Exactly<CFontObject>(object)) return swap(s.font, font);
  if (auto* pen = Exactly<CPenObject>(object)) return swap(s.pen, pen);
  if (auto* brush = Exactly<CBrushObject>(object)) return swap(s.brush, brush);
  if (auto* bitmap = Exactly<CBitmapObject>(object)) {
    // A bitmap belongs to one device context at a time, even when that one keeps it only in a
    // saved state. Selecting it again into the same device context is allowed.
    if (bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
    CBitmapObject* before = s.bitmap;
    Hold(bitmap, dc);
    Release(before);
    s.bitmap = bitmap;
    // A new bitmap brings no clip region of the old one's size.
    s.hasClip = false;
    s.clip.clear();
    return before;
  }
  // A live region ends here, as the state has no slot for it; clipping is set through
  // SelectClipRgn.
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return nullptr;
  switch (kind) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
  }
}

int SaveDC(HDC hdc) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  // The current state and its saved copy each need a hold, so every object gains one. Depths count
  // from 1, which leaves 0 to mean failure.
  HoldAll(dc->state, dc);
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  int depth = static_cast<int>(dc->saved.size());
  // With three saved levels, -1 gives 3 + (-1) + 1 = 3, the newest, and -3 gives 1, the oldest. -4
  // gives 0 and is refused, as is a level of 0.
  int target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return 0;
  while (static_cast<int>(dc->saved.size()) > target) {
    ReleaseAll(dc->saved.back());
    dc->saved.pop_back();
  }
  // Only the outgoing state is released. The holds that SaveDC took pass to the current state with
  // the move, so holding again would leave the objects undeletable. Afterwards the depth is target
  // - 1.
  ReleaseAll(dc->state);
  dc->state = std::move(dc->saved.back());
  dc->saved.pop_back();
  return 1;
}

BOOL DeleteObject(HGDIOBJ object) {
  SObjectState* state = StateOf(object);
  if (!state) return 0;
  // Deleting a stock object reports success and does nothing, so callers need not know where a
  // handle came from.
  if (state->stock) return 1;
  if (state->selections > 0) return 0;
  // The handle leaves the set before the memory goes, so a second DeleteObject on it fails in
  // StateOf.
  LiveObjects().erase(object);
  delete object;
  return 1;
}

HGDIOBJ GetStockObject(int which) {
  switch (which) {
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: return StockFont(which);
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: return StockPen(which);
    case WHITE_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: return StockBrush(which);
    case kStockBitmap: return StockBitmap();
    default: return nullptr;
  }
}

HPEN CreatePenIndirect(const LOGPEN* description) {
  if (!description) return nullptr;
  auto pen = std::make_unique<CPenObject>();
  pen->logPen = *description;
  // GDI uses only the x part of a pen's width; with y cleared, GetObjectA gives back 0 there
  // whatever the caller passed.
  pen->logPen.lopnWidth.y = 0;
  return RegisterObject(std::move(pen));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* description) {
  if (!description) return nullptr;
  auto brush = std::make_unique<CBrushObject>();
  brush->logBrush = *description;
  return RegisterObject(std::move(brush));
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
  if (!StateOf(object)) return 0;
  if (auto* font = Exactly<CFontObject>(object)) return CopyDescription(font->logFont, size, buffer);
  if (auto* pen = Exactly<CPenObject>(object)) return CopyDescription(pen->logPen, size, buffer);
  if (auto* brush = Exactly<CBrushObject>(object)) return CopyDescription(brush->logBrush, size, buffer);
  if (auto* bitmap = Exactly<CBitmapObject>(object)) {
    // The row size given is the word-aligned one, while the rows behind the pixel pointer lie
    // stride bytes apart.
    BITMAP description{0, bitmap->width, bitmap->height, static_cast<LONG>(bitmap->WordAlignedRowBytes()), 1,
                       static_cast<WORD>(bitmap->bitsPerPixel), bitmap->pixels};
    return CopyDescription(description, size, buffer);
  }
  return 0;
}

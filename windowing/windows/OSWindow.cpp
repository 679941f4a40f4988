// windowing/windows/OSWindow.cpp: the window-handle holder's operations and its child walks.

#include "windowing/windows/OSWindow.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/canvas/CoordSys.h"
#include "framework/config/VarList.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/GdiDraw.h"
#include "platform/Kernel.h"
#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Wraps the Win32 calls on one window handle. Three fields carry the state: the handle, whether
// the holder must destroy it, and a font that the holder deletes itself. Geometry, text and font
// calls go straight to the handle, while the walks pass child or thread windows to a visitor
// through temporary holders that own nothing. Property removal and placeholder substitution are
// such visitors. Subclassing keeps the replaced procedure in a window property, where the
// forwarding call looks it up.
CRect ToRect(const RECT& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// The data must be a CVisitor pointer, as Walk passes it. The holder does not own the window, so
// its end after the visit leaves the window alive.
BOOL VisitOne(HWND window, LPARAM data) {
  COSWindow holder(window);
  return reinterpret_cast<COSWindow::CVisitor*>(data)->Visit(holder) ? 1 : 0;
}

/// Collects the names first: removing while the walk runs would change what it walks.
BOOL CollectQXName(HWND, char* name, void*, ULONG_PTR data) {
  // The prefix takes in kOriginalProcedureProperty but not "QXObj_CWindow", whose third character
  // is O, so a CWindow stays linked to its window.
  if (name && std::strncmp(name, "QX_", 3) == 0) {
    reinterpret_cast<std::vector<std::string>*>(data)->emplace_back(name);
  }
  return 1;
}

void RemoveQXPropsOf(HWND window) {
  std::vector<std::string> names;
  EnumPropsExA(window, &CollectQXName, reinterpret_cast<ULONG_PTR>(&names));
  // Only the property entries go; the values that RemovePropA returns are dropped, and nothing
  // they point to is freed.
  for (const std::string& name : names) RemovePropA(window, name.c_str());
}

class CRemoveQXPropsVisitor : public COSWindow::CVisitor {
 public:
  bool Visit(COSWindow& window) override {
    RemoveQXPropsOf(window.GetHandle());
    return true;
  }
};

class CSubstituteTextVisitor : public COSWindow::CVisitor {
 public:
  explicit CSubstituteTextVisitor(const CVarList& variables) : m_variables(variables) {}
  bool Visit(COSWindow& window) override {
    CString text = window.GetText();
    // The text is written back only when something was replaced, which spares the other windows a
    // needless text change.
    if (m_variables.Substitute(text) > 0) window.SetText(text.GetText());
    return true;
  }

 private:
  // Held by reference, so the variables must outlive the visitor.
  const CVarList& m_variables;
};

}  // namespace

// The source is left with no window, no ownership and no font, so its destructor releases nothing.
COSWindow::COSWindow(COSWindow&& other) noexcept
    : m_window(std::exchange(other.m_window, nullptr)),
      m_owns(std::exchange(other.m_owns, false)),
      m_font(std::exchange(other.m_font, nullptr)) {}

COSWindow& COSWindow::operator=(COSWindow&& other) noexcept {
  // Without this test, assigning a holder to itself would destroy its own window and font before
  // taking them over.
  if (this != &other) {
    if (m_owns && m_window) DestroyWindow(m_window);
    if (m_font) DeleteObject(m_font);
    m_window = std::exchange(other.m_window, nullptr);
    m_owns = std::exchange(other.m_owns, false);
    m_font = std::exchange(other.m_font, nullptr);
  }
  return *this;
}

// The window goes before the font, so an owned window never outlives the font it draws with. The
// font is deleted even when the window is not owned.
COSWindow::~COSWindow() {
  if (m_owns && m_window) DestroyWindow(m_window);
  if (m_font) DeleteObject(m_font);
}

bool COSWindow::Create(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                       int height, HWND parent, void* menuOrId, void* instance, void* param) {
  HWND window = CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menuOrId,
                                instance ? instance : Platform::GetMainModuleHandle(), param);
  // The window procedure may have taken the handle already (at WM_CREATE).
  if (window) SetHandle(window, false);
  return window != nullptr;
}

// Destroys the window whether or not it is owned. DestroyWindow sends WM_DESTROY before it
// returns, so a window procedure may already have cleared the handle here. The font stays until it
// is replaced or the holder ends.
void COSWindow::Destroy() {
  if (m_window) DestroyWindow(m_window);
  m_window = nullptr;
  m_owns = false;
}

void COSWindow::Show(int command) const { ShowWindow(m_window, command); }
bool COSWindow::IsVisible() const { return IsWindowVisible(m_window) != 0; }
bool COSWindow::IsChild(HWND window) const { return ::IsChild(m_window, window) != 0; }
bool COSWindow::IsZoomed() const { return ::IsZoomed(m_window) != 0; }
bool COSWindow::IsIconic() const { return ::IsIconic(m_window) != 0; }

CRect COSWindow::GetClientRect() const {
  RECT r{};
  ::GetClientRect(m_window, &r);
  return ToRect(r);
}

CRect COSWindow::GetWindowRect() const {
  RECT r{};
  ::GetWindowRect(m_window, &r);
  HWND parent = ::GetParent(m_window);
  // GetParent also returns the owner of a popup, so the style decides: only a true child is
  // converted. With the parent's client origin at screen (200, 150), a child at (210, 170) to
  // (310, 200) becomes (10, 20) to (110, 50).
  if (parent && (static_cast<DWORD>(GetWindowLongA(m_window, GWL_STYLE)) & WS_CHILD)) {
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, parent, corners, 2);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  }
  return ToRect(r);
}

CPoint COSWindow::ClientToScreen(CPoint point) const {
  POINT p{point.x, point.y};
  ::ClientToScreen(m_window, &p);
  return CPoint(p.x, p.y);
}

CRect COSWindow::ClientToScreen(const CRect& rect) const {
  CPoint a = ClientToScreen(TopLeft(rect)), b = ClientToScreen(BottomRight(rect));
  return CRect(a.x, a.y, b.x, b.y);
}

CPoint COSWindow::ScreenToClient(CPoint point) const {
  POINT p{point.x, point.y};
  ::ScreenToClient(m_window, &p);
  return CPoint(p.x, p.y);
}

CRect COSWindow::ScreenToClient(const CRect& rect) const {
  CPoint a = ScreenToClient(TopLeft(rect)), b = ScreenToClient(BottomRight(rect));
  return CRect(a.x, a.y, b.x, b.y);
}

void COSWindow::Move(const CRect& rect, bool repaint) const {
  MoveWindow(m_window, rect.left, rect.top, rect.Width(), rect.Height(), repaint ? 1 : 0);
}

// MoveWindow takes parent client coordinates for a child and screen coordinates otherwise, the
// same choice GetWindowRect makes, so a corner read there can be changed and passed back.
void COSWindow::MoveTo(CPoint topLeft) const {
  CRect r = GetWindowRect();
  MoveWindow(m_window, topLeft.x, topLeft.y, r.Width(), r.Height(), 1);
}

void COSWindow::ValidateRect(const CRect* rect) const {
  RECT r{};
  if (rect) r = RECT{rect->left, rect->top, rect->right, rect->bottom};
  ::ValidateRect(m_window, rect ? &r : nullptr);
}

void COSWindow::InvalidateRect(const CRect* rect, bool erase) const {
  RECT r{};
  if (rect) r = RECT{rect->left, rect->top, rect->right, rect->bottom};
  ::InvalidateRect(m_window, rect ? &r : nullptr, erase ? 1 : 0);
}

CString COSWindow::GetText() const {
  int length = GetWindowTextLengthA(m_window);
  if (length <= 0) return CString();
  // One more character than the length, for the terminating null.
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  // The reported length can exceed the real one, so the string is built from the count actually
  // copied.
  int copied = GetWindowTextA(m_window, buffer.data(), length + 1);
  return CString(buffer.data(), copied);
}

CString COSWindow::GetClassName() const {
  // Room for 100 characters and the terminating null.
  char name[101];
  int copied = GetClassNameA(m_window, name, sizeof name);
  return CString(name, copied);
}

void COSWindow::SetText(const char* text) const { SetWindowTextA(m_window, text); }

// Takes over the font: the caller must not delete it afterwards.
void COSWindow::SetFont(HFONT font, bool redraw) {
  // Setting the held font again must stop here, or the code below would delete the font the window
  // has just been given.
  if (font == m_font) return;
  SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
  // The old font is deleted only after the window has switched to the new one, so the window is
  // never left drawing with a deleted font.
  if (m_font) DeleteObject(m_font);
  m_font = font;
}

bool COSWindow::SetLogFont(const LOGFONTA& description) {
  HFONT font = CreateFontIndirectA(&description);
  if (!font) return false;
  SetFont(font, true);
  return true;
}

bool COSWindow::GetLogFont(LOGFONTA& out) const {
  // WM_GETFONT gives null for a window that uses the system font, and the result is then false.
  HFONT font = m_font ? m_font : reinterpret_cast<HFONT>(SendMessageA(m_window, WM_GETFONT, 0, 0));
  return font && GetObjectA(font, sizeof(LOGFONTA), &out) > 0;
}

void COSWindow::GetResolution(CCoordSys& out) const {
  HDC dc = m_window ? GetDC(m_window) : nullptr;
  if (!dc) {
    out = CCoordSys(0, 0, 1, 0, 0, 1);
    return;
  }
  // At 96 pixels per inch the ratio is 96 to 72, so 12 points come to 16 pixels.
  out = CCoordSys(0, 0, GetDeviceCaps(dc, LOGPIXELSY), 0, 0, 72);
  ReleaseDC(m_window, dc);
}

bool COSWindow::ChooseFont(LOGFONTA& font) const {
  CHOOSEFONTA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = m_window;
  // The dialog starts from this record and writes the choice back into it.
  choice.lpLogFont = &font;
  choice.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
  return ChooseFontA(&choice) != 0;
}

bool COSWindow::GetTextExtent(const char* text, int& width, int& height) const {
  width = height = 0;
  if (!m_window || !text) return false;
  HDC dc = GetDC(m_window);
  if (!dc) return false;
  // Without a held font, the text is measured in the font the device context already has selected.
  HGDIOBJ previous = m_font ? SelectObject(dc, m_font) : nullptr;
  SIZE size{};
  bool measured = GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size) != 0;
  if (measured) {
    // The measured size is in logical units. Both corners are converted, so that a shifted origin
    // cancels out in the subtraction, and the absolute value covers mapping modes whose axis runs
    // the other way.
    POINT corners[2] = {{0, 0}, {size.cx, size.cy}};
    LPtoDP(dc, corners, 2);
    width = std::abs(corners[1].x - corners[0].x);
    height = std::abs(corners[1].y - corners[0].y);
  }
  // The held font must be selected out before the context is released, since SetFont or the
  // destructor may delete it later.
  if (previous) SelectObject(dc, previous);
  ReleaseDC(m_window, dc);
  return measured;
}

// When the window has no such control, the result is a holder without a window, which IsValid
// reports.
COSWindow COSWindow::GetDlgItem(int id) const { return COSWindow(::GetDlgItem(m_window, id)); }

COSWindow COSWindow::GetParent() const { return COSWindow(::GetParent(m_window)); }

void COSWindow::SetFocus() const { ::SetFocus(m_window); }

void COSWindow::Enable(bool enable) const { EnableWindow(m_window, enable ? 1 : 0); }

namespace {

/// Runs an enumeration of windows with the visitor; false when the visitor stopped it.
template <class Enumerate>
bool Walk(COSWindow::CVisitor& visitor, Enumerate enumerate) {
  // Lives on the stack, which is enough because the enumeration finishes before Walk returns.
  struct SWalk {
    COSWindow::CVisitor* visitor;
    bool stopped;
  } walk{&visitor, false};
  enumerate(
      [](HWND window, LPARAM data) -> BOOL {
        auto* w = reinterpret_cast<SWalk*>(data);
        if (VisitOne(window, reinterpret_cast<LPARAM>(w->visitor))) return 1;
        // The result comes from this flag and not from the enumeration call, so a walk that finds
        // no windows still counts as complete.
        w->stopped = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&walk));
  return !walk.stopped;
}

}  // namespace

bool COSWindow::VisitChildWindows(CVisitor& visitor) const {
  return Walk(visitor, [this](WNDENUMPROC callback, LPARAM data) { EnumChildWindows(m_window, callback, data); });
}

bool COSWindow::VisitThreadWindows(CVisitor& visitor) {
  return Walk(visitor, [](WNDENUMPROC callback, LPARAM data) { EnumThreadWindows(GetCurrentThreadId(), callback, data); });
}

// Keeps one earlier procedure for each window, so a single replacement can serve many windows and
// still forward to the right one.
void COSWindow::SubclassWindow(WNDPROC procedure) const {
  auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_window, GWLP_WNDPROC));
  // Installing the same procedure twice would store it as its own original, and
  // CallOriginalWindowProc would then call it without end.
  if (!current || current == procedure) return;
  // The property is set before the switch, so that the first message to reach the new procedure
  // can already be forwarded.
  SetPropA(m_window, kOriginalProcedureProperty, reinterpret_cast<void*>(current));
  SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

LRESULT COSWindow::CallOriginalWindowProc(UINT message, WPARAM wParam, LPARAM lParam) const {
  auto original = reinterpret_cast<WNDPROC>(GetPropA(m_window, kOriginalProcedureProperty));
  return CallWindowProcA(original, m_window, message, wParam, lParam);
}

// This drops the procedure kept by SubclassWindow too, so CallOriginalWindowProc finds none on
// these windows afterwards.
void COSWindow::RemoveQXProps(bool withChildren) const {
  RemoveQXPropsOf(m_window);
  if (!withChildren) return;
  CRemoveQXPropsVisitor visitor;
  VisitChildWindows(visitor);
}

void COSWindow::SubstituteText(const CVarList& variables) const {
  CSubstituteTextVisitor visitor(variables);
  VisitChildWindows(visitor);
  // Visit needs a holder it may modify and this method is const, so a second holder that owns
  // nothing stands in for this one.
  COSWindow self(m_window);
  visitor.Visit(self);
}

}  // namespace Ulvo

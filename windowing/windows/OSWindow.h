// windowing/windows/OSWindow.h: Ulvo::COSWindow, the holder of one native window handle that
// windows, dialogs and controls share as a virtual base, with the thin operations on it and the
// visitors that walk child windows (property removal, placeholder substitution).
#pragma once

#include "graphics/canvas/Geometry.h"
#include "framework/text/String.h"
#include "platform/Window.h"

struct HFONT__;
typedef HFONT__* HFONT;
struct LOGFONTA;

namespace Ulvo {

class CCoordSys;
class CVarList;

/// The property that keeps a subclassed window's own procedure.
inline constexpr const char* kOriginalProcedureProperty = "QX_OriginalWNDPROC";

class COSWindow {
 public:
  /// Receives each window of a walk in a holder that does not own it; false stops the walk.
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    virtual bool Visit(COSWindow& window) = 0;
  };

  COSWindow() = default;
  /// A holder of a window it did not create does not own it.
  explicit COSWindow(HWND window, bool owns = false) : m_window(window), m_owns(owns) {}
  COSWindow(COSWindow&& other) noexcept;
  COSWindow& operator=(COSWindow&& other) noexcept;
  COSWindow(const COSWindow&) = delete;
  COSWindow& operator=(const COSWindow&) = delete;
  /// Destroys an owned window; deletes the font the holder made.
  virtual ~COSWindow();

  HWND GetHandle() const { return m_window; }
  /// Takes another handle (the current one is not destroyed).
  void SetHandle(HWND window, bool owns) {
    m_window = window;
    m_owns = owns;
  }
  bool IsValid() const { return m_window != nullptr; }

  /// CreateWindowExA with the program module when `instance` is null; the holder takes the new
  /// handle without owning it. False when the window cannot be made.
  bool Create(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
              int height, HWND parent, void* menuOrId, void* instance = nullptr, void* param = nullptr);
  void Destroy();

  void Show(int command) const;
  bool IsVisible() const;
  bool IsChild(HWND window) const;
  bool IsZoomed() const;
  bool IsIconic() const;

  CRect GetClientRect() const;
  /// Screen coordinates, or the parent's client coordinates for a child window.
  CRect GetWindowRect() const;
  CPoint ClientToScreen(CPoint point) const;
  CRect ClientToScreen(const CRect& rect) const;
  CPoint ScreenToClient(CPoint point) const;
  CRect ScreenToClient(const CRect& rect) const;
  void Move(const CRect& rect, bool repaint) const;
  /// Keeps the size; the corner is in the coordinates of GetWindowRect.
  void MoveTo(CPoint topLeft) const;
  /// Null: the whole client area.
  void ValidateRect(const CRect* rect) const;
  void InvalidateRect(const CRect* rect, bool erase) const;

  CString GetText() const;
  /// At most 100 characters.
  CString GetClassName() const;
  void SetText(const char* text) const;

  /// WM_SETFONT when the font differs; the font held before is deleted and `font` is held.
  void SetFont(HFONT font, bool redraw);
  /// False when the font cannot be made.
  bool SetLogFont(const LOGFONTA& description);
  /// The held font, else the window's own (WM_GETFONT); false when there is none.
  bool GetLogFont(LOGFONTA& out) const;
  /// The window's vertical pixels per inch against 72 points; without a window, one to one.
  void GetResolution(CCoordSys& out) const;
  /// The font dialog owned by the window, started from `font`; true when the user confirms.
  bool ChooseFont(LOGFONTA& font) const;
  /// The extent of the text in the held font on the window's device context; false, and both
  /// 0, when it cannot be measured.
  bool GetTextExtent(const char* text, int& width, int& height) const;

  COSWindow GetDlgItem(int id) const;
  COSWindow GetParent() const;
  void SetFocus() const;
  void Enable(bool enable) const;

  /// Every descendant; false when the visitor stopped the walk.
  bool VisitChildWindows(CVisitor& visitor) const;
  /// Every top-level window of the calling thread.
  static bool VisitThreadWindows(CVisitor& visitor);

  /// Installs `procedure`, keeping the old one in kOriginalProcedureProperty, unless it is
  /// installed already.
  void SubclassWindow(WNDPROC procedure) const;
  /// The kept procedure's answer; 0 when there is none.
  LRESULT CallOriginalWindowProc(UINT message, WPARAM wParam, LPARAM lParam) const;
  /// Removes every property whose name begins with "QX_", with the flag also from every child.
  void RemoveQXProps(bool withChildren) const;
  /// Replaces the "<name>" placeholders in the texts of the children, then in the window's own.
  void SubstituteText(const CVarList& variables) const;

 private:
  HWND m_window = nullptr;
  bool m_owns = false;
  HFONT m_font = nullptr;
};

}  // namespace Ulvo

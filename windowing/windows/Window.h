// windowing/windows/Window.h: Ulvo::CWindow, a top-level framework window with its own window
// class and window procedure, and Ulvo::CWindowClass, the registered class with its style
// record and menu bar. The procedure finds the object through the "QXObj_CWindow" property and
// turns messages into events and hooks.
#pragma once

#include <cstdint>
#include <memory>

#include "windowing/windows/BaseWindow.h"
#include "framework/text/String.h"

namespace Ulvo {

class CMenuBar;
class CMouseEvent;
class COSPaintCanvas;
class CResSource;

/// The property that links a window to its CWindow.
inline constexpr const char* kWindowObjectProperty = "QXObj_CWindow";

/// Window kinds and class flags.
enum : int32_t { kWindowOverlapped = 0, kWindowTool = 1, kWindowPopup = 2 };
enum : uint32_t { kWindowAcceptsFiles = 0x1, kWindowFixedSize = 0x4 };
/// Placement flags.
enum : uint32_t {
  kPlacementShow = 0x1,
  kPlacementClientPosition = 0x2,
  kPlacementClientSize = 0x4,
  kPlacementApplicationWindow = 0x8,
};

struct SWindowStyle {
  int32_t kind = kWindowOverlapped;
  uint32_t flags = 0;
  /// A menu resource for the menu bar; 0 for none.
  int32_t menuBarId = 0;
  CResSource* menuSource = nullptr;
};

struct SWindowPlacement {
  uint32_t flags = 0;
};

/// Where a window goes and how large it is (the placement flags say of what).
struct SWindowRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class CWindowClass {
 public:
  /// Registers the class with the toolkit's window procedure and the arrow cursor, and makes
  /// the menu bar the style names.
  CWindowClass(const char* name, const SWindowStyle& style);
  /// Unregisters the class.
  ~CWindowClass();
  CWindowClass(const CWindowClass&) = delete;
  CWindowClass& operator=(const CWindowClass&) = delete;

  /// 0 when the class could not be registered.
  ATOM GetAtom() const { return m_atom; }
  const char* GetName() const { return m_name.GetText(); }
  const SWindowStyle& GetStyle() const { return m_style; }
  /// Null without one.
  CMenuBar* GetMenuBar() const { return m_menuBar.get(); }

 private:
  ATOM m_atom = 0;
  CString m_name;
  SWindowStyle m_style;
  std::unique_ptr<CMenuBar> m_menuBar;
};

class CWindow : public CBaseWindow {
 public:
  CWindow() = default;
  ~CWindow() override;

  const SEventMap* GetEventMap() const override;
  /// The handler, then the application.
  bool DispatchCommand(CCommandEvent& event) override;
  /// Destroys the window; true.
  bool Close() override;
  void Update() override;

  /// Hooks; empty here. The procedure does not call OnInit.
  virtual void OnInit() {}
  virtual void OnMouseDown(CMouseEvent& event);
  virtual void OnMouseMove(CMouseEvent& event);
  virtual void OnPaint(COSPaintCanvas& canvas);

  /// Makes the window for the class; false when it cannot be made.
  bool Create(const CWindowClass& windowClass, const SWindowPlacement& placement, const SWindowRect& rect,
              const char* title);

  const CWindowClass* GetWindowClass() const { return m_class; }
  /// How many application windows (placement flag 0x8) exist; when the last goes, the
  /// application is asked to quit.
  static int32_t GetApplicationWindowCount();
  /// The toolkit's window procedure.
  static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT OnMessage(const SWindowMessage& message);

  const CWindowClass* m_class = nullptr;
  SWindowPlacement m_placement;
};

}  // namespace Ulvo

// windowing/windows/BaseWindow.h: Ulvo::CBaseWindow, a framework window: an event target
// with a control list, the routing of window messages to commands, controls and the deferred
// control check, placement on the screen and saved positions, and the drop-target hooks.
#pragma once

#include <cstdint>

#include "windowing/controls/ControlList.h"
#include "windowing/windows/OSWindow.h"
#include "windowing/windows/WindowMessage.h"
#include "framework/app/Events.h"
#include "framework/app/Status.h"

namespace Ulvo {

class CTransferredData;
struct SDragState;

/// PlaceAt flags: a horizontal anchor, a vertical anchor and a mode, one of each.
enum : uint32_t {
  kPlaceLeft = 0x0,
  kPlaceRight = 0x2,
  kPlaceHCentre = 0x1,
  kPlaceTop = 0x00,
  kPlaceVCentre = 0x10,
  kPlaceBottom = 0x20,
  kPlaceConstrainRect = 0x100,
  kPlaceConstrainPoint = 0x200,
  kPlaceCentreOnScreen = 0x300,
};

class CBaseWindow : public CEventTarget, public CControlList, public virtual COSWindow {
 public:
  /// Receives each application window.
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    virtual bool Visit(CBaseWindow& window) = 0;
  };

  CBaseWindow();
  /// Deletes the controls and groups; a window that holds the focus gives it up.
  ~CBaseWindow() override;

  const SEventMap* GetEventMap() const override;

  /// False here.
  virtual bool Close();
  /// Nothing here.
  virtual void Update();
  // Drop-target hooks; each answers "nothing dropped" (or success for the feedback) here.
  virtual RStatus OnDragEnter(CTransferredData& data, const SDragState& state);
  virtual RStatus OnDragOver(const SDragState& state, uint32_t keyState);
  virtual RStatus OnDragLeave();
  virtual RStatus OnDrop(CTransferredData& data, const SDragState& state);
  virtual RStatus OnDropFeedback(bool show);
  /// Application activation, help, commands, control notifications, scrolling and the deferred
  /// control check (WM_APP); true when handled.
  virtual bool HandleMessage(const SWindowMessage& message);

  /// The window itself.
  CBaseWindow* GetWindow() const override;
  /// The window's event maps; false.
  bool DeliverControlEvent(CCtrlEvent& event) override;

  bool IsActive() const { return m_active; }
  void SetActive(bool active) { m_active = active; }
  bool IsApplicationActive() const { return m_applicationActive; }
  void SetApplicationActive(bool active) { m_applicationActive = active; }
  /// Offered commands after the window itself; not owned.
  void SetCommandHandler(CEventTarget* handler) { m_commandHandler = handler; }
  CEventTarget* GetCommandHandler() const { return m_commandHandler; }

  /// 0 restore, 1 minimise, 2 maximise; only a visible window changes.
  void SetShowState(int state) const;
  /// 2 zoomed, 1 iconic, else 0.
  int GetShowState() const;
  void BringToFront() const;
  /// The client area gets the rectangle's size; the position stays.
  void SetClientSize(const CRect& rect) const;
  /// Moves the window, keeping its size, so that the anchor the flags name lies on the point.
  void PlaceAt(CPoint point, uint32_t flags) const;
  /// Stores the top-left corner under the name.
  void SavePosition(const char* name) const;
  /// Puts the window back at the stored corner, or centres it when none is stored.
  void RestorePosition(const char* name) const;
  /// Windows of the calling thread that carry the "QXObj_CBaseWindow" property.
  static bool VisitApplicationWindows(CVisitor& visitor);

 private:
  bool m_active = false;
  bool m_applicationActive = true;
  CEventTarget* m_commandHandler = nullptr;
};

}  // namespace Ulvo

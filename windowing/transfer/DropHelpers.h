// windowing/transfer/DropHelpers.h: the drop source and drop target objects handed to OLE. The
// drop target passes a drag over its framework window to the window's drop handlers; the drop
// source ends the drag when the left button is let go, cancels it on escape, or asks a
// delegate.
#pragma once

#include "windowing/transfer/DynArray.h"
#include "framework/app/Status.h"
#include "platform/ComWrappers.h"
#include "platform/Ole.h"

namespace Ulvo {

class CBaseWindow;

class CDropSourceHelper : public TComObject<IDropSource, IID_IDropSource> {
 public:
  /// `window` is not owned.
  explicit CDropSourceHelper(CBaseWindow* window) : m_window(window) {}

  /// Holds a reference on the delegate (null: none).
  void SetDelegate(IDropSource* delegate);
  CBaseWindow* GetWindow() const { return m_window; }

  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT GiveFeedback(DWORD effect) override;

 private:
  ~CDropSourceHelper() override;

  CBaseWindow* m_window;
  IDropSource* m_delegate = nullptr;
};

class CDropTargetHelper : public TComObject<IDropTarget, IID_IDropTarget> {
 public:
  /// `window` is not owned.
  explicit CDropTargetHelper(CBaseWindow* window) : m_window(window) {}

  CBaseWindow* GetWindow() const { return m_window; }
  HWND GetWindowHandle() const;
  /// The window's feedback hook; Ok without a window.
  RStatus SetFeedback(bool show);

  // Each sets the effect to none first; without a window, or while drag and drop is off, they
  // answer S_OK at once. A window's failure status is the answer, else S_OK.
  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  CBaseWindow* m_window;
};

/// Stops a search at the drop-target object of a window.
class CDropTargetVisitorCheck : public CDynArray<CDropTargetHelper*>::CVisitor {
 public:
  explicit CDropTargetVisitorCheck(HWND window) : m_window(window) {}
  bool Visit(int32_t index, CDropTargetHelper* const& element) override;

 private:
  HWND m_window;
};

}  // namespace Ulvo

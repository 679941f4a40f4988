// windowing/transfer/DataTransferManager.cpp: the OLE data-transfer manager and the
// process-wide data-transfer values.

#include "windowing/transfer/DataTransferManager.h"

#include <memory>

#include "windowing/transfer/DropHelpers.h"
#include "windowing/transfer/TransferStatus.h"
#include "windowing/windows/BaseWindow.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

std::unique_ptr<IDataTransferManager>& Manager() {
  static std::unique_ptr<IDataTransferManager> manager;
  return manager;
}

// Kept outside the manager, so the setting outlasts a shutdown and holds for the next manager.
bool g_dragAndDropOn = true;
HWND g_currentDropTarget = nullptr;

// Every success code, S_FALSE included, becomes Ok; only failures keep their value.
RStatus FromHResult(HRESULT hr) { return SUCCEEDED(hr) ? Ok : RStatus(hr); }

}  // namespace

SDragState SDragState::From(POINTL point, uint32_t keyState) {
  SDragState state;
  state.x = point.x;
  state.y = point.y;
  state.keyState = keyState;
  // Control and Shift held together give 0x01 | 0x02 | 0x08 = 0x0B.
  state.modifiers = kAlways | ((keyState & MK_CONTROL) ? kControl : 0) | ((keyState & MK_ALT) ? kAlt : 0) |
                    ((keyState & MK_SHIFT) ? kShift : 0);
  // Casting to 32 unsigned bits first stops a negative coordinate from spreading its sign into the
  // other half: (-1, 2) becomes 0x00000002FFFFFFFF.
  state.point = static_cast<uint64_t>(static_cast<uint32_t>(point.x)) |
                static_cast<uint64_t>(static_cast<uint32_t>(point.y)) << 32;
  return state;
}

COleDataTransferManager::~COleDataTransferManager() {
  // Targets left registered would keep their objects alive for ever.
  while (m_targets.GetCount() > 0) {
    // RevokeDropTarget removes the entry itself, so the last one is read afresh on each pass
    // instead of walking by index.
    CDropTargetHelper* target = *m_targets.GetAt(m_targets.GetCount() - 1);
    if (CBaseWindow* window = target->GetWindow()) {
      (void)RevokeDropTarget(*window);
    } else {
      m_targets.RemoveAt(m_targets.GetCount() - 1);
    }
  }
  g_currentDropTarget = nullptr;
}

void COleDataTransferManager::ReleaseMedium(STGMEDIUM* medium) { ReleaseStgMedium(medium); }

RStatus COleDataTransferManager::DoDragDrop(IDataObject* data, uint32_t allowedEffects, uint64_t sourceToken,
                                            IDropSource* source) {
  // OLE's drag runs its own message loop, so a handler can get here again while a drag is running;
  // m_dragging turns that call away.
  if (!data || !source || !g_dragAndDropOn || m_dragging) return Ok;
  // Handlers that run during the drag may drop their own references, so both objects are held
  // until it is over.
  data->AddRef();
  source->AddRef();
  // Set before the loop starts, so that IsDraggingFrom answers correctly for handlers called
  // during the drag.
  m_token = sourceToken;
  m_dragging = true;
  DWORD effect = DROPEFFECT_NONE;
  HRESULT hr = ::DoDragDrop(data, source, allowedEffects, &effect);
  // DRAGDROP_S_CANCEL is itself a success code, so it must be tested before SUCCEEDED, or a
  // cancelled drag would be reported as a drop.
  RStatus status = hr == DRAGDROP_S_CANCEL ? S_DragCancelled : SUCCEEDED(hr) ? EffectToDropResult(effect) : RStatus(hr);
  m_token = 0;
  m_dragging = false;
  source->Release();
  data->Release();
  return status;
}

int32_t COleDataTransferManager::FindTarget(HWND window) const {
  CDropTargetVisitorCheck check(window);
  return m_targets.Find(check);
}

RStatus COleDataTransferManager::SetDropFeedback(HWND window, bool show) {
  if (!g_currentDropTarget) return Ok;
  // The current drop target only decides whether anything happens; the hook that runs is that of
  // the window passed in.
  int32_t index = FindTarget(window);
  return index < 0 ? Ok : (*m_targets.GetAt(index))->SetFeedback(show);
}

RStatus COleDataTransferManager::EnableDragDrop(bool enable) {
  if (m_dragging) return Failure;
  g_dragAndDropOn = enable;
  return Ok;
}

bool COleDataTransferManager::IsDragDropEnabled() const { return g_dragAndDropOn; }

RStatus COleDataTransferManager::SetClipboard(IDataObject* data) { return FromHResult(OleSetClipboard(data)); }

RStatus COleDataTransferManager::GetClipboard(IDataObject** data) { return FromHResult(OleGetClipboard(data)); }

// Flushing makes OLE render the data onto the clipboard, so it stays available after the data
// object is gone.
RStatus COleDataTransferManager::FlushClipboard() { return FromHResult(OleFlushClipboard()); }

RStatus COleDataTransferManager::ClearClipboard() { return FromHResult(OleSetClipboard(nullptr)); }

RStatus COleDataTransferManager::RegisterDropTarget(CBaseWindow& window) {
  auto* target = new CDropTargetHelper(&window);
  CoLockObjectExternal(target, 1, 0);
  HRESULT hr = RegisterDragDrop(window.GetHandle(), target);
  if (FAILED(hr)) {
    // The lock is the only reference: dropping it deletes the object.
    CoLockObjectExternal(target, 0, 1);
    return RStatus(hr);
  }
  if (!m_targets.Append(target)) {
    // OLE's registration is undone first, while the lock still keeps the target alive.
    RevokeDragDrop(window.GetHandle());
    CoLockObjectExternal(target, 0, 1);
    return E_Alloc;
  }
  // The list's own reference, given back in RevokeDropTarget. The target is now held by the
  // external lock, by OLE's registration and by the list.
  target->AddRef();
  return FromHResult(hr);
}

RStatus COleDataTransferManager::RevokeDropTarget(CBaseWindow& window) {
  // The lookup and the OLE call both go by the handle, so the window must still have it here.
  int32_t index = FindTarget(window.GetHandle());
  if (index < 0) return Ok;
  CDropTargetHelper* target = *m_targets.GetAt(index);
  m_targets.RemoveAt(index);
  target->Release();
  HRESULT hr = RevokeDragDrop(window.GetHandle());
  // The lock goes last because it keeps the target alive through the steps above; the target must
  // not be used after this.
  CoLockObjectExternal(target, 0, 1);
  return FromHResult(hr);
}

RStatus InitDataTransfer(bool wanted) {
  // Comes before the early returns, so it runs even when no manager is wanted.
  RegisterTransferStatusModule();
  if (Manager()) return Ok;
  if (!wanted) return Failure;
  Manager() = std::make_unique<COleDataTransferManager>();
  return Ok;
}

// The destructor revokes the remaining targets through their windows. GetDataTransferManager
// already answers null while it runs, because reset clears the pointer before deleting.
void ShutdownDataTransfer() { Manager().reset(); }

IDataTransferManager* GetDataTransferManager() { return Manager().get(); }

bool IsDragAndDropOn() { return g_dragAndDropOn; }

HWND GetCurrentDropTargetWindow() { return g_currentDropTarget; }

void SetCurrentDropTargetWindow(HWND window) { g_currentDropTarget = window; }

}  // namespace Ulvo

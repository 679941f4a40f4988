// windowing/transfer/DropHelpers.cpp: the drop source and drop target objects.

#include "windowing/transfer/DropHelpers.h"

#include "windowing/transfer/DataTransferManager.h"
#include "windowing/transfer/TransferStatus.h"
#include "windowing/transfer/TransferredData.h"
#include "windowing/windows/BaseWindow.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Connects OLE's drag callbacks to framework windows and optional delegates. On the target side,
// each callback clears the effect, calls the window's hook and turns the returned status into an
// effect and an HRESULT. DragEnter records the current drop-target window, and DragLeave and Drop
// clear it after the hook has run. On the source side, a delegate, once set, answers both
// callbacks instead of the built-in rules.
HRESULT Answer(RStatus status) { return status.Failed() ? status.Code() : S_OK; }

}  // namespace

CDropSourceHelper::~CDropSourceHelper() {
  if (m_delegate) m_delegate->Release();
}

void CDropSourceHelper::SetDelegate(IDropSource* delegate) {
  // AddRef comes before Release so that setting the same delegate again cannot destroy it in
  // between.
  if (delegate) delegate->AddRef();
  if (m_delegate) m_delegate->Release();
  m_delegate = delegate;
}

HRESULT CDropSourceHelper::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (m_delegate) return m_delegate->QueryContinueDrag(escapePressed, keyState);
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  if (escapePressed) return DRAGDROP_S_CANCEL;
  return S_OK;
}

HRESULT CDropSourceHelper::GiveFeedback(DWORD effect) {
  // Without a delegate, this code makes OLE show its standard cursors.
  return m_delegate ? m_delegate->GiveFeedback(effect) : DRAGDROP_S_USEDEFAULTCURSORS;
}

HWND CDropTargetHelper::GetWindowHandle() const { return m_window ? m_window->GetHandle() : nullptr; }

RStatus CDropTargetHelper::SetFeedback(bool show) { return m_window ? m_window->OnDropFeedback(show) : Ok; }

HRESULT CDropTargetHelper::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  if (effect) *effect = DROPEFFECT_NONE;
  if (!m_window || !IsDragAndDropOn()) return S_OK;
  SetCurrentDropTargetWindow(m_window->GetHandle());
  // The wrapper holds its reference only during this call; a hook that needs the data later must
  // take its own through GetDataObject.
  CDragDataObject transferred(data);
  RStatus result = m_window->OnDragEnter(transferred, SDragState::From(point, keyState));
  if (effect) *effect = DropResultToEffect(result);
  // S_DropCopied, for example, gives DROPEFFECT_COPY and S_OK, while a failure gives
  // DROPEFFECT_NONE and its own code.
  return Answer(result);
}

HRESULT CDropTargetHelper::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  if (effect) *effect = DROPEFFECT_NONE;
  if (!m_window || !IsDragAndDropOn()) return S_OK;
  RStatus result = m_window->OnDragOver(SDragState::From(point, keyState), keyState);
  if (effect) *effect = DropResultToEffect(result);
  return Answer(result);
}

HRESULT CDropTargetHelper::DragLeave() {
  if (!m_window || !IsDragAndDropOn()) return S_OK;
  RStatus result = m_window->OnDragLeave();
  SetCurrentDropTargetWindow(nullptr);
  return Answer(result);
}

HRESULT CDropTargetHelper::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  if (effect) *effect = DROPEFFECT_NONE;
  if (!m_window || !IsDragAndDropOn()) return S_OK;
  SetCurrentDropTargetWindow(m_window->GetHandle());
  RStatus result = Ok;
  {
    // The inner scope drops this reference to the data before the current target is cleared.
    CDragDataObject transferred(data);
    result = m_window->OnDrop(transferred, SDragState::From(point, keyState));
  }
  SetCurrentDropTargetWindow(nullptr);
  if (effect) *effect = DropResultToEffect(result);
  return Answer(result);
}

bool CDropTargetVisitorCheck::Visit(int32_t, CDropTargetHelper* const& element) {
  // False at the matching window makes CDynArray::Find stop and return that index.
  return element->GetWindowHandle() != m_window;
}

}  // namespace Ulvo

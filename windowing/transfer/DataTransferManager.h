// windowing/transfer/DataTransferManager.h: the process-wide data-transfer manager behind
// Ulvo::IDataTransferManager (on OLE: Ulvo::COleDataTransferManager), which every OLE clipboard
// and drag-and-drop call goes through, the drag state handed to a window's drop handlers, and
// the process-wide drag-and-drop switch and current drop-target window.
#pragma once

#include <cstdint>

#include "windowing/transfer/DynArray.h"
#include "framework/app/Status.h"
#include "platform/Ole.h"

namespace Ulvo {

class CBaseWindow;
class CDropTargetHelper;

/// The drag as a drop target sees it.
struct SDragState {
  enum : uint8_t { kAlways = 0x01, kControl = 0x02, kAlt = 0x04, kShift = 0x08 };
  int32_t x = 0;
  int32_t y = 0;
  uint8_t modifiers = kAlways;
  uint32_t keyState = 0;
  /// The point again, x in the low and y in the high half.
  uint64_t point = 0;

  /// From OLE's point (screen coordinates) and key state.
  static SDragState From(POINTL point, uint32_t keyState);
};

class IDataTransferManager {
 public:
  virtual ~IDataTransferManager() = default;
  virtual bool IsAvailable() const = 0;
  virtual void ReleaseMedium(STGMEDIUM* medium) = 0;
  /// A drag of the data; the source token names the dragging window. Refused drags (no data,
  /// no source, disabled, a drag running already) answer Ok and start nothing; otherwise the
  /// drop result, S_DragCancelled, or a failed OLE call's result.
  virtual RStatus DoDragDrop(IDataObject* data, uint32_t allowedEffects, uint64_t sourceToken,
                             IDropSource* source) = 0;
  virtual bool IsDragging() const = 0;
  virtual bool IsDraggingFrom(uint64_t sourceToken) const = 0;
  /// The feedback hook of the window registered for the handle, while a drag is over a target.
  virtual RStatus SetDropFeedback(HWND window, bool show) = 0;
  /// Refused (Failure) during a drag.
  virtual RStatus EnableDragDrop(bool enable) = 0;
  virtual bool IsDragDropEnabled() const = 0;
  virtual RStatus SetClipboard(IDataObject* data) = 0;
  /// A new reference in `data`.
  virtual RStatus GetClipboard(IDataObject** data) = 0;
  virtual RStatus FlushClipboard() = 0;
  virtual RStatus ClearClipboard() = 0;
  virtual RStatus RegisterDropTarget(CBaseWindow& window) = 0;
  /// Ok for a window that was never registered.
  virtual RStatus RevokeDropTarget(CBaseWindow& window) = 0;
};

class COleDataTransferManager : public IDataTransferManager {
 public:
  COleDataTransferManager() = default;
  /// Revokes the drop targets still registered and clears the current drop-target window.
  ~COleDataTransferManager() override;

  bool IsAvailable() const override { return true; }
  void ReleaseMedium(STGMEDIUM* medium) override;
  RStatus DoDragDrop(IDataObject* data, uint32_t allowedEffects, uint64_t sourceToken, IDropSource* source) override;
  bool IsDragging() const override { return m_dragging; }
  bool IsDraggingFrom(uint64_t sourceToken) const override { return m_dragging && m_token == sourceToken; }
  RStatus SetDropFeedback(HWND window, bool show) override;
  RStatus EnableDragDrop(bool enable) override;
  bool IsDragDropEnabled() const override;
  RStatus SetClipboard(IDataObject* data) override;
  RStatus GetClipboard(IDataObject** data) override;
  RStatus FlushClipboard() override;
  RStatus ClearClipboard() override;
  RStatus RegisterDropTarget(CBaseWindow& window) override;
  RStatus RevokeDropTarget(CBaseWindow& window) override;

 private:
  int32_t FindTarget(HWND window) const;

  CDynArray<CDropTargetHelper*> m_targets{20};
  bool m_dragging = false;
  uint64_t m_token = 0;
};

/// Makes the manager when it is wanted (OLE is always available here); Ok when one exists
/// already, Failure when none is wanted.
RStatus InitDataTransfer(bool wanted);
/// Deletes the manager.
void ShutdownDataTransfer();
/// The manager, or null.
IDataTransferManager* GetDataTransferManager();

/// The process-wide switch: while it is off, drop targets ignore drags and no drag starts.
bool IsDragAndDropOn();
/// The window a drag entered and has not left; null otherwise.
HWND GetCurrentDropTargetWindow();
void SetCurrentDropTargetWindow(HWND window);

}  // namespace Ulvo

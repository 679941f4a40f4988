// windowing/transfer/DataTransferSource.h: data a window offers: a data object filled with
// formats and their data, put on the clipboard or dragged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/app/Status.h"
#include "platform/Ole.h"

namespace Ulvo {

class CBaseWindow;
class CDataObjectHelper;
class CDropSourceHelper;

class CDataTransferSource {
 public:
  /// Null: the source makes its own data object. It holds one reference on the one in use.
  explicit CDataTransferSource(CDataObjectHelper* data = nullptr);
  CDataTransferSource(const CDataTransferSource&) = delete;
  CDataTransferSource& operator=(const CDataTransferSource&) = delete;
  virtual ~CDataTransferSource();

  /// A copy of the bytes as a global block; Failure for null bytes. Running out of memory
  /// throws E_Alloc.
  virtual RStatus AddData(CLIPFORMAT format, const void* bytes, size_t size);
  /// The data object takes the block.
  virtual RStatus AddGlobal(CLIPFORMAT format, HGLOBAL block);
  /// The data object takes the medium.
  virtual RStatus AddMedium(CLIPFORMAT format, const STGMEDIUM& medium);

  CDataObjectHelper* GetDataObject() const;

 private:
  CDataObjectHelper* m_own = nullptr;
  CDataObjectHelper* m_given = nullptr;
};

class CClipboardDataSource : public CDataTransferSource {
 public:
  CClipboardDataSource() = default;
  explicit CClipboardDataSource(CDataObjectHelper* data) : CDataTransferSource(data) {}
  /// A data object of its own holding the block.
  CClipboardDataSource(CLIPFORMAT format, HGLOBAL block);
  ~CClipboardDataSource() override = default;

  RStatus PutOnClipboard();
  RStatus ClearClipboard();
  RStatus FlushClipboard();
};

class CDragDataSource : public CDataTransferSource {
 public:
  /// `window` is the drag's source; not owned.
  explicit CDragDataSource(CBaseWindow* window, CDataObjectHelper* data = nullptr)
      : CDataTransferSource(data), m_window(window) {}
  ~CDragDataSource() override;

  /// Drags the data; the delegate (may be null) decides when the drag ends.
  RStatus DoDrag(uint32_t allowedEffects, IDropSource* delegate);

 private:
  CBaseWindow* m_window;
  CDropSourceHelper* m_dropSource = nullptr;
};

}  // namespace Ulvo

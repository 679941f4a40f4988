// windowing/transfer/TransferredData.h: data received from the clipboard or from a drop, read
// through the data object it came in: its formats, and its data as media or global blocks.
#pragma once

#include <cstdint>

#include "framework/app/Status.h"
#include "platform/Ole.h"

namespace Ulvo {

class CGlobalMem;

class CTransferredData {
 public:
  CTransferredData() = default;
  CTransferredData(const CTransferredData&) = delete;
  CTransferredData& operator=(const CTransferredData&) = delete;
  /// Releases the data object and the format walk.
  virtual ~CTransferredData();

  /// Holds a reference on it.
  void SetDataObject(IDataObject* data);
  /// With a new reference; null when none.
  IDataObject* GetDataObject() const;
  bool HasDataObject() const { return m_data != nullptr; }

  /// Starts a walk over the formats.
  HRESULT StartFormats();
  /// The next format; false (and the walk ends) when there is none.
  bool NextFormat(FORMATETC& format);
  bool HasFormat(FORMATETC& format) const;
  /// Content aspect, any medium.
  bool HasFormat(CLIPFORMAT format) const;
  /// The medium (the caller releases it through the manager); E_NoDataObject without data.
  RStatus GetMedium(CLIPFORMAT format, STGMEDIUM& medium) const;
  /// A global block the caller owns.
  RStatus GetGlobal(CLIPFORMAT format, HGLOBAL& block) const;
  /// The block, owned by the holder.
  RStatus GetGlobalMem(CLIPFORMAT format, CGlobalMem& block) const;

 private:
  IDataObject* m_data = nullptr;
  IEnumFORMATETC* m_formats = nullptr;
};

/// What the clipboard holds now; without it (the clipboard could not be read) every reading
/// answers E_NoDataObject.
class CClipboardDataObject : public CTransferredData {
 public:
  CClipboardDataObject();
  RStatus FlushClipboard();
};

/// The data of a drag entering or dropping on a window.
class CDragDataObject : public CTransferredData {
 public:
  explicit CDragDataObject(IDataObject* data) { SetDataObject(data); }
};

}  // namespace Ulvo

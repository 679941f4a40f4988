// windowing/transfer/DataTransferSource.cpp: data sources for the clipboard and for drags.

#include "windowing/transfer/DataTransferSource.h"

#include "windowing/transfer/DataObjectHelper.h"
#include "windowing/transfer/DataTransferManager.h"
#include "windowing/transfer/DropHelpers.h"
#include "windowing/windows/BaseWindow.h"
#include "framework/app/GlobalMem.h"

namespace Ulvo {

// Fills a data object with formats and hands it to the data-transfer manager, for the clipboard or
// for a drag. AddData copies bytes into a global block for AddGlobal, which wraps the block in a
// medium for AddMedium, where the data object takes it or it is released. The constructor adds one
// reference to the data object in use and the destructor drops it. The clipboard and drag methods
// fetch the manager on each call and answer Failure without one.
CDataTransferSource::CDataTransferSource(CDataObjectHelper* data) : m_given(data) {
  if (!data) m_own = new CDataObjectHelper;
  GetDataObject()->AddRef();
}

CDataTransferSource::~CDataTransferSource() { GetDataObject()->Release(); }

// m_own is set only when no object was given, so at most one of the two pointers is non-null.
CDataObjectHelper* CDataTransferSource::GetDataObject() const { return m_own ? m_own : m_given; }

RStatus CDataTransferSource::AddData(CLIPFORMAT format, const void* bytes, size_t size) {
  if (!bytes) return Failure;
  CGlobalMem block(size, bytes);
  return AddGlobal(format, block.Detach());
}

RStatus CDataTransferSource::AddGlobal(CLIPFORMAT format, HGLOBAL block) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  return AddMedium(format, medium);
}

RStatus CDataTransferSource::AddMedium(CLIPFORMAT format, const STGMEDIUM& medium) {
  FORMATETC record{format, nullptr, DVASPECT_CONTENT, -1, medium.tymed};
  if (GetDataObject()->AddEntry(record, medium)) return Ok;
  // The data object could not take it: it stays nobody's but must not be lost.
  STGMEDIUM refused = medium;
  // ReleaseStgMedium needs a writable medium, hence the shallow copy. Callers must not free a
  // block after a failed add, because it is already gone.
  ReleaseStgMedium(&refused);
  return E_Alloc;
}

CClipboardDataSource::CClipboardDataSource(CLIPFORMAT format, HGLOBAL block) { (void)AddGlobal(format, block); }

RStatus CClipboardDataSource::PutOnClipboard() {
  IDataTransferManager* manager = GetDataTransferManager();
  return manager ? manager->SetClipboard(GetDataObject()) : Failure;
}

RStatus CClipboardDataSource::ClearClipboard() {
  IDataTransferManager* manager = GetDataTransferManager();
  return manager ? manager->ClearClipboard() : Failure;
}

RStatus CClipboardDataSource::FlushClipboard() {
  IDataTransferManager* manager = GetDataTransferManager();
  return manager ? manager->FlushClipboard() : Failure;
}

CDragDataSource::~CDragDataSource() {
  if (m_dropSource) m_dropSource->Release();
}

RStatus CDragDataSource::DoDrag(uint32_t allowedEffects, IDropSource* delegate) {
  IDataTransferManager* manager = GetDataTransferManager();
  if (!manager) return Failure;
  if (!m_dropSource) {
    m_dropSource = new CDropSourceHelper(m_window);
    m_dropSource->AddRef();
  }
  // The drop source is kept for later drags, so the delegate is replaced each time; null brings
  // back the built-in rules.
  m_dropSource->SetDelegate(delegate);
  auto token = reinterpret_cast<uint64_t>(m_window ? m_window->GetHandle() : nullptr);
  return manager->DoDragDrop(GetDataObject(), allowedEffects, token, m_dropSource);
}

}  // namespace Ulvo

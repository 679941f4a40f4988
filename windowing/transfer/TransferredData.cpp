// windowing/transfer/TransferredData.cpp: reading received data.

#include "windowing/transfer/TransferredData.h"

#include <cstring>

#include "windowing/transfer/DataTransferManager.h"
#include "windowing/transfer/TransferStatus.h"
#include "framework/app/GlobalMem.h"

namespace Ulvo {
namespace {

// Reads formats and data from an IDataObject, which CClipboardDataObject fetches through the
// manager and other users pass in. The wrapper holds a reference on the data object and, during a
// format walk, one on the enumerator. StartFormats must succeed before NextFormat yields anything.
// GetGlobalMem builds on GetGlobal, which returns a block that the caller must free.
FORMATETC Request(CLIPFORMAT format, DWORD tymed) { return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, tymed}; }

constexpr DWORD kAnyMedium = 0xFFFFFFFFu;

}  // namespace

CTransferredData::~CTransferredData() {
  if (m_formats) m_formats->Release();
  if (m_data) m_data->Release();
}

void CTransferredData::SetDataObject(IDataObject* data) {
  // Taking the new reference first keeps an object alive when it is set again.
  if (data) data->AddRef();
  if (m_data) m_data->Release();
  m_data = data;
}

IDataObject* CTransferredData::GetDataObject() const {
  if (m_data) m_data->AddRef();
  return m_data;
}

HRESULT CTransferredData::StartFormats() {
  if (m_formats) {
    m_formats->Release();
    m_formats = nullptr;
  }
  if (!m_data) return E_FAIL;
  HRESULT hr = m_data->EnumFormatEtc(DATADIR_GET, &m_formats);
  // A null enumerator makes NextFormat answer false and leaves the destructor nothing to release.
  if (FAILED(hr)) m_formats = nullptr;
  return hr;
}

bool CTransferredData::NextFormat(FORMATETC& format) {
  if (!m_formats) return false;
  FORMATETC next{};
  // The caller's format is written only on success, so the end of the walk leaves it unchanged.
  if (m_formats->Next(1, &next, nullptr) == S_OK) {
    format = next;
    return true;
  }
  m_formats->Release();
  m_formats = nullptr;
  return false;
}

bool CTransferredData::HasFormat(FORMATETC& format) const { return m_data && m_data->QueryGetData(&format) == S_OK; }

bool CTransferredData::HasFormat(CLIPFORMAT format) const {
  FORMATETC request = Request(format, kAnyMedium);
  return HasFormat(request);
}

RStatus CTransferredData::GetMedium(CLIPFORMAT format, STGMEDIUM& medium) const {
  if (!m_data) return E_NoDataObject;
  FORMATETC request = Request(format, kAnyMedium);
  HRESULT hr = m_data->GetData(&request, &medium);
  return hr == S_OK ? Ok : RStatus(hr);
}

RStatus CTransferredData::GetGlobal(CLIPFORMAT format, HGLOBAL& block) const {
  block = nullptr;
  if (!m_data) return E_NoDataObject;
  FORMATETC request = Request(format, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  HRESULT hr = m_data->GetData(&request, &medium);
  if (hr != S_OK) return RStatus(hr);
  // The object may answer with another medium than the one requested; that medium is released
  // here, as the caller never sees it.
  if (medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    return RStatus(DV_E_FORMATETC);
  }
  // A null pUnkForRelease means the receiver frees the medium, so the handle can go straight to
  // the caller.
  if (!medium.pUnkForRelease) {
    block = medium.hGlobal;
    return Ok;
  }
  // The block still belongs to the data object: the caller gets a copy it may free.
  CGlobalMem copy(medium.hGlobal);
  // The copy has to exist before this release, which may free the original block.
  ReleaseStgMedium(&medium);
  block = copy.Detach();
  return Ok;
}

RStatus CTransferredData::GetGlobalMem(CLIPFORMAT format, CGlobalMem& block) const {
  HGLOBAL handle = nullptr;
  RStatus status = GetGlobal(format, handle);
  if (status.Succeeded()) block.Attach(handle, true);
  return status;
}

CClipboardDataObject::CClipboardDataObject() {
  IDataTransferManager* manager = GetDataTransferManager();
  IDataObject* data = nullptr;
  if (!manager || manager->GetClipboard(&data).Failed() || !data) return;
  SetDataObject(data);
  // SetDataObject took its own reference, so the one from GetClipboard is dropped.
  data->Release();
}

RStatus CClipboardDataObject::FlushClipboard() {
  IDataTransferManager* manager = GetDataTransferManager();
  if (!HasDataObject()) return E_NoDataObject;
  return manager ? manager->FlushClipboard() : Failure;
}

}  // namespace Ulvo

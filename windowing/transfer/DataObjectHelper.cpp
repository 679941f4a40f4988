// windowing/transfer/DataObjectHelper.cpp: the toolkit's data object and format enumerator.

#include "windowing/transfer/DataObjectHelper.h"

#include <cstring>

namespace Ulvo {
namespace {

/// A new block with the same bytes; null when it cannot be made.
HGLOBAL CopyBlock(HGLOBAL block) {
  size_t size = Platform::GlobalSize(block);
  const void* from = Platform::GlobalLock(block);
  if (!from) return nullptr;
  HGLOBAL copy = Platform::GlobalAlloc(GMEM_MOVEABLE, size);
  if (void* to = copy ? Platform::GlobalLock(copy) : nullptr) {
    if (size) std::memcpy(to, from, size);
    Platform::GlobalUnlock(copy);
  }
  Platform::GlobalUnlock(block);
  return copy;
}

}  // namespace

CDataObjectHelper::~CDataObjectHelper() {
  // ReleaseStgMedium goes by the medium's tymed and calls Release on its pUnkForRelease if it has
  // one.
  for (int32_t i = 0; i < m_media.GetCount(); ++i) ReleaseStgMedium(m_media.GetAt(i));
}

bool CDataObjectHelper::AddEntry(const FORMATETC& format, const STGMEDIUM& medium) {
  if (!m_formats.Append(format)) return false;
  if (!m_media.Append(medium)) {
    // Both arrays must keep the same length, because an index found in one is used in the other.
    // After this rollback the medium still belongs to the caller.
    m_formats.RemoveAt(m_formats.GetCount() - 1);
    return false;
  }
  return true;
}

HRESULT CDataObjectHelper::QueryGetData(FORMATETC* format) {
  // Cleared before any return, so a failed lookup never leaves the index of an earlier match.
  m_current = -1;
  if (!format) return E_POINTER;
  for (int32_t i = 0; i < m_formats.GetCount(); ++i) {
    const FORMATETC& stored = *m_formats.GetAt(i);
    // The tymed and aspect fields are bit masks: a request for TYMED_HGLOBAL | TYMED_ISTREAM (1 |
    // 4) matches an entry stored with TYMED_HGLOBAL, as 1 & 5 is not zero.
    if (stored.cfFormat == format->cfFormat && (stored.tymed & format->tymed) && (stored.dwAspect & format->dwAspect)) {
      m_current = i;
      return S_OK;
    }
  }
  return DV_E_FORMATETC;
}

HRESULT CDataObjectHelper::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_POINTER;
  // This lookup also sets m_current, which the lines below use as the index. A null format ends
  // here too, since QueryGetData answers E_POINTER for it.
  if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
  *format = *m_formats.GetAt(m_current);
  const STGMEDIUM& stored = *m_media.GetAt(m_current);
  *medium = stored;
  // The copy goes out with a null pUnkForRelease, so the requester's ReleaseStgMedium frees the
  // copy itself.
  if (stored.tymed == TYMED_HGLOBAL && !stored.pUnkForRelease) {
    medium->hGlobal = CopyBlock(stored.hGlobal);
    return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
  }
  // Releasing this medium releases the data object instead of the stored medium.
  medium->pUnkForRelease = static_cast<IDataObject*>(this);
  // Balanced by the Release that ReleaseStgMedium makes on pUnkForRelease; until then the data
  // object stays alive.
  AddRef();
  return S_OK;
}

HRESULT CDataObjectHelper::GetDataHere(FORMATETC* format, STGMEDIUM*) {
  return QueryGetData(format) == S_OK ? E_NOTIMPL : DV_E_FORMATETC;
}

HRESULT CDataObjectHelper::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }

HRESULT CDataObjectHelper::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT CDataObjectHelper::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
  if (direction == DATADIR_SET) return E_NOTIMPL;
  if (!enumerator) return E_POINTER;
  auto* made = new CEnumFmtsHelper(m_formats);
  // This reference is the caller's, who must release it.
  made->AddRef();
  *enumerator = made;
  return S_OK;
}

HRESULT CDataObjectHelper::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) {
  if (connection) *connection = 0;
  return E_NOTIMPL;
}

HRESULT CDataObjectHelper::DUnadvise(DWORD) { return E_NOTIMPL; }

HRESULT CDataObjectHelper::EnumDAdvise(IEnumSTATDATA** enumerator) {
  if (enumerator) *enumerator = nullptr;
  return E_NOTIMPL;
}

HRESULT CEnumFmtsHelper::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
  ULONG copied = 0;
  const auto total = static_cast<uint64_t>(m_formats.GetCount());
  // With three formats and the position at 2, a request for two copies one, moves the position to
  // 3 and answers S_FALSE. A null array copies nothing.
  while (formats && copied < count && m_position < total) {
    formats[copied++] = *m_formats.GetAt(static_cast<int32_t>(m_position++));
  }
  if (fetched) *fetched = copied;
  return copied == count ? S_OK : S_FALSE;
}

HRESULT CEnumFmtsHelper::Skip(ULONG count) {
  // The position may pass the end, and Next then copies nothing. Being 64 bits wide, it does not
  // wrap to a valid index as a 32-bit sum could.
  m_position += count;
  return m_position >= static_cast<uint64_t>(m_formats.GetCount()) ? S_FALSE : S_OK;
}

HRESULT CEnumFmtsHelper::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT CEnumFmtsHelper::Clone(IEnumFORMATETC** copy) {
  if (!copy) return E_POINTER;
  auto* made = new CEnumFmtsHelper(m_formats);
  made->AddRef();
  *copy = made;
  return S_OK;
}

}  // namespace Ulvo

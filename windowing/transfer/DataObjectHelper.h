// windowing/transfer/DataObjectHelper.h: the data object the toolkit hands to OLE (formats with
// their media, entry i of each array belonging together) and its format enumerator. The data
// object owns its stored media and frees them when it goes; every requester gets a copy of a
// stored global block, or, for other media, the data object as the release object, so that
// releasing what it got never frees what the data object keeps.
#pragma once

#include <cstdint>

#include "windowing/transfer/DynArray.h"
#include "platform/ComWrappers.h"
#include "platform/Ole.h"

namespace Ulvo {

class CDataObjectHelper : public TComObject<IDataObject, IID_IDataObject> {
 public:
  CDataObjectHelper() = default;

  /// Stores the pair; the data object owns the medium from then on. False when it cannot grow.
  bool AddEntry(const FORMATETC& format, const STGMEDIUM& medium);
  int32_t GetEntryCount() const { return m_formats.GetCount(); }
  /// The entry QueryGetData found last; -1 when it found none.
  int32_t GetCurrentIndex() const { return m_current; }

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  /// The first stored entry of the same format sharing a medium-type bit and an aspect bit.
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  /// An enumerator over a copy of the formats; E_NOTIMPL for DATADIR_SET.
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) override;

 private:
  /// Frees the stored media.
  ~CDataObjectHelper() override;

  int32_t m_current = -1;
  CDynArray<FORMATETC> m_formats{20};
  CDynArray<STGMEDIUM> m_media{20};
};

class CEnumFmtsHelper : public TComObject<IEnumFORMATETC, IID_IEnumFORMATETC> {
 public:
  /// Copies of the records.
  explicit CEnumFmtsHelper(const CDynArray<FORMATETC>& formats) : m_formats(formats, 0, -1) {}

  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  /// Over the same records, from the first.
  HRESULT Clone(IEnumFORMATETC** copy) override;

 private:
  uint64_t m_position = 0;
  CDynArray<FORMATETC> m_formats;
};

}  // namespace Ulvo

// platform/Ole.h: stand-in for OLE data transfer, in process only: the data-object, format
// enumerator, drop-source and drop-target interfaces, the OLE clipboard over the native
// clipboard stand-in, and a drag loop. There is no mouse: the drag loop takes its steps from a
// test driver (Platform::SetDragDriver), each naming the window under the cursor, the point,
// the key state and whether escape was pressed. When the driver has no more steps, escape is
// pressed; a source that still wants to go on is cancelled, so a drag always ends.
//
// Left out on purpose: other programs, storages and streams as media, advise sinks, and
// drag images.
#pragma once

#include <functional>

#include "platform/Com.h"
#include "platform/GlobalMemory.h"
#include "platform/Window.h"

typedef WORD CLIPFORMAT;
struct IAdviseSink;
struct IEnumSTATDATA;
struct DVTARGETDEVICE;

inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
inline constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);
inline constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006B);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);
inline constexpr HRESULT CLIPBRD_E_CANT_OPEN = static_cast<HRESULT>(0x800401D0);
inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;

inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;
inline constexpr DWORD DROPEFFECT_LINK = 4;
inline constexpr DWORD DROPEFFECT_SCROLL = 0x80000000u;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;
inline constexpr DWORD TYMED_MFPICT = 32;
inline constexpr DWORD TYMED_ENHMF = 64;

inline constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct POINTL {
  LONG x;
  LONG y;
};

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};

struct STGMEDIUM {
  DWORD tymed;
  union {
    HGLOBAL hGlobal;
    void* handle;  ///< the other media (a metafile picture block, a GDI object, an interface)
  };
  IUnknown* pUnkForRelease;
};

struct IEnumFORMATETC : IUnknown {
  virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

struct IDataObject : IUnknown {
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) = 0;

 protected:
  ~IDataObject() = default;
};

struct IDropSource : IUnknown {
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;

 protected:
  ~IDropSource() = default;
};

struct IDropTarget : IUnknown {
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

 protected:
  ~IDropTarget() = default;
};

/// The release object's Release when there is one; else the medium's block is freed (for
/// TYMED_MFPICT with its metafile). The medium becomes TYMED_NULL.
void ReleaseStgMedium(STGMEDIUM* medium);

/// Holds one reference on the object until it is replaced (null: the clipboard is emptied);
/// CLIPBRD_E_CANT_OPEN while another thread holds the clipboard open.
HRESULT OleSetClipboard(IDataObject* data);
/// The object set, with a new reference; without one, an object over copies of the native
/// clipboard's global blocks. CLIPBRD_E_CANT_OPEN while another thread holds it open.
HRESULT OleGetClipboard(IDataObject** data);
/// Puts a copy of every global-memory format of the object set on the native clipboard and
/// lets the object go.
HRESULT OleFlushClipboard();
HRESULT OleIsCurrentClipboard(IDataObject* data);

/// The drag loop (see the file comment). Answers DRAGDROP_S_DROP with the target's effect
/// (masked by `allowed`), DRAGDROP_S_CANCEL with DROPEFFECT_NONE, or the source's failure.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowed, DWORD* effect);
/// Holds one reference on the target while it is registered.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
HRESULT RevokeDragDrop(HWND window);
/// A lock is a reference held for the caller; unlocking releases it.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL lastUnlockReleases);

namespace Platform {

struct SDragStep {
  /// The window under the cursor; a registered target of it or of a parent receives the drag.
  HWND window = nullptr;
  POINT point{0, 0};
  DWORD keyState = 0;
  bool escape = false;
};
/// Fills the next step and answers true, or answers false when the user does nothing more.
using FDragDriver = std::function<bool(SDragStep& step)>;
void SetDragDriver(FDragDriver driver);
/// Lets the OLE clipboard's object go and empties the native clipboard (tests).
void ResetOleClipboard();

}  // namespace Platform

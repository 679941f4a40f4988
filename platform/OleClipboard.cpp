// platform/OleClipboard.cpp: media release, the OLE clipboard over the native clipboard, and
// the object that shows the native clipboard's contents to OLE readers.

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/ComWrappers.h"
#include "platform/Gdi.h"
#include "platform/Metafile.h"
#include "platform/Ole.h"

namespace {

using SBlocks = std::vector<std::pair<CLIPFORMAT, std::vector<uint8_t>>>;

// The caller owns the returned block and must free it or pass it on. An empty vector skips the
// copy, since its data pointer may be null.
HGLOBAL CopyToBlock(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  if (void* to = Platform::GlobalLock(block)) {
    if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
    Platform::GlobalUnlock(block);
  }
  return block;
}

// Walks its own copy of the format list, so it does not depend on the data object that created it.
class CSnapshotFormats : public TComObject<IEnumFORMATETC, IID_IEnumFORMATETC> {
 public:
  explicit CSnapshotFormats(std::vector<FORMATETC> formats) : m_formats(std::move(formats)) {}
  // S_OK means the full count was delivered. With three formats, Next(2) gives two and S_OK, and a
  // second Next(2) gives one and S_FALSE. `fetched` may be null.
  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
    ULONG n = 0;
    while (n < count && m_position < m_formats.size()) formats[n++] = m_formats[m_position++];
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    m_position += count;
    return m_position >= m_formats.size() ? S_FALSE : S_OK;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** copy) override {
    if (!copy) return E_POINTER;
    *copy = new CSnapshotFormats(m_formats);
    (*copy)->AddRef();
    return S_OK;
  }

 private:
  std::vector<FORMATETC> m_formats;
  // Skip can move this past the end; Next compares with less-than and then delivers nothing.
  size_t m_position = 0;
};

/// What the native clipboard held when it was read, each format as global memory.
class CSnapshot : public TComObject<IDataObject, IID_IDataObject> {
 public:
  explicit CSnapshot(SBlocks blocks) : m_blocks(std::move(blocks)) {}
  // Each call makes a new block that belongs to the caller. With no release object set,
  // ReleaseStgMedium frees it through GlobalFree.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!medium) return E_POINTER;
    const std::vector<uint8_t>* bytes = Find(format);
    if (!bytes) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = CopyToBlock(*bytes);
    medium->pUnkForRelease = nullptr;
    return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override { return Find(format) ? S_OK : DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override {
    if (!enumerator) return E_POINTER;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    // One entry for each block, in the order the clipboard listed them, offered as the one medium
    // that Find accepts.
    for (const auto& block : m_blocks) formats.push_back({block.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    *enumerator = new CSnapshotFormats(std::move(formats));
    (*enumerator)->AddRef();
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  // The medium is tested as a bit mask, so a request for TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 = 5)
  // matches too. Aspect and index are not compared. The pointer stays good for the snapshot's
  // lifetime because its blocks do not change after construction.
  const std::vector<uint8_t>* Find(const FORMATETC* format) const {
    if (!format || !(format->tymed & TYMED_HGLOBAL)) return nullptr;
    for (const auto& block : m_blocks) {
      if (block.first == format->cfFormat) return &block.second;
    }
    return nullptr;
  }

  SBlocks m_blocks;
};

// `data` carries one counted reference while it is set; the lock guards the pointer, not calls
// into the object.
struct SOleClipboard {
  std::mutex lock;
  IDataObject* data = nullptr;
};

SOleClipboard& OleBoard() {
  static SOleClipboard board;
  return board;
}

/// Takes the object set, leaving none.
IDataObject* TakeObject() {
  SOleClipboard& board = OleBoard();
  std::lock_guard<std::mutex> guard(board.lock);
  // The board's reference passes to the caller, who must release it. That happens after the lock
  // is gone.
  return std::exchange(board.data, nullptr);
}

/// Opens the native clipboard for a change; false while another thread holds it.
bool OpenNative() { return OpenClipboard(nullptr) != 0; }

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // A release object takes precedence: it is then responsible for the storage, and freeing the
  // handle here as well would release it twice.
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL) {
    Platform::GlobalFree(medium->hGlobal);
  } else if (medium->tymed == TYMED_MFPICT) {
    auto block = static_cast<HGLOBAL>(medium->handle);
    // The metafile's handle is stored inside the block, so the metafile has to be deleted before
    // the block is freed.
    if (auto* picture = static_cast<METAFILEPICT*>(Platform::GlobalLock(block))) {
      DeleteMetaFile(picture->hMF);
      Platform::GlobalUnlock(block);
    }
    Platform::GlobalFree(block);
  } else if (medium->tymed == TYMED_GDI) {
    DeleteObject(static_cast<HGDIOBJ>(medium->handle));
  } else if (medium->tymed == TYMED_ISTREAM || medium->tymed == TYMED_ISTORAGE) {
    if (medium->handle) static_cast<IUnknown*>(medium->handle)->Release();
  }
  // Clearing the fields makes a second call harmless: TYMED_NULL matches no branch and there is no
  // release object left.
  medium->tymed = TYMED_NULL;
  medium->handle = nullptr;
  medium->pUnkForRelease = nullptr;
}

HRESULT OleSetClipboard(IDataObject* data) {
  // Opened before anything changes, so a failure leaves the previous object and the native
  // contents as they were.
  if (!OpenNative()) return CLIPBRD_E_CANT_OPEN;
  EmptyClipboard();
  CloseClipboard();
  // The new reference is taken before the old one is dropped, so setting the same object again
  // cannot destroy it in between.
  if (data) data->AddRef();
  IDataObject* previous = nullptr;
  {
    SOleClipboard& board = OleBoard();
    std::lock_guard<std::mutex> guard(board.lock);
    previous = std::exchange(board.data, data);
  }
  // Released outside the lock because a last Release can run the object's own code, and a call
  // from there back into the OLE clipboard would block on this non-recursive mutex.
  if (previous) previous->Release();
  return S_OK;
}

HRESULT OleGetClipboard(IDataObject** data) {
  if (!data) return E_POINTER;
  *data = nullptr;
  {
    SOleClipboard& board = OleBoard();
    std::lock_guard<std::mutex> guard(board.lock);
    if (board.data) {
      // The reference is added under the lock; otherwise another thread could replace and release
      // the object before the caller holds it.
      board.data->AddRef();
      *data = board.data;
      return S_OK;
    }
  }
  if (!OpenNative()) return CLIPBRD_E_CANT_OPEN;
  SBlocks blocks;
  // Format 0 starts the enumeration, and a 0 answer ends it.
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    HGLOBAL block = GetClipboardData(format);
    auto* bytes = static_cast<const uint8_t*>(Platform::GlobalLock(block));
    // A format whose handle cannot be locked as global memory is left out of the snapshot.
    if (!bytes) continue;
    // The bytes are copied because the block remains the clipboard's; the snapshot stays usable
    // after the clipboard is closed or changed.
    blocks.emplace_back(static_cast<CLIPFORMAT>(format),
                        std::vector<uint8_t>(bytes, bytes + Platform::GlobalSize(block)));
    Platform::GlobalUnlock(block);
  }
  CloseClipboard();
  *data = new CSnapshot(std::move(blocks));
  (*data)->AddRef();
  return S_OK;
}

HRESULT OleFlushClipboard() {
  if (!OpenNative()) return CLIPBRD_E_CANT_OPEN;
  // Taken only once the clipboard is open, so a failed open leaves the object set. The reference
  // moves to this function, which drops it at the end. With no object set, the native contents
  // stay untouched and the answer is S_OK.
  IDataObject* data = TakeObject();
  IEnumFORMATETC* formats = nullptr;
  if (data && SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &formats)) && formats) {
    FORMATETC format{};
    while (formats->Next(1, &format, nullptr) == S_OK) {
      if (!(format.tymed & TYMED_HGLOBAL)) continue;
      // An entry may offer several media at once; the request is narrowed to global memory, so an
      // offer of 1 | 4 = 5 is asked for as 1.
      format.tymed = TYMED_HGLOBAL;
      STGMEDIUM medium{};
      // One format that cannot be rendered does not stop the others.
      if (FAILED(data->GetData(&format, &medium))) continue;
      // The object may still answer with another medium; that one is not copied, but it is
      // released below like the rest.
      if (medium.tymed == TYMED_HGLOBAL) {
        // The clipboard takes a copy: the medium stays the object's to release.
        auto* bytes = static_cast<const uint8_t*>(Platform::GlobalLock(medium.hGlobal));
        if (bytes) {
          HGLOBAL copy = CopyToBlock(std::vector<uint8_t>(bytes, bytes + Platform::GlobalSize(medium.hGlobal)));
          Platform::GlobalUnlock(medium.hGlobal);
          // Once accepted, the copy belongs to the clipboard. A refused copy is still ours and has
          // to be freed here.
          if (copy && !SetClipboardData(format.cfFormat, copy)) Platform::GlobalFree(copy);
        }
      }
      ReleaseStgMedium(&medium);
    }
    formats->Release();
  }
  CloseClipboard();
  if (data) data->Release();
  return S_OK;
}

HRESULT OleIsCurrentClipboard(IDataObject* data) {
  SOleClipboard& board = OleBoard();
  std::lock_guard<std::mutex> guard(board.lock);
  // Compares object pointers. The null test matters when nothing is set: null would otherwise
  // equal the empty board and be reported as current.
  return data && board.data == data ? S_OK : S_FALSE;
}

// The last parameter is ignored. Each unlock must pair with an earlier lock, since it drops a
// reference without checking that one was taken here.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL) {
  if (!object) return E_INVALIDARG;
  if (lock) {
    object->AddRef();
  } else {
    object->Release();
  }
  return S_OK;
}

namespace Platform {

void ResetOleClipboard() {
  // TakeObject has already emptied the board and left the lock, so the object's Release may itself
  // call the clipboard functions.
  if (IDataObject* data = TakeObject()) data->Release();
  ResetClipboard();
}

}  // namespace Platform

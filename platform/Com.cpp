// platform/Com.cpp: the COM stand-in's run time: initialisation counts, the class-object table,
// GUID texts, task memory and the BSTR allocator. Variants and arrays are in ComVariant.cpp.

#include "platform/Com.h"

#include "platform/ComCategories.h"
#include "platform/ComWrappers.h"
#include "platform/SaxReader.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Counts initialisations, finds and creates class objects, converts GUIDs to text and back, and
// allocates BSTRs. Creation runs from CoCreateInstance through CoGetClassObject, which searches
// the registered objects and then the creators, to the factory's CreateInstance. This mutex guards
// the counts, both class tables and the cookie counter; g_bstrMutex guards the table of live
// BSTRs. Neither is held during QueryInterface, CreateInstance or Release, so objects may call
// back into these functions from there. No function here requires CoInitialize to have run.
std::mutex g_mutex;
int g_comInitCount = 0;
int g_oleInitCount = 0;

struct SClassEntry {
  CLSID clsid;
  IUnknown* object;
  DWORD cookie;
};

std::vector<SClassEntry>& ClassObjects() {
  static std::vector<SClassEntry> entries;
  return entries;
}

struct SCreatorEntry {
  CLSID clsid;
  Platform::FClassCreator creator;
};

// The classes the platform itself serves, in one table so that no static constructor has to
// run first.
std::vector<SCreatorEntry>& ClassCreators() {
  static std::vector<SCreatorEntry> entries = {
      {CLSID_SAXXMLReader, Platform::CreateSaxXmlReader},
      {CLSID_StdComponentCategoriesMgr, Platform::CreateComponentCategoriesManager},
  };
  return entries;
}

// Only counts up, so a revoked cookie is not handed out again until the counter wraps.
DWORD g_nextCookie = 1;

// The factory CoGetClassObject hands out for a built-in class.
class CCreatorFactory final : public TComObject<IClassFactory, IID_IClassFactory> {
 public:
  explicit CCreatorFactory(Platform::FClassCreator creator) : m_creator(creator) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The outer object is passed on unchecked, so accepting or refusing aggregation is the
    // creator's decision.
    return m_creator(outer, iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  Platform::FClassCreator m_creator;
};

// BSTR blocks the allocator handed out, with the bytes each has room for.
std::unordered_map<const OLECHAR*, UINT>& LiveBstrs() {
  static std::unordered_map<const OLECHAR*, UINT> live;
  return live;
}
std::mutex g_bstrMutex;

// A BSTR points this far into its malloc block; reading the prefix and freeing both step back by
// the same amount.
constexpr size_t kPrefixSize = sizeof(uint32_t);
// Byte lengths above this are refused, so that prefix, text and terminator stay addressable.
constexpr UINT kMaxBstrBytes = 0x7FFFFFF0u;

BSTR AllocateBstr(const void* bytes, UINT byteLength) {
  if (byteLength > kMaxBstrBytes) return nullptr;
  // Two terminating zero bytes, and one more so that an odd length still ends in a whole unit.
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefixSize + byteLength + 3));
  if (!block) return nullptr;
  uint32_t prefix = byteLength;
  std::memcpy(block, &prefix, kPrefixSize);
  unsigned char* text = block + kPrefixSize;
  if (bytes) {
    std::memcpy(text, bytes, byteLength);
  } else {
    std::memset(text, 0, byteLength);
  }
  // For 5 bytes, byte 5 completes the third unit and bytes 6 and 7 are the terminator. For an even
  // length the third zero is spare.
  std::memset(text + byteLength, 0, 3);
  BSTR bstr = reinterpret_cast<BSTR>(text);
  std::lock_guard<std::mutex> lock(g_bstrMutex);
  LiveBstrs()[bstr] = byteLength;
  return bstr;
}

// The byte length of a BSTR: its prefix, never more than its block holds; for a text the
// allocator does not know, the bytes before its terminator.
UINT ByteLength(BSTR bstr) {
  if (!bstr) return 0;
  {
    std::lock_guard<std::mutex> lock(g_bstrMutex);
    auto it = LiveBstrs().find(bstr);
    if (it != LiveBstrs().end()) {
      uint32_t prefix;
      std::memcpy(&prefix, reinterpret_cast<unsigned char*>(bstr) - kPrefixSize, kPrefixSize);
      // A caller may shorten a BSTR by lowering its prefix. In a 10-byte block a prefix of 6 gives
      // 6, while a prefix of 40 gives 10.
      return prefix < it->second ? prefix : it->second;
    }
  }
  UINT units = 0;
  while (bstr[units]) ++units;
  return units * 2;
}

size_t UnitLength(const OLECHAR* text) {
  size_t n = 0;
  if (text) {
    while (text[n]) ++n;
  }
  return n;
}

// Returns -1 for a character that is no hex digit; 'b' and 'B' both give 11.
int HexValue(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::memcmp(a.Data4, b.Data4, 8) == 0;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(void*, DWORD) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The first call sees 0 and returns S_OK, the second sees 1 and returns S_FALSE. Both count as
  // success, and both need their own CoUninitialize.
  return g_comInitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Surplus calls are ignored; a negative count would make the next first initialisation report
  // S_FALSE.
  if (g_comInitCount > 0) --g_comInitCount;
}

HRESULT OleInitialize(void* reserved) {
  // Must come before the lock, since CoInitialize takes the same non-recursive mutex. One
  // OleInitialize raises both counts.
  HRESULT hr = CoInitialize(reserved);
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_oleInitCount;
  return hr;
}

void OleUninitialize() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // An unmatched call stops here, so it cannot use up an initialisation made through
    // CoInitialize.
    if (g_oleInitCount == 0) return;
    --g_oleInitCount;
  }
  CoUninitialize();
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD, DWORD, DWORD* cookie) {
  if (!object || !cookie) return E_INVALIDARG;
  // Counted before the entry becomes visible, so a revocation on another thread finds the table's
  // reference already taken.
  object->AddRef();
  std::lock_guard<std::mutex> lock(g_mutex);
  *cookie = g_nextCookie++;
  // A class may be entered twice. CoGetClassObject takes the first match, so the older entry
  // answers until it is revoked.
  ClassObjects().push_back({clsid, object, *cookie});
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  IUnknown* object = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& entries = ClassObjects();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->cookie == cookie) {
        object = it->object;
        entries.erase(it);
        break;
      }
    }
  }
  if (!object) return CO_E_OBJNOTREG;
  // Done outside the lock: a last release can run a destructor that calls back here and would
  // otherwise deadlock.
  object->Release();
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IUnknown* registered = nullptr;
  Platform::FClassCreator creator = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const SClassEntry& entry : ClassObjects()) {
      if (entry.clsid == clsid) {
        registered = entry.object;
        // Taken under the lock, so that a concurrent revocation cannot delete the object before
        // QueryInterface runs.
        registered->AddRef();
        break;
      }
    }
    if (!registered) {
      for (const SCreatorEntry& entry : ClassCreators()) {
        if (entry.clsid == clsid) creator = entry.creator;
      }
    }
  }
  if (!registered) {
    if (!creator) return REGDB_E_CLASSNOTREG;
    registered = new (std::nothrow) CCreatorFactory(creator);
    if (!registered) return E_OUTOFMEMORY;
    // Gives the new factory the same temporary reference a registered object got above, so one
    // Release below serves both paths. The caller keeps only what QueryInterface added.
    registered->AddRef();
  }
  HRESULT hr = registered->QueryInterface(iid, object);
  registered->Release();
  return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, object);
  factory->Release();
  return hr;
}

// malloc(0) may return null, which a caller would take for a failure, so at least one byte is
// requested.
void* CoTaskMemAlloc(size_t size) { return std::malloc(size ? size : 1); }

void CoTaskMemFree(void* block) { std::free(block); }

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
  // 39 is 32 digits, 4 dashes, 2 braces and the terminator.
  if (!buffer || size < 39) return 0;
  static const char digits[] = "0123456789ABCDEF";
  int n = 0;
  auto put = [&](uint64_t value, int count) {
    // Writes the highest digit first: 0x1A2B with count 4 is shifted by 12, 8, 4 and 0, giving
    // "1A2B".
    for (int i = count - 1; i >= 0; --i) buffer[n++] = static_cast<OLECHAR>(digits[(value >> (4 * i)) & 0xF]);
  };
  buffer[n++] = u'{';
  put(guid.Data1, 8);
  buffer[n++] = u'-';
  put(guid.Data2, 4);
  buffer[n++] = u'-';
  put(guid.Data3, 4);
  buffer[n++] = u'-';
  put(guid.Data4[0], 2);
  put(guid.Data4[1], 2);
  buffer[n++] = u'-';
  for (int i = 2; i < 8; ++i) put(guid.Data4[i], 2);
  buffer[n++] = u'}';
  buffer[n++] = 0;
  return n;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  // Positions of the hex digits in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
  if (UnitLength(text) != 38 || text[0] != u'{' || text[37] != u'}') return E_INVALIDARG;
  for (int dash : {9, 14, 19, 24}) {
    if (text[dash] != u'-') return E_INVALIDARG;
  }
  uint8_t bytes[16];
  int b = 0;
  for (int i = 1; i < 37 && b < 16;) {
    if (text[i] == u'-') {
      ++i;
      continue;
    }
    int high = HexValue(text[i]), low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return E_INVALIDARG;
    bytes[b++] = static_cast<uint8_t>(high * 16 + low);
    i += 2;
  }
  // Joined by shifts, so the result does not depend on the machine's byte order: "00020400" is
  // read as 00 02 04 00 and becomes 0x00020400. The output is written only from here on, so a
  // refused text leaves it untouched.
  clsid->Data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  clsid->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  clsid->Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(clsid->Data4, bytes + 8, 8);
  return S_OK;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  size_t units = UnitLength(text);
  if (units > kMaxBstrBytes / 2) return nullptr;
  return AllocateBstr(text, static_cast<UINT>(units * 2));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Tested before doubling, because a 32-bit length of 0x80000000 would wrap to 0 and pass the
  // later check.
  if (length > kMaxBstrBytes / 2) return nullptr;
  return AllocateBstr(text, length * 2);
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) { return AllocateBstr(bytes, length); }

BOOL SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  // A null text counts as 0 units, so the result is an allocated empty BSTR, not a null one.
  return SysReAllocStringLen(bstr, text, static_cast<UINT>(UnitLength(text)));
}

BOOL SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
  if (!bstr) return 0;
  // Copied before the old BSTR is freed, so `text` may point into `*bstr`.
  BSTR copy = SysAllocStringLen(text, length);
  if (!copy) return 0;
  SysFreeString(*bstr);
  *bstr = copy;
  return 1;
}

void SysFreeString(BSTR bstr) {
  if (!bstr) return;
  {
    std::lock_guard<std::mutex> lock(g_bstrMutex);
    // The entry goes before the memory does. After the free another thread could be given the same
    // address, and a late erase would drop its new entry.
    if (LiveBstrs().erase(bstr) == 0) return;
  }
  std::free(reinterpret_cast<unsigned char*>(bstr) - kPrefixSize);
}

// An odd last byte is not counted: 5 bytes are 2 units.
UINT SysStringLen(BSTR bstr) { return ByteLength(bstr) / 2; }

UINT SysStringByteLen(BSTR bstr) { return ByteLength(bstr); }

namespace Platform {

void AddClassCreator(REFCLSID clsid, FClassCreator creator) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& entries = ClassCreators();
  for (SCreatorEntry& entry : entries) {
    if (entry.clsid == clsid) {
      // Replacing in place keeps one entry per class. Factories already handed out hold their own
      // copy of the old creator and go on using it.
      entry.creator = creator;
      return;
    }
  }
  entries.push_back({clsid, creator});
}

int GetComInitializeCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_comInitCount;
}

int GetOleInitializeCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_oleInitCount;
}

size_t GetLiveBstrCount() {
  std::lock_guard<std::mutex> lock(g_bstrMutex);
  return LiveBstrs().size();
}

}  // namespace Platform

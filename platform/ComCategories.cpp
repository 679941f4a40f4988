// platform/ComCategories.cpp: the component categories manager of the COM stand-in and the
// process-wide table of (category, class) registrations it answers from.

#include "platform/ComCategories.h"

#include "platform/ComWrappers.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <new>
#include <vector>

namespace {

// Records which classes belong to which categories and answers queries through enumerators.
// Registering and unregistering change one table under a mutex; EnumClassesOfCategories collects
// the matching classes under that mutex and gives them to an enumerator that owns its list. The
// same enumerator template serves lists of strings, with a make and a free function chosen per
// item type. Enumerators lock nothing, so threads sharing one must coordinate themselves.
struct SRegistration {
  CATID category;
  CLSID clsid;
};

std::mutex g_mutex;

std::vector<SRegistration>& Registrations() {
  static std::vector<SRegistration> entries;
  return entries;
}

// Enumerators walk a snapshot, so that a change made while a caller enumerates does not move
// under it. `Item` is what they store, `Out` what Next hands out; MakeOut makes one handed-out
// item (false when it cannot) and FreeOut frees one again.
template <class Interface, const IID& kIid, class Item, class Out, bool (*MakeOut)(const Item&, Out&),
          void (*FreeOut)(Out&)>
class TSnapshotEnumerator final : public TComObject<Interface, kIid> {
 public:
  TSnapshotEnumerator(std::vector<Item> items, size_t position) : m_items(std::move(items)), m_position(position) {}

  HRESULT Next(ULONG count, Out* out, ULONG* fetched) override {
    // Without `fetched` the caller learns the number only from the result code, which is enough
    // for a single item: S_OK is one, S_FALSE none.
    if (!out || (!fetched && count != 1)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && m_position < m_items.size(); ++n) {
      // When an item cannot be made, those already made in this call are freed, so a caller told
      // of 0 items owns nothing.
      if (!MakeOut(m_items[m_position], out[n])) {
        while (n > 0) FreeOut(out[--n]);
        if (fetched) *fetched = 0;
        return E_OUTOFMEMORY;
      }
      ++m_position;
    }
    // With 3 items, Next(2) fills both slots and returns S_OK; a second Next(2) fills one, clears
    // the other and returns S_FALSE.
    for (ULONG k = n; k < count; ++k) out[k] = Out{};
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    size_t left = m_items.size() - m_position;
    // Compared with what is left instead of added first, so a huge count cannot overflow. At
    // position 3 of 5, Skip(2) and Skip(3) both reach the end, but only Skip(3) returns S_FALSE.
    if (count > left) {
      m_position = m_items.size();
      return S_FALSE;
    }
    m_position += count;
    return S_OK;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  HRESULT Clone(Interface** copy) override {
    if (!copy) return E_POINTER;
    *copy = nullptr;
    // The clone gets its own items and the current position, and the two then advance
    // independently.
    auto* made = new (std::nothrow) TSnapshotEnumerator(m_items, m_position);
    if (!made) return E_OUTOFMEMORY;
    made->AddRef();
    *copy = made;
    return S_OK;
  }

 private:
  std::vector<Item> m_items;
  size_t m_position;
};

bool CopyGuid(const GUID& item, GUID& out) {
  out = item;
  return true;
}
// GUIDs are plain values with no memory to free; the template still needs a function here.
void ForgetGuid(GUID&) {}
using CGuidEnumerator = TSnapshotEnumerator<IEnumGUID, IID_IEnumGUID, GUID, GUID, CopyGuid, ForgetGuid>;

bool CopyText(const std::u16string& item, LPOLESTR& out) {
  // Comes from the task allocator because the receiver releases each text with CoTaskMemFree; the
  // extra unit is for the terminator.
  out = static_cast<LPOLESTR>(CoTaskMemAlloc((item.size() + 1) * sizeof(OLECHAR)));
  if (!out) return false;
  std::copy(item.begin(), item.end(), out);
  out[item.size()] = 0;
  return true;
}
void FreeText(LPOLESTR& out) {
  CoTaskMemFree(out);
  out = nullptr;
}
using CStringEnumerator =
    TSnapshotEnumerator<IEnumString, IID_IEnumString, std::u16string, LPOLESTR, CopyText, FreeText>;

class CCategoriesManager final : public TComObject<ICatInformation, IID_ICatInformation> {
 public:
  HRESULT EnumClassesOfCategories(ULONG implementedCount, const CATID* implemented, ULONG requiredCount, const CATID*,
                                  IEnumCLSID** classes) override {
    if (!classes) return E_POINTER;
    *classes = nullptr;
    // A count of -1 means no required categories. Other counts, 0 included, are refused, so the
    // required list is never read.
    if (requiredCount != static_cast<ULONG>(-1)) return E_INVALIDARG;
    if (implementedCount > 0 && !implemented) return E_INVALIDARG;
    std::vector<GUID> found;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      for (const SRegistration& entry : Registrations()) {
        bool wanted = false;
        // One matching category is enough. With a count of 0 nothing matches and the enumerator is
        // empty.
        for (ULONG i = 0; i < implementedCount && !wanted; ++i) wanted = entry.category == implemented[i];
        if (!wanted) continue;
        bool seen = false;
        // A class registered under two of the requested categories has two entries but is reported
        // once.
        for (const GUID& clsid : found) seen = seen || clsid == entry.clsid;
        if (!seen) found.push_back(entry.clsid);
      }
    }
    auto* enumerator = new (std::nothrow) CGuidEnumerator(std::move(found), 0);
    if (!enumerator) return E_OUTOFMEMORY;
    enumerator->AddRef();
    *classes = enumerator;
    return S_OK;
  }
};

}  // namespace

namespace Platform {

HRESULT RegisterClassCategory(REFCATID category, REFCLSID clsid) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const SRegistration& entry : Registrations()) {
    // Keeps each pair unique, which lets UnregisterClassCategory stop at its first match.
    if (entry.category == category && entry.clsid == clsid) return S_FALSE;
  }
  Registrations().push_back({category, clsid});
  return S_OK;
}

HRESULT UnregisterClassCategory(REFCATID category, REFCLSID clsid) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& entries = Registrations();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->category == category && it->clsid == clsid) {
      entries.erase(it);
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT CreateStringEnumerator(const std::u16string_view* texts, size_t count, IEnumString** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  if (count > 0 && !texts) return E_INVALIDARG;
  CStringEnumerator* made = nullptr;
  try {
    // Copies the texts, so the caller's views may end after the call. Plain new is used because
    // copying the strings can throw as well, and one handler covers both.
    made = new CStringEnumerator(std::vector<std::u16string>(texts, texts + count), 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  made->AddRef();
  *enumerator = made;
  return S_OK;
}

HRESULT CreateComponentCategoriesManager(IUnknown* outer, REFIID iid, void** object) {
  return CreateComObject<CCategoriesManager>(outer, iid, object);
}

}  // namespace Platform

// platform/RegistryApi.cpp: the Reg* functions of the registry stand-in over the file-backed
// stores of Registry.cpp. A handle keeps its key's path, not the key, so that it stays right
// when the store is read again after another process changed it.

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/Registry.h"
#include "platform/RegistryText.h"
#include "platform/internal/AsciiCase.h"
#include "platform/internal/RegistryStore.h"

// Serves the Reg* calls from an in-memory tree of SKey nodes. A call takes the shared recursive
// mutex, checks the handle against the set of live ones and walks from the store's root along the
// handle's path. Reads go through ReadKey and ReadTree; changes go through ChangeKey, which hands
// ModifyTree a callback that edits the key and sets `changed` when there is something to store.
// Node pointers are used only within one call under the mutex, so a deleted key shows up as
// ERROR_KEY_DELETED at the handle's next use.
struct HKEY__ : Platform::Reg::SHandle {};

namespace Platform::Reg {
namespace {

// Either bit makes a handle a writing one. KEY_WRITE (0x20006) shares both bits with this mask of
// 0x6, KEY_READ (0x20019) shares none, and the WOW64 flags do not count.
constexpr REGSAM kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Handles made by NewHandle and not yet closed. The set has no lock of its own; the Reg* functions
// reach it while holding Mutex().
std::unordered_set<HKEY>& LiveHandles() {
  static std::unordered_set<HKEY> handles;
  return handles;
}

bool IsPredefined(HKEY key) {
  uintptr_t bits = reinterpret_cast<uintptr_t>(key);
  return bits >= 0x80000000u && bits <= 0x80000006u;
}

// Copies the handle's state out. A pointer is dereferenced only after it was found in the live
// set, so a closed or made-up handle gives false instead of a read of freed memory.
bool GetHandle(HKEY key, SHandle& handle) {
  if (IsPredefined(key)) {
    handle = SHandle();
    // The root's number is the constant's offset, so HKEY_CURRENT_USER (0x80000001) becomes 1;
    // kCurrentUser and kClassesRoot have to follow the same numbering.
    handle.root = static_cast<int>(reinterpret_cast<uintptr_t>(key) - 0x80000000u);
    handle.access = KEY_ALL_ACCESS;
    return true;
  }
  if (!LiveHandles().count(key)) return false;
  handle = *key;
  return true;
}

// Empty parts are dropped: "A\\B\" with a doubled separator in the middle gives A and B, and a
// null or empty path gives no parts, which callers take as the key itself.
std::vector<std::string> SplitSubKey(const char* subKey) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = subKey ? subKey : ""; ; ++p) {
    // The terminating NUL also counts as a separator, so that the last part is stored before the
    // loop ends.
    if (*p == '\\' || *p == 0) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return parts;
}

// The key at the handle's path (below the root's prefix); null when it is gone.
SKey* Resolve(SKey* root, const std::vector<std::string>& prefix, const std::vector<std::string>& path) {
  SKey* key = root;
  for (const auto* names : {&prefix, &path}) {
    for (const std::string& name : *names) {
      // Once a name is missing, the pointer stays null through the remaining names of both lists.
      key = key ? key->FindKey(name) : nullptr;
    }
  }
  return key;
}

// Reads the key a handle names; the store's failure, ERROR_INVALID_HANDLE or ERROR_KEY_DELETED.
LONG ReadKey(HKEY hkey, SHandle& handle, SKey*& key) {
  if (!GetHandle(hkey, handle)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> prefix;
  SStore* store = StoreOf(handle.root, prefix);
  SKey* root = nullptr;
  LONG result = ReadTree(store, root);
  if (result != ERROR_SUCCESS) return result;
  key = Resolve(root, prefix, handle.path);
  // A root that lies below keys not made yet is empty, not gone.
  static SKey emptyRoot;
  if (!key && handle.path.empty() && !prefix.empty()) {
    // The node is shared between calls, so it is reset each time; it belongs to no store, and
    // nothing done to it would be kept.
    emptyRoot = SKey();
    key = &emptyRoot;
  }
  return key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Changes the key a handle names, under the store's lock.
LONG ChangeKey(HKEY hkey, const std::function<LONG(SKey& key, bool& changed)>& change) {
  SHandle handle;
  if (!GetHandle(hkey, handle)) return ERROR_INVALID_HANDLE;
  // Needs only one of the two write bits; setting values and creating sub-keys are not told apart
  // here.
  if (!(handle.access & kWriteAccess)) return ERROR_ACCESS_DENIED;
  std::vector<std::string> prefix;
  SStore* store = StoreOf(handle.root, prefix);
  return ModifyTree(store, [&](SKey& root, bool& changed) {
    SKey* base = &root;
    // Keys of the prefix are created on demand, but those of the handle's own path are only looked
    // up, so that a write through an old handle does not bring a deleted key back.
    for (const std::string& name : prefix) base = &base->FindOrAddKey(name, changed);
    SKey* key = Resolve(base, {}, handle.path);
    return key ? change(*key, changed) : ERROR_KEY_DELETED;
  });
}

// The caller owns the result and gives it back through RegCloseKey. The access asked for is stored
// as it is and looked at again by ChangeKey.
HKEY NewHandle(int root, std::vector<std::string> path, REGSAM access) {
  HKEY handle = new HKEY__();
  handle->root = root;
  handle->path = std::move(path);
  handle->access = access;
  LiveHandles().insert(handle);
  return handle;
}

// Names whose stored form would pass the format's name length are refused.
bool IsStorableName(const std::string& name) {
  // Measures the encoded name, so a name shorter than the limit can still be refused once escapes
  // lengthen it.
  return EncodeName(name).size() <= static_cast<size_t>(RegText::kMaxNameLength);
}

bool StoreIsWritable(int root) { return root == kCurrentUser || root == kClassesRoot; }

// Copies a name into a caller's buffer of `*size` characters; ERROR_MORE_DATA when it does
// not fit with its terminator.
LONG CopyName(const std::string& name, char* buffer, DWORD* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  // The terminator must fit, but the size reported leaves it out: "Fonts" in a buffer of 5 fails
  // and reports 5, and the caller has to come back with at least 6.
  if (!buffer || name.size() + 1 > *size) {
    *size = static_cast<DWORD>(name.size());
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Null `data` with a `size` asks for the length and succeeds. A 4-byte value offered 2 bytes
// copies nothing, sets `*size` to 4 and gives ERROR_MORE_DATA; the type is filled in even then.
LONG CopyData(const SValue& value, DWORD* type, BYTE* data, DWORD* size) {
  if (type) *type = value.type;
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(value.data.size());
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

// Gives -1 for a handle that is neither predefined nor live. It reads the live set without
// locking, so the caller should hold Mutex().
int RootOfKey(HKEY key) {
  SHandle handle;
  return GetHandle(key, handle) ? handle.root : -1;
}

}  // namespace Platform::Reg

using namespace Platform::Reg;

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  SHandle base;
  SKey* at = nullptr;
  LONG status = ReadKey(key, base, at);
  if (status != ERROR_SUCCESS) return status;
  // Tested before the search, so asking to write below a read-only root gives ERROR_ACCESS_DENIED
  // even when the sub-key does not exist.
  if ((access & kWriteAccess) && !StoreIsWritable(base.root)) return ERROR_ACCESS_DENIED;
  std::vector<std::string> path = base.path;
  for (const std::string& name : SplitSubKey(subKey)) {
    at = at->FindKey(name);
    if (!at) return ERROR_FILE_NOT_FOUND;
    // Keeps the stored spelling of the name rather than the caller's.
    path.push_back(at->name);
  }
  *result = NewHandle(base.root, std::move(path), access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access, void*, PHKEY result,
                     DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // RegOpenKeyExA below locks the same mutex again, which works only because it is recursive.
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  SHandle base;
  if (!GetHandle(key, base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> names = SplitSubKey(subKey);
  // All names are checked before anything is created, so a bad last part does not leave the
  // earlier ones behind.
  for (const std::string& name : names) {
    if (!IsStorableName(name)) return ERROR_INVALID_PARAMETER;
  }
  // An existing key is opened without taking the store's lock.
  HKEY opened = nullptr;
  if (RegOpenKeyExA(key, subKey, 0, access, &opened) == ERROR_SUCCESS) {
    *result = opened;
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }
  if (!StoreIsWritable(base.root)) return ERROR_ACCESS_DENIED;
  std::vector<std::string> path = base.path;
  bool created = false;
  // The search is repeated on the tree ModifyTree supplies, since the key may have appeared after
  // the open above failed. In that case `created` stays false and the disposition says the key was
  // opened.
  LONG status = ChangeKey(key, [&](SKey& at, bool& changed) {
    SKey* current = &at;
    for (const std::string& name : names) {
      current = &current->FindOrAddKey(name, created);
      path.push_back(current->name);
    }
    changed = changed || created;
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  *result = NewHandle(base.root, std::move(path), access);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// Does not touch the store, so it succeeds even when the file cannot be read; the failure then
// comes from the first call that uses the handle.
LONG RegOpenCurrentUser(REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  *result = NewHandle(kCurrentUser, {}, access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  if (IsPredefined(key)) return ERROR_SUCCESS;
  auto& handles = LiveHandles();
  auto it = handles.find(key);
  if (it == handles.end()) return ERROR_INVALID_HANDLE;
  // Leaves the set before it is freed, so that closing it a second time is answered with
  // ERROR_INVALID_HANDLE.
  handles.erase(it);
  delete key;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  SHandle handle;
  SKey* at = nullptr;
  LONG status = ReadKey(key, handle, at);
  if (status != ERROR_SUCCESS) return status;
  SValue* value = at->FindValue(name ? name : "");
  return value ? CopyData(*value, type, data, size) : ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (size && !data) return ERROR_INVALID_PARAMETER;
  std::string valueName = name ? name : "";
  if (!IsStorableName(valueName)) return ERROR_INVALID_PARAMETER;
  // A counted copy, so data with NUL bytes inside is kept whole.
  std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return ChangeKey(key, [&](SKey& at, bool& changed) {
    SValue* value = at.FindValue(valueName);
    // Writing the same type and data leaves `changed` alone, so the call by itself gives the store
    // nothing to save.
    if (value && value->type == type && value->data == bytes) return ERROR_SUCCESS;
    if (!value) {
      at.values.push_back(SValue{valueName, type, bytes});
    } else {
      // Only type and data are replaced; the value keeps the name's first spelling.
      value->type = type;
      value->data = bytes;
    }
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueA(HKEY key, const char* name) {
  std::string valueName = name ? name : "";
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return ChangeKey(key, [&](SKey& at, bool& changed) {
    auto it = std::find_if(at.values.begin(), at.values.end(),
                           [&](const SValue& v) { return Platform::EqualsNoCase(v.name, valueName); });
    if (it == at.values.end()) return ERROR_FILE_NOT_FOUND;
    at.values.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

// Removes only the last key of the path, together with its values. An empty path is refused, so a
// handle cannot delete its own key.
LONG RegDeleteKeyExA(HKEY key, const char* subKey, REGSAM, DWORD) {
  std::vector<std::string> names = SplitSubKey(subKey);
  if (names.empty()) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return ChangeKey(key, [&](SKey& at, bool& changed) {
    SKey* parent = &at;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
      parent = parent->FindKey(names[i]);
      if (!parent) return ERROR_FILE_NOT_FOUND;
    }
    int index = parent->IndexOfKey(names.back());
    if (index < 0) return ERROR_FILE_NOT_FOUND;
    if (!parent->keys[static_cast<size_t>(index)]->keys.empty()) return ERROR_ACCESS_DENIED;
    parent->keys.erase(parent->keys.begin() + index);
    changed = true;
    return ERROR_SUCCESS;
  });
}

// The index is a position in the current list. Deleting a key moves later ones down, so a loop
// that deletes as it goes should keep asking for index 0.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* size, DWORD*, char*, DWORD*, void*) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  SHandle handle;
  SKey* at = nullptr;
  LONG status = ReadKey(key, handle, at);
  if (status != ERROR_SUCCESS) return status;
  if (index >= at->keys.size()) return ERROR_NO_MORE_ITEMS;
  return CopyName(at->keys[index]->name, name, size);
}

LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  SHandle handle;
  SKey* at = nullptr;
  LONG status = ReadKey(key, handle, at);
  if (status != ERROR_SUCCESS) return status;
  if (index >= at->values.size()) return ERROR_NO_MORE_ITEMS;
  const SValue& value = at->values[index];
  // The name is copied before the data. If the data then does not fit, `*nameSize` already holds
  // the name's length, and the caller must set it back to the buffer's size before trying again.
  status = CopyName(value.name, name, nameSize);
  if (status != ERROR_SUCCESS) return status;
  return CopyData(value, type, data, dataSize);
}

LONG RegQueryInfoKeyA(HKEY key, char*, DWORD* classSize, DWORD*, DWORD* subKeys, DWORD* maxSubKeyLength,
                      DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD* securityDescriptor, void*) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  SHandle handle;
  SKey* at = nullptr;
  LONG status = ReadKey(key, handle, at);
  if (status != ERROR_SUCCESS) return status;
  // Lengths leave out the terminator: sub-keys "Ui" and "Fonts" give a count of 2 and a longest
  // name of 5, which needs a buffer of 6. A key without entries gives zeros.
  size_t longestKey = 0, longestName = 0, longestData = 0;
  for (const auto& sub : at->keys) longestKey = std::max(longestKey, sub->name.size());
  for (const SValue& value : at->values) {
    longestName = std::max(longestName, value.name.size());
    longestData = std::max(longestData, value.data.size());
  }
  if (classSize) *classSize = 0;
  if (maxClassLength) *maxClassLength = 0;
  if (securityDescriptor) *securityDescriptor = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(at->keys.size());
  if (maxSubKeyLength) *maxSubKeyLength = static_cast<DWORD>(longestKey);
  if (values) *values = static_cast<DWORD>(at->values.size());
  if (maxValueNameLength) *maxValueNameLength = static_cast<DWORD>(longestName);
  if (maxValueLength) *maxValueLength = static_cast<DWORD>(longestData);
  return ERROR_SUCCESS;
}

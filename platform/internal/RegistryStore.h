// platform/internal/RegistryStore.h: the file-backed stores behind the registry stand-in
// (platform/Registry.h): the key tree of one root, its file, the cache of what was read and
// the lock between processes. Used by Registry.cpp (the stores) and RegistryApi.cpp (the Reg*
// functions).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace Platform::Reg {

struct SValue {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
};

struct SKey {
  std::string name;
  std::vector<SValue> values;
  std::vector<std::unique_ptr<SKey>> keys;

  // Names compare without ASCII case, as registry names do.
  SKey* FindKey(const std::string& name) const;
  SValue* FindValue(const std::string& name);
  /// Index in `keys`, or -1.
  int IndexOfKey(const std::string& name) const;
  /// The sub-key of that name, added at the end when there is none (`added` is then set).
  SKey& FindOrAddKey(const std::string& name, bool& added);
};

/// Root numbers: the low bits of the predefined handles.
enum ERoot : int { kClassesRoot = 0, kCurrentUser = 1, kLocalMachine = 2, kRootCount = 7 };

/// An open key: its root and the names on the way from the root (as stored).
struct SHandle {
  int root = 0;
  std::vector<std::string> path;
  REGSAM access = KEY_READ;
};

/// The root of a predefined or opened key; -1 for anything else.
int RootOfKey(HKEY key);

/// The one lock of all registry calls in the process.
std::recursive_mutex& Mutex();

/// The store that holds a root's keys and, in `prefix`, where the root's keys begin in it
/// (HKEY_CLASSES_ROOT lies below HKEY_CURRENT_USER); null for a root without a store.
struct SStore;
SStore* StoreOf(int root, std::vector<std::string>& prefix);

/// The key tree, read again when the file changed (not within an update). ERROR_SUCCESS,
/// ERROR_BADDB for a file that does not parse, ERROR_ACCESS_DENIED for one that cannot be read.
LONG ReadTree(SStore* store, SKey*& root);
/// Applies `change` under the store's lock to a fresh tree and, when it says it changed
/// something, writes the result; within an update the change stays in memory until the update
/// ends. ERROR_ACCESS_DENIED for a read-only store.
LONG ModifyTree(SStore* store, const std::function<LONG(SKey& root, bool& changed)>& change);

/// The stored form of names and values.
std::string EncodeName(const std::string& name);
std::string DecodeName(const std::string& stored);
std::string EncodeValue(const SValue& value);
void DecodeValue(const std::string& text, SValue& value);

// Updates (CRegUpdate).
LONG BeginUpdate(int root);
LONG CommitUpdate(int root);
void EndUpdate(int root);

}  // namespace Platform::Reg

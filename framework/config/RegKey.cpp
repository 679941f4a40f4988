// framework/config/RegKey.cpp: the registry key holder and the variable-list writer. The tree
// store and the registry scripts are in RegStore.cpp.

#include "framework/config/RegKey.h"

#include <cstring>
#include <vector>

namespace Ulvo {
namespace {

// The root names in the order they are matched.
struct SRootName {
  const char* name;
  HKEY key;
};
// FindRootKey and IsPredefined both walk this table, so a root added here can be named in a
// location and is also kept from being closed.
const SRootName kRoots[] = {
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}, {"HKEY_DYN_DATA", HKEY_DYN_DATA},
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", HKEY_USERS},
    {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
};

constexpr REGSAM kReadWrite = 0x2001F;

// Compares handle values, which works because the predefined roots are fixed constants and not
// handles made by an open call.
bool IsPredefined(HKEY key) {
  for (const SRootName& root : kRoots) {
    if (root.key == key) return true;
  }
  return false;
}

// The root of a location "ROOT[\sub\path]"; `slash` receives the separator behind the root
// (null without one).
HKEY RootOfLocation(const char* location, const char*& slash) {
  // A null location gives a null slash, and FindRootKey then answers null, so callers need no
  // check of their own. For "HKEY_USERS\Soft" the slash is at offset 10 and only those 10
  // characters are looked up.
  slash = location ? std::strchr(location, '\\') : nullptr;
  return CRegKey::FindRootKey(location, slash ? static_cast<int>(slash - location) : -1);
}

}  // namespace

// A negative length means the whole of `name`. Comparing the lengths first makes the match exact,
// so neither "HKEY_US" nor "HKEY_USERS2" finds HKEY_USERS. Case counts too.
HKEY CRegKey::FindRootKey(const char* name, int length) {
  if (!name) return nullptr;
  size_t n = length < 0 ? std::strlen(name) : static_cast<size_t>(length);
  for (const SRootName& root : kRoots) {
    if (std::strlen(root.name) == n && std::strncmp(root.name, name, n) == 0) return root.key;
  }
  return nullptr;
}

CRegKey::CRegKey(const char* location, int32_t mode, int32_t view) : m_view(view) { Open(location, mode); }

// kCreate and kWrite ask for the same rights; they differ only in which call OpenSubKey makes. The
// view bit has to go into each open, since the system picks the 32-bit or 64-bit branch per call.
REGSAM CRegKey::Access(int32_t mode) const {
  REGSAM access = mode == kRead ? KEY_READ : kReadWrite;
  if (m_view == k32BitView) access |= KEY_WOW64_32KEY;
  if (m_view == k64BitView) access |= KEY_WOW64_64KEY;
  return access;
}

bool CRegKey::Open(const char* location, int32_t mode) {
  // The old key is dropped before the location is looked at, so a failed Open leaves the holder
  // closed.
  Close();
  const char* slash = nullptr;
  HKEY root = RootOfLocation(location, slash);
  if (!root) return false;
  if (!slash) {
    Attach(root, mode);
    return true;
  }
  CRegKey rootKey;
  // OpenSubKey takes the view from the holder it is called on and copies it into `out`. Without
  // this line the sub-key would be opened in the default view and m_view would be reset.
  rootKey.m_view = m_view;
  rootKey.Attach(root, mode);
  return rootKey.OpenSubKey(slash + 1, *this, mode);
}

bool CRegKey::OpenSubKey(const char* subKey, CRegKey& out, int32_t mode) const {
  if (!m_key || !subKey) return false;
  HKEY opened = nullptr;
  LONG result = mode == kCreate
                    ? RegCreateKeyExA(m_key, subKey, 0, nullptr, 0, Access(mode), nullptr, &opened, nullptr)
                    : RegOpenKeyExA(m_key, subKey, 0, Access(mode), &opened);
  size_t n = std::strlen(subKey);
  if (result != ERROR_SUCCESS && n > 0 && std::strncmp("HKEY_CURRENT_USER", subKey, n) == 0 && n <= 17) {
    result = RegOpenCurrentUser(mode == kRead ? KEY_READ : kReadWrite, &opened);
  }
  // `out` is touched only after success; on failure it still holds whatever key it had.
  if (result != ERROR_SUCCESS) return false;
  out.m_view = m_view;
  out.Attach(opened, mode);
  return true;
}

void CRegKey::Close() {
  // A handle is closed only when this holder owns it. Clearing the members below makes a second
  // Close, such as the one in the destructor, do nothing.
  if (m_key && m_ownsKey && !IsPredefined(m_key)) RegCloseKey(m_key);
  m_key = nullptr;
  m_ownsKey = false;
  m_infoLoaded = false;
}

// The previous key is closed first, so `key` must not be the handle this holder already owns. The
// mode is stored because DeleteKeyTree opens nested keys with it.
void CRegKey::Attach(HKEY key, int32_t mode) {
  Close();
  m_key = key;
  m_mode = mode;
  m_ownsKey = key && !IsPredefined(key);
}

// The numbers are cached until a value is written or deleted, a sub-key tree is deleted, or the
// key changes; those methods clear m_infoLoaded. A failed query leaves the earlier numbers in
// place.
bool CRegKey::LoadInfo() {
  if (m_infoLoaded) return true;
  if (!m_key) return false;
  DWORD subKeys = 0, values = 0, longestData = 0;
  if (RegQueryInfoKeyA(m_key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, &longestData,
                       nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  m_subKeyCount = subKeys;
  m_valueCount = values;
  m_largestData = longestData;
  m_infoLoaded = true;
  return true;
}

// The first buffer is sized from the longest value in the key, so one read is normally enough. A
// null name reads the key's default value.
bool CRegKey::GetString(const char* name, CString& text) {
  text.Clear();
  if (!m_key || !LoadInfo()) return false;
  // Another process may lengthen the value between the size and the read: read again then.
  std::vector<char> buffer(m_largestData + 1);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0, size = static_cast<DWORD>(buffer.size());
    LONG result = RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (result == ERROR_MORE_DATA) {
      // On ERROR_MORE_DATA the call has put the needed byte count into `size`. After four tries
      // that were all too short the method gives up with false.
      buffer.resize(size + 1);
      continue;
    }
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    while (size > 0 && buffer[size - 1] == 0) --size;
    // Stored text usually counts its terminator: "abc" arrives as 4 bytes and is cut to 3. Text
    // stored without one is kept whole.
    text.Assign(buffer.data(), static_cast<int>(size));
    return true;
  }
  return false;
}

bool CRegKey::SetString(const char* name, const char* text) {
  if (!m_key) return false;
  if (!text) text = "";
  // The new text may be longer than the cached largest size, so the next GetString must ask again.
  m_infoLoaded = false;
  // The terminator is stored with the text, hence the + 1: "abc" is written as 4 bytes.
  return RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

bool CRegKey::GetDWord(const char* name, uint32_t& value) {
  value = 0;
  if (!m_key) return false;
  DWORD type = 0, size = sizeof(DWORD), data = 0;
  // Longer data already fails the call because `size` goes in as 4. The last test catches a
  // REG_DWORD value stored with fewer bytes.
  if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != 4) {
    return false;
  }
  value = data;
  return true;
}

bool CRegKey::SetDWord(const char* name, uint32_t value) {
  if (!m_key) return false;
  m_infoLoaded = false;
  DWORD data = value;
  return RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), 4) == ERROR_SUCCESS;
}

bool CRegKey::DeleteValue(const char* name) {
  m_infoLoaded = false;
  return m_key && RegDeleteValueA(m_key, name) == ERROR_SUCCESS;
}

// The system call at the end refuses a key that still has sub-keys, so the tree is removed from
// the leaves up. A failure part way leaves the sub-keys already deleted gone.
bool CRegKey::DeleteKeyTree(const char* subKey) {
  // An empty name would open this key itself, and the walk would then delete all of its sub-keys.
  if (!m_key || !subKey || !*subKey) return false;
  {
    CRegKey sub;
    if (!OpenSubKey(subKey, sub, m_mode)) return false;
    CString child;
    // Each deletion changes the indexes, so the walk starts again from the first sub-key.
    while (sub.GetSubKeyName(0, child)) {
      if (!sub.DeleteKeyTree(child.GetText())) return false;
    }
  }
  m_infoLoaded = false;
  // The delete call takes only the view bits, so the access rights are masked off. They must name
  // the view the key was opened in, or the other branch would be searched.
  return RegDeleteKeyExA(m_key, subKey, Access(m_mode) & (KEY_WOW64_32KEY | KEY_WOW64_64KEY), 0) == ERROR_SUCCESS;
}

// Values come first, then each sub-key by recursion. Only REG_SZ values are carried over, and what
// `target` already holds under other names stays. A failure does not undo what was copied before
// it.
bool CRegKey::CopyTree(CRegKey& target) {
  if (!m_key) return false;
  CString name, text;
  // NextStringValue moves `index` itself, so this loop has no increment; the sub-key loop below
  // needs one.
  for (uint32_t index = 0; NextStringValue(index, name, &text);) {
    if (!target.SetString(name.GetText(), text.GetText())) return false;
  }
  for (uint32_t index = 0; GetSubKeyName(index, name); ++index) {
    CRegKey to, from;
    if (!target.OpenSubKey(name.GetText(), to, kCreate) || !OpenSubKey(name.GetText(), from, kRead)) return false;
    if (!from.CopyTree(to)) return false;
  }
  return true;
}

bool CRegKey::ReadValues(CVarList& list) {
  bool any = false;
  CString name, text;
  for (uint32_t index = 0; NextStringValue(index, name, &text);) {
    list.Set(name.GetText(), text.GetText());
    any = true;
  }
  return any;
}

bool CRegKey::WriteValues(const CVarList& list) {
  CWriteVisitor writer(*this);
  return list.Visit(writer);
}

bool CRegKey::GetSubKeyName(uint32_t index, CString& name) {
  name.Clear();
  if (!m_key) return false;
  std::vector<char> buffer(256);
  for (int attempt = 0; attempt < 4; ++attempt) {
    // `size` goes in as the room including the terminator and comes back as the length without it,
    // so it must be set anew for each attempt.
    DWORD size = static_cast<DWORD>(buffer.size());
    LONG result = RegEnumKeyExA(m_key, index, buffer.data(), &size, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_MORE_DATA) {
      buffer.resize(size + 1);
      continue;
    }
    if (result != ERROR_SUCCESS) return false;
    name.Assign(buffer.data(), static_cast<int>(size));
    return true;
  }
  return false;
}

// REG_EXPAND_SZ values are passed over here although GetString reads them, so copying and listing
// see fewer values than a direct read.
bool CRegKey::NextStringValue(uint32_t& index, CString& name, CString* text) {
  if (!m_key) return false;
  std::vector<char> nameBuffer(256);
  std::vector<char> data(256);
  for (int attempts = 0;;) {
    DWORD nameSize = static_cast<DWORD>(nameBuffer.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
    LONG result = RegEnumValueA(m_key, index, nameBuffer.data(), &nameSize, nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &dataSize);
    // One value gets three retries; a fourth ERROR_MORE_DATA falls through and is treated as
    // unreadable.
    if (result == ERROR_MORE_DATA && ++attempts < 4) {
      // The reported sizes are those of the name or the data that did not fit.
      if (nameSize + 1 > nameBuffer.size()) nameBuffer.resize(nameSize + 1);
      if (dataSize > data.size()) data.resize(dataSize);
      continue;
    }
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return false;
    attempts = 0;
    // The index moves before the type is checked. Otherwise a value of another type would be read
    // again forever.
    ++index;
    // A value that cannot be read is passed over, like one of another type.
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    name.Assign(nameBuffer.data(), static_cast<int>(nameSize));
    if (text) {
      while (dataSize > 0 && data[dataSize - 1] == 0) --dataSize;
      text->Assign(data.data(), static_cast<int>(dataSize));
    }
    return true;
  }
}

// The fixed mark has no place in the registry and is dropped. SetString's result is handed back to
// the list's walk.
bool CWriteVisitor::Visit(const char* name, const char* value, bool) { return m_key.SetString(name, value); }

CRegUpdate::CRegUpdate(const char* location) {
  const char* slash = nullptr;
  HKEY root = RootOfLocation(location, slash);
  // Only the root part of the location counts. With an unknown root nothing is created and IsHeld
  // answers false.
  if (root) m_update = std::make_unique<Platform::CRegUpdate>(root);
}

bool ReadRegistryText(const char* key, const char* valueName, CString& value) {
  CRegKey holder(key, CRegKey::kRead);
  // When the key cannot be opened `value` keeps its old text; when only the value is missing,
  // GetString has cleared it.
  return holder.IsOpen() && holder.GetString(valueName, value);
}

}  // namespace Ulvo

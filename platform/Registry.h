// platform/Registry.h: stand-in for the Win32 registry ("A" functions), file-backed: each root
// is one "!QXREG 1.0" text file (platform/RegistryText.h). HKEY_CURRENT_USER lives in
// $XDG_CONFIG_HOME (or ~/.config)/Corvanta/Registry/HKEY_CURRENT_USER.qxreg; HKEY_LOCAL_MACHINE
// is read only, from /etc/Corvanta/Registry/HKEY_LOCAL_MACHINE.qxreg; ULVO_REGISTRY_DIR, when
// set, holds both files instead (for tests). Without an existing home (or XDG) folder,
// HKEY_CURRENT_USER is empty and read only; its own folders are never read or written when
// they are a symbolic link or another user's. HKEY_CLASSES_ROOT is the key Software\Classes of
// HKEY_CURRENT_USER; the other roots are empty and read only.
//
// Keys are directories; a value is stored as "type:data" ("sz:text", "dword:0000000c",
// "hex(3):0a0b" for data that text cannot carry). Names that are not plain ("9x", "a b", the
// default value "") are stored escaped ("Q$" then '$' and two hex digits per other byte);
// names compare without ASCII case, as in Windows. Names whose stored form would pass 64
// characters are refused (ERROR_INVALID_PARAMETER).
//
// Every change is atomic: it takes an exclusive lock on the root (flock on a lock file beside
// it), re-reads the file when another process changed it, and writes a temporary file that is
// renamed over the old one. CRegUpdate holds that lock across several calls, so that a read and
// the write that depends on it (a counter's increment) see no other process in between. A file
// that cannot be read or parsed is reported once on standard error and never overwritten:
// calls on that root fail with ERROR_BADDB until it is mended. Left out: security, volatile
// keys, change notification, registry views (the WOW64 flags are accepted and ignored).
#pragma once

#include <cstdint>
#include <string>

#include "platform/WinTypes.h"

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003)))
#define HKEY_PERFORMANCE_DATA (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000004)))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000005)))
#define HKEY_DYN_DATA (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000006)))

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_WRITE_FAULT = 29;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_BADDB = 1009;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x1;
inline constexpr REGSAM KEY_SET_VALUE = 0x2;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x4;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x8;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

/// A key below `key`; ERROR_FILE_NOT_FOUND when absent. Write access on a read-only root is
/// ERROR_ACCESS_DENIED. An empty sub-key opens `key` itself again.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result);
/// Opens or creates the key and every missing one on the way.
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options, REGSAM access,
                     void* security, PHKEY result, DWORD* disposition);
/// HKEY_CURRENT_USER itself.
LONG RegOpenCurrentUser(REGSAM access, PHKEY result);
/// Predefined roots are never closed.
LONG RegCloseKey(HKEY key);
/// The value's type, and its data when `data` is given; ERROR_MORE_DATA (with the size needed)
/// when the buffer is too small. A null or empty name is the key's default value.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, const char* name);
/// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED for one that has).
LONG RegDeleteKeyExA(HKEY key, const char* subKey, REGSAM access, DWORD reserved);
/// The index-th sub-key's name; `size` holds the buffer's characters and receives the name's.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* size, DWORD* reserved, char* keyClass,
                   DWORD* classSize, void* lastWrite);
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved, DWORD* type, BYTE* data,
                   DWORD* dataSize);
LONG RegQueryInfoKeyA(HKEY key, char* keyClass, DWORD* classSize, DWORD* reserved, DWORD* subKeys,
                      DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength,
                      DWORD* maxValueLength, DWORD* securityDescriptor, void* lastWrite);

namespace Platform {

/// Holds the exclusive lock of the root that `key` belongs to, from construction to
/// destruction: the store is read once at the start, changes collect in memory and are written
/// in one atomic replacement at the end. Updates nest; the outermost one writes.
class CRegUpdate {
 public:
  explicit CRegUpdate(HKEY key);
  ~CRegUpdate();
  CRegUpdate(const CRegUpdate&) = delete;
  CRegUpdate& operator=(const CRegUpdate&) = delete;
  /// ERROR_SUCCESS while the lock is held; otherwise why it could not be taken.
  LONG GetResult() const { return m_result; }
  /// Writes what changed so far (the lock stays held); the first failure is kept.
  LONG Commit();

 private:
  int m_root;
  LONG m_result;
};

/// The file that holds a root (empty for the roots without one).
std::string GetRegistryStorePath(HKEY root);
/// Forgets what was read, so that the next call reads the files again (after the environment
/// variable changed, in tests).
void ResetRegistryCache();

}  // namespace Platform

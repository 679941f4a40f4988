// framework/config/RegKey.h: access to the registry (platform/Registry.h): Ulvo::CRegKey, a
// holder of one open key named by text ("HKEY_CURRENT_USER\Software\Corvanta"), with string and
// number values, enumeration, copying and deleting key trees; Ulvo::CWinRegRegistry, the
// registry tree store (RegDir.h) kept under a key; Ulvo::CWriteVisitor, which writes a variable
// list into a key; and the line-oriented registry scripts.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/config/RegDir.h"
#include "framework/config/VarList.h"
#include "platform/Registry.h"

namespace Ulvo {

class CResSource;
class CStream;

class CRegKey {
 public:
  enum EMode : int32_t {
    kRead = 0,
    /// Opens or creates the key, read-write.
    kCreate = 1,
    /// Opens an existing key, read-write.
    kWrite = 2,
  };
  enum EView : int32_t { kDefaultView = 0, k32BitView = 1, k64BitView = 2 };

  CRegKey() = default;
  explicit CRegKey(const char* location, int32_t mode = kRead, int32_t view = kDefaultView);
  ~CRegKey() { Close(); }
  CRegKey(const CRegKey&) = delete;
  CRegKey& operator=(const CRegKey&) = delete;

  /// A root name ("HKEY_CURRENT_USER", matched exactly), optionally followed by '\' and a
  /// sub-key path. False when the root is unknown or the key cannot be opened (or made).
  bool Open(const char* location, int32_t mode);
  /// Opens (mode kCreate: creates) a key below this one into `out`.
  bool OpenSubKey(const char* subKey, CRegKey& out, int32_t mode) const;
  /// Closes an owned key (never a predefined root).
  void Close();
  bool IsOpen() const { return m_key != nullptr; }
  /// Takes a handle (owned unless it is a predefined root).
  void Attach(HKEY key, int32_t mode);
  HKEY GetHandle() const { return m_key; }
  int32_t GetMode() const { return m_mode; }

  /// Counts and largest lengths, read once.
  bool LoadInfo();
  uint32_t GetSubKeyCount() const { return m_subKeyCount; }
  uint32_t GetValueCount() const { return m_valueCount; }

  /// A REG_SZ or REG_EXPAND_SZ value as it stands; false and empty text otherwise.
  bool GetString(const char* name, CString& text);
  bool SetString(const char* name, const char* text);
  bool SetDefaultString(const char* text) { return SetString(nullptr, text); }
  /// A 4-byte REG_DWORD only; false and 0 otherwise.
  bool GetDWord(const char* name, uint32_t& value);
  bool SetDWord(const char* name, uint32_t value);
  bool DeleteValue(const char* name);
  /// Deletes the sub-key with everything below it; false as soon as a nested deletion fails.
  bool DeleteKeyTree(const char* subKey);
  /// Copies every string value and sub-key into `target`; stops at the first failure.
  bool CopyTree(CRegKey& target);
  /// Sets every REG_SZ value into the list (not fixed); true when at least one was read.
  bool ReadValues(CVarList& list);
  /// Writes every variable as a REG_SZ value; stops at the first that cannot be written.
  bool WriteValues(const CVarList& list);
  /// Runs a registry script (see RunRegistryScript); false at the first failing line.
  bool RunScript(CStream& stream, bool substituteGlobals, const CVarList* variables);

  /// The name of the sub-key at `index`; false past the end.
  bool GetSubKeyName(uint32_t index, CString& name);
  /// From `index` on, the next REG_SZ value (other types are passed over): its name and, when
  /// asked, its text; `index` moves behind it. False at the end.
  bool NextStringValue(uint32_t& index, CString& name, CString* text);

  /// The predefined root of a root name, or null.
  static HKEY FindRootKey(const char* name, int length = -1);

 private:
  REGSAM Access(int32_t mode) const;

  HKEY m_key = nullptr;
  bool m_infoLoaded = false;
  bool m_ownsKey = false;
  int32_t m_mode = kRead;
  int32_t m_view = kDefaultView;
  uint32_t m_largestData = 0;
  uint32_t m_valueCount = 0;
  uint32_t m_subKeyCount = 0;
};

/// Holds the registry root of a location locked against other processes for its lifetime, so
/// that a read and the writes that depend on it form one update (see Platform::CRegUpdate).
class CRegUpdate {
 public:
  explicit CRegUpdate(const char* location);
  bool IsHeld() const { return m_update && m_update->GetResult() == ERROR_SUCCESS; }

 private:
  std::unique_ptr<Platform::CRegUpdate> m_update;
};

/// A registry tree store under a key: "HKEY_CURRENT_USER\Software\X" (a leading "REG*" is
/// dropped). Loading and saving each run as one update of the registry.
class CWinRegRegistry : public CRegistry {
 public:
  explicit CWinRegRegistry(const char* location);
  const CString& GetLocation() const { return m_location; }

 protected:
  /// E_BadArgument for a location without '\'; E_NotFound when the key cannot be opened;
  /// Failure when some part could not be read.
  RStatus DoLoad() override;
  /// Removes what the tree no longer holds, then writes it; Failure when some part failed.
  RStatus DoSave() override;

 private:
  CString m_location;
};

/// Writes each visited variable as a REG_SZ value of the key.
class CWriteVisitor : public CVarList::CVisitor {
 public:
  explicit CWriteVisitor(CRegKey& key) : m_key(key) {}
  bool Visit(const char* name, const char* value, bool fixed) override;

 private:
  CRegKey& m_key;
};

/// Runs the registry script held in the resource `number` (type 1000) of `module` (the
/// program's when null). Lines: "@location[=default]" opens a key, "/sub\path[=default]" a
/// sub-key of it, "#name=value" sets a string value, "-sub" deletes a sub-key tree; '/' in
/// names stands for '\'; "//" lines are comments. With `substituteGlobals` "<name>"
/// placeholders are filled from the global variables, then from `variables`.
bool RunRegistryScript(int32_t number, void* module, bool substituteGlobals, const CVarList* variables);

/// Reads a text value of a registry key for the registry-based named folders (the reader the
/// file system asks; installed by the application classes).
bool ReadRegistryText(const char* key, const char* valueName, CString& value);

}  // namespace Ulvo

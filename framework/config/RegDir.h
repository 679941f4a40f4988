// framework/config/RegDir.h: the registry tree, hierarchical key/value data in memory.
// Directories hold named values, named sub-directories and comment lines, in the order they
// were added. Ulvo::CRegDir is a handle on one directory with every read and write by
// '/'-separated paths; the stores derive from it: Ulvo::CMemRegistry owns a tree,
// Ulvo::CRegistry adds loading and saving, Ulvo::CFileRegistry keeps the tree in a "!QXREG 1.0"
// text file (reading INI-style files too), Ulvo::CWinRegRegistry (RegKey.h) under a registry
// key.
//
// Entries are shared between the tree and the handles on them: deleting a directory that a
// handle still names detaches it, and the handle stays valid (on a detached tree) until it is
// pointed elsewhere. Names are 1 to 64 characters and compare exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {

class CStream;

/// One directory, value or comment of a tree.
class CRegEntry : public std::enable_shared_from_this<CRegEntry> {
 public:
  enum EKind : int32_t { kDirectory = 0, kValue = 1, kComment = 2 };

  CRegEntry(EKind kind, const char* name, const char* text);

  EKind GetKind() const { return m_kind; }
  /// Empty for comments.
  const CString& GetName() const { return m_name; }
  /// A value's or comment's text; empty for directories.
  const CString& GetText() const { return m_text; }
  /// Set when this entry or anything below it changed since the last load or save.
  bool IsModified() const { return m_modified; }
  /// Handles that name this entry (informational).
  int32_t GetReferenceCount() const { return m_handles; }
  const std::vector<std::shared_ptr<CRegEntry>>& GetChildren() const { return m_children; }

 private:
  friend class CRegDir;
  /// Appends a new child, marked modified with its ancestors.
  std::shared_ptr<CRegEntry> AddChild(EKind kind, const char* name, const char* text);
  void MarkModified();
  void ClearModified();

  EKind m_kind;
  int32_t m_handles = 0;
  bool m_modified = false;
  CString m_name;
  CString m_text;
  std::weak_ptr<CRegEntry> m_parent;
  std::vector<std::shared_ptr<CRegEntry>> m_children;
};

class CRegDir {
 public:
  CRegDir() = default;
  CRegDir(const CRegDir& other) { Point(other.m_entry); }
  CRegDir& operator=(const CRegDir& other) {
    Point(other.m_entry);
    return *this;
  }
  virtual ~CRegDir() { Point(nullptr); }

  bool IsOpen() const { return m_entry != nullptr; }
  /// The directory's own name ("" without one).
  const char* GetName() const;
  bool IsModified() const;

  /// S_RegIsDirectory, S_RegIsValue, or E_NotFound when the path leads nowhere.
  RStatus GetEntryKind(const char* path) const;
  /// Points `handle` at the directory; false (the handle unchanged) when absent or a value.
  bool OpenSubDir(const char* path, CRegDir& handle) const;
  /// The value's text, or null when absent or not a value.
  const char* GetValueText(const char* path) const;
  bool GetValue(const char* path, CString& value) const;
  /// strtol / strtoul in base 10; trailing characters are not checked.
  bool GetInt(const char* path, int32_t& value) const;
  bool GetUInt(const char* path, uint32_t& value) const;
  /// The name of the n-th entry that is not a comment (from 0); false past the end.
  bool GetEntryName(int n, CString& name) const;
  const CRegEntry* GetNthEntry(int n) const;

  /// Opens the directory, creating every missing one along the path; false when a component
  /// names a value or is not a valid name.
  bool CreateSubDir(const char* path, CRegDir& handle);
  /// Creates missing directories and the value; false when a component names a value, the last
  /// one a directory, a name to create is not valid, or the text holds a line end (it could not
  /// be saved). Setting the same text changes nothing.
  bool SetValue(const char* path, const char* text);
  bool SetInt(const char* path, int32_t value);
  bool SetUInt(const char* path, uint32_t value);
  /// Removes the entry and everything below it.
  bool DeleteEntry(const char* path);
  /// Appends a comment line (line ends in it become blanks).
  void AddComment(const char* text);
  /// Copies the source's values and directories (not its comments) into this directory; false
  /// at the first directory that cannot be made here.
  bool CopyTree(const CRegDir& source);

  /// Adds a "!QXREG 1.0" text, or an INI-style text when its first line is not that header.
  /// Ok; E_BadSyntax for a malformed "!QXREG" text (also one nesting directories deeper than
  /// 512) and Failure when an item conflicts with the tree (a value where a directory is),
  /// with `errorLine` naming the line; a stream failure. Entries read before an error stay.
  RStatus ReadText(CStream& stream, int* errorLine = nullptr);
  /// Writes the directory as a "!QXREG 1.0" text, entries in their order.
  RStatus WriteText(CStream& stream) const;
  /// Writes the text to a file through a temporary file that replaces it when complete.
  RStatus SaveToFile(const CFSPath& path) const;

  static bool IsValidName(const char* name);
  static void SanitizeName(CString& name);

 protected:
  void Point(std::shared_ptr<CRegEntry> entry);
  CRegEntry* GetEntry() const { return m_entry.get(); }
  void ClearModifiedMarks();

 private:
  std::shared_ptr<CRegEntry> Lookup(const char* path) const;
  /// The directory that holds the last component, creating directories before it; `last`
  /// receives that component.
  std::shared_ptr<CRegEntry> WalkToParent(const char* path, CString& last);
  RStatus ReadIniText(const CString& text);

  std::shared_ptr<CRegEntry> m_entry;
};

/// A store that owns a tree whose root is named "(root)".
class CMemRegistry : public CRegDir {
 public:
  CMemRegistry();
  ~CMemRegistry() override = default;
};

/// A store with loading and saving.
class CRegistry : public CMemRegistry {
 public:
  /// DoLoad, adding to the tree; the modified marks are cleared afterwards (also after a
  /// failure).
  RStatus Load();
  /// Ok at once when nothing changed; else DoSave. Refused (with the load's status) after a
  /// load that failed for another reason than a missing source, so that a source that could
  /// not be read is never overwritten with what was read of it.
  RStatus Flush();
  bool IsLoaded() const { return m_loaded; }
  /// The line of the last load's error, 0 for none.
  int GetErrorLine() const { return m_errorLine; }

 protected:
  virtual RStatus DoLoad() = 0;
  virtual RStatus DoSave() = 0;
  void SetErrorLine(int line) { m_errorLine = line; }

 private:
  bool m_loaded = false;
  RStatus m_loadFailure = Ok;
  int m_errorLine = 0;
};

/// A tree kept in a "!QXREG 1.0" text file (INI-style files are read too).
class CFileRegistry : public CRegistry {
 public:
  explicit CFileRegistry(const CFSPath& path) : m_path(path) {}
  const CFSPath& GetPath() const { return m_path; }

 protected:
  /// The open status (E_NotFound for a missing file), else ReadText's.
  RStatus DoLoad() override;
  RStatus DoSave() override;

 private:
  CFSPath m_path;
};

/// "FILE:" and a path make a file store, "REG:" and a key location a registry store; any other
/// text (the prefixes are case-sensitive) makes none.
std::unique_ptr<CRegistry> CreateRegistry(const char* location);

/// A named string value of a directory, set to `defaultText` when it does not exist.
class CRegStringSetting {
 public:
  CRegStringSetting(CRegDir& dir, const char* name, const char* defaultText);
  const char* Get() const;
  bool Set(const char* text) { return m_dir.SetValue(m_name.GetText(), text); }

 private:
  CRegDir m_dir;
  CString m_name;
};

/// A number read from a directory at construction (the default when absent or not a value):
/// CRegIntSetting for signed, CRegUIntSetting for unsigned 32-bit numbers.
template <class T>
class TRegNumberSetting {
 public:
  TRegNumberSetting(CRegDir& dir, const char* name, T defaultValue) : m_dir(dir), m_name(name), m_value(defaultValue) {
    if (!Read(m_value)) m_value = defaultValue;
  }
  T Get() const { return m_value; }
  bool Set(T value) {
    m_value = value;
    if constexpr (std::is_signed_v<T>) {
      return m_dir.SetInt(m_name.GetText(), value);
    } else {
      return m_dir.SetUInt(m_name.GetText(), value);
    }
  }

 private:
  bool Read(T& value) const {
    if constexpr (std::is_signed_v<T>) {
      return m_dir.GetInt(m_name.GetText(), value);
    } else {
      return m_dir.GetUInt(m_name.GetText(), value);
    }
  }

  CRegDir m_dir;
  CString m_name;
  T m_value;
};
using CRegIntSetting = TRegNumberSetting<int32_t>;
using CRegUIntSetting = TRegNumberSetting<uint32_t>;

}  // namespace Ulvo

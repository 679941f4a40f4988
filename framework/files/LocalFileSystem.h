// framework/files/LocalFileSystem.h: Ulvo::CLocalFileSystem, the one file system of the
// process (over platform/FileSystem.h), with the named folders ("[TempDir]", "[AppDir]", ...)
// and folder references "[Name]relative/path", and the executable's version strings.
#pragma once

#include <cstdint>

#include "framework/files/FileSystem.h"

namespace Ulvo {

class CModuleVersionInfo;

/// Indexes of the named folders (ResolvePathDefinition).
enum ENamedFolder : int {
  kFolderTemp = 0,              // "TempDir": $TMPDIR, else /tmp
  kFolderDebugLog = 1,          // "DebugLogDir": AppDir
  kFolderFonts = 2,             // "FontsDir": ~/.local/share/fonts when it exists, else /usr/share/fonts
  kFolderApp = 3,               // "AppDir": the running executable's folder
  kFolderAppPrivate = 4,        // "AppPrivateDir": AppDir
  kFolderModule = 5,            // "ModuleDir": AppDir (the engine is linked into the program)
  kFolderUserAppData = 6,       // "UserAppDataDir": $XDG_CONFIG_HOME, else ~/.config
  kFolderMachineAppData = 7,    // "MachineAppDataDir": not available
  kFolderUserDoc = 8,           // "UserDocDir": $HOME
  kFolderCurrent = 9,           // "CurrentDir": the working directory (module flag 8 only)
  kFolderLog = 10,              // "LogDir": UserAppDataDir
  kFolderWinOS = 11,            // "WinOSDir": not available
  kFolderWinProgramFiles = 12,  // "WinProgramFilesDir": registry only
  kFolderWinCommonFiles = 13,   // "WinCommonFilesDir": registry only
  kNamedFolderCount = 14,
};

/// Reads a text value of a registry key ("HKEY_CURRENT_USER\...") for the registry-based named
/// folders; true when the key and the value exist. Installed by the registry store.
using FRegistryTextReader = bool (*)(const char* key, const char* valueName, CString& value);
/// Installs the reader (null: every lookup answers "not found", the state until a registry
/// store exists). Returns the previous one.
FRegistryTextReader SetRegistryTextReader(FRegistryTextReader reader);

class CLocalFileSystem : public CFileSystem {
 public:
  const CFSPathDefinition* GetPathDefinition() const override;
  /// Makes a relative path absolute first (module flag 8).
  RStatus CreateDirectories(const CFSPath& path) override;
  /// A read-only file is refused (E_NoAccess) unless `force`; a symbolic link is removed itself.
  RStatus DeleteFile(const CFSPath& path, bool force) override;
  /// One atomic rename over the existing target.
  RStatus ReplaceFile(const CFSPath& source, const CFSPath& target) override;
  RStatus CopyFile(const CFSPath& source, const CFSPath& destination, CFileSystem* target,
                   bool overwrite) override;
  RStatus MoveFile(const CFSPath& source, const CFSPath& destination, CFileSystem* target) override;
  RStatus GetFileSize(const CFSPath& path, uint32_t& size) override;
  RStatus GetFileTime(const CFSPath& path, int kind, int64_t& time) override;
  /// Read-only: no write permission for the owner; hidden: the name begins with "."; system:
  /// never. Setting hidden or system to another value than it has gives E_NotImplemented.
  RStatus GetFileAttribute(const CFSPath& path, int kind, bool& flag) override;
  RStatus SetFileAttribute(const CFSPath& path, int kind, bool flag) override;
  RStatus GetKind(const CFSPath& path) override;
  RStatus IsDirectoryEmpty(const CFSPath& path) override;
  /// Entries in name order; a symbolic link is listed as a file and never walked into.
  RStatus VisitDirectory(const CFSPath& path, uint32_t flags, CVisitor& visitor) override;
  RStatus CreateDirectory(const CFSPath& path) override;
  RStatus RemoveDirectory(const CFSPath& path, uint32_t flags) override;
  RStatus RenamePath(const CFSPath& oldPath, const CFSPath& newPath) override;
  RStatus Rename(const CFSPath& oldPath, const CFSPath& newPath) override;
  /// `target` null means this file system; another one gives E_NotImplemented.
  RStatus CopyFileTo(const CFSPath& source, const CFSPath& destination, CFileSystem* target,
                     bool overwrite) override;
  RStatus MoveFileTo(const CFSPath& source, const CFSPath& destination, CFileSystem* target) override;
  bool IsSymbolicLink(const CFSPath& path) override;

  /// Set, and of the local definition.
  bool IsLocalPath(const CFSPath& path) const;
  /// The native text of a local path, otherwise null.
  const char* GetLocalNativeText(const CFSPath& path) const;

  // The working directory; Failure unless the exec module has flag 8.
  RStatus GetCurrentDirectoryPath(CFSPath& path);
  RStatus SetCurrentDirectoryPath(const CFSPath& path);
  /// Puts the working directory in front of a relative path (no other change).
  RStatus MakeAbsolute(CFSPath& path);

  /// Bytes free for the caller on the file system that holds the path.
  RStatus GetFreeSpace(const CFSPath& path, float& bytes);
  /// Sets the last-write time when bit 1 of `which` is set; E_BadArgument for an unset time (-1).
  RStatus SetFileTimeStamp(const CFSPath& path, uint32_t which, int64_t time);
  /// SetFileTimeStamp on a read-only file, which stays read-only.
  RStatus SetFileTimeForced(const CFSPath& path, int64_t time);
  /// The root's native text without its trailing separator ("" for "/").
  RStatus GetRootText(const CFSPath& path, CString& text);

  /// The folder of a named-folder index; E_BadArgument outside 0 to 13.
  RStatus ResolvePathDefinition(int index, CFSPath& out);
  /// The folder of a name ("TempDir"; case-sensitive); E_BadArgument for an unknown name.
  RStatus ResolveFolderName(const char* name, CFSPath& out);
  /// The folder of an index with a "/"-separated relative text appended.
  RStatus GetDefinitionPath(int index, const char* relative, CFSPath& out);
  /// "[Name]relative/path": the named folder with the relative text appended. E_BadArgument
  /// without "[" at the start and a "]".
  RStatus ResolveFolderReference(const char* text, CFSPath& out);

  /// The file-version or product-version text of the running executable, from the build;
  /// false for any other file.
  bool ReadVersionString(const CFSPath& path, bool fileVersion, CString& text);
  /// Clears the record and fills in the version strings of the file and their versions (the
  /// product version without a build number in parentheses). False only when the path is not
  /// an existing file.
  bool ReadFromPath(CModuleVersionInfo& record, const CFSPath& path);
  /// ReadFromPath of a module's file; only the program's own module (or null) is known here.
  bool ReadFromModuleHandle(CModuleVersionInfo& record, void* module);
};

/// The versions of the running program (`useInstance`: of the exec module's instance, which is
/// the program itself here).
bool ReadModuleVersion(CModuleVersionInfo& record, bool useInstance);

/// The one local file system of the process.
CLocalFileSystem& GetLocalFileSystem();

/// The name of a named-folder index, or null.
const char* GetNamedFolderName(int index);

}  // namespace Ulvo

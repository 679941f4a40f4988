// framework/files/NamedFolders.cpp: the named folders of the local file system and folder
// references "[Name]relative/path". Folders kept in the registry on other systems are looked up
// through the registry reader first; the Linux folders of the same role follow.

#include "framework/files/LocalFileSystem.h"

#include <cstring>
#include <string>

#include "framework/app/SystemUtils.h"
#include "platform/FileSystem.h"

namespace Ulvo {
namespace {

// Turns a folder index, a folder name or a bracketed reference into a path. A reference is split
// into name and rest, the name is looked up for its index, and one switch maps the index to a
// helper that finds the folder. Helpers for folders with a registry value ask the installed reader
// first and go on to environment, home directory or fixed paths when it has no answer. That reader
// is the only state kept here, and it is fetched anew on each lookup, so replacing it affects
// later calls.
constexpr const char* kShellFoldersKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kMachineKey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";

// ORDER ENamedFolder
constexpr const char* kFolderNames[kNamedFolderCount] = {
    "TempDir",  "DebugLogDir",       "FontsDir",   "AppDir",     "AppPrivateDir",
    "ModuleDir", "UserAppDataDir",   "MachineAppDataDir", "UserDocDir", "CurrentDir",
    "LogDir",   "WinOSDir",          "WinProgramFilesDir", "WinCommonFilesDir",
};

// Returns a reference so that the setter can assign through it. As a function-local static, the
// pointer is ready on first use, even from another file's static initialisation.
FRegistryTextReader& RegistryReader() {
  static FRegistryTextReader reader = nullptr;
  return reader;
}

// A missing reader, a failed lookup and an empty value all give false and leave `out` untouched,
// so the caller can go straight on to its fallback.
bool ReadRegistryFolder(const char* key, const char* valueName, CFSPath& out) {
  FRegistryTextReader reader = RegistryReader();
  CString value;
  if (!reader || !reader(key, valueName, value) || value.IsEmpty()) return false;
  out.AssignNative(value);
  return true;
}

RStatus ExecutableFolder(CFSPath& out) {
  std::string executable;
  if (Platform::GetExecutablePath(executable) != 0) return Failure;
  return CFSPath(executable.c_str()).GetPart(kPartFolder, out);
}

RStatus HomeFolder(CFSPath& out) {
  std::string home = Platform::GetHomeDirectory();
  if (home.empty()) return Failure;
  out.AssignNative(home.c_str());
  return Ok;
}

// The first source that answers wins: registry value, then an absolute XDG_CONFIG_HOME, then the
// home directory. With home "/home/u" the last gives "/home/u/.config"; that the folder exists is
// not checked.
RStatus UserAppDataFolder(CFSPath& out) {
  if (ReadRegistryFolder(kShellFoldersKey, "AppData", out)) return Ok;
  CString config;
  // A relative value is to be ignored, as the XDG base-directory rules say.
  if (GetEnvironmentString("XDG_CONFIG_HOME", config) && config[0] == '/') {
    out.AssignNative(config);
    return Ok;
  }
  std::string home = Platform::GetHomeDirectory();
  if (home.empty()) return Failure;
  out.AssignNative((home + "/.config").c_str());
  return Ok;
}

RStatus FontsFolder(CFSPath& out) {
  if (ReadRegistryFolder(kShellFoldersKey, "Fonts", out)) return Ok;
  std::string home = Platform::GetHomeDirectory();
  if (!home.empty()) {
    out.AssignNative((home + "/.local/share/fonts").c_str());
    // The per-user folder is already in `out` when it is tested; if it does not exist, the system
    // folder below overwrites it. That last path is not tested, so this function does not fail.
    if (GetLocalFileSystem().DirectoryExists(out).Succeeded()) return Ok;
  }
  out.AssignNative("/usr/share/fonts");
  return Ok;
}

RStatus TempFolder(CFSPath& out) {
  CString temp;
  // TMPDIR set to an empty text counts as unset. `temp` has to live until the assignment is done,
  // because the chosen pointer may lead into it.
  out.AssignNative(GetEnvironmentString("TMPDIR", temp) && !temp.IsEmpty() ? temp.GetText() : "/tmp");
  return Ok;
}

}  // namespace

// Handing back the previous reader lets a caller install one for a while and then put the old one
// back.
FRegistryTextReader SetRegistryTextReader(FRegistryTextReader reader) {
  FRegistryTextReader previous = RegistryReader();
  RegistryReader() = reader;
  return previous;
}

// The table is indexed by the enum value, so a new folder needs its name at the same position in
// `kFolderNames`.
const char* GetNamedFolderName(int index) {
  return index >= 0 && index < kNamedFolderCount ? kFolderNames[index] : nullptr;
}

RStatus CLocalFileSystem::ResolvePathDefinition(int index, CFSPath& out) {
  switch (index) {
    case kFolderTemp: return TempFolder(out);
    case kFolderDebugLog:
    case kFolderApp:
    case kFolderAppPrivate:
    case kFolderModule: return ExecutableFolder(out);
    case kFolderFonts: return FontsFolder(out);
    case kFolderUserAppData:
    case kFolderLog: return UserAppDataFolder(out);
    case kFolderUserDoc:
      if (ReadRegistryFolder(kShellFoldersKey, "Personal", out)) return Ok;
      return HomeFolder(out);
    case kFolderCurrent: return GetCurrentDirectoryPath(out);
    case kFolderWinOS: return E_NotFound;
    case kFolderWinProgramFiles:
      return ReadRegistryFolder(kMachineKey, "ProgramFilesDir", out) ? Ok : Failure;
    case kFolderWinCommonFiles:
      return ReadRegistryFolder(kMachineKey, "CommonFilesDir", out) ? Ok : Failure;
    // A valid index, but it answers like an index out of range. Resolving "MachineAppDataDir" by
    // name therefore gives the same status as an unknown name.
    case kFolderMachineAppData:
    default: return E_BadArgument;
  }
}

RStatus CLocalFileSystem::ResolveFolderName(const char* name, CFSPath& out) {
  if (!name) return E_BadArgument;
  for (int index = 0; index < kNamedFolderCount; ++index) {
    // A match ends the search with the status of the resolution, so a known name can still fail,
    // for instance when no registry reader is installed for "WinProgramFilesDir".
    if (std::strcmp(name, kFolderNames[index]) == 0) return ResolvePathDefinition(index, out);
  }
  return E_BadArgument;
}

RStatus CLocalFileSystem::GetDefinitionPath(int index, const char* relative, CFSPath& out) {
  RStatus status = ResolvePathDefinition(index, out);
  if (status.Failed()) return status;
  return out.AppendRelative(relative);
}

RStatus CLocalFileSystem::ResolveFolderReference(const char* text, CFSPath& out) {
  if (!text || text[0] != '[') return E_BadArgument;
  const char* close = std::strchr(text, ']');
  if (!close) return E_BadArgument;
  // For "[TempDir]a/b" the bracket closes at offset 8, so the name has 8 - 0 - 1 = 7 characters,
  // "TempDir", and "a/b" is left to append. "[]" gives an empty name, which matches no folder.
  CString name(text + 1, static_cast<int>(close - text - 1));
  RStatus status = ResolveFolderName(name, out);
  if (status.Failed()) return status;
  // A reference that ends at the bracket, such as "[TempDir]", is the folder itself and skips the
  // append.
  if (close[1]) return out.AppendRelative(close + 1);
  return Ok;
}

}  // namespace Ulvo

// framework/files/LocalFileSystem.cpp: the primitives of the local file system over
// platform/FileSystem.h, the working directory and the executable's version strings. The named
// folders are in NamedFolders.cpp.

#include "framework/files/LocalFileSystem.h"

#include <cerrno>
#include <string>
#include <vector>

#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"
#include "framework/app/Version.h"
#include "platform/FileSystem.h"
#include "platform/Kernel.h"

#ifndef ULVO_FILE_VERSION
#error "the build defines ULVO_FILE_VERSION and ULVO_PRODUCT_VERSION"
#endif

namespace Ulvo {
namespace {

// The Platform calls answer 0 for success and an errno value otherwise. Both become one status
// here, so a method can return the outcome of such a call directly.
RStatus FromErrno(int err) { return err ? StatusFromErrno(err) : Ok; }

// With no module, or one without the flag, the answer is no, and the working-directory methods
// further down then return Failure before asking the platform anything.
bool UsesCurrentDirectory() {
  CExecModule* module = GetExecModule();
  return module && (module->GetFlags() & kModuleUsesCurrentDir);
}

}  // namespace

// Built on the first call. Callers share this one object, so CopyFileTo and MoveFileTo can
// recognise it as a target by comparing addresses.
CLocalFileSystem& GetLocalFileSystem() {
  static CLocalFileSystem fileSystem;
  return fileSystem;
}

const CFSPathDefinition* CLocalFileSystem::GetPathDefinition() const { return &GetLocalFSPathDefinition(); }

// The definition is compared by address, not by content. Methods here pass this test before they
// hand GetTextAfterPrefix to a Platform call.
bool CLocalFileSystem::IsLocalPath(const CFSPath& path) const {
  return path.IsBracketForm() && path.GetDefinition() == &GetLocalFSPathDefinition();
}

const char* CLocalFileSystem::GetLocalNativeText(const CFSPath& path) const {
  return IsLocalPath(path) ? path.GetTextAfterPrefix() : nullptr;
}

// The status carries the answer itself, so callers compare it with a kind. Whatever exists and is
// not a directory counts as kKindFile.
RStatus CLocalFileSystem::GetKind(const CFSPath& path) {
  if (!IsLocalPath(path)) return E_BadArgument;
  Platform::SFileInfo info;
  if (int err = Platform::GetFileInfo(path.GetTextAfterPrefix(), info, true)) return FromErrno(err);
  return info.isDirectory ? kKindDirectory : kKindFile;
}

// Passing false asks about the link itself, not what it names, so a link whose target is gone is
// still recognised; ReplaceFile depends on that. A path that is foreign or cannot be queried
// counts as no link.
bool CLocalFileSystem::IsSymbolicLink(const CFSPath& path) {
  Platform::SFileInfo info;
  return IsLocalPath(path) && Platform::GetFileInfo(path.GetTextAfterPrefix(), info, false) == 0 && info.isLink;
}

RStatus CLocalFileSystem::GetFileAttribute(const CFSPath& path, int kind, bool& flag) {
  if (!IsLocalPath(path)) return E_BadArgument;
  // The range test needs the kAttribute constants to stay in one run from kAttributeReadOnly to
  // kAttributeSystem.
  if (kind < kAttributeReadOnly || kind > kAttributeSystem) return E_BadArgument;
  Platform::SFileInfo info;
  if (int err = Platform::GetFileInfo(path.GetTextAfterPrefix(), info, true)) return FromErrno(err);
  switch (kind) {
    // Only the owner's write permission counts: a file that just its group may write is still
    // read-only here.
    case kAttributeReadOnly: flag = !info.ownerWritable; break;
    // Hidden goes by the name alone: ".profile" is hidden, "notes.txt" is not. A path with no file
    // name to extract gives false, not an error.
    case kAttributeHidden: {
      CString name;
      flag = path.GetPartText(kPartFileName, name).Succeeded() && name[0] == '.';
      break;
    }
    default: flag = false; break;
  }
  return Ok;
}

// Reading first lets GetFileAttribute reject a foreign path, an unknown kind or a missing file,
// and makes setting the present value a success that writes nothing. Clearing kAttributeSystem
// therefore returns Ok, since it reads as false, while setting it ends in E_NotImplemented.
RStatus CLocalFileSystem::SetFileAttribute(const CFSPath& path, int kind, bool flag) {
  bool current = false;
  RStatus status = GetFileAttribute(path, kind, current);
  if (status.Failed() || current == flag) return status;
  if (kind != kAttributeReadOnly) return E_NotImplemented;
  return FromErrno(Platform::SetReadOnly(path.GetTextAfterPrefix(), flag));
}

RStatus CLocalFileSystem::GetFileSize(const CFSPath& path, uint32_t& size) {
  if (!IsLocalPath(path)) return E_BadArgument;
  Platform::SFileInfo info;
  if (int err = Platform::GetFileInfo(path.GetTextAfterPrefix(), info, true)) return FromErrno(err);
  if (info.isDirectory) {
    size = 0;
    return Ok;
  }
  // A size beyond 32 bits is capped and reported: 5 GiB gives 0xFFFFFFFF with E_TooMuchData, while
  // a file of exactly 0xFFFFFFFF bytes gives the same number with Ok. Only the status tells them
  // apart.
  if (info.size > 0xFFFFFFFFu) {
    size = 0xFFFFFFFFu;
    return E_TooMuchData;
  }
  size = static_cast<uint32_t>(info.size);
  return Ok;
}

RStatus CLocalFileSystem::GetFileTime(const CFSPath& path, int kind, int64_t& time) {
  if (!IsLocalPath(path)) return E_BadArgument;
  // Other kinds are refused here, so the choice below can take anything but creation as the last
  // write.
  if (kind != kFileTimeCreation && kind != kFileTimeLastWrite) return E_BadArgument;
  Platform::SFileInfo info;
  if (int err = Platform::GetFileInfo(path.GetTextAfterPrefix(), info, true)) return FromErrno(err);
  time = kind == kFileTimeCreation ? info.createTime : info.modifyTime;
  return Ok;
}

RStatus CLocalFileSystem::DeleteFile(const CFSPath& path, bool force) {
  if (!IsLocalPath(path)) return E_BadArgument;
  const char* native = path.GetTextAfterPrefix();
  Platform::SFileInfo info;
  if (int err = Platform::GetFileInfo(native, info, false)) return FromErrno(err);
  // On POSIX systems removing a file depends on the folder's permissions, not the file's, so the
  // refusal for a read-only file has to be made here. With force the file is made writable first.
  if (info.isRegular && !info.ownerWritable) {
    if (!force) return E_NoAccess;
    if (int err = Platform::SetReadOnly(native, false)) return FromErrno(err);
  }
  return FromErrno(Platform::RemoveFile(native));
}

RStatus CLocalFileSystem::CreateDirectory(const CFSPath& path) {
  if (!IsLocalPath(path)) return E_BadArgument;
  return FromErrno(Platform::MakeDirectory(path.GetTextAfterPrefix()));
}

RStatus CLocalFileSystem::RemoveDirectory(const CFSPath& path, uint32_t flags) {
  if (!IsLocalPath(path)) return E_BadArgument;
  const char* native = path.GetTextAfterPrefix();
  // A failed query is passed over, because the removal below reports the error for the same path.
  if (flags & kDeleteForce) {
    Platform::SFileInfo info;
    if (Platform::GetFileInfo(native, info, false) == 0 && info.isDirectory && !info.ownerWritable) {
      if (int err = Platform::SetReadOnly(native, false)) return FromErrno(err);
    }
  }
  return FromErrno(Platform::RemoveDirectory(native));
}

RStatus CLocalFileSystem::CreateDirectories(const CFSPath& path) {
  CFSPath absolute(path);
  // The working directory is consulted only if the module uses it; otherwise MakeAbsolute would
  // return Failure and no relative path could get through. The work is done on a copy, so the
  // caller's path stays relative.
  if (IsLocalPath(absolute) && !absolute.IsAbsolute() && UsesCurrentDirectory()) {
    RStatus status = MakeAbsolute(absolute);
    if (status.Failed()) return status;
  }
  return CFileSystem::CreateDirectories(absolute);
}

RStatus CLocalFileSystem::RenamePath(const CFSPath& oldPath, const CFSPath& newPath) {
  if (!IsLocalPath(oldPath) || !IsLocalPath(newPath)) return E_BadArgument;
  return FromErrno(Platform::RenameNoReplace(oldPath.GetTextAfterPrefix(), newPath.GetTextAfterPrefix()));
}

RStatus CLocalFileSystem::Rename(const CFSPath& oldPath, const CFSPath& newPath) { return RenamePath(oldPath, newPath); }

RStatus CLocalFileSystem::ReplaceFile(const CFSPath& source, const CFSPath& target) {
  // Sharing the source's definition stands in for a separate IsLocalPath test of the target.
  if (!source.HasSameDefinition(target) || !IsLocalPath(source)) return E_BadArgument;
  // Something must already be in the target's place. A dangling link fails FileExists but still
  // qualifies; an unused name returns Failure.
  if (FileExists(target).Failed() && !IsSymbolicLink(target)) return Failure;
  return FromErrno(Platform::RenameReplace(source.GetTextAfterPrefix(), target.GetTextAfterPrefix()));
}

RStatus CLocalFileSystem::CopyFileTo(const CFSPath& source, const CFSPath& destination, CFileSystem* target,
                                     bool overwrite) {
  if (!IsLocalPath(source) || !IsLocalPath(destination)) return E_BadArgument;
  // A null target means this file system.
  if (target && target != this) return E_NotImplemented;
  // The result is dropped because a destination that does not exist yet is an ordinary case and
  // makes this call fail. The copy below reports what matters.
  if (overwrite) (void)SetFileAttribute(destination, kAttributeReadOnly, false);
  return FromErrno(Platform::CopyFile(source.GetTextAfterPrefix(), destination.GetTextAfterPrefix(), !overwrite));
}

RStatus CLocalFileSystem::MoveFileTo(const CFSPath& source, const CFSPath& destination, CFileSystem* target) {
  if (!IsLocalPath(source)) return E_BadArgument;
  // Tested before the destination, so a move to another file system returns E_NotImplemented and
  // not the E_BadArgument its foreign path would cause.
  if (target && target != this) return E_NotImplemented;
  // Names differing only in case are different files here.
  if (!IsLocalPath(destination) || source.GetText() == destination.GetText()) return E_BadArgument;
  return FromErrno(Platform::RenameNoReplace(source.GetTextAfterPrefix(), destination.GetTextAfterPrefix()));
}

namespace {

// CopyFile and MoveFile: onto the destination, or into it when it is a folder of the target.
template <class FOperation>
RStatus IntoFolderOrOnto(CFileSystem& self, const CFSPath& source, const CFSPath& destination,
                         CFileSystem* target, FOperation operation) {
  CFileSystem& targetSystem = target ? *target : self;
  // Copying /a/x.txt to an existing folder /b operates on /b/x.txt; if /b is no folder, the
  // operation gets /b itself. The folder test is made once, so the combined path is not examined
  // for being a folder too.
  if (targetSystem.DirectoryExists(destination).Failed()) return operation(destination);
  CString name;
  RStatus status = source.GetPartText(kPartFileName, name);
  if (status.Failed()) return status;
  CFSPath inside(destination);
  if ((status = inside.AppendComponent(name)).Failed()) return status;
  return operation(inside);
}

}  // namespace

RStatus CLocalFileSystem::CopyFile(const CFSPath& source, const CFSPath& destination, CFileSystem* target,
                                   bool overwrite) {
  return IntoFolderOrOnto(*this, source, destination, target,
                          [&](const CFSPath& onto) { return CopyFileTo(source, onto, target, overwrite); });
}

RStatus CLocalFileSystem::MoveFile(const CFSPath& source, const CFSPath& destination, CFileSystem* target) {
  return IntoFolderOrOnto(*this, source, destination, target,
                          [&](const CFSPath& onto) { return MoveFileTo(source, onto, target); });
}

RStatus CLocalFileSystem::IsDirectoryEmpty(const CFSPath& path) {
  if (!IsLocalPath(path)) return E_BadArgument;
  int err = Platform::CheckDirectoryEmpty(path.GetTextAfterPrefix());
  // A folder with entries gets its own status, so callers can tell it from a failed check.
  return err == ENOTEMPTY ? E_DirNotEmpty : FromErrno(err);
}

// Walks with an explicit stack of listings instead of recursion. A folder is passed to the visitor
// before its contents, and a visitor that returns false ends the walk with Ok, so the status does
// not show an early stop.
RStatus CLocalFileSystem::VisitDirectory(const CFSPath& path, uint32_t flags, CVisitor& visitor) {
  if (!IsLocalPath(path)) return E_BadArgument;
  struct SLevel {
    CFSPath folder;
    std::vector<Platform::SDirEntry> entries;
    size_t next = 0;
  };
  std::vector<SLevel> levels(1);
  levels[0].folder = path;
  // Only a failure to list the starting folder is returned as an error.
  if (int err = Platform::ListDirectory(path.GetTextAfterPrefix(), levels[0].entries)) return FromErrno(err);

  // Depth first: a folder's entries are walked before the next entry of its parent.
  while (!levels.empty()) {
    // This reference and the entry taken from it are valid only until levels changes: push_back
    // may move the elements. Nothing may use either after the push at the end of the loop.
    SLevel& level = levels.back();
    if (level.next >= level.entries.size()) {
      levels.pop_back();
      continue;
    }
    // The index advances before descending, so the parent resumes at the following entry once the
    // subfolder is popped.
    const Platform::SDirEntry& entry = level.entries[level.next++];
    CFSPath entryPath(level.folder);
    if (entryPath.AppendComponent(entry.name.c_str()).Failed()) continue;
    bool wanted = entry.isDirectory ? (flags & kVisitDirectories) : (flags & kVisitFiles);
    if (wanted && !visitor.Visit(*this, entryPath, entry.isDirectory)) return Ok;
    // Descending does not depend on kVisitDirectories: with files and recursion alone, subfolders
    // are entered without being reported.
    if (entry.isDirectory && (flags & kVisitRecurse)) {
      SLevel inner;
      // A subfolder that cannot be listed ends the walk, which still counts as done.
      if (Platform::ListDirectory(entryPath.GetTextAfterPrefix(), inner.entries) != 0) return Ok;
      inner.folder = std::move(entryPath);
      levels.push_back(std::move(inner));
    }
  }
  return Ok;
}

RStatus CLocalFileSystem::GetCurrentDirectoryPath(CFSPath& path) {
  if (!UsesCurrentDirectory()) return Failure;
  std::string native;
  if (Platform::GetCurrentDirectory(native) != 0) return Failure;
  path.AssignNative(native.c_str());
  return Ok;
}

RStatus CLocalFileSystem::SetCurrentDirectoryPath(const CFSPath& path) {
  if (!UsesCurrentDirectory()) return Failure;
  if (!IsLocalPath(path)) return E_BadArgument;
  return FromErrno(Platform::SetCurrentDirectory(path.GetTextAfterPrefix()));
}

RStatus CLocalFileSystem::MakeAbsolute(CFSPath& path) {
  // This comes before the IsAbsolute test, so even an absolute path gets Failure when the module
  // does not use the working directory.
  if (!UsesCurrentDirectory()) return Failure;
  if (!IsLocalPath(path)) return E_BadArgument;
  if (path.IsAbsolute()) return Ok;
  // Assembled separately and moved over at the end, so a failed append leaves the caller's path as
  // it was. With /home/work as working directory, docs/a becomes /home/work/docs/a.
  CFSPath absolute;
  if (GetCurrentDirectoryPath(absolute).Failed()) return Failure;
  RStatus status = absolute.AppendPath(path);
  if (status.Failed()) return status;
  path = std::move(absolute);
  return Ok;
}

RStatus CLocalFileSystem::GetFreeSpace(const CFSPath& path, float& bytes) {
  if (!IsLocalPath(path)) return E_BadArgument;
  uint64_t free = 0;
  if (int err = Platform::GetFreeSpace(path.GetTextAfterPrefix(), free)) return FromErrno(err);
  // A float holds 24 significant bits, so large amounts are rounded: 16777217 bytes come out as
  // 16777216.
  bytes = static_cast<float>(free);
  return Ok;
}

RStatus CLocalFileSystem::SetFileTimeStamp(const CFSPath& path, uint32_t which, int64_t time) {
  if (!IsLocalPath(path) || time == -1) return E_BadArgument;
  Platform::SFileInfo info;
  if (int err = Platform::GetFileInfo(path.GetTextAfterPrefix(), info, true)) return FromErrno(err);
  // Only the lowest bit selects a change, that of the modification time. Without it the call just
  // confirms that the path can be queried.
  if (!(which & 1)) return Ok;
  return FromErrno(Platform::SetModifyTime(path.GetTextAfterPrefix(), time));
}

RStatus CLocalFileSystem::SetFileTimeForced(const CFSPath& path, int64_t time) {
  bool readOnly = false;
  RStatus status = GetFileAttribute(path, kAttributeReadOnly, readOnly);
  if (status.Failed()) return status;
  if (!readOnly) return SetFileTimeStamp(path, 1, time);
  if ((status = SetFileAttribute(path, kAttributeReadOnly, false)).Failed()) return status;
  status = SetFileTimeStamp(path, 1, time);
  // Read-only is put back even when the time stamp failed, and the stamp's error takes precedence
  // over one from restoring.
  RStatus restored = SetFileAttribute(path, kAttributeReadOnly, true);
  return status.Failed() ? status : restored;
}

RStatus CLocalFileSystem::GetRootText(const CFSPath& path, CString& text) {
  if (!IsLocalPath(path)) return E_BadArgument;
  CString root;
  int length = GetLocalFSPathDefinition().GetRoot(path.GetTextAfterPrefix(), &root);
  if (length <= 0) return E_BadArgument;
  // The root is returned without its closing slash, so a root of "/" yields an empty text together
  // with Ok.
  if (root.GetLength() > 0 && root[root.GetLength() - 1] == '/') root.Delete(root.GetLength() - 1, 1);
  text = root;
  return Ok;
}

namespace {

// Only the running executable has version strings: those of the build.
bool IsRunningExecutable(const CLocalFileSystem& fileSystem, const CFSPath& path) {
  // The comparison is between files, not spellings, so another path to the same executable is
  // accepted too.
  std::string executable;
  return fileSystem.IsLocalPath(path) && Platform::GetExecutablePath(executable) == 0 &&
         Platform::IsSameFile(path.GetTextAfterPrefix(), executable.c_str());
}

CString BuildVersionText(bool fileVersion) {
  CString text = fileVersion ? ULVO_FILE_VERSION : ULVO_PRODUCT_VERSION;
  text.Trim();
  return text;
}

}  // namespace

bool CLocalFileSystem::ReadVersionString(const CFSPath& path, bool fileVersion, CString& text) {
  if (!IsRunningExecutable(*this, path)) return false;
  text = BuildVersionText(fileVersion);
  return true;
}

// True means that the file exists, not that versions were found: for a file other than the running
// executable the record comes back cleared.
bool CLocalFileSystem::ReadFromPath(CModuleVersionInfo& record, const CFSPath& path) {
  record.Clear();
  if (FileExists(path).Failed()) return false;
  // The executable is looked for once for both strings.
  if (!IsRunningExecutable(*this, path)) return true;
  record.fileVersionText = BuildVersionText(true);
  (void)ParseVersion(record.fileVersion, record.fileVersionText, kVersionDisplay);
  record.productVersionText = BuildVersionText(false);
  // The build number is extracted from a copy, so productVersionText keeps the full text while the
  // numbers are parsed from the copy.
  CString product(record.productVersionText);
  ExtractBuildNumber(product);
  (void)ParseVersion(record.productVersion, product, kVersionDisplay);
  return true;
}

// A null module stands for the running program; a handle other than the main module's returns
// false with the record already cleared.
bool CLocalFileSystem::ReadFromModuleHandle(CModuleVersionInfo& record, void* module) {
  record.Clear();
  std::string executable;
  if ((module && module != Platform::GetMainModuleHandle()) || Platform::GetExecutablePath(executable) != 0)
    return false;
  return ReadFromPath(record, CFSPath(executable.c_str()));
}

// Without useInstance, or when there is no module, the handle is null, which ReadFromModuleHandle
// takes as the running executable.
bool ReadModuleVersion(CModuleVersionInfo& record, bool useInstance) {
  CExecModule* module = useInstance ? GetExecModule() : nullptr;
  return GetLocalFileSystem().ReadFromModuleHandle(record, module ? module->GetInstanceHandle() : nullptr);
}

}  // namespace Ulvo

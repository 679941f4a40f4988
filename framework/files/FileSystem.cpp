// framework/files/FileSystem.cpp: the composite operations of the file-system interface, built
// only on its primitives, and the primitives' "not provided" answers.

#include "framework/files/FileSystem.h"

#include <random>
#include <vector>

#include "platform/FileSystem.h"

namespace Ulvo {
namespace {

// Random for each thread: processes (and threads) that start in the same instant must not
// pick the same names.
uint32_t NextRandomNumber() {
  // The generator is seeded once in each thread, on that thread's first call, and later calls only
  // advance it.
  thread_local std::mt19937 random{std::random_device{}()};
  return static_cast<uint32_t>(random());
}

// The path of `newName` in the folder of `path`.
RStatus RenamedPath(const CFSPath& path, const char* newName, CFSPath& renamed) {
  // Taking the folder part first and then appending one component keeps the result in the same
  // folder: AppendComponent refuses an empty name, a rooted name or one holding a separator, and
  // that failure goes back to the caller.
  RStatus status = path.GetPart(kPartFolder, renamed);
  if (status.Failed()) return status;
  return renamed.AppendComponent(newName);
}

}  // namespace

RStatus CFileSystem::MakeCandidateName(const CFSPath& folder, const char* prefix, CFSPath& out) {
  // The process id keeps other processes' names apart, the random part this process's own.
  CString name;
  // With prefix "tmp", process id 0x1234 and random number 0xAB the name is "tmp1234-000000AB". A
  // null prefix counts as empty.
  name.Format("%s%X-%08X", prefix ? prefix : "", static_cast<unsigned>(Platform::GetProcessIdForNames()),
              NextRandomNumber());
  out = folder;
  return out.AppendComponent(name);
}

RStatus CFileSystem::MakeUniqueName(const CFSPath& folder, const char* prefix, CFSPath& out) {
  // Each attempt draws a new random part. An existing entry of either kind makes GetKind succeed,
  // and the next candidate is tried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    RStatus status = MakeCandidateName(folder, prefix, out);
    if (status.Failed()) return status;
    if (GetKind(out).Failed()) return Ok;
  }
  // After 100 taken names `out` still holds the last candidate, which exists, so callers must
  // check the status before using it.
  return E_AlreadyExists;
}

RStatus CFileSystem::MakeUniqueSiblingName(const CFSPath& path, const char* prefix, CFSPath& out) {
  // The folder is read into a local before `out` is written, so `out` may be the same object as
  // `path`.
  CFSPath folder;
  RStatus status = path.GetPart(kPartFolder, folder);
  if (status.Failed()) return status;
  return MakeUniqueName(folder, prefix, out);
}

RStatus CFileSystem::CreateDirectories(const CFSPath& path) {
  RStatus kind = GetKind(path);
  if (kind == kKindDirectory) return Ok;
  if (kind == kKindFile) return E_AlreadyExists;
  // Any other failure is read as "not there yet" and starts the search for missing parents.
  if (kind == E_BadArgument) return kind;

  // The missing folders, innermost first; made outermost first.
  std::vector<CFSPath> missing{path};
  // Climbs from the wanted folder until a parent exists. For /a/b/c with only /a present, the list
  // becomes /a/b/c, /a/b and the climb ends at /a.
  for (;;) {
    CFSPath parent;
    RStatus status = missing.back().GetPart(kPartFolder, parent);
    if (status.Failed()) return status;
    // An empty parent ends a relative path and a root ends an absolute one, neither of which has
    // to be made. The comparison with the last entry stops a path that is its own parent from
    // looping forever.
    if (!*parent.GetTextAfterPrefix() || parent.IsRoot() || parent == missing.back()) break;
    RStatus parentKind = GetKind(parent);
    if (parentKind == kKindDirectory) break;
    if (parentKind == kKindFile) return E_AlreadyExists;
    missing.push_back(std::move(parent));
  }
  // Walking the list backwards makes /a/b before /a/b/c, since a folder needs its parent first.
  // When a later step fails, the folders already made stay.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    RStatus status = CreateDirectory(*it);
    // Someone else may have made it meanwhile.
    if (status.Failed() && !(status == E_AlreadyExists && GetKind(*it) == kKindDirectory)) return status;
  }
  return Ok;
}

// The two members report to DeleteDirectoryContents: m_deleted asks for another pass, and m_status
// carries the failure of a file. A visitor that was never called leaves both at their initial
// values, which means that nothing was listed.
bool CDeleteDirectoryVisitor::Visit(CFileSystem& fileSystem, const CFSPath& path, bool isDirectory) {
  if (isDirectory) {
    if (fileSystem.DeleteDirectoryTree(path, m_flags).Succeeded()) m_deleted = true;
    return false;
  }
  RStatus status = fileSystem.DeleteFile(path, (m_flags & kDeleteForce) != 0);
  if (status.Succeeded()) m_deleted = true;
  else m_status = status;
  return false;
}

RStatus CFileSystem::DeleteDirectoryContents(const CFSPath& path, uint32_t flags) {
  // The link test comes before anything is listed, so that the contents of the folder behind a
  // link are not deleted.
  if (IsSymbolicLink(path)) return E_FSNotDirectory;
  RStatus status = DirectoryExists(path);
  if (status.Failed()) return status;
  bool readOnly = false;
  // Where entries live in the folder's own data, a read-only folder keeps them.
  if ((flags & kDeleteForce) && GetFileAttribute(path, kAttributeReadOnly, readOnly).Succeeded() && readOnly)
    (void)SetFileAttribute(path, kAttributeReadOnly, false);
  // One entry per pass, so that the folder never changes under an open listing.
  for (;;) {
    // The visitor must be new in each pass: a WasDeleted left true by an earlier pass would keep
    // the loop running forever. A folder with three deletable files takes four passes, the last of
    // which finds nothing and returns Ok.
    CDeleteDirectoryVisitor visitor(flags);
    status = VisitDirectory(path, kVisitFiles | kVisitDirectories, visitor);
    if (status.Failed()) return status;
    // Checked before WasDeleted, because a file that could not be deleted also leaves that false
    // and would otherwise pass for an empty folder.
    if (visitor.GetStatus().Failed()) return visitor.GetStatus();
    if (!visitor.WasDeleted()) return Ok;
  }
}

RStatus CFileSystem::DeleteDirectoryTree(const CFSPath& path, uint32_t flags) {
  // The contents go first, and RemoveDirectory is tried only when that succeeded. A failure can
  // leave the tree partly deleted.
  RStatus status = DeleteDirectoryContents(path, flags);
  if (status.Failed()) return status;
  return RemoveDirectory(path, flags);
}

RStatus CFileSystem::RenameDirectory(const CFSPath& path, const char* newName) {
  if (!OwnsPath(path)) return E_BadArgument;
  RStatus status = DirectoryExists(path);
  if (status.Failed()) return status;
  CFSPath renamed;
  if ((status = RenamedPath(path, newName, renamed)).Failed()) return status;
  // Directories go through Rename and files through RenamePath, so a file system has to supply
  // both primitives for the two renames to work.
  return Rename(path, renamed);
}

RStatus CFileSystem::RenameFile(const CFSPath& path, const char* newName) {
  if (!OwnsPath(path)) return E_BadArgument;
  if (FileExists(path).Failed()) return E_NotFound;
  CFSPath renamed;
  RStatus status = RenamedPath(path, newName, renamed);
  if (status.Failed()) return status;
  return RenamePath(path, renamed);
}

// Works in three moves: the old target is parked under a unique name beside it, the source takes
// its place, and the parked file is deleted. When the second move fails, the parked file is moved
// back and the status of that second move is returned.
RStatus CFileSystem::ReplaceFile(const CFSPath& source, const CFSPath& target) {
  if (!source.HasSameDefinition(target)) return E_BadArgument;
  CFSPath parked;
  // The move never replaces: a name another process took meanwhile is tried again.
  RStatus parkedStatus = E_AlreadyExists;
  // The status starts as E_AlreadyExists only to enter the loop. Any other result, success or
  // failure, ends it at once.
  for (int attempt = 0; attempt < 10 && parkedStatus == E_AlreadyExists; ++attempt) {
    if (MakeUniqueSiblingName(target, "tmp", parked).Failed()) return Failure;
    parkedStatus = MoveFile(target, parked, this);
  }
  if (parkedStatus.Failed()) return Failure;
  RStatus status = MoveFile(source, target, this);
  // A failure returned here concerns the parked old file; the new one is already in place.
  if (status.Succeeded()) return DeleteFile(parked, false);
  (void)MoveFile(parked, target, this);
  return status;
}

RStatus CFileSystem::FileExists(const CFSPath& path) {
  // GetKind answers with two different success codes, so the kind has to be compared: testing for
  // success alone would accept a directory as a file.
  RStatus kind = GetKind(path);
  if (kind == kKindFile) return Ok;
  if (kind == kKindDirectory) return E_FSNotFile;
  return kind;
}

RStatus CFileSystem::DirectoryExists(const CFSPath& path) {
  RStatus kind = GetKind(path);
  if (kind == kKindDirectory) return Ok;
  if (kind == kKindFile) return E_FSNotDirectory;
  return kind;
}

// Primitives a file system may not provide.
RStatus CFileSystem::DeleteFile(const CFSPath&, bool) { return E_NotImplemented; }
RStatus CFileSystem::CopyFile(const CFSPath&, const CFSPath&, CFileSystem*, bool) { return E_NotImplemented; }
RStatus CFileSystem::MoveFile(const CFSPath&, const CFSPath&, CFileSystem*) { return E_NotImplemented; }
RStatus CFileSystem::GetFileSize(const CFSPath&, uint32_t&) { return E_NotImplemented; }
RStatus CFileSystem::GetFileTime(const CFSPath&, int, int64_t&) { return E_NotImplemented; }
RStatus CFileSystem::GetFileAttribute(const CFSPath&, int, bool&) { return E_NotImplemented; }
RStatus CFileSystem::SetFileAttribute(const CFSPath&, int, bool) { return E_NotImplemented; }
// FileExists and DirectoryExists pass this failure on, so the operations that begin with them need
// a real GetKind.
RStatus CFileSystem::GetKind(const CFSPath&) { return E_NotImplemented; }
RStatus CFileSystem::IsDirectoryEmpty(const CFSPath&) { return E_NotImplemented; }
RStatus CFileSystem::VisitDirectory(const CFSPath&, uint32_t, CVisitor&) { return E_NotImplemented; }
RStatus CFileSystem::CreateDirectory(const CFSPath&) { return E_NotImplemented; }
RStatus CFileSystem::RemoveDirectory(const CFSPath&, uint32_t) { return E_NotImplemented; }
RStatus CFileSystem::RenamePath(const CFSPath&, const CFSPath&) { return E_NotImplemented; }
RStatus CFileSystem::Rename(const CFSPath&, const CFSPath&) { return E_NotImplemented; }
RStatus CFileSystem::CopyFileTo(const CFSPath&, const CFSPath&, CFileSystem*, bool) { return E_NotImplemented; }
RStatus CFileSystem::MoveFileTo(const CFSPath&, const CFSPath&, CFileSystem*) { return E_NotImplemented; }
bool CFileSystem::IsSymbolicLink(const CFSPath&) { return false; }

int CFileSystem::GetMaxPathLength() const {
  const CFSPathDefinition* definition = GetPathDefinition();
  return definition ? definition->GetMaxPathLength() : 0;
}

int CFileSystem::GetMaxNameLength() const {
  const CFSPathDefinition* definition = GetPathDefinition();
  return definition ? definition->GetMaxNameLength() : 0;
}

bool CFileSystem::OwnsPath(const CFSPath& path) const {
  // Definitions are compared by address. The null test matters because an unset path and the base
  // class both have a null definition, and the two would otherwise match.
  return path.GetDefinition() && path.GetDefinition() == GetPathDefinition();
}

}  // namespace Ulvo

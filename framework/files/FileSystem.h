// framework/files/FileSystem.h: Ulvo::CFileSystem, the interface of every file and folder
// operation. The interface supplies the composite operations (unique names, folder chains,
// folder trees, renames within a folder, replacing a file) on top of the primitives, so that a
// file system only has to supply those; the local one is framework/files/LocalFileSystem.h.
#pragma once

#include <cstdint>

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"

namespace Ulvo {

/// Answers of GetKind.
inline constexpr RStatus kKindDirectory = S_FSIsDirectory;  // 1025
inline constexpr RStatus kKindFile = S_FSIsFile;            // 1026

/// Flags of VisitDirectory.
enum : uint32_t {
  kVisitFiles = 1,
  kVisitDirectories = 2,
  kVisitRecurse = 4,
};

/// Kinds of GetFileAttribute and SetFileAttribute.
enum : int {
  kAttributeReadOnly = 1,
  kAttributeHidden = 2,
  kAttributeSystem = 3,
};

/// Kinds of GetFileTime.
enum : int {
  kFileTimeCreation = 0,
  kFileTimeLastWrite = 1,
};

/// Flag of DeleteFile's force, DeleteDirectoryTree and RemoveDirectory: clear read-only first.
inline constexpr uint32_t kDeleteForce = 1;

class CFileSystem {
 public:
  /// A folder walk's visitor.
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    /// Called for each listed entry; true goes on, false ends the walk.
    virtual bool Visit(CFileSystem& fileSystem, const CFSPath& path, bool isDirectory) = 0;
  };

  virtual ~CFileSystem() = default;

  /// The syntax of this file system's paths (null in the base).
  virtual const CFSPathDefinition* GetPathDefinition() const { return nullptr; }
  /// A path in `folder` named prefix + the process id in hex + "-" + eight random hex digits
  /// that does not exist yet. The name is only tested, not reserved: create the file with a
  /// create-new open and take a new name when that finds it taken (CreateSiblingTemporary).
  virtual RStatus MakeUniqueName(const CFSPath& folder, const char* prefix, CFSPath& out);
  /// A name of MakeUniqueName's form in `folder`, not tested: for a create-new open, which
  /// finds a taken name itself.
  static RStatus MakeCandidateName(const CFSPath& folder, const char* prefix, CFSPath& out);
  /// Creates the directory and every missing parent; E_AlreadyExists when a file is in the way.
  virtual RStatus CreateDirectories(const CFSPath& path);
  /// Deletes the directory with its contents. A symbolic link is removed, never walked into.
  virtual RStatus DeleteDirectoryTree(const CFSPath& path, uint32_t flags);
  /// Deletes everything inside the directory, one entry per walk; a directory that is a
  /// symbolic link gives E_FSNotDirectory.
  virtual RStatus DeleteDirectoryContents(const CFSPath& path, uint32_t flags);
  /// Renames a directory within its parent.
  virtual RStatus RenameDirectory(const CFSPath& path, const char* newName);
  /// MakeUniqueName in the folder of `path`.
  virtual RStatus MakeUniqueSiblingName(const CFSPath& path, const char* prefix, CFSPath& out);
  virtual RStatus DeleteFile(const CFSPath& path, bool force);
  /// Puts `source` in the place of the existing file `target`; the target stays when that fails.
  virtual RStatus ReplaceFile(const CFSPath& source, const CFSPath& target);
  /// Renames a file within its folder; E_NotFound when `path` is not a file.
  virtual RStatus RenameFile(const CFSPath& path, const char* newName);
  /// Copies into `destination` when that is a folder of `target`, else onto it.
  virtual RStatus CopyFile(const CFSPath& source, const CFSPath& destination, CFileSystem* target,
                           bool overwrite);
  virtual RStatus MoveFile(const CFSPath& source, const CFSPath& destination, CFileSystem* target);
  /// E_TooMuchData (and 0xFFFFFFFF) for a file of 4 GiB or more.
  virtual RStatus GetFileSize(const CFSPath& path, uint32_t& size);
  /// Seconds since 1970 (UTC) of the creation or the last write.
  virtual RStatus GetFileTime(const CFSPath& path, int kind, int64_t& time);
  virtual RStatus GetFileAttribute(const CFSPath& path, int kind, bool& flag);
  virtual RStatus SetFileAttribute(const CFSPath& path, int kind, bool flag);
  /// kKindDirectory, kKindFile or a failure.
  virtual RStatus GetKind(const CFSPath& path);
  /// Ok for a file, E_FSNotFile for a directory, or GetKind's failure.
  virtual RStatus FileExists(const CFSPath& path);
  /// Ok for a directory, E_FSNotDirectory for a file, or GetKind's failure.
  virtual RStatus DirectoryExists(const CFSPath& path);
  /// Ok when empty, E_DirNotEmpty when not.
  virtual RStatus IsDirectoryEmpty(const CFSPath& path);
  /// Calls the visitor for the folder's entries (kVisitFiles, kVisitDirectories), recursing
  /// before the next entry with kVisitRecurse. Ok once the listing started, also when the
  /// visitor stopped the walk.
  virtual RStatus VisitDirectory(const CFSPath& path, uint32_t flags, CVisitor& visitor);
  virtual RStatus CreateDirectory(const CFSPath& path);
  virtual RStatus RemoveDirectory(const CFSPath& path, uint32_t flags);
  /// Renames or moves a file or directory; an existing target is not replaced.
  virtual RStatus RenamePath(const CFSPath& oldPath, const CFSPath& newPath);
  virtual RStatus Rename(const CFSPath& oldPath, const CFSPath& newPath);
  virtual RStatus CopyFileTo(const CFSPath& source, const CFSPath& destination, CFileSystem* target,
                             bool overwrite);
  virtual RStatus MoveFileTo(const CFSPath& source, const CFSPath& destination, CFileSystem* target);
  /// True when the path itself is a symbolic link (false in the base).
  virtual bool IsSymbolicLink(const CFSPath& path);

  int GetMaxPathLength() const;
  int GetMaxNameLength() const;
  /// The path's definition is this file system's.
  bool OwnsPath(const CFSPath& path) const;
};

/// Deletes the first entry it is given (DeleteDirectoryContents makes one pass per entry) and
/// stops the walk.
class CDeleteDirectoryVisitor : public CFileSystem::CVisitor {
 public:
  explicit CDeleteDirectoryVisitor(uint32_t flags) : m_flags(flags) {}
  bool Visit(CFileSystem& fileSystem, const CFSPath& path, bool isDirectory) override;
  bool WasDeleted() const { return m_deleted; }
  RStatus GetStatus() const { return m_status; }

 private:
  bool m_deleted = false;
  uint32_t m_flags;
  RStatus m_status = Ok;
};

}  // namespace Ulvo

// platform/FileSystem.h: stand-in for the Win32 file and folder functions the framework's file
// system and file stream call, over POSIX and std::filesystem.
// Every operation returns 0 or an errno value, so that the framework maps it once. Left out on
// purpose: hidden and system attributes (a name beginning with "." is hidden), drive kinds,
// short names. Share modes are advisory flock locks, seen only by programs that lock too.
// Files and folders created in shared folders (world-writable, such as /tmp) are made
// without following a symbolic link and readable by the owner only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Platform {

/// What lstat or stat tells of a path.
struct SFileInfo {
  bool isDirectory = false;
  bool isRegular = false;
  bool isLink = false;       // only when the link itself was asked about
  bool ownerWritable = false;
  uint64_t size = 0;
  int64_t modifyTime = 0;    // seconds since 1970 (UTC)
  int64_t modifyTimeNs = 0;  // the same instant in nanoseconds, for change checks within a second
  int64_t createTime = 0;    // birth time where the file system keeps it, else modifyTime
  uint32_t mode = 0;         // permission bits
};

/// stat (follow) or lstat (not follow) of a path.
int GetFileInfo(const char* path, SFileInfo& info, bool followLinks);
/// Clears every write permission (readOnly) or gives the owner write permission again.
int SetReadOnly(const char* path, bool readOnly);
/// Sets the last-write time (seconds since 1970); the access time is kept.
int SetModifyTime(const char* path, int64_t seconds);

/// mkdir; mode 0700 inside a shared folder, else 0777 less the umask.
int MakeDirectory(const char* path);
int RemoveDirectory(const char* path);
/// unlink; a symbolic link is removed itself, never its target.
int RemoveFile(const char* path);
/// Renames a file or folder; an existing target is never replaced (EEXIST). A file moved to
/// another file system is copied and the original removed.
int RenameNoReplace(const char* from, const char* to);
/// Renames over an existing target (atomic on one file system).
int RenameReplace(const char* from, const char* to);
/// Copies a regular file with its permissions and last-write time, through a temporary file
/// beside the target that is renamed into place, so that no partial copy is left behind.
int CopyFile(const char* from, const char* to, bool failIfExists);

struct SDirEntry {
  std::string name;
  bool isDirectory = false;  // a symbolic link is never a directory here
};
/// The entries of a folder except "." and "..", sorted by name (bytes).
int ListDirectory(const char* path, std::vector<SDirEntry>& entries);
/// 0 when the folder has no entries besides "." and "..", ENOTEMPTY when it has.
int CheckDirectoryEmpty(const char* path);

/// The running executable's path (/proc/self/exe).
int GetExecutablePath(std::string& path);
int GetCurrentDirectory(std::string& path);
int SetCurrentDirectory(const char* path);
/// $HOME, else the password database's home; empty when neither is known.
std::string GetHomeDirectory();
/// Bytes available to the caller on the file system that holds the path.
int GetFreeSpace(const char* path, uint64_t& bytes);
/// The absolute path with every symbolic link resolved (realpath); the path must exist.
int RealPath(const char* path, std::string& resolved);
/// Gives `to` the permission bits of `from`.
int CopyPermissions(const char* from, const char* to);
/// True when both paths name the same existing file (device and inode).
bool IsSameFile(const char* a, const char* b);
/// What tells an existing file from every other (device and inode), links followed.
struct SFileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
};
/// False when the path names nothing.
bool GetFileIdentity(const char* path, SFileIdentity& identity);
/// True when the path names the file of `identity`.
bool IsFile(const char* path, const SFileIdentity& identity);
/// The place a path names, for telling whether two names lead to one place before anything is
/// there: absolute, every link among its folders followed, "." and ".." taken out; the last
/// name as it is, a link there not followed. Folders that do not exist yet are kept as named.
std::string GetPlacePath(const char* path);
/// True when every user may write into the folder (world-writable, such as /tmp).
bool IsSharedFolder(const char* folder);
/// Why a run is not to read or write the files of `folder`, in words, or empty. In a folder that
/// every user may write into, a folder in that place that is not the user's own (a symbolic
/// link, or another user's folder) may have been put there to lead the run's files where
/// another user reads or swaps them; it is refused as the registry and cache folders are. So is
/// a folder reached on the way through another user's link or folder in such a place (naming
/// it), unless that user owns the shared folder too. Empty when nothing is there yet, or when
/// it is no folder at all (writing there fails by itself).
std::string GetForeignFolderReason(const char* folder);
/// The process id, asked of the system once (again in a child made by fork): what keeps the
/// names of temporary files of processes apart.
uint32_t GetProcessIdForNames();

/// Share modes of OpenFile.
enum EShareMode : int {
  kShareReadWrite = 0,  // others may read and write
  kShareRead = 1,       // others may read; other writers are refused
};

/// Opens a file like fopen, with the mode text "r", "r+", "w", "w+" (a "b" is accepted and
/// ignored; "x" after "w" refuses an existing file). A folder is refused (EISDIR), and so is
/// anything but a regular file opened only to be read (EINVAL), without waiting for a pipe. A file
/// that another stream holds in a way the share mode does not allow gives EACCES
/// (IsHeldByWriter tells that case apart). A file opened to be written is never opened through a
/// symbolic link (EACCES); one created inside a shared folder is readable by its owner only.
/// With "s" after "w", a character device or a pipe in the path's place, also behind links, is
/// written into as it is (OpenOutputStream), and a socket or block device is refused (EINVAL).
/// Whether a folder is shared is asked once per folder of the thread's last file creation.
int OpenFile(const char* path, const char* mode, EShareMode share, std::FILE*& file);
/// True when another open file holds the file as its writer (the share mode of OpenFile).
bool IsHeldByWriter(const char* path);
/// Creates or empties a regular file for writing, never through a symbolic link, readable and
/// writable by its owner only. An existing file must be a regular file of this user with no
/// other hard link (EACCES otherwise); one with content is replaced by a new file of mode 0600.
int OpenPrivateFile(const char* path, std::FILE*& file);
/// fflush, then ftruncate to the length (extending with zero bytes).
int SetOpenFileLength(std::FILE* file, uint64_t length);
/// fflush, then fstat's size, so that bytes still buffered count.
int GetOpenFileLength(std::FILE* file, uint64_t& length);
/// The descriptor of an open file.
int GetFileDescriptor(std::FILE* file);

}  // namespace Platform

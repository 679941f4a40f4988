// platform/FileSystem.cpp: files and folders over POSIX (open, statx, renameat2, flock, dirent)
// and std::filesystem for path splitting.

#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

#include "platform/OutputStreams.h"
#include "platform/TemporaryFiles.h"
#include "platform/internal/PrivateFiles.h"
#include "platform/internal/WriteAll.h"

// Null in a program that links the C library in: the system's account databases are reached
// through modules that only a dynamically linked program can load (HOME is used alone then).
#pragma weak getpwuid_r

namespace Platform {
namespace {

int ErrnoOr(int fallback) { return errno ? errno : fallback; }

std::string ParentFolder(const char* path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool IsInSharedFolder(const char* path) { return IsSharedFolder(ParentFolder(path).c_str()); }

// Changes of the working folder, which a relative folder's answer does not outlive.
std::atomic<uint32_t> g_directoryChanges{0};

// The answer for the folder of the last file this thread created: the files of a run (a
// document's images) go into one folder, which is looked at once, once it is there.
bool IsCreatedInSharedFolder(const char* path) {
  thread_local std::string lastFolder;
  thread_local uint32_t lastChanges = 0;
  thread_local bool lastShared = false;
  std::string folder = ParentFolder(path);
  const uint32_t changes = g_directoryChanges.load(std::memory_order_relaxed);
  if (folder == lastFolder && changes == lastChanges) return lastShared;
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  lastShared = (st.st_mode & S_IWOTH) != 0;
  lastFolder = std::move(folder);
  lastChanges = changes;
  return lastShared;
}

std::atomic<uint32_t> g_processId{0};

// Closes a descriptor on every path out of a function unless released.
class CFd {
 public:
  explicit CFd(int fd = -1) : m_fd(fd) {}
  ~CFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int Get() const { return m_fd; }
  int Release() { return std::exchange(m_fd, -1); }
  void Reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

int CopyData(int from, int to) {
  for (;;) {
    ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
    if (n == 0) return 0;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
    break;  // not offered between these files: copy by hand
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (int err = WriteAll(to, buffer, static_cast<size_t>(n))) return err;
  }
}

// A new file beside `target` with a name no one uses: O_EXCL never opens an existing file,
// and never follows a link that someone put under the chosen name.
int CreateSiblingTemporary(const std::string& target, mode_t mode, std::string& name, int& fd) {
  std::filesystem::path base(target);
  std::string folder = ParentFolder(target.c_str());
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    name = folder + "/." + base.filename().string() + suffix + ".tmp";
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int LinkNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse in the rename itself; a hard link can, for files.
  SFileInfo info;
  if (GetFileInfo(from, info, false) != 0) return errno;
  if (!info.isDirectory && ::link(from, to) == 0) return ::unlink(from) == 0 ? 0 : errno;
  if (::access(to, F_OK) == 0 || errno != ENOENT) return EEXIST;
  return ::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace

int GetFileInfo(const char* path, SFileInfo& info, bool followLinks) {
  info = SFileInfo{};
  struct statx st{};
  int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
  if (::statx(AT_FDCWD, path, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return ErrnoOr(ENOENT);
  info.isDirectory = S_ISDIR(st.stx_mode);
  info.isRegular = S_ISREG(st.stx_mode);
  info.isLink = S_ISLNK(st.stx_mode);
  info.ownerWritable = (st.stx_mode & S_IWUSR) != 0;
  info.size = st.stx_size;
  info.mode = st.stx_mode & 07777;
  info.modifyTime = st.stx_mtime.tv_sec;
  info.modifyTimeNs = st.stx_mtime.tv_sec * INT64_C(1000000000) + st.stx_mtime.tv_nsec;
  info.createTime = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
  return 0;
}

int SetReadOnly(const char* path, bool readOnly) {
  struct stat st{};
  if (::stat(path, &st) != 0) return errno;
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return ::chmod(path, mode) == 0 ? 0 : errno;
}

int SetModifyTime(const char* path, int64_t seconds) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, path, times, 0) == 0 ? 0 : errno;
}

int MakeDirectory(const char* path) {
  mode_t mode = IsInSharedFolder(path) ? 0700 : 0777;
  return ::mkdir(path, mode) == 0 ? 0 : errno;
}

int RemoveDirectory(const char* path) { return ::rmdir(path) == 0 ? 0 : errno; }

int RemoveFile(const char* path) { return ::unlink(path) == 0 ? 0 : errno; }

int RenameNoReplace(const char* from, const char* to) {
  int err = LinkNoReplace(from, to);
  if (err != EXDEV) return err;
  SFileInfo info;
  if (GetFileInfo(from, info, false) != 0 || !info.isRegular) return EXDEV;
  if ((err = CopyFile(from, to, true)) != 0) return err;
  if (::unlink(from) != 0) {
    err = errno;
    ::unlink(to);
    return err;
  }
  return 0;
}

int RenameReplace(const char* from, const char* to) { return ::rename(from, to) == 0 ? 0 : errno; }

int CopyFile(const char* from, const char* to, bool failIfExists) {
  CFd source(::open(from, O_RDONLY | O_CLOEXEC));
  if (source.Get() < 0) return errno;
  struct stat st{};
  if (::fstat(source.Get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if (failIfExists && ::access(to, F_OK) == 0) return EEXIST;

  mode_t mode = st.st_mode & 0777;
  if (IsInSharedFolder(to)) mode &= 0700;
  std::string temporary;
  int fd = -1;
  if (int err = CreateSiblingTemporary(to, S_IRUSR | S_IWUSR, temporary, fd)) return err;
  CFd target(fd);
  int err = CopyData(source.Get(), target.Get());
  if (!err && ::fchmod(target.Get(), mode) != 0) err = errno;
  if (!err) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(target.Get(), times);
  }
  if (!err && ::close(target.Release()) != 0) err = errno;
  if (!err) err = failIfExists ? LinkNoReplace(temporary.c_str(), to) : RenameReplace(temporary.c_str(), to);
  if (err) ::unlink(temporary.c_str());
  return err;
}

int ListDirectory(const char* path, std::vector<SDirEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(path);
  if (!dir) return errno;
  int err = 0;
  for (;;) {
    errno = 0;
    dirent* entry = ::readdir(dir);
    if (!entry) {
      err = errno;
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    bool isDirectory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st{};
      isDirectory = ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({entry->d_name, isDirectory});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const SDirEntry& a, const SDirEntry& b) { return a.name < b.name; });
  return err;
}

int CheckDirectoryEmpty(const char* path) {
  DIR* dir = ::opendir(path);
  if (!dir) return errno;
  int result = 0;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      result = ENOTEMPTY;
      break;
    }
  }
  ::closedir(dir);
  return result;
}

int GetExecutablePath(std::string& path) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) < buffer.size()) {
      path.assign(buffer.data(), static_cast<size_t>(n));
      return 0;
    }
    if (buffer.size() >= (1u << 20)) return ENAMETOOLONG;
    buffer.resize(buffer.size() * 2);
  }
}

int GetCurrentDirectory(std::string& path) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) {
      path = buffer.data();
      return 0;
    }
    if (errno != ERANGE || buffer.size() >= (1u << 20)) return errno;
    buffer.resize(buffer.size() * 2);
  }
}

int SetCurrentDirectory(const char* path) {
  if (::chdir(path) != 0) return errno;
  g_directoryChanges.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

std::string GetHomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  struct passwd entry{};
  struct passwd* result = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r && ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir)
    return result->pw_dir;
  return {};
}

int GetFreeSpace(const char* path, uint64_t& bytes) {
  struct statvfs st{};
  if (::statvfs(path, &st) != 0) return errno;
  bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  return 0;
}

int RealPath(const char* path, std::string& resolved) {
  char* result = ::realpath(path, nullptr);
  if (!result) return errno;
  resolved = result;
  std::free(result);
  return 0;
}

int CopyPermissions(const char* from, const char* to) {
  struct stat st{};
  if (::stat(from, &st) != 0) return errno;
  return ::chmod(to, st.st_mode & 0777) == 0 ? 0 : errno;
}

bool IsSameFile(const char* a, const char* b) {
  SFileIdentity identity;
  return GetFileIdentity(a, identity) && IsFile(b, identity);
}

bool GetFileIdentity(const char* path, SFileIdentity& identity) {
  struct stat st{};
  if (::stat(path, &st) != 0) return false;
  identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

bool IsFile(const char* path, const SFileIdentity& identity) {
  SFileIdentity other;
  return GetFileIdentity(path, other) && other.device == identity.device && other.inode == identity.inode;
}

std::string GetPlacePath(const char* path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  const std::filesystem::path name = absolute.filename();
  // "." and ".." stand for folders; a link there leads where the folder is.
  if (name.empty() || name == "." || name == "..") {
    const std::filesystem::path whole = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : whole).string();
  }
  const std::filesystem::path folder = std::filesystem::weakly_canonical(absolute.parent_path(), error);
  return ((error ? absolute.parent_path().lexically_normal() : folder) / name).string();
}

bool IsSharedFolder(const char* folder) {
  struct stat st{};
  return ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH) != 0;
}

uint32_t GetProcessIdForNames() {
  uint32_t id = g_processId.load(std::memory_order_relaxed);
  if (id != 0) return id;
  static const bool forgottenInChildren =
      ::pthread_atfork(nullptr, nullptr, [] { g_processId.store(0, std::memory_order_relaxed); }) == 0;
  id = static_cast<uint32_t>(::getpid());
  // Without the fork hook every call asks again.
  if (forgottenInChildren) g_processId.store(id, std::memory_order_relaxed);
  return id;
}

int OpenFile(const char* path, const char* mode, EShareMode share, std::FILE*& file) {
  file = nullptr;
  if (!path || !mode || (mode[0] != 'r' && mode[0] != 'w')) return EINVAL;
  bool update = std::strchr(mode, '+') != nullptr;
  bool create = mode[0] == 'w';
  bool exclusive = create && std::strchr(mode, 'x') != nullptr;
  bool writes = create || update;
  if (create && std::strchr(mode, 's') != nullptr) {
    const EOutputKind kind = GetOutputKind(path);
    if (IsStreamKind(kind)) return OpenOutputStream(path, kPipeReaderWaitSeconds * 1000, file);
    if (kind == EOutputKind::kSocket || kind == EOutputKind::kBlockDevice) return EINVAL;
  }

  int flags = O_CLOEXEC | (update ? O_RDWR : (create ? O_WRONLY : O_RDONLY));
  mode_t createMode = 0666;
  // A file written in place is never reached through a symbolic link: the link's target is
  // not the file that was named.
  if (writes) flags |= O_NOFOLLOW;
  if (create) {
    flags |= O_CREAT | (exclusive ? O_EXCL : 0);
    if (IsCreatedInSharedFolder(path)) createMode = 0600;
  }
  // A pipe or device opened to be read would wait for a writer or never end: not opened
  // waiting, and refused once it is seen for what it is.
  const bool reads = !create && !update;
  CFd fd(::open(path, flags | (reads ? O_NONBLOCK : 0), createMode));
  if (fd.Get() < 0) return writes && errno == ELOOP ? EACCES : errno;

  struct stat st{};
  // A file that the exclusive open made is a new, empty regular file.
  if (!exclusive && ::fstat(fd.Get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (reads) {
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK) != 0) return errno;
  }
  if (share == kShareRead && ::flock(fd.Get(), (writes ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
    return errno == EWOULDBLOCK ? EACCES : errno;
  // Emptied only once the lock is held, so that a refused open never destroys a file in use.
  // An empty file is left alone: ext4 writes a file emptied by ftruncate out when it is closed.
  if (create && st.st_size > 0 && ::ftruncate(fd.Get(), 0) != 0) return errno;

  const char* fdMode = update ? (create ? "w+b" : "r+b") : (create ? "wb" : "rb");
  file = ::fdopen(fd.Get(), fdMode);
  if (!file) return errno;
  fd.Release();
  return 0;
}

bool IsHeldByWriter(const char* path) {
  CFd fd(::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  return fd.Get() >= 0 && ::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

int OpenPrivateFile(const char* path, std::FILE*& file) {
  file = nullptr;
  if (!path) return EINVAL;
  CFd fd(::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.Get() < 0) return errno == ELOOP ? EACCES : errno;
  struct stat st{};
  if (::fstat(fd.Get(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) return EACCES;
  CFd fresh;
  if (st.st_size > 0) {
    // Replaced by a new file rather than emptied: ext4 writes a file emptied by ftruncate out
    // when it is closed, at the end of the process. A name taken again between the two steps
    // (a shared folder) is refused like a link.
    ::close(fd.Release());
    if (::unlink(path) != 0) return errno;
    fresh.Reset(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fresh.Get() < 0) return errno == EEXIST || errno == ELOOP ? EACCES : errno;
    if (::fstat(fresh.Get(), &st) != 0) return errno;
  }
  CFd& opened = fresh.Get() >= 0 ? fresh : fd;
  if ((st.st_mode & 07777) != 0600 && ::fchmod(opened.Get(), 0600) != 0) return errno;
  file = ::fdopen(opened.Get(), "wb");
  if (!file) return errno;
  opened.Release();
  return 0;
}

int SetOpenFileLength(std::FILE* file, uint64_t length) {
  if (!file) return EBADF;
  if (std::fflush(file) != 0) return errno;
  if (length > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
  return ::ftruncate(::fileno(file), static_cast<off_t>(length)) == 0 ? 0 : errno;
}

int GetOpenFileLength(std::FILE* file, uint64_t& length) {
  length = 0;
  if (!file) return EBADF;
  std::fflush(file);
  struct stat st{};
  if (::fstat(::fileno(file), &st) != 0) return errno;
  length = static_cast<uint64_t>(st.st_size);
  return 0;
}

int GetFileDescriptor(std::FILE* file) { return file ? ::fileno(file) : -1; }

std::string GetForeignFolderReason(const char* folder) {
  if (!folder || !*folder) return {};
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
  if (error) return {};
  if (!path.has_filename()) path = path.parent_path();
  // Each folder on the way as the kernel reaches it: in a shared folder, a link is followed
  // only when it is the user's own or the folder owner's (the kernel's protected_symlinks
  // rule), and another user's folder is refused, as its owner may swap what lies below it.
  std::string reached = "/";
  for (auto part = path.begin(); part != path.end(); ++part) {
    if (*part == "/" || part->empty()) continue;
    const bool last = std::next(part) == path.end();
    const std::string candidate = (reached == "/" ? reached : reached + "/") + part->string();
    struct stat entry{};
    struct stat parent{};
    if (::lstat(candidate.c_str(), &entry) != 0) return {};
    const bool shared = ::stat(reached.c_str(), &parent) == 0 && (parent.st_mode & S_IWOTH) != 0;
    const bool foreign = entry.st_uid != ::geteuid() && entry.st_uid != parent.st_uid;
    if (shared && last && !IsPrivateFolder(candidate)) {
      if (S_ISLNK(entry.st_mode)) return "a symbolic link in a folder that every user may write into";
      return S_ISDIR(entry.st_mode) ? "another user's folder in a folder that every user may write into" : "";
    }
    if (shared && foreign && (S_ISLNK(entry.st_mode) || S_ISDIR(entry.st_mode))) {
      return "reached through '" + candidate + "', " +
             (S_ISLNK(entry.st_mode) ? "another user's symbolic link" : "another user's folder") +
             " in a folder that every user may write into";
    }
    if (last) return {};
    if (!S_ISLNK(entry.st_mode)) {
      reached = candidate;
      continue;
    }
    char resolved[PATH_MAX];
    if (::realpath(candidate.c_str(), resolved) == nullptr) return {};
    reached = resolved;
  }
  return {};
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat st{};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool MakePrivateFolders(const std::string& folder) {
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    const std::string part = folder.substr(0, i);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsPrivateFolder(folder);
}

std::string UserFolder(const char* variable, const char* underHome) {
  auto isFolder = [](const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  };
  const char* chosen = std::getenv(variable);
  if (chosen && *chosen == '/') return isFolder(chosen) ? std::string(chosen) : std::string();
  const char* home = std::getenv("HOME");
  if (!home || *home != '/' || !isFolder(home)) return {};
  return std::string(home) + "/" + underHome;
}

bool ReplaceFileWith(const std::string& path, std::string_view text) {
  std::string temporary = path + ".XXXXXX";
  int fd = -1;
  int slot = -1;
  {
    // mkstemp chooses the name as it creates the file: a signal waits until it is registered.
    CTerminationSignalsHeld held;
    if ((fd = ::mkstemp(temporary.data())) < 0) return false;
    slot = RegisterTemporaryFile(temporary.c_str());
  }
  bool written = WriteAll(fd, text.data(), text.size()) == 0;
  if (::close(fd) != 0) written = false;
  written = written && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!written) ::unlink(temporary.c_str());
  UnregisterTemporaryFile(slot);
  return written;
}

}  // namespace Platform

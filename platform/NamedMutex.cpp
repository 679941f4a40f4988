// platform/NamedMutex.cpp: named mutexes as lock files with flock.

#include "platform/NamedMutex.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Kernel.h"

struct Platform::SNamedMutex {
  int fd = -1;
};

namespace Platform {
namespace {

bool IsPrivateFolder(const char* path) {
  struct stat info {};
  return path && *path && stat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

/// The lock file of a name: safe characters kept, the others replaced, and a hash of the whole
/// name appended so that names differing only in replaced characters stay apart.
std::string LockFilePath(const char* name) {
  uint32_t hash = 2166136261u;
  std::string safe;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    hash = (hash ^ c) * 16777619u;
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (safe.size() < 100) safe.push_back(keep ? static_cast<char>(c) : '_');
  }
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "-%08x.lock", hash);
  const char* runtime = GetEnv("XDG_RUNTIME_DIR");
  if (IsPrivateFolder(runtime)) return std::string(runtime) + "/ulvo-mutex-" + safe + suffix;
  const char* temp = GetEnv("TMPDIR");
  std::string folder = temp && *temp ? temp : "/tmp";
  return folder + "/ulvo-mutex-" + std::to_string(geteuid()) + "-" + safe + suffix;
}

}  // namespace

SNamedMutex* CreateNamedMutex(const char* name, uint32_t& error) {
  if (!name) name = "";
  std::string path = LockFilePath(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Win32ErrorFromErrno(errno);
    return nullptr;
  }
  // A lock file planted by another user is not ours to trust.
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_uid != geteuid() || !S_ISREG(info.st_mode)) {
    close(fd);
    error = kErrorAccessDenied;
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    error = kErrorSuccess;
  } else if (errno == EWOULDBLOCK) {
    error = kErrorAlreadyExists;
  } else {
    error = Win32ErrorFromErrno(errno);
    close(fd);
    return nullptr;
  }
  return new SNamedMutex{fd};
}

void CloseNamedMutex(SNamedMutex* mutex) {
  if (!mutex) return;
  close(mutex->fd);
  delete mutex;
}

}  // namespace Platform

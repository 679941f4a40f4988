// platform/OutputStreams.cpp: the kind of an output's place (lstat and stat) and the opening of
// devices and pipes to be written into (open without creating, a standard descriptor dup'ed).

#include "platform/OutputStreams.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/TemporaryFiles.h"

namespace Platform {
namespace {

EOutputKind KindOfSpecial(mode_t mode) {
  if (S_ISFIFO(mode)) return EOutputKind::kPipe;
  if (S_ISCHR(mode)) return EOutputKind::kDevice;
  if (S_ISSOCK(mode)) return EOutputKind::kSocket;
  if (S_ISBLK(mode)) return EOutputKind::kBlockDevice;
  return EOutputKind::kFolder;
}

// The standard output or error descriptor whose file is `target`, or -1.
int StandardDescriptorOf(const struct stat& target) {
  for (int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st{};
    if (::fstat(descriptor, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino) return descriptor;
  }
  return -1;
}

}  // namespace

EOutputKind GetOutputKind(const char* path) {
  struct stat st{};
  if (!path || ::lstat(path, &st) != 0) return EOutputKind::kNothing;
  if (S_ISREG(st.st_mode)) return EOutputKind::kFile;
  if (S_ISDIR(st.st_mode)) return EOutputKind::kFolder;
  if (!S_ISLNK(st.st_mode)) return KindOfSpecial(st.st_mode);
  struct stat target{};
  if (::stat(path, &target) != 0 || S_ISDIR(target.st_mode)) return EOutputKind::kLink;
  // /dev/stdout of a run whose output was redirected into a file: the link is the system's.
  if (S_ISREG(target.st_mode)) return StandardDescriptorOf(target) >= 0 ? EOutputKind::kOpenStream : EOutputKind::kLink;
  return KindOfSpecial(target.st_mode);
}

bool IsStreamKind(EOutputKind kind) {
  return kind == EOutputKind::kPipe || kind == EOutputKind::kDevice || kind == EOutputKind::kOpenStream;
}

int OpenOutputStream(const char* path, int readerWaitMilliseconds, std::FILE*& file) {
  file = nullptr;
  struct stat target{};
  if (!path || ::stat(path, &target) != 0) return path ? errno : EINVAL;
  // In a folder that every user may write into (/tmp), a pipe or a link that another user put
  // there could lead the output to that user: it is not written into (as the kernel's
  // protected_fifos and protected_symlinks would have it).
  struct stat entry{};
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (::lstat(path, &entry) == 0 && entry.st_uid != ::geteuid() && IsSharedFolder(folder.c_str())) return EACCES;
  IgnoreBrokenPipes();
  int fd = -1;
  // Written through the descriptor itself, so that the text lands where the stream's other
  // output does (its offset, its append mode), as the program's own output would.
  if (const int standard = StandardDescriptorOf(target); standard >= 0) {
    if ((fd = ::fcntl(standard, F_DUPFD_CLOEXEC, 3)) < 0) return errno;
  } else {
    if (!S_ISFIFO(target.st_mode) && !S_ISCHR(target.st_mode)) return EINVAL;
    // Not opened waiting: a pipe nobody reads would hold the run forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readerWaitMilliseconds);
    for (;;) {
      fd = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd >= 0) break;
      if (errno == EINTR) continue;
      if (errno != ENXIO || !S_ISFIFO(target.st_mode) || std::chrono::steady_clock::now() >= deadline) return errno;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    struct stat opened{};
    int err = 0;
    if (::fstat(fd, &opened) != 0) err = errno;
    // The name may have been given to something else since it was looked at.
    else if (!S_ISFIFO(opened.st_mode) && !S_ISCHR(opened.st_mode)) err = EINVAL;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) err = errno;
    if (err) {
      ::close(fd);
      return err;
    }
  }
  file = ::fdopen(fd, "wb");
  if (file) return 0;
  const int err = errno;
  ::close(fd);
  return err;
}

}  // namespace Platform

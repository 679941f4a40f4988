// platform/tests/ScratchPlaces.h: places an output may lead to that are no plain files, made in
// a test's scratch folder and never in the system's: a FIFO with a reader that keeps what is
// written into it, a bound socket, device nodes where the process may make them, and a small
// or read-only file system mounted on a scratch folder for one child process, where the
// system lets a process mount one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace Platform::Testing {

/// A FIFO made at `path` and held open for reading from the start, so that a writer never
/// waits; everything written into it is kept until the writer closes it, or `seconds` pass
/// without that (a writer that never came: the FIFO was replaced or not written).
class CPipeReader {
 public:
  explicit CPipeReader(const std::string& path, int seconds = 30) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return;
    m_thread = std::thread([this, seconds] { Collect(seconds); });
  }
  ~CPipeReader() { Take(); }
  CPipeReader(const CPipeReader&) = delete;
  CPipeReader& operator=(const CPipeReader&) = delete;

  bool IsReady() const { return m_fd >= 0; }
  /// Waits for the writer to close the pipe (or the time to pass) and answers what came.
  std::string Take() {
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return m_text;
  }

 private:
  void Collect(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd entry{m_fd, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n > 0) m_text.append(buffer, static_cast<size_t>(n));
      // A hang-up comes only once a writer has been there and gone.
      if (n == 0 && (entry.revents & POLLHUP)) return;
    }
  }

  int m_fd = -1;
  std::string m_text;
  std::thread m_thread;
};

/// A Unix socket bound at `path` while the object lives (nothing ever connects).
class CBoundSocket {
 public:
  explicit CBoundSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~CBoundSocket() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CBoundSocket(const CBoundSocket&) = delete;
  CBoundSocket& operator=(const CBoundSocket&) = delete;
  bool IsReady() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

/// A device node at `path` of that kind (S_IFCHR, S_IFBLK) and numbers: (1, 3) is what
/// /dev/null is, (1, 7) /dev/full, (7, 0) the first loop device. False when the process may not
/// make device nodes.
inline bool MakeDeviceNode(const std::string& path, mode_t kind, unsigned major, unsigned minor) {
  return ::mknod(path.c_str(), kind | 0600, makedev(major, minor)) == 0;
}

/// What RunWithSmallFileSystem answers when the system did not let the child mount.
inline constexpr int kMountRefused = 77;

/// Runs `body` in a child process with a tmpfs of `bytes` mounted on the existing `folder`
/// (read-only when asked) in a mount namespace of the child's own, so that nothing outside the
/// child sees it; answers the child's exit code, which is `body`'s answer, or kMountRefused. An
/// unprivileged process mounts inside a user namespace of its own where the system allows one.
inline int RunWithSmallFileSystem(const std::string& folder, size_t bytes, bool readOnly,
                                  const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return kMountRefused;
  if (child == 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(kMountRefused);
      auto write = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        return written;
      };
      (void)write("/proc/self/setgroups", "deny");
      if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        ::_exit(kMountRefused);
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) != 0)
      ::_exit(kMountRefused);
    const int code = body();
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace Platform::Testing

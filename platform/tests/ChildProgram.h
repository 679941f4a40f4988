// platform/tests/ChildProgram.h: a built program (Tavenor, Ostrevel) run as a child process, as
// a script or a terminal would run it, so that a test can end it with a signal or give it a
// file-size limit without touching the test process.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Testing {

/// The built program of that name beside the test programs (build/bin), or empty when there is
/// none.
inline std::string BuiltProgram(const char* name) {
  std::error_code error;
  const std::filesystem::path tests = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::filesystem::path program = tests / "../bin" / name;
  return !error && std::filesystem::exists(program) ? program.lexically_normal().string() : std::string();
}

/// Starts the program with the arguments in `folder`, its standard error going to `errorFile`,
/// with the signal actions and mask a new process has, no core files, and a file-size limit of
/// `fileSizeLimit` bytes unless that is 0; answers the child's process id (or -1). With a `gate`
/// (the read end of a pipe made close-on-exec), the program starts once it has read a byte from
/// it, so that a byte for each child, written at once, starts them all at one moment.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                          const std::string& errorFile, rlim_t fileSizeLimit = 0, int gate = -1) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  if (gate >= 0) {
    char byte = 0;
    if (::read(gate, &byte, 1) != 1) ::_exit(126);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
  const struct rlimit noCore = {0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (fileSizeLimit != 0) {
    const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (error < 0 || ::dup2(error, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

/// Waits for the child: its exit code, or 128 and the number of the signal that ended it.
inline int WaitForProgram(pid_t child) {
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace Platform::Testing

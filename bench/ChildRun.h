// bench/ChildRun.h: what the program benchmarks share: a program run as a child process to its
// end, with its exit status, wall time, processor time and peak memory, and the corpus lines a
// benchmark document is made of.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"

extern char** environ;

namespace Bench {

struct SChildRun {
  int status = -1;  ///< the exit code; -1 when the program could not start or did not exit
  double wallMs = 0;
  double cpuMs = 0;  ///< user and system time: less swayed by other load than the wall time
  double peakMiB = 0;
  long minorFaults = 0;  ///< pages the kernel had to map for the program
};

/// `args[0]` run with `args`, its standard error (and its standard output with `quiet`) going to
/// /dev/null, in `folder` when one is given.
inline SChildRun RunChild(const std::vector<std::string>& args, const char* folder = nullptr, bool quiet = false) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (folder != nullptr) posix_spawn_file_actions_addchdir_np(&actions, folder);
  SChildRun run;
  const auto start = Clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return run;
  rusage usage{};
  int status = 0;
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallMs = Microseconds(Clock::now() - start) / 1000;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakMiB = usage.ru_maxrss / 1024.0;
  run.minorFaults = usage.ru_minflt;
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return run;
}

/// The corpus lines users feed the programs most (the converter's real-world output), then the
/// typical expressions, one element each.
inline std::vector<std::string> DocumentCorpusLines(const std::string& corpusFolder) {
  std::vector<std::string> lines;
  for (const char* name : {"realworld-sample.txt", "expressions.txt"}) {
    std::ifstream file(corpusFolder + "/" + name);
    for (std::string line; std::getline(file, line);)
      if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace Bench

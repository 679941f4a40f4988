// bench/TavenorMemoryBench.cpp: Tavenor's peak memory over a document of 20,000 real-world and
// typical elements, with images and with -altimg false, side by side. A conversion needs the
// tree and one element's work, so the two peaks differ by little more than the new attributes.
//
//   tavenor_memory_bench [BIN_DIR...]   # the build's programs by default; several to compare

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kElements = 20000;

struct SPeak {
  bool ran = false;
  double mib = 0;
  double seconds = 0;
};

/// The child's peak resident memory (ru_maxrss) and processor time; its output goes nowhere.
SPeak RunChild(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(stdout);  // else the child's copy of the buffer is written twice
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  SPeak peak;
  peak.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  peak.mib = usage.ru_maxrss / 1024.0;
  peak.seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return peak;
}

/// The corpus lines that users feed most (the converter's output), then the typical ones.
std::vector<std::string> ElementLines() {
  std::vector<std::string> lines;
  for (const char* name : {"realworld-sample.txt", "expressions.txt"}) {
    std::ifstream file(std::string(ULVO_CORPUS_DIR) + "/" + name);
    for (std::string line; std::getline(file, line);)
      if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) programs.push_back(std::string(argv[i]) + "/Tavenor");
  if (programs.empty()) programs.push_back(std::string(ULVO_BIN_DIR) + "/Tavenor");
  const std::vector<std::string> lines = ElementLines();
  if (lines.empty()) {
    std::printf("no corpus\n");
    return 1;
  }
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("ulvo-tavenor-memory-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  setenv("ULVO_CACHE_DIR", (work / "cache").c_str(), 1);
  setenv("ULVO_REGISTRY_DIR", work.c_str(), 1);
  const std::filesystem::path document = work / "doc.xhtml";
  size_t bytes = 0;
  {
    std::ofstream out(document);
    out << "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n";
    for (size_t i = 0; i < kElements; ++i) {
      const std::string& line = lines[i % lines.size()];
      out << "<p>" << line << "</p>\n";
      bytes += line.size() + 8;
    }
    out << "</body></html>\n";
  }
  std::printf("Tavenor over %zu elements (%.1f MiB of markup), peak memory with images and with -altimg false\n",
              kElements, bytes / 1048576.0);
  int failed = 0;
  for (const std::string& program : programs) {
    std::filesystem::remove_all(work / "_images");
    const SPeak images = RunChild({program, "-inputdoc", document.string()});
    const SPeak none = RunChild({program, "-inputdoc", document.string(), "-altimg", "false"});
    if (!images.ran || !none.ran) {
      std::printf("  %s: failed\n", program.c_str());
      ++failed;
      continue;
    }
    std::printf("  %s: %.1f MiB with images (%.1f s), %.1f MiB without (%.1f s), %.2f KiB more per element\n",
                program.c_str(), images.mib, images.seconds, none.mib, none.seconds,
                (images.mib - none.mib) * 1024 / kElements);
  }
  std::filesystem::remove_all(work);
  return failed == 0 ? 0 : 1;
}

// bench/TavenorMemoryBench.cpp: Tavenor's peak memory over a document of 20,000 real-world and
// typical elements, with images and with -altimg false, side by side. A conversion needs the
// tree and one element's work, so the two peaks differ by little more than the new attributes.
//
//   tavenor_memory_bench [BIN_DIR...]   # the build's programs by default; several to compare

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildRun.h"

namespace {

constexpr size_t kElements = 20000;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) programs.push_back(std::string(argv[i]) + "/Tavenor");
  if (programs.empty()) programs.push_back(std::string(ULVO_BIN_DIR) + "/Tavenor");
  const std::vector<std::string> lines = Bench::DocumentCorpusLines(ULVO_CORPUS_DIR);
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
    const Bench::SChildRun images = Bench::RunChild({program, "-inputdoc", document.string()}, nullptr, true);
    const Bench::SChildRun none =
        Bench::RunChild({program, "-inputdoc", document.string(), "-altimg", "false"}, nullptr, true);
    if (images.status != 0 || none.status != 0) {
      std::printf("  %s: failed\n", program.c_str());
      ++failed;
      continue;
    }
    std::printf("  %s: %.1f MiB with images (%.1f s), %.1f MiB without (%.1f s), %.2f KiB more per element\n",
                program.c_str(), images.peakMiB, images.cpuMs / 1000, none.peakMiB, none.cpuMs / 1000,
                (images.peakMiB - none.peakMiB) * 1024 / kElements);
  }
  std::filesystem::remove_all(work);
  return failed == 0 ? 0 : 1;
}

// bench/TavenorPageBench.cpp: Tavenor on a page of 1,000 elements, the converter's real-world
// formulae then the typical expressions, with PNG images, with PNG and alttext, and with alttext
// only: per element processor time (user and system), wall time and peak memory. Several builds
// run side by side in interleaved rounds, so that the ratio against the first holds on a machine
// whose speed drifts while it runs.
//
//   tavenor_page_bench [-rounds N] [BIN_DIR...]   # the build's programs by default

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/ChildRun.h"

namespace {

constexpr size_t kElements = 1000;

struct SConfiguration {
  const char* name;
  std::vector<std::string> options;
};

const SConfiguration kConfigurations[] = {
    {"PNG", {"-imagetype", "png", "-alttext", "false"}},
    {"PNG+alttext", {"-imagetype", "png", "-alttext", "true"}},
    {"alttext", {"-altimg", "false", "-alttext", "true"}},
};

/// One run's figures, each per element but the peak.
struct SFigures {
  double cpuMs = 0;
  double wallMs = 0;
  double peakMiB = 0;
};

/// The program run in `folder` with both outputs to /dev/null; false when it fails.
bool RunIn(const std::filesystem::path& folder, const std::vector<std::string>& args, SFigures* figures) {
  const Bench::SChildRun run = Bench::RunChild(args, folder.c_str(), true);
  figures->cpuMs = run.cpuMs / kElements;
  figures->wallMs = run.wallMs / kElements;
  figures->peakMiB = run.peakMiB;
  return run.status == 0;
}

/// One element a paragraph, the corpus lines repeated to the page's length.
bool WritePage(const std::filesystem::path& page) {
  const std::vector<std::string> lines = Bench::DocumentCorpusLines(ULVO_CORPUS_DIR);
  if (lines.empty()) return false;
  std::ofstream out(page);
  out << "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n";
  for (size_t i = 0; i < kElements; ++i) out << "<p>" << lines[i % lines.size()] << "</p>\n";
  out << "</body></html>\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else
      programs.push_back(std::filesystem::absolute(arg + "/Tavenor").string());
  }
  if (programs.empty()) programs.push_back(std::string(ULVO_BIN_DIR) + "/Tavenor");
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("ulvo-tavenor-page-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  setenv("ULVO_CACHE_DIR", (work / "cache").c_str(), 1);
  setenv("ULVO_REGISTRY_DIR", work.c_str(), 1);
  if (!WritePage(work / "page.xhtml")) {
    std::printf("no corpus\n");
    std::filesystem::remove_all(work);
    return 1;
  }
  // Each build in its own folder, so that no run finds another's images.
  std::vector<std::filesystem::path> folders;
  for (size_t p = 0; p < programs.size(); ++p) {
    folders.push_back(work / ("build" + std::to_string(p)));
    std::filesystem::create_directories(folders.back());
    std::filesystem::copy_file(work / "page.xhtml", folders.back() / "page.xhtml");
  }
  const size_t configurations = std::size(kConfigurations);
  // samples[configuration][program] per figure, one sample a round
  std::vector<std::vector<std::vector<SFigures>>> samples(configurations,
                                                           std::vector<std::vector<SFigures>>(programs.size()));
  int failed = 0;
  for (int round = -1; round < rounds; ++round) {  // round -1 warms the caches, untimed
    for (size_t c = 0; c < configurations; ++c) {
      for (size_t i = 0; i < programs.size(); ++i) {
        // Every other round in the reverse order: on a busy machine the build run first in a
        // round is favoured.
        const size_t p = round % 2 == 0 ? i : programs.size() - 1 - i;
        std::filesystem::remove_all(folders[p] / "_images");
        std::vector<std::string> args = {programs[p], "-inputdoc", "page.xhtml"};
        args.insert(args.end(), kConfigurations[c].options.begin(), kConfigurations[c].options.end());
        SFigures figures;
        if (!RunIn(folders[p], args, &figures)) {
          std::printf("%s %s: failed\n", programs[p].c_str(), kConfigurations[c].name);
          ++failed;
        } else if (round >= 0) {
          samples[c][p].push_back(figures);
        }
      }
    }
  }
  std::filesystem::remove_all(work);
  if (failed != 0) return 1;

  std::printf("Tavenor on %zu elements, median of %d interleaved rounds: per element processor time "
              "(user+sys), wall time, peak memory; ratio against the first build\n",
              kElements, rounds);
  auto median = [](const std::vector<SFigures>& runs, double SFigures::*field) {
    std::vector<double> values;
    for (const SFigures& run : runs) values.push_back(run.*field);
    return Bench::Median(values);
  };
  for (size_t c = 0; c < configurations; ++c) {
    std::printf("  %s\n", kConfigurations[c].name);
    const double baseCpu = median(samples[c][0], &SFigures::cpuMs);
    const double baseWall = median(samples[c][0], &SFigures::wallMs);
    for (size_t p = 0; p < programs.size(); ++p) {
      const double cpu = median(samples[c][p], &SFigures::cpuMs);
      const double wall = median(samples[c][p], &SFigures::wallMs);
      std::printf("    %-40s cpu %.3f ms (x%.2f)  wall %.3f ms (x%.2f)  peak %.1f MiB\n", programs[p].c_str(), cpu,
                  cpu / baseCpu, wall, wall / baseWall, median(samples[c][p], &SFigures::peakMiB));
    }
  }
  return 0;
}

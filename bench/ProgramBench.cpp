// bench/ProgramBench.cpp: both programs as users run them, as separate processes: a cold
// Ostrevel run from start to image and speech string written (goal under 15 ms), and Tavenor on a
// document of 1,000 typical expressions with PNG images, without and with alttext (goal under 1 ms per element
// warm, peak memory under 30 MiB), each with the peak memory of the process. Given the bin folder
// of another build, first the cold run side by side with that build's, runs interleaved.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "bench/ChildRun.h"

namespace {

std::vector<std::string> CorpusLines() {
  std::ifstream file(std::string(ULVO_SOURCE_DIR) + "/examples/corpus/expressions.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

struct SSideBySide {
  std::vector<double> cpuMs, wallMs, faults;
};

// The cold run with image and speech string of this build and of `peerBin`, alternately (which
// goes first alternates too), each with its own font-face cache; false when a run fails.
bool CompareColdRuns(const std::string& bin, const std::string& peerBin, const std::string& mathML,
                     const std::filesystem::path& work) {
  constexpr int kRuns = 81;
  SSideBySide sides[2];
  const std::string folders[2] = {bin, peerBin};
  for (int i = 0; i < kRuns; ++i) {
    for (int k = 0; k < 2; ++k) {
      const int side = i % 2 == 0 ? k : 1 - k;
      setenv("ULVO_CACHE_DIR", (work / ("cache-" + std::to_string(side))).c_str(), 1);
      const Bench::SChildRun run = Bench::RunChild({folders[side] + "/Ostrevel", "-mathml", mathML, "-imagefolder",
                                                    work.string(), "-imagetype", "png", "-speechstring"});
      if (run.status != 0) {
        std::printf("Ostrevel of %s failed\n", folders[side].c_str());
        return false;
      }
      sides[side].cpuMs.push_back(run.cpuMs);
      sides[side].wallMs.push_back(run.wallMs);
      sides[side].faults.push_back(static_cast<double>(run.minorFaults));
    }
  }
  const SSideBySide& own = sides[0];
  const SSideBySide& peer = sides[1];
  std::printf("Ostrevel cold run side by side with %s, %d interleaved runs each (this build / that one):\n",
              peerBin.c_str(), kRuns);
  std::printf("  processor %.2f / %.2f ms mean (ratio %.3f), median %.2f / %.2f ms\n", Mean(own.cpuMs),
              Mean(peer.cpuMs), Mean(own.cpuMs) / Mean(peer.cpuMs), Bench::Median(own.cpuMs), Bench::Median(peer.cpuMs));
  std::printf("  wall %.2f / %.2f ms mean (ratio %.3f), median %.2f / %.2f ms\n", Mean(own.wallMs), Mean(peer.wallMs),
              Mean(own.wallMs) / Mean(peer.wallMs), Bench::Median(own.wallMs), Bench::Median(peer.wallMs));
  std::printf("  minor page faults %.0f / %.0f mean\n", Mean(own.faults), Mean(peer.faults));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string bin = ULVO_BIN_DIR;
  const std::vector<std::string> lines = CorpusLines();
  if (lines.empty()) {
    std::printf("no corpus\n");
    return 1;
  }
  // The default runs measure the default font configuration.
  unsetenv("FONTCONFIG_FILE");
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("ulvo-program-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  if (argc > 1) {
    const bool compared = CompareColdRuns(bin, argv[1], lines.front(), work);
    if (!compared) {
      std::filesystem::remove_all(work);
      return 1;
    }
  }
  // The font-face cache of its own, filled by the first run as a user's first run fills it.
  setenv("ULVO_CACHE_DIR", (work / "cache").c_str(), 1);

  // Cold runs: each a fresh process with its own font set-up and speech program. The runs
  // without speech, and without either output, split the time by step. Medians of the wall
  // time and of the processor time.
  struct SCold {
    double ms = -1, cpuMs = -1, peakMiB = 0;
  };
  auto coldRuns = [&](std::vector<std::string> extra) {
    std::vector<double> times, cpu, peaks;
    for (int i = 0; i < 15; ++i) {
      std::vector<std::string> args = {bin + "/Ostrevel", "-mathml", lines[static_cast<size_t>(i) % lines.size()],
                                       "-imagefolder", work.string()};
      args.insert(args.end(), extra.begin(), extra.end());
      const Bench::SChildRun run = Bench::RunChild(args);
      if (run.status != 0) return SCold{};
      times.push_back(run.wallMs);
      cpu.push_back(run.cpuMs);
      peaks.push_back(run.peakMiB);
    }
    return SCold{Bench::Median(times), Bench::Median(cpu), Bench::Median(peaks)};
  };
  // The split by step, and the font set-up side by side: fontconfig reading the programs' own
  // configuration (the default) against the system's, which FONTCONFIG_FILE puts back in charge.
  auto split = [&](const char* title) {
    const SCold full = coldRuns({"-imagetype", "png", "-speechstring"});
    const SCold imageOnly = coldRuns({"-imagetype", "png"});
    const SCold neither = coldRuns({"-noimage"});
    if (full.ms < 0 || imageOnly.ms < 0 || neither.ms < 0) return false;
    std::printf("Ostrevel cold run, %s, image and speech string: %.2f ms median (goal < 15 ms), processor %.2f ms, "
                "peak %.1f MiB\n",
                title, full.ms, full.cpuMs, full.peakMiB);
    std::printf("  start-up, options and font set-up %.2f ms, image %.2f ms, speech string %.2f ms "
                "(processor %.2f, %.2f, %.2f ms)\n",
                neither.ms, imageOnly.ms - neither.ms, full.ms - imageOnly.ms, neither.cpuMs,
                imageOnly.cpuMs - neither.cpuMs, full.cpuMs - imageOnly.cpuMs);
    return true;
  };
  if (!split("the programs' own font configuration")) {
    std::printf("Ostrevel failed\n");
    return 1;
  }
  const char* systemConfig = "/etc/fonts/fonts.conf";
  if (std::filesystem::exists(systemConfig)) {
    setenv("FONTCONFIG_FILE", systemConfig, 1);
    const bool ran = split("the system's font configuration");
    unsetenv("FONTCONFIG_FILE");
    if (!ran) {
      std::printf("Ostrevel failed\n");
      return 1;
    }
  }

  // One document of 1,000 expressions against one of a single expression: the difference is the
  // warm cost of 999 elements.
  auto document = [&](size_t count, const std::string& name) {
    std::ofstream out(work / name);
    out << "<html><body>\n";
    for (size_t i = 0; i < count; ++i) out << "<p>" << lines[i % lines.size()] << "</p>\n";
    out << "</body></html>\n";
  };
  document(1, "one.xhtml");
  document(1000, "many.xhtml");
  // Images only, then images with the spoken alttext.
  for (const bool alttext : {false, true}) {
    auto tavenor = [&](const std::string& name) {
      std::vector<std::string> args = {bin + "/Tavenor", "-inputdoc", (work / name).string(), "-imagetype", "png"};
      if (alttext) args.insert(args.end(), {"-alttext", "true"});
      return Bench::RunChild(args);
    };
    const Bench::SChildRun one = tavenor("one.xhtml");
    const Bench::SChildRun many = tavenor("many.xhtml");
    if (one.status != 0 || many.status != 0) {
      std::printf("Tavenor failed (%d, %d)\n", one.status, many.status);
      return 1;
    }
    const char* what = alttext ? "PNG and alttext" : "PNG";
    std::printf("Tavenor, 1 element with %s: %.2f ms (first element with start-up)\n", what, one.wallMs);
    std::printf("Tavenor, 1,000 elements with %s: %.1f ms, %.3f ms per element warm (goal < 1 ms), "
                "peak %.1f MiB (goal < 30 MiB)\n",
                what, many.wallMs, (many.wallMs - one.wallMs) / 999, many.peakMiB);
  }
  std::filesystem::remove_all(work);
  return 0;
}

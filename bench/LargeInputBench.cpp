// bench/LargeInputBench.cpp: Ostrevel on large and careless inputs, as separate processes: the
// speech of square tables of numbers (50, 100, 200 rows), a row of 40,000 tokens that converts,
// a row of 1,000,000 tokens and a token of 2,000,000 characters that no image can hold (with and
// without a speech string, and the row's speech alone, which no rule run could make), the same
// row with a wrong end tag at its end, which is its parse alone, 50 MB of white space or of
// comment before the math element, and a comment of 200,000 different words before colons, each
// a prefix to declare.
// Each line gives the exit status, processor and wall time (the time before a refusal), peak
// memory and the length of the speech string written; the last lines give each refused run of
// the row's peak against its parse's. Given the bin folders of other builds, each input runs with
// all of them, side by side (this build first, then the others in the order given).
//
//   large_input_bench [OTHER_BIN_DIR...]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/ChildRun.h"

namespace {

struct SInput {
  const char* name;
  std::string file;
  std::vector<std::string> args;
};

// The files are written piece by piece: a child's peak memory counts from the parent's.
void WriteTable(const std::filesystem::path& path, int size) {
  std::ofstream out(path, std::ios::binary);
  out << "<math><mtable>";
  for (int r = 0; r < size; ++r) {
    out << "<mtr>";
    for (int c = 0; c < size; ++c) out << "<mtd><mn>" << r * size + c << "</mn></mtd>";
    out << "</mtr>";
  }
  out << "</mtable></math>";
}

void WriteRepeated(const std::filesystem::path& path, const std::string& before, const std::string& piece,
                   int count, const std::string& after) {
  std::ofstream out(path, std::ios::binary);
  out << before;
  for (int i = 0; i < count; ++i) out << piece;
  out << after;
}

void WriteColonWords(const std::filesystem::path& path, int count) {
  std::ofstream out(path, std::ios::binary);
  out << "<math><mi>x</mi><!--";
  for (int i = 0; i < count; ++i) out << " w" << i << ":";
  out << " --></math>";
}

long FileSize(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<long>(size);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> bins = {ULVO_BIN_DIR};
  for (int i = 1; i < argc; ++i) bins.push_back(argv[i]);
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("ulvo-large-input-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  setenv("ULVO_CACHE_DIR", (work / "cache").c_str(), 1);
  setenv("ULVO_REGISTRY_DIR", work.c_str(), 1);
  setenv("TMPDIR", work.c_str(), 1);

  const std::vector<std::string> speech = {"-noimage", "-speechstring", "s.txt"};
  const std::vector<std::string> image = {"-imagetype", "png"};
  const std::vector<std::string> both = {"-imagetype", "png", "-speechstring", "s.txt"};
  const std::vector<SInput> inputs = {
      {"table 50x50, speech", "t50.xml", speech},
      {"table 100x100, speech", "t100.xml", speech},
      {"table 200x200, speech", "t200.xml", speech},
      {"row of 40,000 tokens, image", "row40k.xml", image},
      {"row of 1,000,000 tokens, image", "row1m.xml", image},
      {"row of 1,000,000 tokens, image and speech", "row1m.xml", both},
      {"row of 1,000,000 tokens, speech", "row1m.xml", speech},
      {"the row with a wrong end tag: its parse", "row1m-cut.xml", image},
      {"token of 2,000,000 characters, image", "token2m.xml", image},
      {"50 MB of white space first, image and speech", "blank50m.xml", both},
      {"50 MB of comment first, image and speech", "comment50m.xml", both},
      {"200,000 words before colons, image", "colons200k.xml", image},
  };
  for (int size : {50, 100, 200}) WriteTable(work / ("t" + std::to_string(size) + ".xml"), size);
  WriteRepeated(work / "row40k.xml", "<math><mrow>", "<mi>x</mi>", 40000, "</mrow></math>");
  WriteRepeated(work / "row1m.xml", "<math><mrow>", "<mi>x</mi>", 1000000, "</mrow></math>");
  WriteRepeated(work / "row1m-cut.xml", "<math><mrow>", "<mi>x</mi>", 1000000, "</mrow></mrow>");
  WriteRepeated(work / "token2m.xml", "<math><mi>", std::string(1000, 'x'), 2000, "</mi></math>");
  const std::string math = "<math><mi>x</mi></math>";
  WriteRepeated(work / "blank50m.xml", "", std::string(1000, ' '), 50000, math);
  WriteRepeated(work / "comment50m.xml", "<!--", std::string(1000, 'c'), 50000, "-->" + math);
  WriteColonWords(work / "colons200k.xml", 200000);

  for (size_t b = 0; b < bins.size(); ++b) std::printf("bin %zu: %s\n", b, bins[b].c_str());
  std::printf("%-46s %-4s %6s %10s %10s %9s %9s\n", "input", "bin", "exit", "cpu ms", "wall ms", "peak MiB",
              "speech");
  std::map<std::string, std::vector<double>> peaks;  // by input, one for each bin
  for (const SInput& input : inputs) {
    for (size_t b = 0; b < bins.size(); ++b) {
      std::filesystem::remove(work / "s.txt");
      std::vector<std::string> args = {bins[b] + "/Ostrevel", "-mathmlfile", input.file};
      args.insert(args.end(), input.args.begin(), input.args.end());
      const Bench::SChildRun run = Bench::RunChild(args, work.c_str());
      std::printf("%-46s %-4zu %6d %10.0f %10.0f %9.1f %9ld\n", b == 0 ? input.name : "", b, run.status, run.cpuMs,
                  run.wallMs, run.peakMiB, FileSize(work / "s.txt"));
      std::fflush(stdout);
      peaks[input.name].push_back(run.peakMiB);
    }
  }
  std::printf("speech: the bytes of the speech string written, -1 for none\n");
  const std::vector<double>& parse = peaks["the row with a wrong end tag: its parse"];
  for (const char* name : {"row of 1,000,000 tokens, image", "row of 1,000,000 tokens, image and speech",
                           "row of 1,000,000 tokens, speech"}) {
    std::printf("peak of the %s against its parse:", name + 7);
    for (size_t b = 0; b < bins.size(); ++b)
      std::printf(" bin %zu %.2f", b, parse[b] > 0 ? peaks[name][b] / parse[b] : 0.0);
    std::printf("\n");
  }
  std::filesystem::remove_all(work);
  return 0;
}

// bench/LargeInputBench.cpp: both programs on large and careless inputs, as separate processes.
// Ostrevel: the speech of square tables of numbers (50, 100, 200 rows), a row of 40,000 tokens
// that converts, rows of 1,000,000 and 2,000,000 tokens and a token of 2,000,000 characters
// that no image can hold (with and without a speech string, and the rows' speech alone, which
// no rule run could make), 50 MB of white space or of comment before the math element and
// inside it, and a comment of 200,000 different words before colons, each a prefix to declare.
// Tavenor: pages holding the rows and the white space inside math, and a page of a thousand
// elements of a thousand tokens each. Ostrevel also reads a row of a million tokens that each
// spell an element as their text, which converts.
// Each input is also read alone: Ostrevel -noimage reads its file and writes nothing, Tavenor
// reads the page with its math elements renamed, which it leaves alone; and the rows are
// parsed alone, with a wrong end tag at their end (Ostrevel) or -altimg and -alttext false
// (Tavenor, which still reads each element's MathML); the MathML tree is built as the text is
// read, so a parse is the build of the tree too.
// Each line gives the exit status, processor and wall time (the time before a refusal), peak
// memory (the maximum resident set size, what `/usr/bin/time -v` reports), that peak against the
// input file's size and the length of the speech string written; the last lines give the peak of each
// refused or padded input against reading it alone and against its parse. Given the bin folders
// of other builds, each input runs with all of them, side by side (this build first, then the
// others in the order given).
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
  const char* program;  // "Ostrevel" reads `file` with -mathmlfile, "Tavenor" with -inputdoc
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

// A page around one math element; the element's name is left open.
constexpr const char* kPageStart = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>";
constexpr const char* kPageMath = " xmlns=\"http://www.w3.org/1998/Math/MathML\">";
constexpr const char* kPageEnd = "</p></body></html>";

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
  const std::vector<std::string> alone = {"-noimage"};
  const std::vector<std::string> page = {"-outputdoc", "out.xhtml", "-imagetype", "png", "-alttext", "true"};
  const std::vector<std::string> pageImage = {"-outputdoc", "out.xhtml", "-imagetype", "png", "-alttext", "false"};
  const std::vector<std::string> pageSpeech = {"-outputdoc", "out.xhtml", "-altimg", "false", "-alttext", "true"};
  const std::vector<std::string> pageRead = {"-outputdoc", "out.xhtml", "-altimg", "false", "-alttext", "false"};
  const char* O = "Ostrevel";
  const char* T = "Tavenor";
  const std::vector<SInput> inputs = {
      {"table 50x50, speech", O, "t50.xml", speech},
      {"table 100x100, speech", O, "t100.xml", speech},
      {"table 200x200, speech", O, "t200.xml", speech},
      {"row of 40,000 tokens, image", O, "row40k.xml", image},
      {"row of 1,000,000 tokens, read alone", O, "row1m.xml", alone},
      {"row of 1,000,000 tokens, its parse", O, "row1m-cut.xml", image},
      {"row of 1,000,000 tokens, image", O, "row1m.xml", image},
      {"row of 1,000,000 tokens, image and speech", O, "row1m.xml", both},
      {"row of 1,000,000 tokens, speech", O, "row1m.xml", speech},
      {"row of 1,000,000 spelled tokens, read alone", O, "spelled1m.xml", alone},
      {"row of 1,000,000 spelled tokens, image", O, "spelled1m.xml", image},
      {"row of 2,000,000 tokens, read alone", O, "row2m.xml", alone},
      {"row of 2,000,000 tokens, its parse", O, "row2m-cut.xml", image},
      {"row of 2,000,000 tokens, image", O, "row2m.xml", image},
      {"row of 2,000,000 tokens, speech", O, "row2m.xml", speech},
      {"token of 2,000,000 characters, image", O, "token2m.xml", image},
      {"50 MB of white space first, image and speech", O, "blank50m.xml", both},
      {"50 MB of comment first, image and speech", O, "comment50m.xml", both},
      {"50 MB of white space in math, read alone", O, "blank50m-in.xml", alone},
      {"50 MB of white space in math, image", O, "blank50m-in.xml", image},
      {"50 MB of white space in math, image and speech", O, "blank50m-in.xml", both},
      {"50 MB of white space in math, speech", O, "blank50m-in.xml", speech},
      {"50 MB of comment in math, image and speech", O, "comment50m-in.xml", both},
      {"200,000 words before colons, image", O, "colons200k.xml", image},
      {"page, row of 1,000,000 tokens, read alone", T, "row1m-none.xhtml", pageRead},
      {"page, row of 1,000,000 tokens, its parse", T, "row1m.xhtml", pageRead},
      {"page, row of 1,000,000 tokens, image", T, "row1m.xhtml", pageImage},
      {"page, row of 1,000,000 tokens, image and speech", T, "row1m.xhtml", page},
      {"page, row of 1,000,000 tokens, speech", T, "row1m.xhtml", pageSpeech},
      {"page, row of 2,000,000 tokens, read alone", T, "row2m-none.xhtml", pageRead},
      {"page, row of 2,000,000 tokens, its parse", T, "row2m.xhtml", pageRead},
      {"page, row of 2,000,000 tokens, image", T, "row2m.xhtml", pageImage},
      {"page, row of 2,000,000 tokens, speech", T, "row2m.xhtml", pageSpeech},
      {"page, 1,000 elements of 1,000 tokens, read alone", T, "elements1k-none.xhtml", pageRead},
      {"page, 1,000 elements of 1,000 tokens, its parse", T, "elements1k.xhtml", pageRead},
      {"page, 1,000 elements of 1,000 tokens, image and speech", T, "elements1k.xhtml", page},
      {"page, 50 MB of white space in math, read alone", T, "blank50m-none.xhtml", pageRead},
      {"page, 50 MB of white space in math, its parse", T, "blank50m.xhtml", pageRead},
      {"page, 50 MB of white space in math, image and speech", T, "blank50m.xhtml", page},
  };
  for (int size : {50, 100, 200}) WriteTable(work / ("t" + std::to_string(size) + ".xml"), size);
  WriteRepeated(work / "row40k.xml", "<math><mrow>", "<mi>x</mi>", 40000, "</mrow></math>");
  const std::string math = "<math><mi>x</mi></math>";
  const std::string blanks(1000, ' ');
  for (const auto& [name, count] : {std::pair{std::string("1m"), 1000000}, std::pair{std::string("2m"), 2000000}}) {
    WriteRepeated(work / ("row" + name + ".xml"), "<math><mrow>", "<mi>x</mi>", count, "</mrow></math>");
    WriteRepeated(work / ("row" + name + "-cut.xml"), "<math><mrow>", "<mi>x</mi>", count, "</mrow></mrow>");
    for (const char* tag : {"math", "mathx"}) {
      const std::string file = "row" + name + (std::string(tag) == "math" ? ".xhtml" : "-none.xhtml");
      WriteRepeated(work / file, kPageStart + std::string("<") + tag + kPageMath + "<mrow>", "<mi>x</mi>", count,
                    std::string("</mrow></") + tag + ">" + kPageEnd);
    }
  }
  WriteRepeated(work / "spelled1m.xml", "<math><mrow>", "<mi>&lt;mi/&gt;</mi>", 1000000, "</mrow></math>");
  // A page of a thousand paragraphs, each holding one element.
  std::string tokens;
  for (int i = 0; i < 1000; ++i) tokens += "<mi>x</mi>";
  for (const char* tag : {"math", "mathx"}) {
    const std::string paragraph = std::string("<p><") + tag + kPageMath + "<mrow>" + tokens + "</mrow></" + tag + "></p>\n";
    const std::string file = std::string(tag) == "math" ? "elements1k.xhtml" : "elements1k-none.xhtml";
    WriteRepeated(work / file, "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>", paragraph, 1000, "</body></html>");
  }
  WriteRepeated(work / "token2m.xml", "<math><mi>", std::string(1000, 'x'), 2000, "</mi></math>");
  WriteRepeated(work / "blank50m.xml", "", blanks, 50000, math);
  WriteRepeated(work / "comment50m.xml", "<!--", std::string(1000, 'c'), 50000, "-->" + math);
  WriteRepeated(work / "blank50m-in.xml", "<math><mrow>", blanks, 50000, "<mi>x</mi></mrow></math>");
  WriteRepeated(work / "comment50m-in.xml", "<math><mrow><!--", std::string(1000, 'c'), 50000,
                "--><mi>x</mi></mrow></math>");
  for (const char* tag : {"math", "mathx"}) {
    const std::string file = std::string(tag) == "math" ? "blank50m.xhtml" : "blank50m-none.xhtml";
    WriteRepeated(work / file, kPageStart + std::string("<") + tag + kPageMath + "<mrow>", blanks, 50000,
                  std::string("<mi>x</mi></mrow></") + tag + ">" + kPageEnd);
  }
  WriteColonWords(work / "colons200k.xml", 200000);

  for (size_t b = 0; b < bins.size(); ++b) std::printf("bin %zu: %s\n", b, bins[b].c_str());
  std::printf("%-54s %-4s %6s %10s %10s %9s %7s %9s\n", "input", "bin", "exit", "cpu ms", "wall ms", "peak MiB",
              "x size", "speech");
  std::map<std::string, std::vector<double>> peaks;  // by input, one for each bin
  for (const SInput& input : inputs) {
    for (size_t b = 0; b < bins.size(); ++b) {
      std::filesystem::remove(work / "s.txt");
      const bool tavenor = std::string(input.program) == T;
      std::vector<std::string> args = {bins[b] + "/" + input.program, tavenor ? "-inputdoc" : "-mathmlfile", input.file};
      args.insert(args.end(), input.args.begin(), input.args.end());
      const Bench::SChildRun run = Bench::RunChild(args, work.c_str());
      const double size = static_cast<double>(FileSize(work / input.file)) / 1048576.0;
      std::printf("%-54s %-4zu %6d %10.0f %10.0f %9.1f %7.2f %9ld\n", b == 0 ? input.name : "", b, run.status,
                  run.cpuMs, run.wallMs, run.peakMiB, size > 0 ? run.peakMiB / size : 0.0, FileSize(work / "s.txt"));
      std::fflush(stdout);
      peaks[input.name].push_back(run.peakMiB);
    }
  }
  std::printf("x size: the peak against the input file's size; speech: the bytes of the speech string written, -1 "
              "for none\n");
  std::printf("peaks against reading the input alone / against its parse:\n");
  // Each input beside the reading alone and the parse of what it runs on, its name before the
  // last comma; comment inside math beside the reading of white space there, which costs the same.
  const std::map<std::string, std::string> readAs = {{"50 MB of comment in math", "50 MB of white space in math"}};
  for (const SInput& input : inputs) {
    const std::string name = input.name;
    std::string subject = name.substr(0, name.rfind(", "));
    if (const auto other = readAs.find(subject); other != readAs.end()) subject = other->second;
    const std::string alone = subject + ", read alone", parse = subject + ", its parse";
    if (name == alone || name == parse || peaks.count(alone) == 0) continue;
    std::printf("  %-54s", input.name);
    for (size_t b = 0; b < bins.size(); ++b) {
      auto against = [&](const std::string& reference) {
        const double base = peaks[reference][b];
        return base > 0 ? peaks[name][b] / base : 0.0;
      };
      std::printf(" bin %zu %5.2f", b, against(alone));
      if (peaks.count(parse) != 0) std::printf(" / %5.2f", against(parse));
    }
    std::printf("\n");
  }
  std::filesystem::remove_all(work);
  return 0;
}

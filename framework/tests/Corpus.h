// framework/tests/Corpus.h: the sample MathML of examples/corpus, one expression per line, for
// the tests of every subsystem that reads, lays out, speaks or converts expressions.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace Ulvo::Test {

/// The corpus files of formulae, without ".txt": the hand-made expressions, then the real-world
/// lines and the same formulae as each converter writes them, then the textbook sample.
inline constexpr const char* kCorpusFiles[] = {
    "expressions",  "realworld-sample", "mathjax-sample", "pandoc-sample",  "katex-sample",
    "temml-sample", "mj4-sample",       "mj2-sample",     "mathlive-sample", "textbook-sample"};

/// The non-empty lines of examples/corpus/<name> ("expressions.txt", "malformed.txt", or one of
/// kCorpusFiles with ".txt"); none when the file cannot be read.
inline std::vector<std::string> ReadCorpusLines(const char* name) {
  std::ifstream file(std::string(ULVO_CORPUS_DIR) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace Ulvo::Test

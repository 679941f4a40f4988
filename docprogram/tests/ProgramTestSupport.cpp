// The document program tests' log-line helpers, compiled once: the regular expression machinery
// is slow to compile in every test source.

#include "docprogram/tests/ProgramTestSupport.h"

namespace LumidraxTest {

/// The start of every log line: "MM/DD/YYYY HH:MM:SS" and two blanks.
const std::regex& StampPattern() {
  static const std::regex pattern(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d  )");
  return pattern;
}

/// The text with the stamp taken off every line that has one.
std::string WithoutStamps(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, StampPattern())) line = match.suffix();
    out += line + "\n";
  }
  return out;
}

}  // namespace LumidraxTest

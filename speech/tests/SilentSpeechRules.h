// speech/tests/SilentSpeechRules.h: a copy of the shipped rule set whose first pass keeps
// nothing, so that every expression's speech comes out empty: the programs' tests use it to see
// how a run that the rules could not speak is reported, whatever the size of the input.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Ulvo::Test {

/// Writes the silent rule set to `folder` (made anew) from the shipped rules in `shipped`;
/// false when the shipped canonicalisation no longer has the line it replaces.
inline bool WriteSilentSpeechRules(const std::filesystem::path& shipped, const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::copy(shipped, folder, std::filesystem::copy_options::recursive);
  const std::filesystem::path file = folder / "canonicalize.tdl";
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string rules = text.str();
  const std::string kept = "outputs {\n  char => char { unicode = match.unicode; };";
  const size_t at = rules.find(kept);
  if (at == std::string::npos) return false;
  rules.replace(at, kept.size(), "outputs {\n  char => ;\n  el => ;");
  std::ofstream(file, std::ios::trunc) << rules;
  return true;
}

}  // namespace Ulvo::Test

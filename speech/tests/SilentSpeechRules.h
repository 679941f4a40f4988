// speech/tests/SilentSpeechRules.h: copies of the shipped rule set whose first pass keeps
// nothing, so that every expression's speech comes out empty, or stops at a plus sign, after
// it has passed on what stood before it: the programs' tests use them to see how a run that the
// rules could not speak is reported, whatever the size of the input.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Ulvo::Test {

/// Copies the shipped rules in `shipped` to `folder` (made anew) with the canonicalisation's
/// character output replaced by `outputs`; false when it no longer has the line it replaces.
inline bool WriteChangedSpeechRules(const std::filesystem::path& shipped, const std::filesystem::path& folder,
                                    const std::string& outputs) {
  std::filesystem::remove_all(folder);
  std::filesystem::copy(shipped, folder, std::filesystem::copy_options::recursive);
  const std::filesystem::path file = folder / "canonicalize.tdl";
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string rules = text.str();
  const std::string kept = "outputs {\n  char => char { unicode = match.unicode; };";
  const size_t at = rules.find(kept);
  if (at == std::string::npos) return false;
  rules.replace(at, kept.size(), "outputs {\n" + outputs);
  std::ofstream(file, std::ios::trunc) << rules;
  return true;
}

/// Writes the silent rule set to `folder` (made anew) from the shipped rules in `shipped`;
/// false when the shipped canonicalisation no longer has the line it replaces.
inline bool WriteSilentSpeechRules(const std::filesystem::path& shipped, const std::filesystem::path& folder) {
  return WriteChangedSpeechRules(shipped, folder, "  char => ;\n  el => ;");
}

/// The same for the rule set whose first pass stops with an error at U+002B.
inline bool WriteStoppingSpeechRules(const std::filesystem::path& shipped, const std::filesystem::path& folder) {
  return WriteChangedSpeechRules(shipped, folder,
                                 "  char ? unicode == 43 => char { unicode = 1 / 0; };\n"
                                 "  char => char { unicode = match.unicode; };");
}

}  // namespace Ulvo::Test

// speech/tests/SpeechTestSupport.h: a rules folder in a private test folder that also serves as
// the temporary folder (where the debug files go), rule files with their byte-order mark and
// chosen file times, and flat speech input trees written compactly.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"

namespace Ulvo::Test {

/// The UTF-8 byte-order mark rule files need.
inline const std::string kBom = "\xEF\xBB\xBF";

/// How often `part` occurs in `text`.
inline int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

/// A manifest section of a catalogued rule set.
inline std::string Manifest(const std::string& language, const std::string& style, const std::string& phaseI = "phase1.tdl",
                            const std::string& extra = "") {
  return "manifest { display = true; isoLanguage = \"" + language + "\"; language = \"L\"; speechStyle = \"" + style +
         "\"; description = \"d\"; systemRule = true; phaseIFile = \"" + phaseI + "\"; " + extra + "}\n";
}

/// A pass that copies characters through.
inline constexpr const char* kIdentityRules = "outputs {\n  char => char { unicode = match.unicode; };\n}\n";
/// A last pass that keeps strings and concatenations.
inline constexpr const char* kPlainRules =
    "outputs {\n  string => string { text = match.text; };\n  concat => concat(*);\n}\n";

/// A fresh folder that is also TMPDIR for the test's lifetime.
class SpeechFolderTest : public ::testing::Test {
 protected:
  SpeechFolderTest() : temp("TMPDIR", folder.Native().c_str()) {}

  /// Writes a rule file with a byte-order mark.
  void WriteRules(const std::string& relative, const std::string& text) const { folder.WriteFile(relative, kBom + text); }
  /// A rules folder R of one English "Simple Speech" set: identity passes around `mainRules`
  /// and the plain last pass.
  void WriteRuleSet(const std::string& mainRules) const {
    WriteRules("R/canonicalize.tdl", kIdentityRules);
    WriteRules("R/en/phase1.tdl", kIdentityRules);
    WriteRules("R/en/simple.tdl", Manifest("en", "Simple Speech") + mainRules);
    WriteRules("R/tts.tdl", kPlainRules);
  }
  std::string Native(const std::string& relative = "") const { return folder.Native(relative); }
  /// Sets a file's last-write time to `seconds` and `nanoseconds` after a fixed instant.
  void SetTime(const std::string& relative, int64_t seconds, int64_t nanoseconds = 0) const {
    const std::chrono::sys_time<std::chrono::nanoseconds> when(std::chrono::seconds(1700000000 + seconds) +
                                                               std::chrono::nanoseconds(nanoseconds));
    std::filesystem::last_write_time(folder.Native(relative), std::chrono::file_clock::from_sys(when));
  }
  bool DebugFileExists() const { return folder.Exists("speech-debug.txt"); }
  std::string DebugFile() const { return folder.ReadFile("speech-debug.txt"); }
  std::string TreesFile() const { return folder.ReadFile("speech-trees.txt"); }
  void RemoveDebugFiles() const {
    std::filesystem::remove(folder.Native("speech-debug.txt"));
    std::filesystem::remove(folder.Native("speech-trees.txt"));
  }

  CTestFolder folder;

 private:
  CScopedEnvironment temp;
};

/// A flat input tree under "root" from "b_mi:mathvariant=bold char:120 e_mi": each word a node;
/// after ":" "unicode" for char nodes, else "name=value" pairs split at ",". Begin markers get
/// "dfs" in order from 1.
inline std::unique_ptr<CRuleEngineTree> FlatTree(const std::string& text) {
  auto* root = new CAttrTreeNode(u"root");
  std::istringstream words(text);
  std::string word;
  int dfs = 0;
  while (words >> word) {
    const size_t colon = word.find(':');
    auto* node = new CAttrTreeNode(W(word.substr(0, colon)).GetText());
    const std::string rest = colon == std::string::npos ? "" : word.substr(colon + 1);
    if (word.rfind("b_", 0) == 0) node->SetNumberAttribute(u"dfs", ++dfs);
    if (word.rfind("char", 0) == 0) {
      node->SetNumberAttribute(u"unicode", std::stoi(rest, nullptr, 0));
    } else if (!rest.empty()) {
      std::istringstream pairs(rest);
      std::string pair;
      while (std::getline(pairs, pair, ',')) {
        const size_t eq = pair.find('=');
        node->SetStringAttribute(W(pair.substr(0, eq)).GetText(), W(pair.substr(eq + 1)).GetText());
      }
    }
    root->InsertChild(node);
  }
  return std::make_unique<CRuleEngineTree>(root, true);
}

}  // namespace Ulvo::Test

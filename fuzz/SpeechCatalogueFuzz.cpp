// fuzz/SpeechCatalogueFuzz.cpp: rule-file bytes through the speech rule catalogue's scan. The
// input is split at "\x01\x02" into the files "a.tdl", "b.tdl", ... of one language folder
// (so that manifests may include each other), the catalogue is rebuilt over it, and every
// record found must hold a usable phase-I path and a rule file of that folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "speech/catalogue/SpeechRuleCatalogue.h"

#include "framework/config/LanguageTag.h"
#include "rules/run/RuleRunContext.h"

namespace {

uint32_t g_now = 0;
uint32_t FastClock() { return g_now += 50; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static bool clockSet = (Ulvo::CRuleRunContext::SetClock(&FastClock), true);
  (void)clockSet;
  static Ulvo::Fuzz::CScratchFolder scratch;
  const fs::path rules = fs::path(scratch.GetPath().GetTextAfterPrefix()) / "rules";
  const fs::path language = rules / "en";
  std::error_code error;
  fs::remove_all(rules, error);
  fs::create_directories(language, error);

  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0, part = 0; part < 8; ++part) {
    const size_t end = text.find("\x01\x02", start);
    const std::string name = std::string(1, static_cast<char>('a' + part)) + ".tdl";
    std::ofstream(language / name, std::ios::binary)
        << text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 2;
  }

  MarkCatalogueChanged();
  const std::string folder = rules.string();
  const char* folders[] = {folder.c_str(), nullptr};
  std::vector<CSpeechRuleManifest> records;
  EnumerateSpeechRuleFiles(folders, records);
  for (const CSpeechRuleManifest& record : records) {
    const std::string phaseI = record.phaseIFile.GetText();
    const std::string ruleFile = record.ruleFile.GetText();
    if (phaseI.find(".tdl") == std::string::npos || ruleFile.rfind(language.string(), 0) != 0) std::abort();
  }
  CSpeechRuleManifest found;
  FindSpeechRuleFile(folders, Ulvo::CLanguageTag("en-US"), Ulvo::CWString(u"Simple Speech"), found);
  return 0;
}

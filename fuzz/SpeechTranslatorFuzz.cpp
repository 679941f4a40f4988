// fuzz/SpeechTranslatorFuzz.cpp: submitted customisation fields through the user translator
// writer over a copy of the shipped rule set whose main translator is a small one of the same
// shape (so that compiling each written file stays quick). The input is lines "name=value" (a
// first line "@name" gives the base name; "\n" in a value stands for a line end); whatever the
// writer writes must compile in full as a speech pass, so no field can break or extend the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/customisation/SpeechFileCreator.h"
#include "speech/functions/SpeechFunctionTable.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"

#include "framework/config/LanguageTag.h"
#include "framework/config/VarList.h"
#include "framework/text/ErrorMessage.h"
#include "rules/compiler/InputSource.h"

namespace {

const char kSmallTranslator[] =
    "\xEF\xBB\xBF"
    "manifest { display = true; isoLanguage = \"en\"; language = \"English\"; speechStyle = \"Small\";\n"
    "  description = \"d\"; systemRule = true; phaseIFile = \"phase1.tdl\"; }\n"
    "outputs {\n"
    "  Headings => values { ruleName = \"Rule\"; example = \"Example \\\"x\\\"\"; };\n"
    "  CharactersTab => values { tabName = \"Characters\"; };\n"
    "  UITemplate => t { tab = \"T\"; heading = \"H\"; ruleRef = \"FractionShort\"; example = \"<math/>\"; };\n"
    "  RuleRefValues => values { FractionShort = false; };\n"
    "  string => string { text = match.text; };\n"
    "  ms => concat(string { text = \"\\\"\"; }, *, string { text = \"\\\"\"; });\n"
    "  UIWord ? (ruleRef == \"Fraction\" && wordRef == \"Start\") => string { text = \"the \" + (nesting > 0 ? \"outer \" : \"\") + \"fraction\"; };\n"
    "  UIWord ? (ruleRef == \"Enclose\" && wordRef == \"Start\") => string { text = \"the \" + match.notation; };\n"
    "  UIWord ? (ruleRef == \"Table\" && wordRef == \"Row\") => string { text = \"row\"; }, string { text = match.number; };\n"
    "  UIWord ? (ruleRef == \"ab_cd\") => [0, *], { n = -1; }, call toStr(\"\", 1);\n"
    "  char ? (unicode == 0x0061) => string { text = \"a \\\\ \\\"b\\\"\"; };\n"
    "  char ? (unicode == 0x03B1) => string { text = \"alpha\"; };\n"
    "  char => string { text = toStr(\"unicode char\", unicode); };\n"
    "}\n";

/// The folder holding the copied rule set's English files, set up once with the process-wide
/// program built on them.
const Ulvo::CFSPath& EnglishFolder() {
  static Ulvo::CFSPath* folder = [] {
    static Ulvo::Fuzz::CScratchFolder scratch;
    const std::string root = scratch.GetPath().GetTextAfterPrefix();
    setenv("TMPDIR", root.c_str(), 1);
    const std::string rules = root + "/R";
    std::filesystem::copy(ULVO_SPEECH_RULES_DIR, rules, std::filesystem::copy_options::recursive);
    std::filesystem::remove(rules + "/en/simple.tdl");
    scratch.Put("R/en/small.tdl", kSmallTranslator);
    const char* folders[] = {rules.c_str(), nullptr};
    CSpeechRuleManifest manifest;
    if (!FindSpeechRuleFile(folders, Ulvo::CLanguageTag("en"), u"Small", manifest) ||
        BuildSpeechProgram(rules.c_str(), manifest) != S_OK) {
      std::abort();
    }
    GetSpeechProgram()->CompileAll();
    GetSpeechProgram()->CloseDebugLogs();
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      if (!GetSpeechProgram()->GetPass(slot)->IsCompiled()) std::abort();
    }
    return new Ulvo::CFSPath((rules + "/en").c_str());
  }();
  return *folder;
}

std::string Unescape(const std::string& value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += value[i];
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Ulvo::CFSPath& english = EnglishFolder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string baseName = "Fuzzed";
  Ulvo::CVarList variables;
  size_t at = 0;
  for (bool first = true; at <= input.size(); first = false) {
    size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(at, end - at);
    at = end + 1;
    if (line.find('\0') != std::string::npos) continue;  // no C string holds one
    if (first && !line.empty() && line[0] == '@') {
      baseName = line.substr(1);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    variables.Set(line.substr(0, equals).c_str(), Unescape(line.substr(equals + 1)).c_str());
  }

  Ulvo::CFSPath path = english;
  if (!CSpeechFileCreator::CreateTranslator(variables, baseName.c_str(), path)) return 0;
  Ulvo::CString fileName;
  if (path.GetPartText(Ulvo::kPartFileName, fileName).Failed()) std::abort();
  Ulvo::CFileDirInputSource source(english);
  Ulvo::CIgnoreErrors ignore;
  CSpeechPassCompilerContext context(&ignore, source);
  bool compiled = false;
  try {
    Ulvo::CRuleProgram program(SpeechFunctionTable());
    compiled = context.SetMainSource(source.Open(fileName.GetText(), nullptr)) && program.Compile(context, nullptr, false);
  } catch (const Ulvo::CErrorMessage&) {
    compiled = false;
  }
  if (!compiled) std::abort();
  std::filesystem::remove(path.GetTextAfterPrefix());
  return 0;
}

// speech/program/SpeechSetup.cpp: the programs' speech defaults and the speech program they build.

#include "speech/program/SpeechSetup.h"

#include "framework/config/LanguageTag.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/PreferenceManager.h"
#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"

bool GetProgramSpeechRulesDir(Ulvo::CFSPath& folder) {
  Ulvo::CFSPath module;
  if (Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderModule, module).Failed() ||
      module.AppendRelative("../SpeechRules").Failed()) {
    return false;
  }
  folder = module;
  return true;
}

void RegisterProgramSpeechDefaults(Ulvo::CPreferenceManager& prefs, const char* group) {
  Ulvo::CFSPath folder;
  if (GetProgramSpeechRulesDir(folder)) {
    Ulvo::CString text;
    if (folder.GetDisplayText(text, 0, nullptr).Succeeded()) prefs.SetValue(group, "SpeechRulesDir", text.GetText());
  }
  prefs.SetValue(group, "SpeechLanguage", "en");
  prefs.SetValue(group, "SpeechStyle", "Simple Speech");
}

ESpeechSetup SetUpSpeechProgram(const Ulvo::CPreferenceManager& prefs, Ulvo::CString* failedFile) {
  const char* folder = prefs.FindValue("SpeechRulesDir");
  if (folder == nullptr || Ulvo::GetLocalFileSystem().DirectoryExists(Ulvo::CFSPath(folder)).Failed())
    return ESpeechSetup::kNoRulesFolder;
  const char* language = prefs.FindValue("SpeechLanguage");
  const char* style = prefs.FindValue("SpeechStyle");
  Ulvo::CWString wideStyle;
  if (style != nullptr) wideStyle.AssignMultiByte(style, Ulvo::CWString::kUtf8);
  const char* folders[] = {folder, nullptr};
  CSpeechRuleManifest manifest;
  if (!FindSpeechRuleFile(folders, Ulvo::CLanguageTag(language != nullptr ? language : ""), wideStyle, manifest))
    return ESpeechSetup::kNoRuleFile;
  if (FAILED(BuildSpeechProgram(folder, manifest))) return ESpeechSetup::kBuildFailed;
  CSpeechProgram* program = GetSpeechProgram();
  if (program == nullptr) return ESpeechSetup::kBuildFailed;
  program->CompileAll();
  for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
    const CSpeechPass* pass = program->GetPass(slot);
    if (pass != nullptr && !pass->IsCompiled()) {
      if (failedFile != nullptr) *failedFile = pass->GetFileText();
      return ESpeechSetup::kPassNotCompiled;
    }
  }
  return ESpeechSetup::kReady;
}

Ulvo::CString SpeechDebugFileText() {
  Ulvo::CFSPath path;
  Ulvo::CString text;
  if (!GetSpeechDebugFilePath("speech-debug.txt", path) || path.GetDisplayText(text, 0, nullptr).Failed())
    text = "speech-debug.txt";
  return text;
}

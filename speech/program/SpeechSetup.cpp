// speech/program/SpeechSetup.cpp: the programs' speech defaults and the speech program they build.

#include "speech/program/SpeechSetup.h"

#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "framework/config/LanguageTag.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/PreferenceManager.h"
#include "framework/files/ProgramData.h"
#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"
#include "platform/PageMemory.h"
#include "platform/WorkerThread.h"

bool GetProgramSpeechRulesDir(Ulvo::CFSPath& folder) { return Ulvo::GetProgramSpeechRulesFolder(folder); }

void RegisterProgramSpeechDefaults(Ulvo::CPreferenceManager& prefs, const char* group) {
  Ulvo::CFSPath folder;
  if (GetProgramSpeechRulesDir(folder)) {
    Ulvo::CString text;
    if (folder.GetDisplayText(text, 0, nullptr).Succeeded()) prefs.SetValue(group, "SpeechRulesDir", text.GetText());
  }
  prefs.SetValue(group, "SpeechLanguage", "en");
  prefs.SetValue(group, "SpeechStyle", "Simple Speech");
}

SSpeechSetUpInputs SSpeechSetUpInputs::From(const Ulvo::CPreferenceManager& prefs) {
  SSpeechSetUpInputs inputs;
  for (const char* name : {"SpeechRulesDir", "SpeechLanguage", "SpeechStyle"}) inputs.Set(name, prefs.FindValue(name));
  return inputs;
}

void SSpeechSetUpInputs::Set(const char* name, const char* value) {
  auto put = [value](Ulvo::CString& text, bool& has) {
    has = value != nullptr;
    text = value != nullptr ? value : "";
  };
  if (std::strcmp(name, "SpeechRulesDir") == 0) put(rulesFolder, hasRulesFolder);
  else if (std::strcmp(name, "SpeechLanguage") == 0) put(language, hasLanguage);
  else if (std::strcmp(name, "SpeechStyle") == 0) put(style, hasStyle);
}

bool SSpeechSetUpInputs::operator==(const SSpeechSetUpInputs& other) const {
  return hasRulesFolder == other.hasRulesFolder && hasLanguage == other.hasLanguage && hasStyle == other.hasStyle &&
         rulesFolder == other.rulesFolder && language == other.language && style == other.style;
}

namespace {

ESpeechSetup SetUpFrom(const SSpeechSetUpInputs& inputs, Ulvo::CString* failedFile) {
  const char* folder = inputs.hasRulesFolder ? inputs.rulesFolder.GetText() : nullptr;
  if (folder == nullptr || Ulvo::GetLocalFileSystem().DirectoryExists(Ulvo::CFSPath(folder)).Failed())
    return ESpeechSetup::kNoRulesFolder;
  Ulvo::CWString wideStyle;
  if (inputs.hasStyle) wideStyle.AssignMultiByte(inputs.style.GetText(), Ulvo::CWString::kUtf8);
  const char* folders[] = {folder, nullptr};
  CSpeechRuleManifest manifest;
  const Ulvo::CLanguageTag language(inputs.language.GetText());
  if (!FindSpeechRuleFile(folders, language, wideStyle, manifest)) {
    const bool otherStyle = !wideStyle.IsEmpty() && FindSpeechRuleFile(folders, language, Ulvo::CWString(), manifest);
    return otherStyle ? ESpeechSetup::kNoRuleStyle : ESpeechSetup::kNoRuleFile;
  }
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

// The one set-up started ahead. One thread at a time starts, waits for and reads it: the one
// that started it, or a thread that one waits for in turn; the join hands the outcome over.
struct SSetUpAhead {
  std::thread worker;
  SSpeechSetUpInputs inputs;
  ESpeechSetup result = ESpeechSetup::kBuildFailed;
  Ulvo::CString failedFile;
  bool done = false;  ///< false also when the worker met an exception: the set-up is then redone
  // The worker waits after the set-up for one more task, or to be told that none comes.
  std::mutex mutex;
  std::condition_variable wake;
  std::function<void()> followUp;
  bool taking = false;  ///< the worker still takes a task

  ~SSetUpAhead() { Join(); }

  void Join() {
    if (!worker.joinable() || worker.get_id() == std::this_thread::get_id()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      taking = false;
    }
    wake.notify_one();
    worker.join();
  }
};

SSetUpAhead& SetUpAhead() {
  static SSetUpAhead ahead;
  return ahead;
}

}  // namespace

void StartSpeechProgramSetUp(const SSpeechSetUpInputs& inputs, size_t heapAhead) {
  // Made here, not by the worker: the worker then only reads the pointer.
  if (GetSpeechProgram() == nullptr) return;
  SSetUpAhead& ahead = SetUpAhead();
  FinishSpeechProgramSetUp();
  ahead.inputs = inputs;
  ahead.done = false;
  ahead.failedFile.Clear();
  ahead.followUp = nullptr;
  ahead.taking = true;
  try {
    ahead.worker = Platform::StartWorkerThread([&ahead, heapAhead] {
      if (heapAhead > 0) Platform::PrefaultHeap(heapAhead);
      try {
        ahead.result = SetUpFrom(ahead.inputs, &ahead.failedFile);
        ahead.done = true;
      } catch (...) {
        // Not done: the set-up runs again where it is asked for and meets the failure there.
      }
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(ahead.mutex);
        ahead.wake.wait(lock, [&ahead] { return ahead.followUp || !ahead.taking; });
        task = std::move(ahead.followUp);
        ahead.followUp = nullptr;
        ahead.taking = false;
      }
      try {
        if (task) task();
      } catch (...) {
        // A task gives its outcome its own way; one that throws leaves nothing to take.
      }
    });
  } catch (const std::system_error&) {
    ahead.taking = false;
  }
}

void FinishSpeechProgramSetUp() { SetUpAhead().Join(); }

bool RunAfterSpeechProgramSetUp(std::function<void()> task) {
  SSetUpAhead& ahead = SetUpAhead();
  if (!task || !ahead.worker.joinable()) return false;
  {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    if (!ahead.taking || ahead.followUp) return false;
    ahead.followUp = std::move(task);
  }
  ahead.wake.notify_one();
  return true;
}

ESpeechSetup SetUpSpeechProgram(const Ulvo::CPreferenceManager& prefs, Ulvo::CString* failedFile) {
  const SSpeechSetUpInputs inputs = SSpeechSetUpInputs::From(prefs);
  SSetUpAhead& ahead = SetUpAhead();
  FinishSpeechProgramSetUp();
  if (ahead.done) {
    ahead.done = false;
    if (ahead.inputs == inputs) {
      if (failedFile != nullptr && ahead.result == ESpeechSetup::kPassNotCompiled) *failedFile = ahead.failedFile;
      return ahead.result;
    }
  }
  return SetUpFrom(inputs, failedFile);
}

Ulvo::CString SpeechDebugFileText() {
  Ulvo::CFSPath path;
  Ulvo::CString text;
  if (!GetSpeechDebugFilePath("speech-debug.txt", path) || path.GetDisplayText(text, 0, nullptr).Failed())
    text = "speech-debug.txt";
  return text;
}

// speech/program/SpeechSetup.h: what both programs do before their first speech string: the
// defaults of their speech preferences, and the process-wide speech program built from the rule
// file of a rules folder, language and style.
#pragma once

#include <cstddef>
#include <functional>

#include "framework/text/String.h"

namespace Ulvo {
class CFSPath;
class CPreferenceManager;
}  // namespace Ulvo

/// The rules folder shipped with the programs (Ulvo::GetProgramSpeechRulesFolder). False when
/// the program's folder is unknown.
bool GetProgramSpeechRulesDir(Ulvo::CFSPath& folder);

/// Into `group`: "SpeechRulesDir" the rules folder shipped with the programs, "SpeechLanguage"
/// "en" and "SpeechStyle" "Simple Speech".
void RegisterProgramSpeechDefaults(Ulvo::CPreferenceManager& prefs, const char* group);

/// kNoRuleStyle: the language has rule files, none in the style asked for; kNoRuleFile: the
/// language has none.
enum class ESpeechSetup { kReady, kNoRulesFolder, kNoRuleFile, kNoRuleStyle, kBuildFailed, kPassNotCompiled };

/// Builds the process-wide speech program from the rule file that the preferences'
/// "SpeechRulesDir", "SpeechLanguage" and "SpeechStyle" select, and compiles its passes at once,
/// so that a broken rule file stops a run instead of becoming the speech text; what stood in the
/// way otherwise, with the file of the first pass that did not compile in `failedFile`.
/// A set-up started ahead with the same three preferences is waited for and its outcome taken.
ESpeechSetup SetUpSpeechProgram(const Ulvo::CPreferenceManager& prefs, Ulvo::CString* failedFile = nullptr);

/// The three preferences a speech program is set up from; a null value is unset.
struct SSpeechSetUpInputs {
  Ulvo::CString rulesFolder, language, style;
  bool hasRulesFolder = false, hasLanguage = false, hasStyle = false;

  static SSpeechSetUpInputs From(const Ulvo::CPreferenceManager& prefs);
  void Set(const char* name, const char* value);
  bool operator==(const SSpeechSetUpInputs& other) const;
};

/// Starts setting the speech program up on a thread of its own, so that compiling the rules
/// overlaps a program's other start-up work (fonts, the image). Until SetUpSpeechProgram or
/// FinishSpeechProgramSetUp returns, nothing else may touch the speech program. Without a thread
/// nothing starts and the set-up happens when asked for.
/// `heapAhead` bytes of the thread's heap are mapped before it compiles (Platform::PrefaultHeap),
/// for a program whose heap grows by at least as much at a time.
void StartSpeechProgramSetUp(const SSpeechSetUpInputs& inputs, size_t heapAhead = 0);

/// Waits for a set-up started ahead; a program calls it before it ends.
void FinishSpeechProgramSetUp();

/// Gives the thread of a set-up started ahead one more task, run there once the set-up is done
/// (a worker of its own would cost a thread's start and a heap of its own). False when no such
/// thread waits for one: the caller runs the task its own way. FinishSpeechProgramSetUp waits
/// for the task too; a SetUpSpeechProgram called by the task takes the set-up's outcome.
bool RunAfterSpeechProgramSetUp(std::function<void()> task);

/// The file that holds the compile errors of a rule file that did not compile, as shown to the
/// user.
Ulvo::CString SpeechDebugFileText();

// speech/program/SpeechSetup.h: what both programs do before their first speech string: the
// defaults of their speech preferences, and the process-wide speech program built from the rule
// file of a rules folder, language and style.
#pragma once

namespace Ulvo {
class CFSPath;
class CPreferenceManager;
class CString;
}  // namespace Ulvo

/// The rules folder beside the programs: <program folder>/../SpeechRules. False when the
/// program's folder is unknown.
bool GetProgramSpeechRulesDir(Ulvo::CFSPath& folder);

/// Into `group`: "SpeechRulesDir" the rules folder beside the programs (<program folder>/../
/// SpeechRules), "SpeechLanguage" "en" and "SpeechStyle" "Simple Speech".
void RegisterProgramSpeechDefaults(Ulvo::CPreferenceManager& prefs, const char* group);

enum class ESpeechSetup { kReady, kNoRulesFolder, kNoRuleFile, kBuildFailed, kPassNotCompiled };

/// Builds the process-wide speech program from the rule file that the preferences'
/// "SpeechRulesDir", "SpeechLanguage" and "SpeechStyle" select, and compiles its passes at once,
/// so that a broken rule file stops a run instead of becoming the speech text; what stood in the
/// way otherwise, with the file of the first pass that did not compile in `failedFile`.
ESpeechSetup SetUpSpeechProgram(const Ulvo::CPreferenceManager& prefs, Ulvo::CString* failedFile = nullptr);

/// The file that holds the compile errors of a rule file that did not compile, as shown to the
/// user.
Ulvo::CString SpeechDebugFileText();

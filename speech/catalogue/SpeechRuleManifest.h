// speech/catalogue/SpeechRuleManifest.h: CSpeechRuleManifest, one catalogued speech-rule file:
// what its manifest section says and where its two rule files are. The catalogue makes these
// records; the programs hand the chosen one to BuildSpeechProgram.
#pragma once

#include "framework/text/String.h"

class CSpeechRuleManifest {
 public:
  /// Native path of the file named by "phaseIFile", resolved against the manifest's folder.
  Ulvo::CString phaseIFile;
  /// Native path of the manifest's own ".tdl" file.
  Ulvo::CString ruleFile;
  /// "language": a language name for display.
  Ulvo::CWString language;
  /// "isoLanguage": a tag such as en or en-US.
  Ulvo::CString isoLanguage;
  /// "speechStyle".
  Ulvo::CWString speechStyle;
  /// "description".
  Ulvo::CWString description;
  /// "systemRule".
  bool systemRule = false;

  void Clear() { *this = CSpeechRuleManifest(); }
};

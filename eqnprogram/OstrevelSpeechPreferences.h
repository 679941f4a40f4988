// eqnprogram/OstrevelSpeechPreferences.h: the equation program's speech preferences, in two
// groups searched User, Default: the speech options of the command line and options files, and
// the defaults with the rules folder beside the program.
#pragma once

#include "speech/prefs/SpeechPreferenceManager.h"

class COstrevelSpeechPreferenceManager : public CSpeechPreferenceManager {
 public:
  /// The two groups, with the defaults filled in.
  COstrevelSpeechPreferenceManager();

  /// False: the equation program has no per-user speech preferences.
  bool LoadUserPrefs(const char* group) override;
  /// The program's folder with "../SpeechRules".
  bool DefaultRulesDir(Ulvo::CFSPath& path) override;
  /// False: the equation program has no per-user rules folder.
  bool DefaultUserRulesDir(Ulvo::CFSPath& path) override;
};

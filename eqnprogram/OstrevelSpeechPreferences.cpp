// eqnprogram/OstrevelSpeechPreferences.cpp: the equation program's speech preference groups.

#include "eqnprogram/OstrevelSpeechPreferences.h"

#include "framework/files/FSPath.h"
#include "speech/program/SpeechSetup.h"

COstrevelSpeechPreferenceManager::COstrevelSpeechPreferenceManager() {
  // Each group goes in front, so lookups try User before Default.
  AddGroup("Default", true);
  AddGroup("User", true);
  RegisterDefaults("Default");
  // English, and the rules folder both programs share, whatever the locale says.
  RegisterProgramSpeechDefaults(*this, "Default");
}

bool COstrevelSpeechPreferenceManager::LoadUserPrefs(const char*) { return false; }

bool COstrevelSpeechPreferenceManager::DefaultRulesDir(Ulvo::CFSPath& path) { return GetProgramSpeechRulesDir(path); }

bool COstrevelSpeechPreferenceManager::DefaultUserRulesDir(Ulvo::CFSPath&) { return false; }

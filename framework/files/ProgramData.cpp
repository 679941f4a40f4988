// framework/files/ProgramData.cpp: the installed data folder beside the program's, or the build
// tree's layout.

#include "framework/files/ProgramData.h"

#include "framework/files/LocalFileSystem.h"

namespace Ulvo {
namespace {

// ULVO_DATA_NAME: the package's folder under share/, from the build (the one place it is named).
bool GetInstalledDataFolder(const CFSPath& programFolder, CFSPath& folder) {
  CFSPath installed = programFolder;
  if (installed.AppendRelative("../share/" ULVO_DATA_NAME).Failed()) return false;
  if (GetLocalFileSystem().DirectoryExists(installed).Failed()) return false;
  folder = installed;
  return true;
}

}  // namespace

bool GetProgramDataFolder(CFSPath& folder) {
  CFSPath program;
  if (GetLocalFileSystem().ResolvePathDefinition(kFolderModule, program).Failed()) return false;
  if (!GetInstalledDataFolder(program, folder)) folder = program;
  return true;
}

bool GetProgramSpeechRulesFolder(CFSPath& folder) {
  CFSPath program;
  if (GetLocalFileSystem().ResolvePathDefinition(kFolderModule, program).Failed()) return false;
  CFSPath rules;
  if (GetInstalledDataFolder(program, rules)) {
    if (rules.AppendComponent("SpeechRules").Failed()) return false;
  } else {
    rules = program;
    if (rules.AppendRelative("../SpeechRules").Failed()) return false;
  }
  folder = rules;
  return true;
}

}  // namespace Ulvo

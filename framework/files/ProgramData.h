// framework/files/ProgramData.h: where a program finds the data shipped with it. Installed, the
// data lies in <prefix>/share/<package>, found from the program's own <prefix>/bin, so that a
// prefix moved whole still works; in the build tree, beside the program. Every lookup of a
// shipped file asks here.
#pragma once

#include "framework/files/FSPath.h"

namespace Ulvo {

/// The folder of the shipped files (fonts.conf, fontconfig.txt, fontinfo.ini): the installed
/// data folder when the program's folder has one beside it, else the program's folder. False
/// when the program's folder cannot be found.
bool GetProgramDataFolder(CFSPath& folder);
/// The shipped speech rules: SpeechRules in the installed data folder, else the program's
/// "../SpeechRules" (the build tree's).
bool GetProgramSpeechRulesFolder(CFSPath& folder);

}  // namespace Ulvo

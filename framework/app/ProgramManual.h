// framework/app/ProgramManual.h: what a console program says of itself. Its usage lines are
// what --help prints; tools/manpage writes them with the other parts into the program's manual
// page, so that the two never differ. Plain constant data with no dependency, which a build tool
// reads as well as the program.
#pragma once

#include <span>

namespace Ulvo {

/// One line of the usage text, written after `level` indentation steps. A line at the lowest
/// level of a block that starts with '-' names an option; the deeper lines below it describe it.
struct SUsageLine {
  int level;
  const char* text;
};

/// A term and its explanation: an exit status, an environment variable, a file, an example.
struct SManualEntry {
  const char* term;
  const char* text;
};

/// What every program of the engine reads from its environment and finds in its files, which
/// each manual page gives beside the program's own.
inline constexpr SManualEntry kEngineEnvironment[] = {
    {"FONTCONFIG_FILE", "A fontconfig configuration file, read in place of the fonts.conf shipped "
                        "with the program."},
    {"XDG_CACHE_HOME", "The folder of the font-face cache, Corvanta/fontfaces.txt (default: ~/.cache)."},
    {"ULVO_CACHE_DIR", "The folder of the font-face cache in place of $XDG_CACHE_HOME/Corvanta; empty "
                       "for no cache."},
    {"ULVO_REGISTRY_DIR", "The folder of the settings store (usage counters), in place of "
                          "$XDG_CONFIG_HOME/Corvanta/Registry and /etc/Corvanta/Registry."},
    {"HOME", "The user's home folder, under which the user's folders lie by default."},
    {"TMPDIR", "The folder of temporary files (default: /tmp)."},
    {"XDG_RUNTIME_DIR", "The folder of the locks that keep two runs from updating the settings "
                        "store at once, when it is the user's own."},
};
inline constexpr SManualEntry kEngineFiles[] = {
    {"../share/lumidrax/", "Beside the program's folder: the shipped font files fonts.conf, "
                           "fontconfig.txt and fontinfo.ini, and the speech rules in SpeechRules/."},
    {"~/.cache/Corvanta/fontfaces.txt", "What the program read from each font file's headers, so that "
                                        "a run opens only the font files it draws with."},
};

/// A program's own parts; the manual page adds the engine's environment and files after them.
struct SProgramManual {
  const char* name;     // the program file's name, which the usage and messages give
  const char* summary;  // what the program does, in a few words
  std::span<const SUsageLine> usage;
  std::span<const char* const> description;
  std::span<const SManualEntry> exitStatus;
  std::span<const SManualEntry> environment;
  std::span<const SManualEntry> files;
  std::span<const SManualEntry> examples;
  const char* seeAlso;
};

}  // namespace Ulvo

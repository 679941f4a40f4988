// eqnprogram/OstrevelManual.h: what Ostrevel says of itself: the usage text that --help prints and
// the rest of its manual page (tools/manpage), from this one table.
#pragma once

#include "framework/app/ProgramManual.h"

namespace Ostrevel {

// Holds the program's description of itself as constant tables, which kManual ties together for
// whatever prints the usage or builds the manual page. Each usage line pairs a nesting level with
// its text: 0 for the synopsis and headings, 1 mostly for an option, 2 for its explanation, 3 and
// 4 for finer detail. The order of the entries is the order of the text. Nothing here is computed
// from the settings, so option names, accepted words and defaults must be changed by hand together
// with the code that reads them; "dpi = 96", for example, repeats the initial value of m_dpi in
// COstrevelBase.
inline constexpr Ulvo::SUsageLine kUsage[] = {
    {0, "-mathml <'MathML_string'> | -mathmlfile <filename> [options]"},
    {0, ""},
    {1, "-mathml <MathML_string>"},
    {2, "specifies the MathML string"},
    {1, "-mathmlfile <filename>"},
    {2, "specifies the path and filename for the MathML file (overrides -mathml)"},
    {0, ""},
    {0, "options include:"},
    {1, "-noimage"},
    {2, "supresses image generation"},
    {1, "-imagefolder <dirpath>"},
    {2, "specifies the path to a directory that will contain the image files"},
    {1, "-imagename <filename>"},
    {2, "specifies the file name for the resulting image"},
    {1, "-imagetype <gif | eps | png>"},
    {2, "specifies the format for the image"},
    {1, "-pointsize <double>"},
    {2, "specifies the base font point size for the equation"},
    {1, "-dpi <int>"},
    {2, "specifies the resolution of the resulting image in dots per inch"},
    {1, "-useantialias <true | false | automatic>"},
    {2, "specifies whether to use antialising if possible, not to use it, "},
    {2, "or use it fi heuristics thinks it helps"},
    {1, "-bg <CSS color name | transparent | #rrggbb>"},
    {2, "specifies the background color for the equation"},
    {1, "-fg <CSS color name | #rrggbb>"},
    {2, "specifies the foreground color for the equation"},
    {1, "-breakwidth <int><unit>"},
    {2, "sets the width for line wrapping long equations"},
    {1, "-basefont <fontname>"},
    {2, "specifies the font to use as the base font for alpha numeric"},
    {2, "characters"},
    {1, "-fontconfig <filename>"},
    {2, "specifies the path and file name of a file that contains"},
    {2, "a list of font face names"},
    {1, "-fontinfo <filename>"},
    {2, "specifies the path and file name of a file that provides"},
    {2, "additional font information"},
    {1, "-fontencodingsdir <dirpath>"},
    {2, "specifies the path to a directory with font encoding files"},
    {1, "-opdict <filename>"},
    {2, "specifies the path and file name of a file that contains"},
    {2, "a list of operators and their default settings"},
    {1, "-logfile <filename>"},
    {2, "specifies the path and file name for a log file"},
    {1, "-verbosity <mute | normal | debug>"},
    {2, "specifies the level of messages displayed in the logfile or stderr. \"mute\" turns off all messages"},
    {1, "-scriptsatsameheight <true | false>"},
    {2, "specifies if nested msup/msub etc. may have scripts at same height"},
    {1, "-speechstring [<filepath>]"},
    {2, "generates a .txt file with the equation's speech string"},
    {2, "the optional <filepath> can be either"},
    {3, "a full path to a directory (if no extension) or to a file"},
    {3, "a path relative to the <imagefolder>,to a directory (if no extension)"},
    {4, "or to a file (if extension is present)"},
    {1, "-speechrulesdir <dir>"},
    {2, "specifes the location of the rules that control how an expression"},
    {2, "is spoken"},
    {1, "-speechlang <lang>"},
    {2, "specifies the ISO 639-1 code for the language to be spoken"},
    {2, "some examples are 'es' for Spanish and 'zh' for Chinese"},
    {1, "-speechstyle <style>"},
    {2, "specifies a named speech style to use for speaking expressions"},
    {2, "in a given language"},
    {1, "-tts <ttsname>"},
    {2, "specifies the text-to-speech (TTS) engine standard to use"},
    {2, "for controlling speech; this is useful if the text is meant to be"},
    {2, "spoken by a known voice and its use results in better quality"},
    {2, "speech (with pauses, pitch, and pronunciation changes)"},
    {2, "legal values are:"},
    {3, "None"},
    {3, "SAPI4 (older voices)"},
    {3, "SAPI5 (newer voices)"},
    {3, "SSML (very new voices)"},
    {1, "-readoptions <filename>"},
    {2, "specifies the path and file name of an XML file for reading in options"},
    {2, "values"},
    {1, "-saveoptions <filename>"},
    {2, "specifies the path and file name of an XML file for saving out options"},
    {2, "values"},
    {1, ""},
    {1, "options default to:"},
    {2, "noimage = false (i.e., generate an image)"},
    {2, "imagefolder = none"},
    {2, "imagename = img"},
    {2, "imagetype = gif"},
    {2, "pointsize = 12.0"},
    {2, "dpi = 96"},
    {2, "bg = white"},
    {2, "fg = black"},
    {2, "breakwidth = 1024px"},
    {2, "basefont = \"Times New Roman\""},
    {2, "fontconfig = none"},
    {2, "fontinfo = none"},
    {2, "fontencodingsdir = <fontinfo directory>, if fontinfo is specified"},
    {2, "opdict = none"},
    {2, "logfile = none"},
    {2, "verbosity = normal"},
    {2, "scriptsatsameheight = false"},
    {2, "speechstring = false if absent"},
    {3, "If <filepath> is absent, it defaults to <imagefolder>\\<imagename>.txt"},
    {2, "speechrulesdir = <program dir>\\..\\SpeechRules"},
    {2, "speechlang = en"},
    {2, "speechstyle = \"Simple Speech\""},
    {2, "tts = None"},
    {2, "readoptions = none"},
    {2, "saveoptions = none"},
};

// Each element is one paragraph. Neighbouring literals without a comma between them are joined by
// the language, so the first three source lines form a single string; a comma added after one of
// them would split the paragraph, and one dropped between paragraphs would fuse them. Joined
// pieces need their own space at the seam.
inline constexpr const char* kDescription[] = {
    "Ostrevel converts one MathML expression, given on the command line (-mathml) or in a file "
    "(-mathmlfile), to an image file (GIF, PNG or EPS) and, with -speechstring, to a text file that "
    "holds its speech string. Its messages go to standard error, or to the log file (-logfile).",
    "Invalid MathML is mended and drawn with red error marks, each named in the log.",
    "--help, -h or -? prints this usage on standard output; --version prints the version.",
};

// Pairs an exit code with its meaning, for scripts that call the program. Code 1 covers several
// causes, from a missing argument to an output that could not be written, so a caller has to read
// the log to tell them apart. A new way to fail has to fit this wording or extend it.
inline constexpr Ulvo::SManualEntry kExitStatus[] = {
    {"0", "Everything that was asked for was written: the image and, with -speechstring, the speech "
          "string; also after --help and --version."},
    {"1", "The usage was printed because no argument was given, the command line or an options file "
          "was refused, the MathML could not be read, or an image, the speech string, the log or the "
          "saved options could not be made or written."},
};

// One entry per variable, with the value used when it is unset given in brackets inside the text.
inline constexpr Ulvo::SManualEntry kEnvironment[] = {
    {"XDG_CONFIG_HOME", "The folder of the user's settings store, Corvanta/Registry (default: ~/.config)."},
};

// The names in angle brackets stand for option values. With the built-in imagename "img" and
// imagetype "gif" the first pattern gives img.gif, and the second gives img.txt; the examples in
// brackets therefore depend on the initial values in COstrevelBase.
inline constexpr Ulvo::SManualEntry kFiles[] = {
    {"<imagefolder>/<imagename>.<imagetype>", "The image (default: img.gif in the working folder)."},
    {"<imagefolder>/<imagename>.txt", "The speech string, with -speechstring and no path of its own."},
};

// Each entry is a full command line and its result, and the two must agree. In the first, only the
// type is given, so the name stays img and the files are img.png and img.txt. In the second, the
// folder out, the name f1 and the type eps combine to out/f1.eps, and without -speechstring no
// text file is promised.
inline constexpr Ulvo::SManualEntry kExamples[] = {
    {"Ostrevel -mathml '<math><msup><mi>x</mi><mn>2</mn></msup></math>' -imagetype png -speechstring",
     "Writes img.png and img.txt, the speech string, in the working folder."},
    {"Ostrevel -mathmlfile formula.mml -imagetype eps -imagefolder out -imagename f1 -pointsize 14",
     "Writes out/f1.eps from the MathML file formula.mml at 14 points."},
};

// Gathers the tables in the order of SProgramManual's members, since the initializer is
// positional: name, short summary, usage, description, exit status, environment, files and
// examples, with the related page last. Four of the tables share the type SManualEntry, so
// swapping two of them would still compile and print them under the wrong headings. It must stay
// below the tables it names.
inline constexpr Ulvo::SProgramManual kManual{
    "Ostrevel",     "convert one MathML expression to an image and a speech string",
    kUsage,         kDescription,
    kExitStatus,    kEnvironment,
    kFiles,         kExamples,
    "Tavenor(1)",
};

}  // namespace Ostrevel

// docprogram/TavenorManual.h: what Tavenor says of itself: the usage text that --help prints and
// the rest of its manual page (tools/manpage), from this one table.
#pragma once

#include "framework/app/ProgramManual.h"

namespace Lumidrax {

inline constexpr Ulvo::SUsageLine kUsage[] = {
    {0, "-inputdoc <filename> [options]"},
    {0, ""},
    {1, "-inputdoc <filename>"},
    {2, "specifies the path and file name for the document to be transformed"},
    {0, ""},
    {0, "options include:"},
    {1, "-outputdoc <filename>"},
    {2, "the path and file name for the transformed document"},
    {1, "-imagefolder <dirpath>"},
    {2, "specifies the path to a directory that will contain the image files"},
    {1, "-overwrite <true | false>"},
    {2, "specifies whether an existing altimg or alttext is overwritten."},
    {2, "Note:  the resulting file will always have both altimg and alttext."},
    {1, "-altimg <true | false>"},
    {2, "specifies whether to include an altimg if MathML is used"},
    {1, "-alttext <true | false>"},
    {2, "specifies whether to include the spoken text of an equation as"},
    {2, "an alttext attribute of the math tag"},
    {1, "-speechrulesdir <path to dir>"},
    {2, "specifies the path to the directory"},
    {2, "containing rules for producing alttext"},
    {1, "-speechlang <ISO language code>"},
    {2, "specifies the ISO language code (eg, en or en-US) for"},
    {2, "the language to use for the alttext"},
    {1, "-speechstyle <speech style name>"},
    {2, "specifies the name of the speech style to use"},
    {2, "for alttext"},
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
    {1, "-outputtype <mathml | images>"},
    {2, "specifies whether to write out MathML or image tags"},
    {1, "-imagename <filename>"},
    {2, "specifies the base file name for the resulting images"},
    {2, "(e.g. \"abc\" might result in \"abc1.gif\")"},
    {2, "(a name ending in a digit or \"-\" gets a \"-\" before the number: \"ch1\" gives \"ch1-1.gif\")"},
    {1, "-imagetype <gif | eps | png>"},
    {2, "specifies the format for the images"},
    {1, "-pointsize <double>"},
    {2, "specifies the base font point size for the equations"},
    {1, "-dpi <int>"},
    {2, "specifies the resolution of the resulting images in dots per inch"},
    {1, "-useantialias <true | false | automatic>"},
    {2, "specifies whether to use antialising if possible, not to use it, "},
    {2, "or use it fi heuristics thinks it helps"},
    {1, "-bg <CSS color name | transparent | #rrggbb>"},
    {2, "specifies the background color for the equations"},
    {1, "-fg <CSS color name | #rrggbb>"},
    {2, "specifies the foreground color for the equations"},
    {1, "-breakwidth <int>"},
    {2, "sets the width for line wrapping long equations"},
    {1, "-basefont <fontname>"},
    {2, "specifies the font to use as the base font for alpha numeric"},
    {2, "characters"},
    {1, "-fontmetrics <true | false>"},
    {2, "specifies whether metrics data should be included in the"},
    {2, "transformed document"},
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
    {1, "-verbosity <mute | normal | debug>"},
    {2, "specifies the level of messages displayed in the logfile or stderr. \"mute\" turns off all messages"},
    {1, "-scriptsatsameheight <true | false>"},
    {2, "specifies if nested msup/msub etc. may have scripts at same height"},
    {1, "-readoptions <filename>"},
    {2, "specifies the path and file name of an XML file for reading in options"},
    {2, "values"},
    {1, "-saveoptions <filename>"},
    {2, "specifies the path and file name of an XML file for saving out options"},
    {2, "values"},
    {1, "-logfile <filename>"},
    {2, "specifies the path and file name for a log file"},
    {1, ""},
    {1, "options default to:"},
    {2, "outputdoc = <inputdoc directory>/inputdoc filename + \"_out\" +"},
    {3, "inputdoc suffix"},
    {2, "outputtype = mathml"},
    {2, "imagefolder = <inputdoc directory>/inputdoc filename + \"_images\">"},
    {2, "overwrite = true"},
    {2, "altimg = true"},
    {2, "alttext = false"},
    {2, "speechrulesdir = ."},
    {2, "speechlang = en"},
    {2, "speechstyle = 'Simple Speech'"},
    {2, "tts = None"},
    {2, "imagename = inputdoc filename + sequence number + \".\" + imagetype"},
    {2, "imagetype = gif"},
    {2, "pointsize = 12.0"},
    {2, "dpi = 96"},
    {2, "useantialias = automatic"},
    {2, "bg = white"},
    {2, "fg = black"},
    {2, "breakwidth = 6in"},
    {2, "basefont = \"Times New Roman\""},
    {2, "fontmetrics = true"},
    {2, "fontconfig = none"},
    {2, "fontinfo = none"},
    {2, "fontencodingsdir = <fontinfo directory>, if fontinfo is specified"},
    {2, "opdict = none"},
    {2, "verbosity = false"},
    {2, "scriptsatsameheight = false"},
    {2, "readoptions = none"},
    {2, "saveoptions = none"},
    {2, "logfile = none"},
};

inline constexpr const char* kDescription[] = {
    "Tavenor reads an XML or XHTML document and converts every MathML math element in it. Each "
    "expression is laid out and drawn into an image file (GIF, PNG or EPS) in the image folder, and, "
    "with -alttext true, spoken by the speech rules. The image path and the spoken text are put on the "
    "element as its altimg and alttext attributes, or the element is replaced by an img element "
    "(-outputtype images). The transformed document is written beside the input document.",
    "Options are read from the command line first, then from an options file (-readoptions), then "
    "from the user's default options file; what none of them sets takes its built-in default. "
    "Invalid MathML is mended and drawn with red error marks; the warnings name the element and its "
    "line.",
    "--help, -h or -? prints this usage on standard output; --version prints the version.",
};

inline constexpr Ulvo::SManualEntry kExitStatus[] = {
    {"0", "The output document was written and every math element in it was converted whole; also "
          "after --help and --version."},
    {"1", "The usage was printed because no argument was given, the command line or an options file "
          "was refused, the input document could not be read or the output could not be written, "
          "a math element could not be converted whole, or the log or the saved options could not "
          "be written."},
};

inline constexpr Ulvo::SManualEntry kEnvironment[] = {
    {"XDG_CONFIG_HOME", "The folder of the user's settings: the default options file "
                        "Corvanta/Lumidrax.xml and the settings store Corvanta/Registry (default: "
                        "~/.config)."},
};

inline constexpr Ulvo::SManualEntry kFiles[] = {
    {"<inputdoc>_out.<suffix>", "The transformed document, beside the input document, unless "
                                "-outputdoc names another."},
    {"<inputdoc>_images/", "The image folder beside the input document, unless -imagefolder names "
                           "another; one image file per math element."},
    {"~/.config/Corvanta/Lumidrax.xml", "The user's default options, in the format of -saveoptions."},
};

inline constexpr Ulvo::SManualEntry kExamples[] = {
    {"Tavenor -inputdoc book.xhtml -imagetype png -alttext true",
     "Writes book_out.xhtml with a PNG image and the spoken text of every math element; the images go "
     "to book_images/."},
    {"Tavenor -inputdoc page.xhtml -outputtype images -imagetype png -dpi 192",
     "Writes page_out.xhtml, in which every math element is replaced by an img element; the images, "
     "at twice the usual resolution, go to page_images/."},
};

inline constexpr Ulvo::SProgramManual kManual{
    "Tavenor",      "convert the MathML of a document to images and speech",
    kUsage,         kDescription,
    kExitStatus,    kEnvironment,
    kFiles,         kExamples,
    "Ostrevel(1), parallel(1)",
};

}  // namespace Lumidrax

// docprogram/LumidraxApp.cpp: start of the document program: usage text, the run and its end.
// The command line is read in LumidraxCommandLine.cpp.

#include "docprogram/LumidraxApp.h"

#include "docprogram/LumidraxOptions.h"
#include "docprogram/LumidraxProcessor.h"
#include "docprogram/LumidraxUsageStats.h"
#include "framework/text/StringStream.h"

namespace {

struct SUsageBlock {
  const char* option;
  const char* lines[8];
};

constexpr SUsageBlock kOptionBlocks[] = {
    {"-outputdoc <filename>", {"the path and file name for the transformed document"}},
    {"-imagefolder <dirpath>", {"specifies the path to a directory that will contain the image files"}},
    {"-overwrite <true | false>",
     {"specifies whether an existing altimg or alttext is overwritten.",
      "Note:  the resulting file will always have both altimg and alttext."}},
    {"-altimg <true | false>", {"specifies whether to include an altimg if MathML is used"}},
    {"-alttext <true | false>",
     {"specifies whether to include the spoken text of an equation as", "an alttext attribute of the math tag"}},
    {"-speechrulesdir <path to dir>", {"specifies the path to the directory", "containing rules for producing alttext"}},
    {"-speechlang <ISO language code>",
     {"specifies the ISO language code (eg, en or en-US) for", "the language to use for the alttext"}},
    {"-speechstyle <speech style name>", {"specifies the name of the speech style to use", "for alttext"}},
    {"-tts <ttsname>",
     {"specifies the text-to-speech (TTS) engine standard to use",
      "for controlling speech; this is useful if the text is meant to be",
      "spoken by a known voice and its use results in better quality",
      "speech (with pauses, pitch, and pronunciation changes)", "legal values are:"}},
    {"-outputtype <mathml | images>", {"specifies whether to write out MathML or image tags"}},
    {"-imagename <filename>",
     {"specifies the base file name for the resulting images", "(e.g. \"abc\" might result in \"abc1.gif\")",
      "(a name ending in a digit or \"-\" gets a \"-\" before the number: \"ch1\" gives \"ch1-1.gif\")"}},
    {"-imagetype <gif | eps | png>", {"specifies the format for the images"}},
    {"-pointsize <double>", {"specifies the base font point size for the equations"}},
    {"-dpi <int>", {"specifies the resolution of the resulting images in dots per inch"}},
    {"-useantialias <true | false | automatic>",
     {"specifies whether to use antialising if possible, not to use it, ", "or use it fi heuristics thinks it helps"}},
    {"-bg <CSS color name | transparent | #rrggbb>", {"specifies the background color for the equations"}},
    {"-fg <CSS color name | #rrggbb>", {"specifies the foreground color for the equations"}},
    {"-breakwidth <int>", {"sets the width for line wrapping long equations"}},
    {"-basefont <fontname>", {"specifies the font to use as the base font for alpha numeric", "characters"}},
    {"-fontmetrics <true | false>",
     {"specifies whether metrics data should be included in the", "transformed document"}},
    {"-fontconfig <filename>", {"specifies the path and file name of a file that contains", "a list of font face names"}},
    {"-fontinfo <filename>", {"specifies the path and file name of a file that provides", "additional font information"}},
    {"-fontencodingsdir <dirpath>", {"specifies the path to a directory with font encoding files"}},
    {"-opdict <filename>",
     {"specifies the path and file name of a file that contains", "a list of operators and their default settings"}},
    {"-verbosity <mute | normal | debug>",
     {"specifies the level of messages displayed in the logfile or stderr. \"mute\" turns off all messages"}},
    {"-scriptsatsameheight <true | false>", {"specifies if nested msup/msub etc. may have scripts at same height"}},
    {"-readoptions <filename>", {"specifies the path and file name of an XML file for reading in options", "values"}},
    {"-saveoptions <filename>", {"specifies the path and file name of an XML file for saving out options", "values"}},
    {"-logfile <filename>", {"specifies the path and file name for a log file"}},
};

constexpr const char* kTtsValues[] = {"None", "SAPI4 (older voices)", "SAPI5 (newer voices)", "SSML (very new voices)"};

constexpr const char* kDefaults[] = {
    "outputtype = mathml",
    "imagefolder = <inputdoc directory>/inputdoc filename + \"_images\">",
    "overwrite = true",
    "altimg = true",
    "alttext = false",
    "speechrulesdir = .",
    "speechlang = en",
    "speechstyle = 'Simple Speech'",
    "tts = None",
    "imagename = inputdoc filename + sequence number + \".\" + imagetype",
    "imagetype = gif",
    "pointsize = 12.0",
    "dpi = 96",
    "useantialias = automatic",
    "bg = white",
    "fg = black",
    "breakwidth = 6in",
    "basefont = \"Times New Roman\"",
    "fontmetrics = true",
    "fontconfig = none",
    "fontinfo = none",
    "fontencodingsdir = <fontinfo directory>, if fontinfo is specified",
    "opdict = none",
    "verbosity = false",
    "scriptsatsameheight = false",
    "readoptions = none",
    "saveoptions = none",
    "logfile = none",
};

}  // namespace

LumidraxApp::LumidraxApp() : CCmdApplication("Lumidrax", Ulvo::kModuleUsesCurrentDir) {}

LumidraxApp::~LumidraxApp() { FinishRun(); }

void LumidraxApp::FinishRun() {
  WriteUsageStats();
  CLumidraxProcessor::Destroy();
  // Also when no processing object was ever made (the usage path), whose end takes the options.
  CLumidraxOptions::Destroy();
}

void LumidraxApp::GetUsageText(Ulvo::CString& text) {
  text.Clear();
  // Three blanks per level, written before every line (an empty one too).
  Ulvo::CStringStream out(text);
  out.SetIndentWidth(3);
  out.WriteString("-inputdoc <filename> [options]\n\n");
  out.Indent();
  out.WriteString("-inputdoc <filename>\n");
  out.Indent();
  out.WriteString("specifies the path and file name for the document to be transformed\n");
  out.SetIndentLevel(0);
  out.WriteString("\noptions include:\n");
  out.Indent();
  for (const SUsageBlock& block : kOptionBlocks) {
    out.Printf("%s\n", block.option);
    out.Indent();
    for (const char* line : block.lines) {
      if (line) out.Printf("%s\n", line);
    }
    if (Ulvo::CString(block.option) == "-tts <ttsname>") {
      out.Indent();
      for (const char* value : kTtsValues) out.Printf("%s\n", value);
      out.Unindent();
    }
    out.Unindent();
  }
  out.WriteString("\noptions default to:\n");
  out.Indent();
  out.WriteString("outputdoc = <inputdoc directory>/inputdoc filename + \"_out\" +\n");
  out.Indent();
  out.WriteString("inputdoc suffix\n");
  out.Unindent();
  for (const char* line : kDefaults) out.Printf("%s\n", line);
}

int LumidraxApp::Run() {
  CLumidraxOptions& options = CLumidraxOptions::Get();
  if (GetArgList().GetCount() < 2) {
    ShowUsage();
    return 1;
  }
  if (ParseCommandLine() != 0) {
    LumidraxUsage::ErrsUsage.Add(1);
    FinishRun();
    return 1;
  }
  if (options.GetOverwrite()) LumidraxUsage::OptOverwrite.Add(1);
  CLumidraxProcessor& processor = CLumidraxProcessor::Get();
  // A document that could not be read or written is a failure for the caller's script too, and
  // so is a copy in which a math element was not converted whole, and a run whose log or saved
  // options could not be written.
  bool written = processor.ProcessDocument();
  processor.Log(processor.JoinMessages());
  const bool whole = !processor.LostElement() && !processor.WasOutputRefused() && !processor.LostLogOrSavedOptions();
  FinishRun();
  return written && whole ? 0 : 1;
}

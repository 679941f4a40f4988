// docprogram/LumidraxCommandLine.cpp: the document program's command line, read in six phases:
// a pre-pass for the verbosity and the -readoptions file's log settings, the log options, the
// options file, the input document, every other option (collected), and last the collected
// values applied in a fixed order, the input-document check and -saveoptions.

#include "docprogram/LumidraxCommandLine.h"

#include "docprogram/LumidraxApp.h"
#include "docprogram/LumidraxOptions.h"
#include "docprogram/LumidraxProcessor.h"
#include "docprogram/internal/Messages.h"
#include "docprogram/internal/OptionText.h"
#include "framework/app/ArgList.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/OptionsFile.h"
#include "framework/files/WholeFile.h"
#include "framework/text/FileStream.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/StringUtils.h"

#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

using Ulvo::CArgList;
using Ulvo::CFSPath;
using Ulvo::CString;

namespace {

bool BeginsWithDash(const CString& text) { return text.GetLength() > 0 && text[0] == '-'; }

// The argument at `index` is there and is no option.
bool HasArgumentAt(const CArgList& list, int index) { return index < list.GetCount() && !BeginsWithDash(list[index]); }

void LogExpectedArgument(const char* option) {
  LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgExpectedArgument, {option}));
}

CFSPath CurrentFolder() {
  CFSPath folder;
  (void)Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderCurrent, folder);
  return folder;
}

// A -saveoptions name, "\" read as "/", below the current folder when relative; unset when the
// name cannot be placed there.
CFSPath SaveOptionsPath(CString name) {
  CFSPath path(name.GetText());
  if (path.IsAbsolute()) return path;
  name.ReplaceChar('\\', '/');
  CFSPath below = CurrentFolder();
  if (!below.IsSet() || below.AppendRelative(name).Failed()) return CFSPath();
  return below;
}

// The output document and the saved options as far as the command line settles them, so that
// a log opened before the rest is read is checked against them. An options file may still name
// the output document: the input document's default one counts only without one.
void NotePlannedOutputs(const CArgList& list, CLumidraxProcessor& processor) {
  std::optional<CString> output, input, save;
  bool optionsFile = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    optionsFile = optionsFile || list.IsOptionAt(i, "readoptions");
    if (!HasArgumentAt(list, i + 1)) continue;
    if (list.IsOptionAt(i, "outputdoc")) output = list[i + 1];
    if (list.IsOptionAt(i, "inputdoc")) input = list[i + 1];
    if (list.IsOptionAt(i, "saveoptions")) save = list[i + 1];
  }
  Ulvo::CRunOutputs& outputs = processor.GetOutputs();
  if (output)
    outputs.Set("-outputdoc", CFSPath(output->GetText()));
  else if (input && !optionsFile)
    outputs.Set("-outputdoc", CLumidraxOptions::Get().GetOutputDocFor(CFSPath(input->GetText())));
  if (save) outputs.Set("-saveoptions", SaveOptionsPath(*save));
}

// Phases 2 to 4: takes every occurrence of the named options with their arguments out of the
// list, in list order, handing each argument to `onValue`. False, with the message logged, at
// the first one without an argument or when `onValue` refuses.
template <class OnValue>
bool TakeAllOccurrences(CArgList& list, std::initializer_list<const char*> names, OnValue onValue) {
  for (int i = 0; i < list.GetCount();) {
    const char* name = nullptr;
    for (const char* candidate : names) {
      if (list.IsOptionAt(i, candidate)) name = candidate;
    }
    if (!name) {
      ++i;
      continue;
    }
    bool verbosity = std::strcmp(name, "verbosity") == 0;
    if (i + 1 >= list.GetCount()) {
      LogMessage(verbosity ? Lumidrax::MakeMessage(Lumidrax::kMsgExpectedVerbosity)
                           : Lumidrax::MakeMessage(Lumidrax::kMsgExpectedFileName, {name}));
      return false;
    }
    if (BeginsWithDash(list[i + 1])) {
      LogExpectedArgument(CString("-") + name);
      return false;
    }
    CString value = list[i + 1];
    list.RemoveAt(i + 1);
    list.RemoveAt(i);
    if (!onValue(name, std::move(value))) return false;
  }
  return true;
}

// The values of the other options, applied only after the whole list was read.
struct SCollected {
  std::optional<CString> outputdoc, imagefolder, outputtype, imagename, imagetype, scriptsatsameheight,
      useantialias, breakwidth, bg, fg, fontmetrics, fontconfig, fontinfo, fontencodingsdir, opdict, basefont,
      altimg, alttext, speechrulesdir, speechstyle, speechlang, tts, saveoptions, overwrite;
  double pointsize = 0;
  int32_t dpi = 0;
};

enum class ECheck { kNone, kImageName, kScripts, kAntialias, kBreakWidth };

struct SOtherOption {
  const char* name;
  std::optional<CString> SCollected::*value;
  ECheck check;
};

const SOtherOption kOtherOptions[] = {
    {"outputdoc", &SCollected::outputdoc, ECheck::kNone},
    {"imagefolder", &SCollected::imagefolder, ECheck::kNone},
    {"outputtype", &SCollected::outputtype, ECheck::kNone},
    {"imagename", &SCollected::imagename, ECheck::kImageName},
    {"imagetype", &SCollected::imagetype, ECheck::kNone},
    {"scriptsatsameheight", &SCollected::scriptsatsameheight, ECheck::kScripts},
    {"useantialias", &SCollected::useantialias, ECheck::kAntialias},
    {"breakwidth", &SCollected::breakwidth, ECheck::kBreakWidth},
    {"bg", &SCollected::bg, ECheck::kNone},
    {"fg", &SCollected::fg, ECheck::kNone},
    {"fontmetrics", &SCollected::fontmetrics, ECheck::kNone},
    {"fontconfig", &SCollected::fontconfig, ECheck::kNone},
    {"fontinfo", &SCollected::fontinfo, ECheck::kNone},
    {"fontencodingsdir", &SCollected::fontencodingsdir, ECheck::kNone},
    {"opdict", &SCollected::opdict, ECheck::kNone},
    {"basefont", &SCollected::basefont, ECheck::kNone},
    {"altimg", &SCollected::altimg, ECheck::kNone},
    {"alttext", &SCollected::alttext, ECheck::kNone},
    {"speechrulesdir", &SCollected::speechrulesdir, ECheck::kNone},
    {"speechstyle", &SCollected::speechstyle, ECheck::kNone},
    {"speechlang", &SCollected::speechlang, ECheck::kNone},
    {"tts", &SCollected::tts, ECheck::kNone},
    {"saveoptions", &SCollected::saveoptions, ECheck::kNone},
    {"overwrite", &SCollected::overwrite, ECheck::kNone},
};

// The command-line checks of phase 5: a refused value is replaced and warned about.
void CheckOtherOption(ECheck check, CString& value) {
  switch (check) {
    case ECheck::kNone:
      return;
    case ECheck::kImageName:
      if (Lumidrax::HasFileNameChar(value)) {
        value = "img";
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFileNameCharacters));
      }
      return;
    case ECheck::kScripts:
      if (!Lumidrax::IsOneOfWords(value, Lumidrax::kBooleanWords)) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadScriptsOption));
        value = "false";
      }
      return;
    case ECheck::kAntialias:
      if (!Lumidrax::IsOneOfWords(value, Lumidrax::kAntialiasWords)) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadAntialiasOption));
        value = "automatic";
      }
      return;
    case ECheck::kBreakWidth: {
      int length = value.GetLength();
      if (length > 0 && value[length - 1] >= '0' && value[length - 1] <= '9') {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadBreakWidthOption));
        value = "1024px";
      }
      return;
    }
  }
}

bool IsTrue(const std::optional<CString>& text) { return text && Ulvo::StrICmpAscii(*text, "true") == 0; }
CString TextOf(const std::optional<CString>& text) { return text ? *text : CString(); }
CFSPath PathOf(const std::optional<CString>& text) { return CFSPath(text ? text->GetText() : ""); }

}  // namespace

bool TakeStringArgument(CArgList& list, CString& text) {
  if (list.IsEmpty()) return false;
  if (!HasArgumentAt(list, 1)) {
    LogExpectedArgument(list[0]);
    return false;
  }
  text = list[1];
  list.RemoveAt(1);
  list.RemoveAt(0);
  return true;
}

bool TakeDoubleArgument(CArgList& list, double& value) {
  CString text;
  if (!TakeStringArgument(list, text)) return false;
  value = Ulvo::ReadLeadingDecimal(text);
  return true;
}

// A text that is no whole integer ("1e3", "72abc") comes back as -1, as invalid as any negative.
bool TakeIntArgument(CArgList& list, int32_t& value) {
  CString text;
  if (!TakeStringArgument(list, text)) return false;
  if (!Ulvo::ReadWholeInteger(text, value)) value = -1;
  return true;
}

int LumidraxApp::ParseCommandLine() {
  CLumidraxOptions& options = CLumidraxOptions::Get();
  CArgList list = GetArgList();
  list.RemoveAt(0);
  CLumidraxProcessor& processor = CLumidraxProcessor::Get();
  // Known before the log is opened, which may come first.
  for (int i = 0; i + 1 < list.GetCount(); ++i) {
    if (list.IsOptionAt(i, "readoptions")) processor.GetInputs().Add(Ulvo::ReadOptionsPath(list[i + 1]));
    for (const char* option : {"inputdoc", "fontconfig", "fontinfo", "opdict"})
      if (list.IsOptionAt(i, option)) processor.GetInputs().Add(CFSPath(list[i + 1].GetText()));
  }
  NotePlannedOutputs(list, processor);

  // Phase 1: the log settings of the first -readoptions file, then the command line's
  // verbosity, so that it governs every later message.
  for (int i = 0; i < list.GetCount(); ++i) {
    if (!list.IsOptionAt(i, "readoptions")) continue;
    if (HasArgumentAt(list, i + 1) && !list[i + 1].IsEmpty()) options.PreReadOptionsFile(Ulvo::ReadOptionsPath(list[i + 1]));
    break;
  }
  for (int i = 0; i < list.GetCount(); ++i) {
    if (!list.IsOptionAt(i, "verbosity")) continue;
    if (i + 1 < list.GetCount() && Lumidrax::IsOneOfWords(list[i + 1], Lumidrax::kVerbosityWords)) {
      options.SetVerbosity(list[i + 1]);
    }
    break;
  }
  if (processor.WasOutputRefused()) return 1;

  // Phase 2: -logfile and -verbosity.
  CString logName;
  bool logGiven = false;
  if (!TakeAllOccurrences(list, {"logfile", "verbosity"}, [&](const char* name, CString value) {
        if (std::strcmp(name, "logfile") == 0) {
          logName = std::move(value);
          logGiven = true;
          return true;
        }
        if (!Lumidrax::IsOneOfWords(value, Lumidrax::kVerbosityWords)) {
          LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadVerbosity));
          return false;
        }
        options.SetVerbosity(std::move(value));
        return true;
      })) {
    return 1;
  }
  // An empty name gets its warning here: nothing later opens a log for it.
  bool logOpen = logGiven && CLumidraxProcessor::Get().OpenLog(logName);

  // Phase 3: the -readoptions file into the User XML layer.
  CString optionsName;
  auto remember = [](CString& into) {
    return [&into](const char*, CString value) {
      into = std::move(value);
      return true;
    };
  };
  if (!TakeAllOccurrences(list, {"readoptions"}, remember(optionsName))) return 1;
  if (!optionsName.IsEmpty()) {
    // Without the file's options the run would write where the defaults say: it ends here.
    CString problem;
    const CFSPath path = Ulvo::ReadOptionsPath(optionsName, &problem);
    if (problem.IsEmpty()) (void)options.ReadOptionsFile(CLumidraxOptions::kReadIntoUserXML, path, &problem);
    if (!problem.IsEmpty()) {
      LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgReadOptionsUnreadable, {optionsName.View(), problem.View()}));
      return 1;
    }
  }
  // The file may have lifted a mute verbosity.
  if (!logName.IsEmpty() && !logOpen) CLumidraxProcessor::Get().OpenLog(logName);
  if (processor.WasOutputRefused()) return 1;

  // Phase 4: the input document.
  CString inputName;
  if (!TakeAllOccurrences(list, {"inputdoc"}, remember(inputName))) return 1;

  // Phase 5: every other option, collected.
  SCollected collected;
  while (!list.IsEmpty()) {
    if (list.IsOptionAt(0, "pointsize")) {
      if (!TakeDoubleArgument(list, collected.pointsize)) return 1;
      if (collected.pointsize <= 0) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadPointSizeOption));
        collected.pointsize = 12.0;
      }
      continue;
    }
    if (list.IsOptionAt(0, "dpi")) {
      if (!TakeIntArgument(list, collected.dpi)) return 1;
      // 0 would pass silently to the default, which the user did not ask for.
      if (collected.dpi <= 0) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadDPIOption));
        collected.dpi = 0;
      }
      continue;
    }
    const SOtherOption* option = nullptr;
    for (const SOtherOption& candidate : kOtherOptions) {
      if (list.IsOptionAt(0, candidate.name)) {
        option = &candidate;
        break;
      }
    }
    if (!option) {
      LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgUnknownOption, {list[0].View()}));
      list.RemoveAt(0);
      continue;
    }
    CString value;
    if (!TakeStringArgument(list, value)) return 1;
    CheckOtherOption(option->check, value);
    collected.*option->value = std::move(value);
  }

  // Phase 6: the collected values, in this order.
  options.SetInputDoc(CFSPath(inputName.GetText()));
  options.SetOutputDoc(PathOf(collected.outputdoc));
  options.SetOutputType(TextOf(collected.outputtype));
  options.SetImageFolder(PathOf(collected.imagefolder));
  options.SetImageName(TextOf(collected.imagename));
  options.SetImageType(TextOf(collected.imagetype));
  options.SetPointSize(collected.pointsize);
  options.SetDPI(collected.dpi);
  if (collected.scriptsatsameheight) options.SetScriptsAtSameHeight(*collected.scriptsatsameheight);
  options.SetUseAntialias(TextOf(collected.useantialias));
  options.SetBreakWidth(TextOf(collected.breakwidth));
  if (collected.bg && !options.SetBackground(*collected.bg)) {
    CString effective = options.GetBackground();
    LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadColorOption, {"bg", collected.bg->View(), effective.View()}));
  }
  if (collected.fg && !options.SetForeground(*collected.fg)) {
    CString effective = options.GetForeground();
    LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadColorOption, {"fg", collected.fg->View(), effective.View()}));
  }
  options.SetLogFile(CFSPath(logName.GetText()));
  if (collected.fontmetrics) options.SetFontMetrics(IsTrue(collected.fontmetrics));
  options.SetFontConfig(PathOf(collected.fontconfig));
  options.SetFontInfo(PathOf(collected.fontinfo));
  options.SetFontEncodingsDir(PathOf(collected.fontencodingsdir));
  options.SetOpDict(PathOf(collected.opdict));
  options.SetBaseFont(TextOf(collected.basefont));
  if (collected.altimg) options.SetAltImg(IsTrue(collected.altimg));
  if (collected.alttext) options.SetAltText(IsTrue(collected.alttext));
  options.SetSpeechRulesDir(TextOf(collected.speechrulesdir));
  options.SetSpeechLang(TextOf(collected.speechlang));
  options.SetSpeechStyle(TextOf(collected.speechstyle));
  options.SetTTS(TextOf(collected.tts));
  if (collected.overwrite) options.SetOverwrite(IsTrue(collected.overwrite));

  if (processor.WasOutputRefused()) return 1;
  if (!options.GetInputDoc().IsSet()) {
    // The one given is named with what is wrong with it.
    const CString problem = inputName.IsEmpty() ? CString() : Ulvo::GetReadFailureReason(CFSPath(inputName.GetText()));
    LogMessage(problem.IsEmpty() ? Lumidrax::MakeMessage(Lumidrax::kMsgInputDocRequired)
                                 : Lumidrax::MakeMessage(Lumidrax::kMsgInputDocNotUsable, {inputName.View(), problem.View()}));
    return 1;
  }
  for (const CFSPath& input : {options.GetInputDoc(), options.GetFontConfig(), options.GetFontInfo(), options.GetOpDict()})
    processor.GetInputs().Add(input);

  // Settled now, before the options file is saved where it might lie.
  processor.GetOutputs().Set("-outputdoc", options.GetOutputDoc());
  CString saveName = TextOf(collected.saveoptions);
  if (!saveName.IsEmpty()) {
    CFSPath path = SaveOptionsPath(saveName);
    if (!processor.IsOutputAllowed(path, "-saveoptions")) return 1;
    bool saved = false;
    if (path.IsSet()) {
      Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
      CFSPath folder;
      if (path.GetPart(Ulvo::kPartFolder, folder).Succeeded() && *folder.GetTextAfterPrefix() &&
          fileSystem.DirectoryExists(folder).Failed()) {
        (void)fileSystem.CreateDirectories(folder);
      }
      saved = options.SaveOptionsFile(path);
    }
    if (!saved) {
      const char* native = path.IsSet() ? path.GetTextAfterPrefix() : saveName.GetText();
      const CString reason = Ulvo::GetUnwrittenOutputReason(path);
      LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadSaveOptions, {native, reason.View()}));
      processor.NoteOptionsNotSaved();
    }
  }
  return 0;
}

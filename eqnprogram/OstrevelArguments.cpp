// eqnprogram/OstrevelArguments.cpp: the equation program's command line. First -verbosity,
// -readoptions and -logfile are taken from wherever they stand, then the font options, and
// last every other option in order, each overwriting what the options file set. Values are
// checked as they are read: a missing value ends the run, a bad one falls back with a warning.

#include "eqnprogram/OstrevelApp.h"

#include "eqnprogram/internal/Messages.h"
#include "framework/app/ArgList.h"
#include "framework/files/OptionsFile.h"
#include "framework/text/FileStream.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/StringUtils.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/CSSColor.h"
#include "platform/Gdi.h"
#include "speech/program/SpeechSetup.h"

#include <cstring>

using Ostrevel::MakeMessage;
using Ulvo::CArgList;
using Ulvo::CFSPath;
using Ulvo::CString;

namespace {

// Every option name of the program, for telling an option from an absolute path.
const char* const kOptionNames[] = {
    "mathml",     "mathmlfile",     "noimage",     "imagefolder", "imagename",  "imagetype",
    "pointsize",  "dpi",            "useantialias", "bg",         "fg",         "breakwidth",
    "basefont",   "fontconfig",     "fontinfo",    "fontencodingsdir", "opdict", "logfile",
    "verbosity",  "scriptsatsameheight", "speechstring", "speechrulesdir", "speechlang", "speechstyle",
    "tts",        "readoptions",    "saveoptions", nullptr,
};

// Each word list ends with a null pointer, because IsOneOf hands it over without a length. The
// antialias and verbosity words are matched in any letter case, and an accepted value keeps the
// case it was typed in.
const char* const kVerbosityWords[] = {"mute", "normal", "debug", nullptr};
const char* const kAntialiasWords[] = {"false", "true", "automatic", nullptr};
// The position of a name is its image type code: gif is 0, eps 1 and png 2. CheckImageType reads
// the table in both directions with a fixed bound of 3, so a new type needs its place here and a
// larger bound there. There is no closing null, so the table does not suit IsOneOf.
const char* const kImageTypes[] = {"gif", "eps", "png"};

bool IsOneOf(const char* text, const char* const* words) { return text && Ulvo::FindNameNoCase(words, text) >= 0; }

bool BeginsWithDash(const CString& text) { return text.GetLength() > 0 && text[0] == '-'; }

// The speech preference the option at `index` sets, or null for another option.
const char* SpeechPreferenceOfOption(const CArgList& list, int index) {
  // StartSpeechSetUpAhead and TakeOptions both map option names through here, so the set-up
  // started early and the preferences stored later use the same keys.
  return list.IsOptionAt(index, "speechrulesdir") ? "SpeechRulesDir"
         : list.IsOptionAt(index, "speechstyle")  ? "SpeechStyle"
         : list.IsOptionAt(index, "speechlang")   ? "SpeechLanguage"
                                                  : nullptr;
}

// "/" and one of the program's option names, exactly: a switch, not an absolute path.
bool NamesOption(const CString& text) {
  // The comparison minds letter case: "/dpi" is a switch, while "/DPI" and "/tmp/out.txt" pass as
  // paths. A lone "/" is too short to name an option.
  if (text.GetLength() < 2 || text[0] != '/') return false;
  for (const char* const* name = kOptionNames; *name; ++name) {
    if (std::strcmp(text.GetText() + 1, *name) == 0) return true;
  }
  return false;
}

// The installed font of that face; a face that the list lacks is looked up as the font mapper
// substitutes it ("Times New Roman" is Liberation Serif here).
Ulvo::CSystemFont* FindInstalledFace(const Ulvo::CSystemFontList& fonts, const CString& face) {
  if (Ulvo::CSystemFont* font = fonts.FindByName(face.GetText())) return font;
  LOGFONTA request{};
  // The face name field is a fixed array that must keep room for its closing zero, so a name that
  // would fill it is given up here. The zeroed request supplies that zero, since the copy below
  // leaves it out.
  if (face.IsEmpty() || face.GetLength() >= static_cast<int>(sizeof request.lfFaceName)) return nullptr;
  std::memcpy(request.lfFaceName, face.GetText(), static_cast<size_t>(face.GetLength()));
  HFONT handle = CreateFontIndirectA(&request);
  HDC dc = CreateCompatibleDC(nullptr);
  char substitute[sizeof request.lfFaceName] = {};
  // The mapper's choice becomes known once the font is selected into a device context and asked
  // for its face name. The old object is selected back first, because a font must not be deleted
  // while a context still holds it. If either handle could not be made, the name stays empty and
  // the answer is null.
  if (handle && dc) {
    HGDIOBJ old = SelectObject(dc, handle);
    GetTextFaceA(dc, static_cast<int>(sizeof substitute), substitute);
    SelectObject(dc, old);
  }
  if (dc) DeleteDC(dc);
  if (handle) DeleteObject(handle);
  return *substitute ? fonts.FindByName(substitute) : nullptr;
}

}  // namespace

void COstrevelApp::ReportArgError(const CArgList& list, const char* prefix) {
  CString text(prefix);
  if (!list.IsEmpty()) text += list[0];
  LogText(text.GetText());
}

void COstrevelApp::ReportMissingArg(const CArgList& list) {
  LogText(MakeMessage(Ostrevel::kMsgExpectedArgument, {list.IsEmpty() ? "" : list[0].View()}).GetText());
}

// On failure neither the list nor `out` changes, so the option is still at the head for the
// message. On success the value is copied out before the pair goes, and element 1 is removed
// before element 0 so that neither index shifts: "-fg red -noimage" becomes "-noimage".
bool COstrevelApp::TakeStringArg(CArgList& list, CString& out) {
  if (list.GetCount() < 2 || BeginsWithDash(list[1])) {
    ReportMissingArg(list);
    return false;
  }
  out = list[1];
  list.RemoveAt(1);
  list.RemoveAt(0);
  return true;
}

// Text that is not a whole integer still counts as a value taken: the answer is true and `out` is
// -1. The caller therefore has to test the range, as the -dpi branch of TakeOptions does.
bool COstrevelApp::TakeIntArg(CArgList& list, int32_t& out) {
  CString text;
  if (!TakeStringArg(list, text)) return false;
  // "1e3" and "72abc" are as invalid as any negative number.
  if (!Ulvo::ReadWholeInteger(text.GetText(), out)) out = -1;
  return true;
}

// The answer tells whether a value was there, not whether it was a number. Text without a leading
// number gives 0, which the -pointsize branch then refuses.
bool COstrevelApp::TakeDoubleArg(CArgList& list, double& out) {
  CString text;
  if (!TakeStringArg(list, text)) return false;
  out = Ulvo::ReadLeadingDecimal(text.GetText());
  return true;
}

// The option and its value stay in the list when the value is neither word, so that ReportArgError
// can still quote the option. TakeOptions ends on that answer, so the pair is not read again.
bool COstrevelApp::TakeBoolArg(CArgList& list, bool& out) {
  if (list.GetCount() < 2 || BeginsWithDash(list[1])) {
    ReportMissingArg(list);
    return false;
  }
  const CString& value = list[1];
  bool isTrue = Ulvo::StrICmpAscii(value.GetText(), "true") == 0;
  if (!isTrue && Ulvo::StrICmpAscii(value.GetText(), "false") != 0) {
    CString prefix = MakeMessage(Ostrevel::kMsgBadBoolean);
    ReportArgError(list, prefix.GetText());
    return false;
  }
  out = isTrue;
  list.RemoveAt(1);
  list.RemoveAt(0);
  return true;
}

bool COstrevelApp::TakeOptionalPathArg(CArgList& list, CString& out) {
  out.Clear();
  if (list.IsEmpty()) return false;
  if (list.GetCount() < 2) {
    list.RemoveAt(0);
    return false;
  }
  // The value is copied before the option goes, because its element moves to the head at that
  // moment. With "-speechstring -noimage" the head is then "-noimage", left for the caller's next
  // round; with "-speechstring out.txt" the second removal takes the path as well.
  CString value = list[1];
  list.RemoveAt(0);
  if (BeginsWithDash(value) || NamesOption(value)) return false;
  out = value;
  list.RemoveAt(0);
  return true;
}

void COstrevelApp::CheckImageType() {
  for (int32_t code = 0; code < 3; ++code) {
    if (m_imageType == kImageTypes[code]) {
      m_imageTypeCode = code;
      return;
    }
  }
  // The code still holds the last accepted type, so the text is brought back in line with it: with
  // code 2, "jpg" becomes "png" again. The message is made afterwards and so names the type that
  // will be used.
  m_imageType = kImageTypes[m_imageTypeCode];
  LogText(MakeMessage(Ostrevel::kMsgBadImageType, {m_imageType.View()}).GetText());
}

// Transparent has an answer of its own because the callers differ: -fg accepts 1 alone, while -bg
// accepts anything but 0.
int COstrevelApp::CheckColor(const char* text) {
  if (!text) return 0;
  if (Ulvo::StrICmpAscii(text, "transparent") == 0) return 2;
  Ulvo::CWString wide;
  wide.AssignMultiByte(text, Ulvo::CWString::kUtf8);
  COLORREF colour = 0;
  return Ulvo::ParseCSSColor(wide.GetText(), colour) ? 1 : 0;
}

// Both slashes are among the refused characters, so a name cannot lead into another folder. An
// empty name passes.
bool COstrevelApp::IsAcceptableImageName(const CString& name) {
  return name.View().find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

bool COstrevelApp::AcceptImageName(CString name) {
  if (!IsAcceptableImageName(name)) {
    LogText(MakeMessage(Ostrevel::kMsgFileNameCharacters).GetText());
    m_imageName = "img";
    return false;
  }
  m_imageName = std::move(name);
  return true;
}

void COstrevelApp::CheckBaseFont() {
  Ulvo::CSystemFontList& fonts = Ulvo::GetSystemFontList();
  // Without a usable font list there is nothing to check against, so the name is kept as given and
  // no warning appears. The fonts therefore have to be set up before TakeOptions reaches
  // -basefont.
  if (!fonts.IsUsable()) return;
  Ulvo::CSystemFont* font = FindInstalledFace(fonts, m_baseFont);
  if (font && Ulvo::FontHasLatinLettersAndDigits(*font)) return;
  LogText(MakeMessage(Ostrevel::kMsgBadBaseFont, {m_baseFont.View()}).GetText());
  m_baseFont = "Times New Roman";
}

bool COstrevelApp::TakeLeadingOptions(CArgList& list, bool& logNamed) {
  // Found in any letter case, taken only as spelled: -VERBOSITY is reported as lacking a value.
  int index = -1;
  CString value;
  // Verbosity comes first because the options file is asked for one below when the command line
  // gave none. A bad word ends the run here, unlike a bad colour or antialias value, which falls
  // back to a default.
  if (list.FindOption("verbosity", index)) {
    if (!list.TakeOptionValue("verbosity", value, index)) {
      LogText(MakeMessage(Ostrevel::kMsgExpectedArgument, {"-verbosity"}).GetText());
      return false;
    }
    if (!IsOneOf(value.GetText(), kVerbosityWords)) {
      LogText(MakeMessage(Ostrevel::kMsgBadVerbosity).GetText());
      return false;
    }
    m_verbosity = value;
    m_verbosityGiven = true;
  }
  if (list.FindOption("readoptions", index)) {
    if (!list.TakeOptionValue("readoptions", value, index)) {
      LogText(MakeMessage(Ostrevel::kMsgExpectedArgument, {"-readoptions"}).GetText());
      return false;
    }
    m_readOptions = value;
    // A name that leads to no path is not reported yet: the reason is kept until
    // OpenLogAndReadOptionsFile has tried to open the log, so that the message can go there.
    m_readOptionsPath = Ulvo::ReadOptionsPath(value, &m_readOptionsProblem);
    if (!m_verbosityGiven) ReadVerbosityFromOptionsFile(m_readOptionsPath);
  }
  if (list.FindOption("logfile", index)) {
    if (!list.TakeOptionValue("logfile", value, index)) {
      LogText(MakeMessage(Ostrevel::kMsgExpectedArgumentFor, {"-logfile"}).GetText());
      return false;
    }
    m_logFileName = value;
    logNamed = true;
  }
  return true;
}

bool COstrevelApp::OpenLogAndReadOptionsFile(bool logNamed) {
  // The name and the mute state are noted before the options file is read, since reading it may
  // change both. The last test compares against them.
  CString tried = m_logFileName;
  bool triedMuted = GetVerbosityLevel() == 0;
  bool opened = logNamed && OpenLogFile(m_logFileName.GetText());
  // Without the file's options the run would write where the defaults say: it ends here.
  CString problem = m_readOptionsProblem;
  // The result is dropped because a failure shows in `problem`, which also carries a bad path
  // found earlier. Either way the same message is logged and the run ends.
  if (problem.IsEmpty() && m_readOptionsPath.IsSet()) (void)ReadOptionsFile(m_readOptionsPath, &problem);
  if (!problem.IsEmpty()) {
    LogText(MakeMessage(Ostrevel::kMsgCannotReadOptions, {m_readOptions.View(), problem.View()}).GetText());
    return false;
  }
  // These names are noted after the options file has been read, so that files it names count among
  // the run's inputs too.
  for (const CString* name : {&m_fontConfig, &m_fontInfo, &m_opDict}) m_inputs.Add(CFSPath(name->GetText()));
  // The options file may name a log, or lift a mute verbosity; a name that failed is not tried twice.
  if (opened || m_logFileName.IsEmpty()) return true;
  // For example, "-logfile a.log" under mute opens nothing at first; if the options file then sets
  // another verbosity, a.log is tried again. If a.log failed without mute and the name is
  // unchanged, it is left alone.
  if (!logNamed || m_logFileName != tried || triedMuted) OpenLogFile(m_logFileName.GetText());
  return true;
}

bool COstrevelApp::TakeFontOptions(CArgList& list) {
  struct SFontOption {
    const char* name;
    CString COstrevelApp::*field;
  };
  const SFontOption options[] = {
      {"fontconfig", &COstrevelApp::m_fontConfig},
      {"fontinfo", &COstrevelApp::m_fontInfo},
      {"fontencodingsdir", &COstrevelApp::m_fontEncodingsDir},
  };
  // The index moves on past arguments that are not font options and stays put after a take,
  // because the following argument has then moved into that place. An option given twice ends with
  // its later value.
  for (int i = 0; i < list.GetCount();) {
    const SFontOption* option = nullptr;
    for (const SFontOption& candidate : options) {
      if (list.IsOptionAt(i, candidate.name)) option = &candidate;
    }
    if (!option) {
      ++i;
      continue;
    }
    if (!list.TakeOptionValue(option->name, this->*option->field, i)) {
      CString typed = CString("-") + option->name;
      LogText(MakeMessage(Ostrevel::kMsgExpectedArgumentFor, {typed.View()}).GetText());
      return false;
    }
  }
  return true;
}

// The list is read but not changed; TakeOptions still takes the same options afterwards. The guess
// starts from the stored preferences and lets later arguments overwrite earlier ones, as
// TakeOptions will.
void COstrevelApp::StartSpeechSetUpAhead(const CArgList& list) {
  bool wanted = false;
  SSpeechSetUpInputs inputs = SSpeechSetUpInputs::From(m_speechPreferences);
  // A value never begins with a dash, so an option name is never a value; a guess that
  // TakeOptions does not confirm costs a second set-up, never a wrong one.
  for (int i = 0; i < list.GetCount(); ++i) {
    if (list.IsOptionAt(i, "speechstring")) wanted = true;
    const char* name = SpeechPreferenceOfOption(list, i);
    if (name != nullptr && i + 1 < list.GetCount() && !BeginsWithDash(list[i + 1])) inputs.Set(name, list[i + 1].GetText());
  }
  if (wanted) StartSpeechProgramSetUp(inputs, kSpeechHeapAhead);
}

bool COstrevelApp::TakeOptions(CArgList& list) {
  // Each round either removes at least one argument from the head or returns false, which is what
  // ends the loop; a new branch has to keep to that. Since options are taken in order, a repeated
  // one overwrites the earlier value.
  while (!list.IsEmpty()) {
    CString value;
    if (list.IsOptionAt(0, "noimage")) {
      m_noImage = true;
      list.RemoveAt(0);
    } else if (list.IsOptionAt(0, "imagename")) {
      if (!TakeStringArg(list, value)) return false;
      AcceptImageName(std::move(value));
      m_imageNameValid = true;
    } else if (list.IsOptionAt(0, "imagefolder")) {
      if (!TakeStringArg(list, m_imageFolder)) {
        // A failed read leaves the field as it was, so a folder set earlier is cleared here before
        // the run ends.
        m_imageFolder.Clear();
        return false;
      }
    } else if (list.IsOptionAt(0, "mathml")) {
      if (!TakeStringArg(list, value)) return false;
      m_mathML = Ulvo::CBStr(value.GetText());
    } else if (list.IsOptionAt(0, "mathmlfile")) {
      if (!TakeStringArg(list, m_mathMLFile)) return false;
    } else if (list.IsOptionAt(0, "basefont")) {
      if (!TakeStringArg(list, m_baseFont)) return false;
      CheckBaseFont();
    } else if (list.IsOptionAt(0, "imagetype")) {
      if (!TakeStringArg(list, m_imageType)) return false;
      CheckImageType();
    } else if (list.IsOptionAt(0, "pointsize")) {
      double before = m_pointSize;
      if (!TakeDoubleArg(list, m_pointSize)) return false;
      // Written as a negation so that a value that is not a number is refused along with zero and
      // negatives. The size from before this option then stays: after "-pointsize 14 -pointsize 0"
      // it is 14.
      if (!(m_pointSize > 0)) {
        LogText(MakeMessage(Ostrevel::kMsgBadPointSize).GetText());
        m_pointSize = before;
      }
    } else if (list.IsOptionAt(0, "breakwidth")) {
      if (!TakeStringArg(list, m_breakWidth)) return false;
    } else if (list.IsOptionAt(0, "dpi")) {
      int32_t before = m_dpi;
      if (!TakeIntArg(list, m_dpi)) return false;
      // 0 stands for the screen's resolution, which a user of a command line may not expect.
      if (m_dpi == 0) LogText(MakeMessage(Ostrevel::kMsgScreenDPI).GetText());
      // This also catches the -1 that TakeIntArg gives for unreadable text: "-dpi 72abc" is warned
      // about and the earlier resolution comes back. Zero is kept, with the message above.
      if (m_dpi < 0) {
        LogText(MakeMessage(Ostrevel::kMsgBadDPI).GetText());
        m_dpi = before;
      }
    } else if (list.IsOptionAt(0, "scriptsatsameheight")) {
      if (!TakeBoolArg(list, m_scriptsAtSameHeight)) return false;
    } else if (list.IsOptionAt(0, "useantialias")) {
      if (!TakeStringArg(list, m_antialias)) return false;
      if (!IsOneOf(m_antialias.GetText(), kAntialiasWords)) {
        LogText(MakeMessage(Ostrevel::kMsgBadAntialias).GetText());
        m_antialias = "automatic";
      }
    } else if (list.IsOptionAt(0, "fg")) {
      if (!TakeStringArg(list, value)) return false;
      if (CheckColor(value.GetText()) == 1) {
        m_foreground = std::move(value);
      } else {
        // A bad colour falls back to the fixed default, not to the colour set before: "-fg red -fg
        // transparent" ends with black.
        m_foreground = "black";
        LogText(MakeMessage(Ostrevel::kMsgBadForeground).GetText());
      }
    } else if (list.IsOptionAt(0, "bg")) {
      if (!TakeStringArg(list, value)) return false;
      if (CheckColor(value.GetText()) != 0) {
        m_background = std::move(value);
      } else {
        m_background = "white";
        LogText(MakeMessage(Ostrevel::kMsgBadBackground).GetText());
      }
    } else if (list.IsOptionAt(0, "opdict")) {
      if (!TakeStringArg(list, m_opDict)) {
        // TakeStringArg has already logged the missing value, so this line adds a second message
        // about it.
        LogText(MakeMessage(Ostrevel::kMsgExpectedOpDict).GetText());
        return false;
      }
    } else if (list.IsOptionAt(0, "speechstring")) {
      m_speechStringWanted = true;
      // The answer is ignored because the path is optional: speech is wanted either way, and
      // without a path the field is left empty.
      TakeOptionalPathArg(list, m_speechStringPath);
    } else if (const char* name = SpeechPreferenceOfOption(list, 0)) {
      if (!TakeStringArg(list, value)) return false;
      m_speechPreferences.SetValue("User", name, value.GetText());
    } else if (list.IsOptionAt(0, "tts")) {
      if (!TakeStringArg(list, m_tts)) {
        m_tts.Clear();
        return false;
      }
    } else if (list.IsOptionAt(0, "saveoptions")) {
      if (!TakeStringArg(list, m_saveOptions)) return false;
    } else {
      LogText(MakeMessage(Ostrevel::kMsgUnknownOption, {list[0].View()}).GetText());
      // One argument is dropped and the run goes on. The value of an unknown option is then read
      // as an option itself, so "-foo bar" gives two messages.
      list.RemoveAt(0);
    }
  }
  return true;
}

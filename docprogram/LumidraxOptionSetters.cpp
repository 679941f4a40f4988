// docprogram/LumidraxOptionSetters.cpp: the setters of the command-line layer and the value
// rules they apply before a value is stored.

#include "docprogram/LumidraxOptions.h"

#include "docprogram/LumidraxProcessor.h"
#include "docprogram/internal/OptionText.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/StringUtils.h"

#include <cmath>
#include <utility>

using Ulvo::CFSPath;
using Ulvo::CString;

namespace {

// Gives SetPath a trimmed copy to test and, for the log, to open; the path itself keeps its
// blanks. An unset path yields the empty text, so it is refused like a blank one.
CString TrimmedNative(const CFSPath& path) {
  CString text = path.IsSet() ? path.GetTextAfterPrefix() : "";
  text.Trim();
  return text;
}

}  // namespace

// Shared by the path setters. The member pointer names the field to write and also picks the extra
// check, since only the input document and the log file have one. A refused path empties the
// field, so an earlier command-line value is lost too and the getters go on to the weaker layers.
bool CLumidraxOptions::SetPath(CFSPath CLumidraxOptionRecord::*field, CFSPath path) {
  CString trimmed = TrimmedNative(path);
  // HasNativeText asks for the same bracket form, so a path taken here is also one that PathValue
  // will find.
  bool accepted = !trimmed.IsEmpty() && path.IsBracketForm();
  if (accepted && field == &CLumidraxOptionRecord::inputdoc) {
    accepted = Ulvo::GetLocalFileSystem().FileExists(path).Succeeded();
  } else if (accepted && field == &CLumidraxOptionRecord::logfile) {
    // This has a side effect: the log is opened during the check, while the field still holds its
    // former value. It must come after the text test, so that a blank path never reaches OpenLog.
    accepted = CLumidraxProcessor::Get().OpenLog(trimmed);
  }
  UserEntered().*field = accepted ? std::move(path) : CFSPath("");
  return accepted;
}

bool CLumidraxOptions::SetInputDoc(CFSPath path) { return SetPath(&CLumidraxOptionRecord::inputdoc, std::move(path)); }
bool CLumidraxOptions::SetOutputDoc(CFSPath path) {
  return SetPath(&CLumidraxOptionRecord::outputdoc, std::move(path));
}
bool CLumidraxOptions::SetImageFolder(CFSPath path) {
  return SetPath(&CLumidraxOptionRecord::imagefolder, std::move(path));
}
bool CLumidraxOptions::SetLogFile(CFSPath path) { return SetPath(&CLumidraxOptionRecord::logfile, std::move(path)); }
bool CLumidraxOptions::SetFontConfig(CFSPath path) {
  return SetPath(&CLumidraxOptionRecord::fontconfig, std::move(path));
}
bool CLumidraxOptions::SetFontInfo(CFSPath path) { return SetPath(&CLumidraxOptionRecord::fontinfo, std::move(path)); }
bool CLumidraxOptions::SetFontEncodingsDir(CFSPath path) {
  return SetPath(&CLumidraxOptionRecord::fontencodingsdir, std::move(path));
}
bool CLumidraxOptions::SetOpDict(CFSPath path) { return SetPath(&CLumidraxOptionRecord::opdict, std::move(path)); }

// The field is cleared before the checks, so each early return leaves it empty and GetPointSize
// looks in the next layer. The test below is written as a negated "above 0" so that NaN, which
// fails every comparison, is refused as well.
bool CLumidraxOptions::SetPointSize(double value) {
  CString& field = UserEntered().pointsize;
  field.Clear();
  if (value == 0) return true;
  // An infinite size would reach the renderer as "inf".
  if (!(value > 0) || !std::isfinite(value)) return false;
  // The width of 6 pads short numbers on the left: 12 is stored as " 12.00".
  field = Ulvo::FormatFixed(value, 6, 2);
  return true;
}

// Zero is accepted and stored as "0", but GetDPI wants a number above 0 and passes over it, so the
// effective value then comes from a weaker layer, in the end the built-in 96.
bool CLumidraxOptions::SetDPI(int32_t value) {
  CString& field = UserEntered().dpi;
  field.Clear();
  if (value < 0) return false;
  field = Ulvo::FormatInteger(value);
  return true;
}

// "none" stores 0, which is a choice and not an absence: GetTTS stops at it, so it hides a "sapi5"
// of an options file. Only kNoTTS lets the search go on.
bool CLumidraxOptions::SetTTS(CString text) {
  // GetTTSName maps these codes back to the same names, so the two must be changed together.
  static constexpr struct {
    const char* name;
    int32_t code;
  } kCodes[] = {{"none", 0}, {"sapi4", 1}, {"sapi5", 2}, {"ssml", 4}};
  for (const auto& entry : kCodes) {
    if (Ulvo::StrICmpAscii(text, entry.name) == 0) {
      UserEntered().tts = entry.code;
      return true;
    }
  }
  return false;
}

// The word is stored as typed, and the getters hand it out in that form. The test has to come
// before the move, which gives the text away.
bool CLumidraxOptions::SetKeyword(CString CLumidraxOptionRecord::*field, CString text, const char* const* words) {
  bool accepted = Lumidrax::IsOneOfWords(text, words);
  UserEntered().*field = accepted ? std::move(text) : CString();
  return accepted;
}

// GetOutputType takes the first text that is not empty without looking at the word list, so this
// check alone keeps an unknown type out of its answer for this layer.
bool CLumidraxOptions::SetOutputType(CString text) {
  return SetKeyword(&CLumidraxOptionRecord::outputtype, std::move(text), Lumidrax::kOutputTypeWords);
}
bool CLumidraxOptions::SetImageType(CString text) {
  return SetKeyword(&CLumidraxOptionRecord::imagetype, std::move(text), Lumidrax::kImageTypeWords);
}
bool CLumidraxOptions::SetScriptsAtSameHeight(CString text) {
  return SetKeyword(&CLumidraxOptionRecord::scriptsatsameheight, std::move(text), Lumidrax::kBooleanWords);
}
bool CLumidraxOptions::SetUseAntialias(CString text) {
  return SetKeyword(&CLumidraxOptionRecord::useantialias, std::move(text), Lumidrax::kAntialiasWords);
}
bool CLumidraxOptions::SetVerbosity(CString text) {
  return SetKeyword(&CLumidraxOptionRecord::verbosity, std::move(text), Lumidrax::kVerbosityWords);
}

// "False" is written out instead of clearing the field, because an empty field would let a weaker
// layer decide: SetAltImg(false) has to beat the built-in "True".
bool CLumidraxOptions::SetFlag(CString CLumidraxOptionRecord::*field, bool flag) {
  UserEntered().*field = flag ? "True" : "False";
  return true;
}

bool CLumidraxOptions::SetFontMetrics(bool flag) { return SetFlag(&CLumidraxOptionRecord::fontmetrics, flag); }
bool CLumidraxOptions::SetAltImg(bool flag) { return SetFlag(&CLumidraxOptionRecord::altimg, flag); }
bool CLumidraxOptions::SetAltText(bool flag) { return SetFlag(&CLumidraxOptionRecord::alttext, flag); }
bool CLumidraxOptions::SetOverwrite(bool flag) { return SetFlag(&CLumidraxOptionRecord::overwrite, flag); }

// An empty text is stored as well, which withdraws the command line's value and lets the next
// layer count. The emptiness is noted first because the move gives the text away.
bool CLumidraxOptions::SetText(CString CLumidraxOptionRecord::*field, CString text) {
  bool accepted = !text.IsEmpty();
  UserEntered().*field = std::move(text);
  return accepted;
}

// CheckBaseFont stores its replacement font through this setter; in the strongest layer it
// outranks the unusable name, whichever layer that came from.
bool CLumidraxOptions::SetBaseFont(CString text) { return SetText(&CLumidraxOptionRecord::basefont, std::move(text)); }
bool CLumidraxOptions::SetSpeechRulesDir(CString text) {
  return SetText(&CLumidraxOptionRecord::speechrulesdir, std::move(text));
}
bool CLumidraxOptions::SetSpeechLang(CString text) {
  return SetText(&CLumidraxOptionRecord::speechlang, std::move(text));
}
bool CLumidraxOptions::SetSpeechStyle(CString text) {
  return SetText(&CLumidraxOptionRecord::speechstyle, std::move(text));
}

// Both nonzero classes pass, so "transparent" is stored for the foreground too, although
// GetForeground then passes over it and takes the next layer's colour.
bool CLumidraxOptions::SetColor(CString CLumidraxOptionRecord::*field, CString text) {
  bool accepted = ClassifyColor(text) != 0;
  UserEntered().*field = accepted ? std::move(text) : CString();
  return accepted;
}

bool CLumidraxOptions::SetBackground(CString text) { return SetColor(&CLumidraxOptionRecord::bg, std::move(text)); }
bool CLumidraxOptions::SetForeground(CString text) { return SetColor(&CLumidraxOptionRecord::fg, std::move(text)); }

// A refused name that is not empty still wins the layer search in GetImageName, which then answers
// with the input document's base name and not with a weaker layer's name.
bool CLumidraxOptions::SetImageName(CString text) {
  bool accepted = !text.IsEmpty() && !Lumidrax::HasFileNameChar(text);
  UserEntered().imagename = std::move(text);
  return accepted;
}

// A bare number has no unit and is refused: "800" ends in a digit, while "800px" and "50%" pass.
// Only the last character is examined. The length test comes first, so the index is never
// negative.
bool CLumidraxOptions::SetBreakWidth(CString text) {
  int length = text.GetLength();
  bool accepted = length >= 2 && !(text[length - 1] >= '0' && text[length - 1] <= '9');
  UserEntered().breakwidth = accepted ? std::move(text) : CString();
  return accepted;
}

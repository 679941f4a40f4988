// eqnprogram/OstrevelOptionsFile.cpp: options files, "<options><dpi>96</dpi>...</options>",
// read before the command line and written on -saveoptions, and the debug dump of every
// option. Values are escaped on writing and unescaped on reading, so that a saved "A&B" comes
// back as it was.

#include "eqnprogram/OstrevelApp.h"

#include "eqnprogram/internal/Messages.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/OptionsFile.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/Stream.h"
#include "framework/text/StringUtils.h"

#include <utility>

using Ostrevel::MakeMessage;
using Ulvo::CFSPath;
using Ulvo::CString;

namespace {

// Moves the program's settings between the COstrevelApp fields, an XML options file and a debug
// listing. ReadVerbosityFromOptionsFile looks for the verbosity alone, while ReadOptionsFile
// applies every option it knows and logs many of the values it refuses. WriteOptionsFile builds a
// document from the same fields under the same element names, so a new option needs a branch in
// the reader as well as a line in the writer and in DumpOptions. The speech rules, language and
// style live in m_speechPreferences instead of in fields.
const char* const kVerbosityWords[] = {"mute", "normal", "debug", nullptr};
// The closing null marks the end of the list for FindNameNoCase, whose negative result means that
// no word matched.
const char* const kAntialiasWords[] = {"false", "true", "automatic", nullptr};

// Only "true" in any ASCII case counts; "yes", "1" and an empty text are all false.
bool IsTrue(const CString& text) { return Ulvo::StrICmpAscii(text.GetText(), "true") == 0; }
const char* TrueOrFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

// Takes the first element with a known word and stops; an unknown word is passed over and the
// search goes on. On false m_verbosity is unchanged, and a file that cannot be parsed is not
// reported from here.
bool COstrevelApp::ReadVerbosityFromOptionsFile(const CFSPath& path) {
  Ulvo::CHTMLElementNode* root = nullptr;
  // The document is kept in scope for as long as root and its children are used.
  auto document = Ulvo::ParseOptionsFile(path, root);
  if (!document) return false;
  for (Ulvo::CHTMLNode* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
    const Ulvo::CHTMLElementNode* element = child->AsElement();
    CString value;
    if (element && element->NameMatches("verbosity", false) && Ulvo::GetOptionValue(*element, value) &&
        Ulvo::FindNameNoCase(kVerbosityWords, value.GetText()) >= 0) {
      m_verbosity = std::move(value);
      return true;
    }
  }
  return false;
}

// Returns false only when the file cannot be parsed, before any field is touched. A bad value does
// not stop the reading, so the options after it still apply. Elements are taken in file order, so
// of two valid dpi elements, 96 and then 120, the second stays.
bool COstrevelApp::ReadOptionsFile(const CFSPath& path, CString* problem) {
  Ulvo::CHTMLElementNode* root = nullptr;
  auto document = Ulvo::ParseOptionsFile(path, root, problem);
  if (!document) return false;

  // The pointers are formed through COstrevelApp because most of these fields are protected
  // members of its base class, which a derived class may not name through the base itself.
  struct STextOption {
    const char* name;
    CString COstrevelApp::*field;
  };
  // Taken when not empty, unchecked.
  const STextOption textOptions[] = {
      {"imagefolder", &COstrevelApp::m_imageFolder}, {"fontconfig", &COstrevelApp::m_fontConfig},
      {"fontinfo", &COstrevelApp::m_fontInfo},       {"fontencodingsdir", &COstrevelApp::m_fontEncodingsDir},
      {"basefont", &COstrevelApp::m_baseFont},       {"breakwidth", &COstrevelApp::m_breakWidth},
      {"opdict", &COstrevelApp::m_opDict},           {"tts", &COstrevelApp::m_tts},
      {"logfile", &COstrevelApp::m_logFileName},
  };
  // Element name on the left, preference name on the right. WriteOptionsFile uses the same pairs,
  // so a renamed preference must change in both places.
  const std::pair<const char*, const char*> speechOptions[] = {
      {"speechrulesdir", "SpeechRulesDir"}, {"speechlang", "SpeechLanguage"}, {"speechstyle", "SpeechStyle"}};

  for (Ulvo::CHTMLNode* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
    const Ulvo::CHTMLElementNode* element = child->AsElement();
    CString value;
    bool zeroByte = false;
    if (!element) continue;
    if (!Ulvo::GetOptionValue(*element, value, &zeroByte)) {
      // Only a zero byte in the value is reported; other elements without a usable value are
      // passed over silently.
      if (zeroByte) LogText(MakeMessage(Ostrevel::kMsgFileZeroByte, {element->GetNameView()}).GetText());
      continue;
    }
    auto is = [element](const char* name) { return element->NameMatches(name, false); };

    bool done = false;
    for (const STextOption& option : textOptions) {
      if (!is(option.name)) continue;
      // An empty element keeps the value already set but still counts as handled.
      if (!value.IsEmpty()) this->*option.field = value;
      done = true;
      break;
    }
    for (const auto& [name, preference] : speechOptions) {
      if (done || !is(name)) continue;
      if (!value.IsEmpty()) m_speechPreferences.SetValue("User", preference, value.GetText());
      done = true;
    }
    if (done) continue;

    if (is("noimage")) {
      m_noImage = IsTrue(value);
    } else if (is("imagename")) {
      if (!value.IsEmpty()) m_imageNameValid = AcceptImageName(std::move(value));
    } else if (is("imagetype")) {
      if (!value.IsEmpty()) m_imageType = std::move(value);
      // Runs even for an empty element, and then checks the type that was already set.
      CheckImageType();
    } else if (is("useantialias")) {
      m_antialias = std::move(value);
      if (Ulvo::FindNameNoCase(kAntialiasWords, m_antialias.GetText()) < 0) {
        LogText(MakeMessage(Ostrevel::kMsgBadAntialias).GetText());
        // A bad or empty value gives "automatic", not the built-in "false" and not the earlier
        // setting.
        m_antialias = "automatic";
      }
    } else if (is("bg") || is("fg")) {
      bool background = is("bg");
      // Kind 1 is taken for either colour and kind 2 for the background only. An empty value
      // counts as kind 0, so it is refused with a message and the old colour stays.
      int kind = value.IsEmpty() ? 0 : CheckColor(value.GetText());
      if (kind == 1 || (kind == 2 && background)) {
        (background ? m_background : m_foreground) = std::move(value);
      } else {
        auto message = background ? Ostrevel::kMsgFileBadBackground : Ostrevel::kMsgFileBadForeground;
        LogText(MakeMessage(message, {value.View()}).GetText());
      }
    } else if (is("pointsize")) {
      if (value.IsEmpty()) continue;
      double size = Ulvo::ReadLeadingDecimal(value.GetText());
      // Zero and negative sizes are refused: a value of 0 leaves the built-in 12.0 in place if
      // nothing else has set it.
      if (size > 0) {
        m_pointSize = size;
      } else {
        LogText(MakeMessage(Ostrevel::kMsgFileBadPointSize, {value.View()}).GetText());
      }
    } else if (is("dpi")) {
      if (value.IsEmpty()) continue;
      int32_t dpi = -1;
      // As on the command line: "72abc" is refused, and 0 is taken as the screen's, with a word.
      if (Ulvo::ReadWholeInteger(value.GetText(), dpi) && dpi >= 0) {
        if (dpi == 0) LogText(MakeMessage(Ostrevel::kMsgFileScreenDPI).GetText());
        m_dpi = dpi;
      } else {
        LogText(MakeMessage(Ostrevel::kMsgFileBadDPI, {value.View()}).GetText());
      }
    } else if (is("verbosity")) {
      // A level marked as given is not overwritten by the file. The word is not checked here;
      // GetVerbosityLevel treats an unknown one as normal.
      if (!value.IsEmpty() && !m_verbosityGiven) m_verbosity = std::move(value);
    } else if (is("scriptsatsameheight")) {
      m_scriptsAtSameHeight = IsTrue(value);
    } else if (is("speechstring")) {
      // The element's presence alone asks for the speech string, whatever its text; there is no
      // value that turns it off.
      m_speechStringWanted = true;
      if (!value.IsEmpty()) m_speechStringPath = std::move(value);
    }
  }
  return true;
}

bool COstrevelApp::WriteOptionsFile(const CFSPath& path) {
  Ulvo::CHTMLDocumentNode document;
  auto* options = static_cast<Ulvo::CHTMLElementNode*>(
      document.InsertChild(Ulvo::CHTMLElementNode::Create(Ulvo::CHTMLElementNode::kClosed, "options")));
  auto add = [options](const char* name, const CString& value) { Ulvo::AddOptionElement(*options, name, value); };
  auto userValue = [this](const char* name) {
    // Asks the "User" group by name, so a preference found only under "Default" is saved as empty
    // text and not as if the user had chosen it.
    const char* value = m_speechPreferences.GetValue("User", name);
    return CString(value ? value : "");
  };
  // ORDER WRITER: the element order of a saved file.
  add("noimage", TrueOrFalse(m_noImage));
  add("imagefolder", m_imageFolder);
  add("imagename", m_imageName);
  add("imagetype", m_imageType);
  add("pointsize", Ulvo::FormatFixed(m_pointSize, 6, 2));
  add("dpi", Ulvo::FormatInteger(m_dpi));
  add("bg", m_background);
  add("fg", m_foreground);
  add("useantialias", m_antialias);
  add("breakwidth", m_breakWidth);
  add("basefont", m_baseFont);
  add("fontconfig", m_fontConfig);
  add("fontinfo", m_fontInfo);
  add("fontencodingsdir", m_fontEncodingsDir);
  add("logfile", m_logFileName);
  add("opdict", m_opDict);
  // The speech settings go into the file only when a speech string is wanted; a -tts value on its
  // own is not saved.
  if (m_speechStringWanted) {
    add("speechstring", m_speechStringPath);
    add("speechrulesdir", userValue("SpeechRulesDir"));
    add("speechlang", userValue("SpeechLanguage"));
    add("speechstyle", userValue("SpeechStyle"));
    add("tts", m_tts);
  }
  add("verbosity", m_verbosity);
  add("scriptsatsameheight", TrueOrFalse(m_scriptsAtSameHeight));
  // With no element added there is nothing to save, and no file is written.
  if (!options->GetFirstChild()) return false;
  return document.WriteFile(path).Succeeded();
}

void COstrevelApp::DumpOptions(Ulvo::CStream& stream) {
  auto preference = [this](const char* name) {
    // Unlike the writer, this names no group, so the listing is not limited to the "User" values.
    const char* value = m_speechPreferences.FindValue(name);
    return CString(value ? value : "");
  };
  CString mathML;
  Ulvo::BStrToString(m_mathML, mathML);
  // ORDER DUMP: the lines of the debug log.
  const std::pair<const char*, CString> lines[] = {
      {"mathml = ", mathML},
      {"mathmlfile = ", m_mathMLFile},
      {"noimage = ", TrueOrFalse(m_noImage)},
      {"imagename = ", m_imageName},
      {"imagefolder = ", m_imageFolder},
      {"imagetype = ", m_imageType},
      {"pointsize = ", Ulvo::FormatFixed(m_pointSize, 6, 2)},
      {"dpi = ", Ulvo::FormatInteger(m_dpi)},
      {"breakwidth = ", m_breakWidth},
      {"bg = ", m_background},
      {"fg = ", m_foreground},
      {"basefont = ", m_baseFont},
      {"fontconfig = ", m_fontConfig},
      {"fontinfo = ", m_fontInfo},
      {"fontencodingsdir = ", m_fontEncodingsDir},
      {"opdict = ", m_opDict},
      {"speechstring = ", TrueOrFalse(m_speechStringWanted)},
      {"speechrulesdir = ", preference("SpeechRulesDir")},
      {"speechstyle = ", preference("SpeechStyle")},
      {"speechlang = ", preference("SpeechLanguage")},
      {"tts = ", m_tts},
      {"logfile = ", m_logFileName},
      {"verbosity = ", m_verbosity},
      {"scriptsatsameheight = ", TrueOrFalse(m_scriptsAtSameHeight)},
      {"useantialias = ", m_antialias},
      {"readoptions = ", m_readOptions},
      {"saveoptions = ", m_saveOptions},
  };
  bool first = true;
  for (const auto& [label, value] : lines) {
    // The line feed goes before every line but the first, so the text ends without one and the
    // caller decides what follows.
    if (!first) stream.WriteChar('\n');
    first = false;
    stream.WriteString(label);
    stream.WriteString(value.GetText(), value.GetLength());
  }
}

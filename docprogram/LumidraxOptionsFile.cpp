// docprogram/LumidraxOptionsFile.cpp: options files, "<options><dpi>96</dpi>...</options>":
// the reader of a whole file into one layer, the pre-reader of its log file and verbosity, and
// the writer of the effective values. Values are escaped on writing and unescaped on reading, so
// that a saved "A&B" comes back as it was.

#include "docprogram/LumidraxOptions.h"

#include "docprogram/LumidraxProcessor.h"
#include "docprogram/internal/Messages.h"
#include "docprogram/internal/OptionText.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/OptionsFile.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/StringUtils.h"
#include "framework/text/TextConversions.h"

#include <memory>
#include <utility>

using Ulvo::CFSPath;
using Ulvo::CString;

namespace {

// Moves option values between the markup of an options file and the option layers. ReadOptionsFile
// parses a file and hands the root's child elements to ReadOptionElement, which finds the
// element's row in kFileElements, tests the value by the row's kind and stores it through the
// row's member pointer. PreReadOptionsFile walks the same kind of tree for the log file and
// verbosity alone, and passes them to the setters. SaveOptionsFile goes the other way, from the
// getters to one element per non-empty value. The table and the writer's list are separate, so a
// new option needs an entry in both.
enum class EValueKind { kPath, kText, kImageName, kTTS, kPointSize, kDPI, kWord, kColor, kBreakWidth };

// One row of the reader's table. The kind decides which member pointer is set: kPath rows carry
// path, the kTTS row carries neither, and the rest carry text.
struct SFileElement {
  const char* name;
  EValueKind kind;
  CFSPath CLumidraxOptionRecord::*path;
  CString CLumidraxOptionRecord::*text;
  const char* const* words;  // kWord only
};

using R = CLumidraxOptionRecord;

// ORDER READER: the order in which an element's name is tested.
const SFileElement kFileElements[] = {
    {"inputdoc", EValueKind::kPath, &R::inputdoc, nullptr, nullptr},
    {"outputdoc", EValueKind::kPath, &R::outputdoc, nullptr, nullptr},
    {"outputtype", EValueKind::kText, nullptr, &R::outputtype, nullptr},
    {"imagefolder", EValueKind::kPath, &R::imagefolder, nullptr, nullptr},
    {"imagename", EValueKind::kImageName, nullptr, &R::imagename, nullptr},
    {"imagetype", EValueKind::kText, nullptr, &R::imagetype, nullptr},
    {"altimg", EValueKind::kText, nullptr, &R::altimg, nullptr},
    {"alttext", EValueKind::kText, nullptr, &R::alttext, nullptr},
    {"speechrulesdir", EValueKind::kText, nullptr, &R::speechrulesdir, nullptr},
    {"speechlang", EValueKind::kText, nullptr, &R::speechlang, nullptr},
    {"tts", EValueKind::kTTS, nullptr, nullptr, nullptr},
    {"speechstyle", EValueKind::kText, nullptr, &R::speechstyle, nullptr},
    {"pointsize", EValueKind::kPointSize, nullptr, &R::pointsize, nullptr},
    {"dpi", EValueKind::kDPI, nullptr, &R::dpi, nullptr},
    {"scriptsatsameheight", EValueKind::kText, nullptr, &R::scriptsatsameheight, nullptr},
    {"useantialias", EValueKind::kWord, nullptr, &R::useantialias, Lumidrax::kAntialiasWords},
    {"bg", EValueKind::kColor, nullptr, &R::bg, nullptr},
    {"fg", EValueKind::kColor, nullptr, &R::fg, nullptr},
    {"breakwidth", EValueKind::kBreakWidth, nullptr, &R::breakwidth, nullptr},
    {"logfile", EValueKind::kPath, &R::logfile, nullptr, nullptr},
    {"fontmetrics", EValueKind::kText, nullptr, &R::fontmetrics, nullptr},
    {"fontconfig", EValueKind::kPath, &R::fontconfig, nullptr, nullptr},
    {"fontinfo", EValueKind::kPath, &R::fontinfo, nullptr, nullptr},
    {"fontencodingsdir", EValueKind::kPath, &R::fontencodingsdir, nullptr, nullptr},
    {"opdict", EValueKind::kPath, &R::opdict, nullptr, nullptr},
    {"basefont", EValueKind::kText, nullptr, &R::basefont, nullptr},
    {"verbosity", EValueKind::kWord, nullptr, &R::verbosity, Lumidrax::kVerbosityWords},
};

void LogFileNameMessage() { LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFileNameCharacters)); }

}  // namespace

// Reads one element into the layer. Names without a row, and empty values other than colours, are
// passed over in silence, and a refused value leaves the field as it was. Cases that reach a break
// share the store at the end; the others return by themselves.
void CLumidraxOptions::ReadOptionElement(CLumidraxOptionRecord& layer, const Ulvo::CHTMLElementNode& element) {
  const SFileElement* row = nullptr;
  for (const SFileElement& candidate : kFileElements) {
    if (element.NameMatches(candidate.name, false)) {
      row = &candidate;
      break;
    }
  }
  CString value;
  bool zeroByte = false;
  if (!row) return;
  // A zero byte is reported under the table's spelling of the name; a value that cannot be read
  // for another reason is dropped without a message.
  if (!Ulvo::GetOptionValue(element, value, &zeroByte)) {
    if (zeroByte) LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFileZeroByte, {row->name}));
    return;
  }
  // An empty colour goes on to ClassifyColor, which decides about it. For the other kinds this
  // check is what lets the break width case take the last character without testing the length.
  if (value.IsEmpty() && row->kind != EValueKind::kColor) return;

  switch (row->kind) {
    case EValueKind::kPath:
      (void)(layer.*row->path).SetFromNative(value);
      return;
    case EValueKind::kText:
      // Stored as read, with no test: even a flag such as altimg is kept as its text.
      layer.*row->text = std::move(value);
      return;
    case EValueKind::kImageName:
      if (Lumidrax::HasFileNameChar(value)) {
        LogFileNameMessage();
        // A refused image name is replaced, not dropped, so the element still overrides a name the
        // layer held before.
        value = "img";
      }
      layer.*row->text = std::move(value);
      return;
    case EValueKind::kTTS:
      // The code always goes to the command-line layer.
      SetTTS(std::move(value));
      // This row has no member pointer, so the case must return before the shared store, which
      // would go through a null one.
      return;
    case EValueKind::kPointSize:
      // The test looks at the number at the front, but the whole text is stored. The negated
      // comparison would also refuse a result that is not a number, which "<= 0" lets through.
      if (!(Ulvo::ReadLeadingDecimal(value) > 0)) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFileBadPointSize, {value.View()}));
        return;
      }
      break;
    case EValueKind::kDPI: {
      // As on the command line: 0 would pass silently to the default, and "72abc" is no number.
      int32_t dpi = 0;
      if (!Ulvo::ReadWholeInteger(value, dpi) || dpi <= 0) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFileBadDPI, {value.View()}));
        return;
      }
      break;
    }
    case EValueKind::kWord:
      // An unknown word is dropped without a message, unlike a bad number or colour.
      if (!Lumidrax::IsOneOfWords(value, row->words)) return;
      break;
    case EValueKind::kColor: {
      int kind = ClassifyColor(value);
      // Kind 2 passes for bg and is refused for fg, the one other colour row. The row is told by
      // its member pointer, not by its name.
      bool transparentCounts = row->text == &CLumidraxOptionRecord::bg;
      if (kind == 0 || (kind == 2 && !transparentCounts)) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFileBadColor, {row->name, value.View()}));
        return;
      }
      break;
    }
    case EValueKind::kBreakWidth: {
      char last = value[value.GetLength() - 1];
      // Something must follow the digits: "300" ends in a digit and is refused, "300px" passes,
      // and "-5px" is refused for its sign.
      if (Ulvo::ReadLeadingInteger(value) < 0 || (last >= '0' && last <= '9')) {
        LogMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFileBadBreakWidth, {value.View()}));
        return;
      }
      break;
    }
  }
  layer.*row->text = std::move(value);
}

// Fills one of the two file layers; any other layer number is refused before the file is parsed.
// True means that the file was parsed, not that its values were accepted. When an element occurs
// twice, the later accepted value replaces the earlier one.
bool CLumidraxOptions::ReadOptionsFile(int layer, CFSPath path, CString* problem) {
  if (layer != kReadIntoUserXML && layer != kReadIntoDefaultXML) return false;
  CLumidraxOptionRecord& record = m_layers[layer == kReadIntoUserXML ? kUserXML : kDefaultXML];
  Ulvo::CHTMLElementNode* root = nullptr;
  // The document holds the tree that root points into, so it must stay in scope until the loop is
  // done.
  auto document = Ulvo::ParseOptionsFile(path, root, problem);
  if (!document) return false;
  for (Ulvo::CHTMLNode* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (const Ulvo::CHTMLElementNode* element = child->AsElement()) ReadOptionElement(record, *element);
  }
  return true;
}

// Answers whether a verbosity was set. The walk ends at the first verbosity element with a known
// word; one with an unknown word is passed over, and a later one can still count. Log files met on
// the way are set without changing the answer.
bool CLumidraxOptions::PreReadOptionsFile(CFSPath path) {
  Ulvo::CHTMLElementNode* root = nullptr;
  auto document = Ulvo::ParseOptionsFile(path, root);
  if (!document) return false;
  for (Ulvo::CHTMLNode* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
    const Ulvo::CHTMLElementNode* element = child->AsElement();
    CString value;
    if (!element) continue;
    if (element->NameMatches("verbosity", false)) {
      if (Ulvo::GetOptionValue(*element, value) && Lumidrax::IsOneOfWords(value, Lumidrax::kVerbosityWords)) {
        SetVerbosity(std::move(value));
        return true;
      }
    } else if (element->NameMatches("logfile", false)) {
      if (Ulvo::GetOptionValue(*element, value) && !value.IsEmpty()) SetLogFile(CFSPath(value.GetText()));
    }
  }
  return false;
}

// Takes its own copy of the value, because the escaping changes it in place. An empty value writes
// no element, so the saved file is silent about that option.
void CLumidraxOptions::AddOptionElement(Ulvo::CHTMLElementNode& parent, const char* name, CString value) {
  if (value.IsEmpty()) return;
  // The markup tree writes text as it stands, so the value is escaped here.
  Ulvo::EscapeMarkup(value);
  Ulvo::CHTMLNode* element = parent.InsertChild(Ulvo::CHTMLElementNode::Create(Ulvo::CHTMLElementNode::kClosed, name));
  element->InsertChild(Ulvo::CHTMLTextNode::Create(value.View()));
}

bool CLumidraxOptions::SaveOptionsFile(CFSPath path) const {
  // An unset path becomes an empty text, which AddOptionElement leaves out, and the text helper
  // does the same for a null pointer. The flag helper gives a word for both states, so "False" is
  // written too.
  auto native = [](const CFSPath& p) { return CString(p.IsSet() ? p.GetTextAfterPrefix() : ""); };
  auto flag = [](bool value) { return CString(value ? "True" : "False"); };
  auto text = [](const char* value) { return CString(value ? value : ""); };

  Ulvo::CHTMLDocumentNode document;
  auto* options = static_cast<Ulvo::CHTMLElementNode*>(
      document.InsertChild(Ulvo::CHTMLElementNode::Create(Ulvo::CHTMLElementNode::kClosed, "options")));
  // ORDER WRITER: the element order of a saved file; overwrite is not saved.
  const std::pair<const char*, CString> values[] = {
      {"inputdoc", native(GetInputDoc())},
      {"outputdoc", native(GetOutputDoc())},
      {"outputtype", GetOutputType()},
      {"altimg", flag(GetAltImg())},
      {"alttext", flag(GetAltText())},
      {"speechlang", text(GetSpeechLang())},
      {"speechrulesdir", text(GetSpeechRulesDir())},
      {"speechstyle", text(GetSpeechStyle())},
      {"tts", GetTTSName()},
      {"imagefolder", native(GetImageFolder())},
      {"imagename", GetImageName()},
      {"imagetype", GetImageType()},
      {"pointsize", Ulvo::FormatFixed(GetPointSize(), 6, 2)},
      {"dpi", Ulvo::FormatInteger(GetDPI())},
      {"scriptsatsameheight", flag(GetScriptsAtSameHeight())},
      {"useantialias", GetUseAntialias()},
      {"bg", GetBackground()},
      {"fg", GetForeground()},
      {"breakwidth", GetBreakWidth()},
      {"basefont", GetBaseFont()},
      {"fontmetrics", flag(GetFontMetrics())},
      {"fontconfig", native(GetFontConfig())},
      {"fontinfo", native(GetFontInfo())},
      {"fontencodingsdir", native(GetFontEncodingsDir())},
      {"opdict", native(GetOpDict())},
      {"logfile", native(GetLogFile())},
      {"verbosity", GetVerbosity()},
  };
  for (const auto& [name, value] : values) AddOptionElement(*options, name, value);
  if (!options->GetFirstChild()) return false;
  return document.WriteFile(path).Succeeded();
}

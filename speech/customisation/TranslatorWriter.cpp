// speech/customisation/TranslatorWriter.cpp: the user translator: the manifest and fixed head,
// the main translator's UI description rules, the character texts, the enabled rule
// references and the customised UI words.

#include "speech/customisation/SpeechFileCreator.h"

#include <functional>
#include <string>
#include <vector>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/customisation/CustomisationText.h"
#include "speech/customisation/RuleSourcePrinter.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"

#include "framework/files/FSPath.h"
#include "framework/files/WholeFile.h"
#include "framework/text/FileStream.h"

using Customisation::AppendRuleIdentifier;
using Customisation::AppendRuleLiteral;
using Customisation::FromUtf8;
using Customisation::WriteText;
using Ulvo::CString;
using Ulvo::CWString;

namespace {

/// name="<escaped value>";\n inside the manifest.
void AppendManifestLine(CWString& out, const char16_t* name, std::u16string_view value) {
  // Only the value is escaped; the name goes in as it is and must already be a plain manifest
  // name.
  out += u"\t";
  out += name;
  out += u"=\"";
  AppendRuleLiteral(out, value);
  out += u"\";\n";
}

bool IsHexCode(std::string_view code) {
  // WriteCharRule puts the code into the source without quotes, so nothing but digits may pass.
  // SetCharText makes the same test for submitted codes; this one also covers compiled codes and
  // direct callers.
  return !code.empty() && code.size() <= 8 && code.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

/// Empty, a path separator, a way up or a control character would put the file elsewhere or
/// give it a name no one can read back; the rule file readers take a backslash for a separator.
bool IsUsableBaseName(const char* baseName) {
  // Has to come first, as a string_view must not be built from a null pointer.
  if (!baseName || !*baseName) return false;
  const std::string_view name(baseName);
  // Two dots are refused anywhere in the name, so "a..b" fails while "a.b" passes.
  if (name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) return false;
  // Taken as unsigned, the bytes of UTF-8 letters are 0x80 or more. As signed values they could be
  // negative, fall below 0x20 and make every non-ASCII name unusable.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

const char16_t kHeadComment[] =
    u"// A user speech translator, written from the choices made on the speech customisation page.\n"
    u"// It stands in for the main translator of its language and uses the same phase I file.\n"
    u"// Writing the page's choices again replaces this file.\n"
    u"\n";

// Opens the outputs section and leaves it open: all that WriteTranslatorBody writes goes inside
// it, and the last line there closes it.
const char16_t kFixedHead[] =
    u"patterns {\n"
    u"}\n"
    u"\n"
    u"rules {\n"
    u"}\n"
    u"\n"
    u"outputs {\n"
    u"\t// copy over the attributes if they exist.  Otherwise, use the default\n"
    u"\tstring => string{text=match.text;};\n"
    u"\n"
    u"\tconcat => concat(*);\n"
    u"\n"
    u"\t// pass along any string nodes\n"
    u"\tbookmark => bookmark{data=match.data;};\n"
    u"\tpause => pause{ms=match.ms;};\n"
    u"\tpitch => pitch{change=match.change;};\n"
    u"\trate => rate{speed=match.speed;};\n"
    u"\tvolume => volume{level=match.level;};\n";

// Has to follow the rules for single codes, because its second rule has no condition and is meant
// for whatever they leave over. Codes below 128 are spoken as themselves; others get their
// character name, or "unknown character" if that is empty.
const char16_t kCharTail[] =
    u"\n\n\n//  default if unknown char -- say its Unicode name if not ASCII\n"
    u"char ? (unicode < 128)\n"
    u"  => string{ text=toStr(\"\", unicode); };\n"
    u"char\n"
    u"  => string{text=char_name(unicode) != \"\" ? char_name(unicode) : \"unknown character\";};\n";

/// The main translator's included files, at the head of the char rules as in the main file:
/// they hold what cannot be copied from the compiled rules (context and range char rules,
/// silent characters, token rules). A file beside the written one goes in by its name, so the
/// pair can move together; any other by its full path.
void WriteIncludes(Ulvo::CStream& stream, const CSpeechPass& pass, const Ulvo::CFSPath& written) {
  Ulvo::CFSPath writtenFolder;
  if (written.GetPart(Ulvo::kPartFolder, writtenFolder).Failed()) return;
  const std::vector<CString>& sources = pass.GetSourceFiles();
  // Starts at 1 because the first source file is the main file itself, whose rules are copied or
  // rewritten rather than included.
  for (size_t i = 1; i < sources.size(); ++i) {
    const Ulvo::CFSPath included(sources[i].GetText());
    Ulvo::CFSPath includedFolder;
    CString name;
    // `name` is filled only if the folders match, and is used only when all three steps succeed.
    // With the new file in /r/en, /r/en/chars.tdl is included as "chars.tdl" and
    // /r/common/chars.tdl by its full path.
    const bool beside = included.GetPart(Ulvo::kPartFolder, includedFolder).Succeeded() &&
                        includedFolder == writtenFolder &&
                        included.GetPartText(Ulvo::kPartFileName, name).Succeeded();
    CWString line = u"#include \"";
    AppendRuleLiteral(line, FromUtf8(beside ? name.GetText() : sources[i].GetText()).View());
    line += u"\"\n";
    WriteText(stream, line);
  }
}

/// Everything of the file behind the header.
void WriteTranslatorBody(Ulvo::CStream& stream, const Ulvo::CVarList& variables, const Ulvo::CFSPath& written) {
  // All fields are sorted before anything is written, since the groups decide which compiled rules
  // are copied and the submitted character texts which compiled ones are used.
  CSpeechFileCreator::RuleSortingVisitor visitor;
  variables.Visit(visitor);

  CSpeechFileCreator::CCharTexts compiledChars;
  CSpeechProgram* program = GetSpeechProgram();
  const CSpeechPass* pass = program ? program->GetPass(2) : nullptr;
  // The passes are taken as they stand: a pass that never compiled contributes nothing.
  if (const Ulvo::CRuleProgram* rules = pass ? pass->GetProgram() : nullptr) {
    for (const char16_t* name : {u"UITemplate", u"CharactersTab", u"Headings"}) {
      Customisation::PrintNamedRuleSources(*rules, name, stream);
    }
    CSpeechProgram::CollectCharRuleTexts(pass, compiledChars);
    std::vector<CWString> compiledRefs;
    CSpeechProgram::CollectUIWordRuleRefs(pass, compiledRefs);
    std::vector<CString> uncustomized;
    // A compiled UI word rule is copied only if its reference has no submitted group;
    // WriteUIWordRule writes the others anew. The match is on the rule reference alone, so one
    // submitted word replaces the compiled rules for all words of that reference.
    CSpeechFileCreator::FindUncustomizedRuleRefs(compiledRefs, visitor.GetGroups(), uncustomized);
    for (const CString& ref : uncustomized) Customisation::PrintUIWordRuleSources(*rules, FromUtf8(ref.GetText()), stream);
    WriteIncludes(stream, *pass, written);
  }

  // A copy, since the visitor gives out its map as const and the merge adds to it.
  CSpeechFileCreator::CCharMap chars = visitor.GetCharTexts();
  CSpeechFileCreator::MergeCharTexts(chars, compiledChars);
  CSpeechFileCreator::WriteCharRules(stream, chars);

  stream.WriteWString(u"RuleRefValues => values{\n");
  // Only enabled references are listed. Browsers do not submit an unticked checkbox, so a disabled
  // reference is simply absent here.
  for (const CString& ref : visitor.GetEnabled()) CSpeechFileCreator::WriteRuleRefValue(stream, ref.GetText(), true);
  stream.WriteWString(u"\t};\n\n");

  // Groups come out in byte order of their keys, not in order of submission; inside a group the
  // inputs keep their submission order.
  for (const auto& [key, group] : visitor.GetGroups()) CSpeechFileCreator::WriteUIWordRule(stream, group);
  stream.WriteWString(u"}\n");
}

/// Writes through a fresh sibling that replaces `path` only once it is complete, so a failed
/// write never leaves a half file in the rules folder.
bool WriteReplacing(const Ulvo::CFSPath& path, const std::function<void(Ulvo::CStream&)>& write) {
  Ulvo::CSiblingTemporary temporary;
  if (temporary.Create(path, "tmp", Ulvo::CStream::kWriteOnly).Failed()) return false;
  Ulvo::CFileStream& stream = temporary.GetStream();
  // Returning before Commit leaves an existing file at `path` as it was.
  if (!stream.SetTextEncoding(Ulvo::CStream::kUtf8)) return false;
  // The callback returns nothing, so a failure while writing can show only in the result of
  // Commit.
  write(stream);
  return temporary.Commit(path).Succeeded();
}

}  // namespace

bool CSpeechFileCreator::CreateTranslator(const Ulvo::CVarList& variables, const char* baseName, Ulvo::CFSPath& folder) {
  // Comes before the checks, so the catalogue is marked as changed even when the name is refused
  // or the write fails.
  MarkCatalogueChanged();
  if (!IsUsableBaseName(baseName)) return false;
  // Without the phase I pass there is no manifest or head, and the rest would not compile.
  CSpeechProgram* program = GetSpeechProgram();
  if (!program || !program->GetPass(1)) return false;
  CString fileName(baseName);
  fileName += ".tdl";
  // From here on `folder` names the file, also when writing fails later. WriteIncludes needs this
  // full path to tell which includes lie beside it.
  if (folder.AppendComponent(fileName.GetText()).Failed()) return false;
  // Capturing by reference is sound because WriteReplacing runs the callback before it returns.
  // The header has to come first, as it opens the section the body fills.
  return WriteReplacing(folder, [&](Ulvo::CStream& stream) {
    WriteTranslatorHeader(stream, baseName);
    WriteTranslatorBody(stream, variables, folder);
  });
}

void CSpeechFileCreator::WriteTranslatorHeader(Ulvo::CStream& stream, const char* baseName) {
  CSpeechProgram* program = GetSpeechProgram();
  const CSpeechPass* phaseI = program ? program->GetPass(1) : nullptr;
  if (!phaseI) return;
  const CWString name = FromUtf8(baseName);
  const CWString isoLanguage = FromUtf8(program->GetIsoLanguage().GetText());
  CWString text = u"manifest{\n";
  // No "name": the word is the speech function name(), which the manifest cannot assign.
  AppendManifestLine(text, u"description", name.View());
  AppendManifestLine(text, u"isoLanguage", isoLanguage.View());
  AppendManifestLine(text, u"language", program->GetLanguage().View());
  // Written directly rather than through AppendManifestLine, which would turn the truth values
  // into quoted strings.
  text += u"\tsystemRule=false;\n\tdisplay=true;\n";
  AppendManifestLine(text, u"phaseIFile", FromUtf8(phaseI->GetName().GetText()).View());
  // The catalogue offers a rule set by its style.
  AppendManifestLine(text, u"speechStyle", name.View());
  text += u"\tlog_rule_firings = true;\t// write each firing to the log\n"
          u"\tlog_tree_on_error = true;\t// on an error, write the contents of the parse tree to the log\n"
          u"\tlog_tree_after_firing = 1;\t// write the tree to the log after firing #nnn\n"
          u"\tlog_tree_full = true;\n"
          u"\t}\n\t\n";
  text += kHeadComment;
  text += kFixedHead;
  WriteText(stream, text);
}

void CSpeechFileCreator::WriteCharRules(Ulvo::CStream& stream, const CCharMap& chars) {
  // The map orders codes as text, so "10000" comes before "2200". This does no harm, as each rule
  // tests for one exact code.
  for (const auto& [code, text] : chars) WriteCharRule(stream, code.GetText(), text.GetText());
  stream.WriteWString(kCharTail);
}

void CSpeechFileCreator::WriteCharRule(Ulvo::CStream& stream, const char* code, const char* text) {
  // A null or malformed code writes nothing. "002B" with the text "plus" gives: char ? (unicode ==
  // 0x002B) => string{text="plus";};
  if (!code || !IsHexCode(code)) return;
  CWString rule = u"char ? (unicode == 0x";
  rule += FromUtf8(code);
  rule += u") => string{text=\"";
  AppendRuleLiteral(rule, FromUtf8(text).View());
  rule += u"\";};\n";
  WriteText(stream, rule);
}

void CSpeechFileCreator::WriteAssignment(Ulvo::CStream& stream, std::u16string_view name, std::u16string_view value,
                                         bool quoted) {
  CWString text;
  AppendRuleIdentifier(text, name);
  text += u"=";
  if (quoted) {
    text += u"\"";
    AppendRuleLiteral(text, value);
    text += u"\"";
  } else {
    // An unquoted value becomes rule source as it stands, so the caller must vouch for it. The
    // callers here pass "true", "false" or a test that IsSingleValueExpression has accepted.
    text.Append(value.data(), static_cast<int>(value.size()));
  }
  text += u"; ";
  WriteText(stream, text);
}

void CSpeechFileCreator::WriteRuleRefValue(Ulvo::CStream& stream, const char* reference, bool enabled) {
  if (!reference || !*reference) return;
  stream.WriteWString(u"\t");
  WriteAssignment(stream, FromUtf8(reference).View(), enabled ? u"true" : u"false", false);
  stream.WriteWString(u"\n");
}

void CSpeechFileCreator::WriteUIWordRule(Ulvo::CStream& stream, const CGroup& records) {
  // Only inputs have a head; anything else would leave its closing parenthesis unopened.
  std::vector<const RuleRecord*> inputs;
  for (const RuleRecord& record : records) {
    if (record.IsText() || record.IsLink()) inputs.push_back(&record);
  }
  CWString text;
  if (!records.empty()) {
    text += u"UIWord?(ruleRef==\"";
    // The first record can speak for the whole group, because AddToGroup puts records together
    // only if their ruleRef and wordRef agree. With "Frac_Simple" and "num" the head is
    // UIWord?(ruleRef=="Frac_Simple"&& wordRef=="num"); an empty word leaves out the second
    // comparison.
    AppendRuleLiteral(text, FromUtf8(records.front().ruleRef.GetText()).View());
    text += u"\"";
    if (!records.front().wordRef.IsEmpty()) {
      text += u"&& wordRef==\"";
      AppendRuleLiteral(text, FromUtf8(records.front().wordRef.GetText()).View());
      text += u"\"";
    }
    text += u")\n => struct(\n";
  }
  WriteText(stream, text);
  // True while the last input written was a link. A run of links stays together and is closed by
  // one UIInputNewline, either before the next text input or after the loop: link, link, text
  // gives UIInputLink, UIInputLink, UIInputNewline, UIInput.
  bool linkOpen = false;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const RuleRecord& record = *inputs[i];
    if (record.IsText()) {
      if (linkOpen) stream.WriteWString(u"\t\tUIInputNewline,\n");
      linkOpen = false;
      stream.WriteWString(u"\t\tUIInput(");
    } else {
      stream.WriteWString(u"\t\tUIInputLink(");
      linkOpen = true;
    }
    // Each value becomes a string child of the input, with a comma after all but the last, as the
    // list must not end in one.
    for (size_t v = 0; v < record.values.size(); ++v) {
      stream.WriteWString(u"\n\t\t\tstring{");
      WriteAssignment(stream, u"text", FromUtf8(record.values[v].GetText()).View(), true);
      stream.WriteWString(v + 1 < record.values.size() ? u"}," : u"}");
    }
    stream.WriteWString(u"\n\t\t){");
    // ruleRef and wordRef are written even when empty, while the two input references are left out
    // if they have no text.
    WriteAssignment(stream, u"ruleRef", FromUtf8(record.ruleRef.GetText()).View(), true);
    WriteAssignment(stream, u"wordRef", FromUtf8(record.wordRef.GetText()).View(), true);
    if (!record.inputRef.IsEmpty()) {
      WriteAssignment(stream, u"inputRef", FromUtf8(record.inputRef.GetText()).View(), true);
    }
    if (!record.inputLinkRef.IsEmpty()) {
      WriteAssignment(stream, u"inputLinkRef", FromUtf8(record.inputLinkRef.GetText()).View(), true);
    }
    const CWString test = FromUtf8(record.test.GetText());
    // The test is used twice: quoted, as text that can be shown again, and unquoted, as an
    // expression that is evaluated. "a==1" gives test="a==1"; testIsTrue=a==1; and so it must be
    // one expression that cannot end the assignment. Any other test is dropped, but its input
    // stays.
    if (!test.IsEmpty() && IsSingleValueExpression(test)) {
      WriteAssignment(stream, u"test", test.View(), true);
      WriteAssignment(stream, u"testIsTrue", test.View(), false);
    }
    stream.WriteWString(i + 1 < inputs.size() ? u"},\n" : u"}\n");
  }
  // The comma comes first here because the last input was written without one; inside the loop it
  // comes last because an input always follows.
  if (linkOpen) stream.WriteWString(u"\t\t,UIInputNewline\n");
  stream.WriteWString(u"     );\n\n");
}

void CSpeechFileCreator::FindUncustomizedRuleRefs(const std::vector<CWString>& compiled, const CGroupMap& groups,
                                                  std::vector<CString>& uncustomized) {
  for (const CWString& wide : compiled) {
    CString ref;
    ref.AssignWide(wide.GetText(), wide.GetLength());
    bool customized = false;
    for (const auto& [key, group] : groups) {
      const std::string_view view = key.View();
      // The key "Frac_Simple___num" is compared as "Frac_Simple". Without a separator, find
      // returns npos and substr yields the whole key.
      if (view.substr(0, view.find("___")) == ref.View()) {
        customized = true;
        break;
      }
    }
    if (!customized) uncustomized.push_back(ref);
  }
}

void CSpeechFileCreator::MergeCharTexts(CCharMap& chars, const CCharTexts& compiled) {
  for (const auto& [wideCode, wideText] : compiled) {
    CString code;
    code.AssignWide(wideCode.GetText(), wideCode.GetLength());
    // A code already in the map keeps its submitted text, even an empty one. The test works
    // because both sides write codes in upper case with at least four digits.
    if (chars.count(code)) continue;
    CString text;
    text.AssignWide(wideText.GetText(), wideText.GetLength());
    chars.emplace(code, text);
  }
}

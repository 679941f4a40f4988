// speech/customisation/PageRows.cpp: the UI template tabs of the customisation page: a tab's
// opening, a heading's two rows and a rule's two rows with the speech of its example.

#include "speech/customisation/SpeechFileCreator.h"

#include "speech/customisation/CustomisationText.h"
#include "speech/input/SpeechInputTree.h"
#include "speech/program/SpeechProgram.h"

#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"
#include "rules/values/RuleValue.h"

#include "renderer/equation/MathMLEquation.h"
#include "renderer/records/RenderOptions.h"
#include "mathml/tree/MathNode.h"
#include "framework/files/FSPath.h"
#include "framework/text/Stream.h"

using Customisation::AppendHtml;
using Customisation::AppendJavaScriptInAttribute;
using Customisation::AttributeText;
using Customisation::SupportFileText;
using Customisation::WriteText;
using Ulvo::CAttrTreeNode;
using Ulvo::CWString;

namespace {

/// Replaces every `from` by `to`, going on behind each inserted text.
void ReplaceAll(CWString& text, std::u16string_view from, const CWString& to) {
  // The result is built apart from the text because rest is a view into it; the text is assigned
  // only when the view is no longer needed. An empty search text would match at 0 without end, so
  // callers must pass a non-empty one.
  CWString result;
  std::u16string_view rest = text.View();
  for (size_t at = rest.find(from); at != std::u16string_view::npos; at = rest.find(from)) {
    result.Append(rest.data(), static_cast<int>(at));
    result += to;
    rest.remove_prefix(at + from.size());
  }
  result.Append(rest.data(), static_cast<int>(rest.size()));
  text = result;
}

}  // namespace

// Opens a div and a table that WriteTabEnd closes, so the two calls must come in pairs with the
// rows between them. The div's id comes from MakeElementId, as does the link target in
// WriteTabItem; both must be formed alike for the tab link to find its div.
void CSpeechFileCreator::WriteTabStart(Ulvo::CStream& stream, const CAttrTreeNode& tab) {
  const CWString name = AttributeText(tab, u"tab");
  CWString text = u"<div id=\"";
  AppendHtml(text, MakeElementId(name).View());
  text += u"\">\n<h2>";
  AppendHtml(text, name.View());
  text += u"</h2>\n<p>\n\n<table cellspacing=\"0\" width=\"95%\" border=\"0\">\n";
  WriteText(stream, text);
}

// The group title spans five columns: rule name, checkbox, example, speak button and speech. The
// example caption takes two of them, so four header cells cover the same width. A column added
// here must be added in WriteRuleRows too.
void CSpeechFileCreator::WriteHeadingRows(Ulvo::CStream& stream, const CAttrTreeNode& heading,
                                          const CAttrTreeNode& headings) {
  CWString text = u"<tr><th class=\"GroupName\" align=\"left\" colspan=\"5\">";
  AppendHtml(text, AttributeText(heading, u"heading").View());
  text += u"</th></tr>\n<tr>\n\t<th scope=\"col\" class=\"RuleNameHeader\">";
  AppendHtml(text, AttributeText(headings, u"ruleName").View());
  text += u"</th>\n\t<th class=\"EnabledHeader\">&nbsp;</th>\n\t<th class=\"ExampleHeader\" colspan='2'>";
  AppendHtml(text, AttributeText(headings, u"example").View());
  text += u"</th>\n\t<th class=\"SpeechStringHeader\">";
  AppendHtml(text, AttributeText(headings, u"speech").View());
  text += u"</th>\n</tr>\n";
  WriteText(stream, text);
}

// Writes a visible row and, below it, a hidden one with the description. The index only chooses
// the look: 0, 2, 4 get the even classes and 1, 3, 5 the odd ones.
void CSpeechFileCreator::WriteRuleRows(Ulvo::CStream& stream, const CAttrTreeNode& rule, const CAttrTreeNode& globals,
                                       const CAttrTreeNode& headings, int index, const Ulvo::CFSPath& supportFolder) {
  const CWString ruleRef = AttributeText(rule, u"ruleRef");
  CWString example = AttributeText(rule, u"example");
  // Done before the example is used anywhere, so the shown formula, the SubmitForm argument and
  // the input of ComputeExampleSpeech all carry the same prefix.
  AddMathPrefix(example, u"m");
  // Drops the first three characters of the reference; an eleven-character one leaves an id of
  // eight. With three or fewer characters the id is empty, which also keeps the pointer inside the
  // text.
  const CWString elementId = ruleRef.GetLength() > 3 ? CWString(ruleRef.GetText() + 3) : CWString();
  CWString shownName;
  // A ruleName that is present but empty is kept; only a missing one falls back to the id.
  if (!rule.GetStringAttribute(u"ruleName", shownName)) shownName = elementId;
  const bool even = index % 2 == 0;
  const char16_t* cellClass = even ? u"" : u" class=\"alt\" ";
  const CWString icon = SupportFileText(supportFolder, "text_loudspeaker.png");

  CWString text = u"<tr>\n";
  text += even ? u"\t<td class=\"RuleNameEven\"><a href=\"#\" class=\"RuleDescriptionLink\" id=\""
               : u"\t<td class=\"RuleNameOdd\"><a href=\"#\" class=\"RuleDescriptionLink\" id=\"";
  AppendHtml(text, elementId.View());
  text += u"\">";
  AppendHtml(text, shownName.View());
  text += u"</a></td>\n";
  text += u"<td";
  text += cellClass;
  // The mere presence of the attribute removes the checkbox, whatever its value. The cell is still
  // written so that the columns stay aligned.
  if (rule.FindAttribute(u"checkboxAlwaysEnabled")) {
    text += u">&nbsp;</td>\n";
  } else {
    text += u"><input class=\"checkbox\" type=\"checkbox\" name=\"checkbox___";
    // The field name carries the full reference, not the shortened id, so a submitted form can be
    // matched to the rule.
    AppendHtml(text, ruleRef.View());
    text += u"\" value=\"checkbox\"";
    // Checked when the globals have an attribute named like the reference; its value is not looked
    // at.
    if (globals.FindAttribute(ruleRef.GetText())) text += u" checked=\"checked\" ";
    text += u"/></td>\n";
  }
  text += even ? u"<td class=\"ExampleEven\">" : u"<td class=\"ExampleOdd\">";
  AppendHtml(text, example.View());
  text += u"</td>\n<td ";
  text += even ? u"class=\"SpeakEven\" " : u"class=\"SpeakOdd\" ";
  text += u"><input onClick=\"SubmitForm('";
  // The example sits in a single-quoted script string inside a double-quoted attribute, so it
  // needs both escapes; AppendHtml alone would leave an apostrophe that ends the string.
  AppendJavaScriptInAttribute(text, example.View());
  text += u"');return false;\" alt=\"";
  AppendHtml(text, AttributeText(headings, u"speak").View());
  text += u"\" type=\"image\" src=\"file://";
  AppendHtml(text, icon.View());
  text += u"\" value=\"Speak\" /> </td>\n<td ";
  text += cellClass;
  text += u">";
  // The speech string is markup by design: the rules write HTML for the page.
  text += ComputeExampleSpeech(example, ruleRef);
  text += u"</td>\n</tr>\n<tr>\n\t<td";
  text += even ? u" class=\"RuleDescription\" " : u" class=\"AltRuleDescription\" ";
  text += u" colspan=\"5\" style=\"display:none;\" id=\"";
  AppendHtml(text, elementId.View());
  text += u"\">";
  AppendHtml(text, AttributeText(rule, u"description").View());
  text += u"</td></tr>\n";
  WriteText(stream, text);
}

void CSpeechFileCreator::WriteTabEnd(Ulvo::CStream& stream) { stream.WriteWString(u"</table>\n</p>\n</div>\n\n"); }

// Replaces spaces, which an HTML id may not contain: "Large Operators" gives "Large_Operators".
// Other characters stay, so callers still escape the result.
CWString CSpeechFileCreator::MakeElementId(const CWString& text) {
  CWString id;
  for (char16_t c : text.View()) id += c == u' ' ? u'_' : c;
  return id;
}

// Puts the namespace prefix on MathML tags by plain text replacement: with "m", <mi>x</mi> becomes
// <m:mi>x</m:mi>. The page head binds that prefix to the MathML namespace.
void CSpeechFileCreator::AddMathPrefix(CWString& example, const char16_t* prefix) {
  const CWString p = prefix ? prefix : u"";
  // Captures the prefix by reference, which is valid because the lambda is used only within this
  // call.
  auto tag = [&p](const char16_t* open, const char16_t* name) {
    CWString replaced = open;
    replaced += p;
    replaced += name;
    return replaced;
  };
  // The slash keeps "<m" from matching a closing tag, so opening and closing tags need separate
  // passes and neither touches the other's matches.
  ReplaceAll(example, u"<m", tag(u"<", u":m"));
  ReplaceAll(example, u"<none", tag(u"<", u":none"));
  ReplaceAll(example, u"</m", tag(u"</", u":m"));
}

// Runs the speech program on one example and returns its text. Without a program, or when the
// options or the MathML are refused, the result is empty and the row gets an empty speech cell.
CWString CSpeechFileCreator::ComputeExampleSpeech(const CWString& example, const CWString& ruleRef) {
  CSpeechProgram* program = GetSpeechProgram();
  if (!program) return CWString();
  CMathMLEquation equation;
  const CRenderOptions options(u"Arial", 12, 0, u"0px");
  if (FAILED(equation.SetOptions(&options))) return CWString();
  BSTR text = SysAllocStringLen(example.GetText(), static_cast<UINT>(example.GetLength()));
  const HRESULT loaded = equation.SetMathML(text);
  // Freed before the outcome is tested, so that the early return does not leak the string.
  SysFreeString(text);
  if (FAILED(loaded) || !equation.GetMathMLRoot()) return CWString();
  CAttrTreeNode globals(u"globals");
  // Tells the passes which rule the example belongs to; the globals are made afresh for each
  // example, so nothing carries over from one row to the next.
  globals.SetStringAttribute(u"ruleRefValue", ruleRef.GetText());
  globals.SetStringAttribute(u"tts_type", u"HTML");
  Ulvo::CRuleValue flag;
  flag.SetBoolean(false);
  globals.SetAttributeValue(u"needs_bookmarks", flag);
  return program->RunPasses(ConvertMathMLToSpeechTree(equation.GetMathMLRoot(), true), globals);
}

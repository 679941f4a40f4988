// speech/customisation/PageWriter.cpp: the customisation page: the five sets read from pass 2,
// the head with the character speech script and the hidden form fields, the tab list and the
// character tab; the UI template tabs are written by PageRows.cpp.

#include "speech/customisation/SpeechFileCreator.h"

#include <cstdio>

#include "speech/customisation/CustomisationText.h"
#include "speech/program/SpeechProgram.h"

#include "rules/tree/AttrTreeNode.h"

#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/FileStream.h"
#include "platform/FileSystem.h"

using Customisation::AppendHtml;
using Customisation::AppendJavaScript;
using Customisation::AppendJavaScriptInAttribute;
using Customisation::AttributeText;
using Customisation::FromUtf8;
using Customisation::SupportFileText;
using Customisation::WriteText;
using Ulvo::CAttrTreeNode;
using Ulvo::CWString;

namespace {

// Builds the customisation page as an HTML file in the temp folder and returns its URL.
// CreateCustomizationPage compiles the speech program, gathers five sets of values from pass 2 and
// hands them to WritePage, which writes head, tab list, character tab and template tabs in the
// order they stand in the document. The pieces leave elements open for later ones to close, so
// their order is fixed. Texts from the rules are escaped for the place they land in. Any failure
// in opening, writing or closing gives an empty URL.
const char16_t kFormStart[] =
    u"<div id='footer'>\n"
    u"\t\t<p align='center'>\n"
    u"\t\t<input onClick='SubmitForm(\"Save\");' type='submit' value='Save'/>\n"
    u"\t\t<input onClick='SubmitForm(\"Apply\");' type='submit' value='Apply'/>\n"
    u"\t\t<input onClick='SubmitForm(\"Cancel\");' type='submit' value='Cancel'/>\n"
    u"\t\t</p>\n"
    u"</div>\n"
    u"<div id='content'>\n"
    u"<form id='form' name='MainForm' method='post' action=''>\n"
    u"<input type='hidden' name='ChangedCount' value='0'/><div id='ChangedFields'></div>\n"
    u"<input type='hidden' name='SubmitType' />\n"
    u"<input type='hidden' name='changed' value='false' />\n"
    u"<input type='hidden' name='Filename' value='";

/// Everything between the two fixed ends, from the five sets.
void WritePage(Ulvo::CStream& stream, const CAttrTreeNode& templates, const CAttrTreeNode& headings,
               const CAttrTreeNode& charHeadings, const CAttrTreeNode& globals, const CSpeechFileCreator::CCharTexts& chars,
               const Ulvo::CFSPath& supportFolder, int currentTab) {
  // The head also opens the body, the content div and the form; the last write of this function
  // closes them again.
  CSpeechFileCreator::WritePageHead(stream, chars, charHeadings, supportFolder, currentTab);
  CSpeechFileCreator::WriteTabList(stream, charHeadings, templates, currentTab);
  CSpeechFileCreator::WriteCharacterTab(stream, charHeadings, supportFolder);
  for (int t = 0; t < templates.GetChildCount(); ++t) {
    const CAttrTreeNode* tab = templates.GetChild(t);
    // Children of other names are passed over. WriteTabList applies the same test, so each link it
    // writes has a div here.
    if (tab->GetName() != u"tab") continue;
    CSpeechFileCreator::WriteTabStart(stream, *tab);
    for (int h = 0; h < tab->GetChildCount(); ++h) {
      const CAttrTreeNode* heading = tab->GetChild(h);
      if (heading->GetName() != u"heading") continue;
      CSpeechFileCreator::WriteHeadingRows(stream, *heading, headings);
      // Starts again for each heading and counts only the rules, so shading begins with the even
      // style under every heading and other nodes do not disturb the alternation.
      int index = 0;
      for (int r = 0; r < heading->GetChildCount(); ++r) {
        const CAttrTreeNode* rule = heading->GetChild(r);
        if (rule->GetName() == u"rule") CSpeechFileCreator::WriteRuleRows(stream, *rule, globals, headings, index++, supportFolder);
      }
    }
    CSpeechFileCreator::WriteTabEnd(stream);
  }
  stream.WriteWString(u"</form></div></body></html>");
}

}  // namespace

Ulvo::CString CSpeechFileCreator::CreateCustomizationPage(const Ulvo::CFSPath& supportFolder, int currentTab) {
  Ulvo::CFSPath page;
  if (Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderTemp, page).Failed() ||
      page.AppendComponent("SpeechCustomization.html").Failed()) {
    return Ulvo::CString();
  }
  // Filled only if there is a program with a pass 2; otherwise they stay empty and the page is
  // still written, with the character tab but no template tabs.
  CAttrTreeNode templates(u"UITemplates");
  CAttrTreeNode headings(u"Headings");
  CAttrTreeNode charHeadings(u"CharacterHeadings");
  CAttrTreeNode globals(u"Globals");
  CCharTexts chars;
  if (CSpeechProgram* program = GetSpeechProgram()) {
    // Comes before the pass is fetched, since the sets are read from the compiled rules.
    program->CompileAll();
    if (const CSpeechPass* pass = program->GetPass(2)) {
      CSpeechProgram::BuildUITemplateTree(pass, templates);
      CSpeechProgram::CollectHeadingValues(pass, headings);
      CSpeechProgram::CollectCharactersTabValues(pass, charHeadings);
      CSpeechProgram::CollectRuleRefValues(pass, globals);
      CSpeechProgram::CollectCharRuleTexts(pass, chars);
    }
  }

  const char* native = page.GetTextAfterPrefix();
  std::FILE* file = nullptr;
  if (Platform::OpenPrivateFile(native, file) != 0) return Ulvo::CString();
  bool written = false;
  {
    Ulvo::CFileStream stream(file, Ulvo::CStream::kWriteOnly);
    // The encoding is set before the first write, because the head declares the page as UTF-8. If
    // it cannot be set, nothing is written and the file is removed below.
    written = stream.SetTextEncoding(Ulvo::CStream::kUtf8);
    if (written) WritePage(stream, templates, headings, charHeadings, globals, chars, supportFolder, currentTab);
    // Flushed inside the block, so that the stream has delivered its data and is gone before the
    // FILE under it is closed.
    written = written && !stream.IsFailed() && stream.Flush();
  }
  // fclose stands first so that it runs even when writing has failed; with the operands swapped, a
  // failure would skip it and leave the file open. Its own result counts too, since the last data
  // may fail to reach the disk only then.
  written = std::fclose(file) == 0 && written;
  Ulvo::CString url;
  if (!written || page.GetFileURL(url).Failed()) {
    (void)Ulvo::GetLocalFileSystem().DeleteFile(page, true);
    return Ulvo::CString();
  }
  return url;
}

void CSpeechFileCreator::WritePageHead(Ulvo::CStream& stream, const CCharTexts& chars,
                                       const CAttrTreeNode& charHeadings, const Ulvo::CFSPath& supportFolder,
                                       int currentTab) {
  stream.WriteWString(
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html xmlns:m="
      u"\"http://www.w3.org/1998/Math/MathML\""
      u">\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
      u"<title>Speech Rule Customization</title>\n\n");
  WriteSpeechStringsScript(stream, chars, charHeadings);
  WriteStyleSheetLink(stream, supportFolder, "SpeechRules.css");
  // jQuery is loaded before ui.tabs.js, which builds on it.
  WriteScriptLink(stream, supportFolder, "jquery.js");
  WriteStyleSheetLink(stream, supportFolder, "ui.tabs.css");
  WriteScriptLink(stream, supportFolder, "ui.tabs.js");
  WriteScriptLink(stream, supportFolder, "SpeechRules.js");
  // The object's id is named again by the import instruction, which ties the "m" elements to this
  // control. The examples get the same prefix from AddMathPrefix.
  stream.WriteWString(u"<object id=\"Sondrel\" classid=\"clsid:");
  WriteText(stream, FromUtf8(kBrowserControlClassId));
  stream.WriteWString(u"\"></object>\n<?import namespace=\"m\" implementation=\"#Sondrel\" ?>\n\r</head>\n<body>\n");
  // The form text ends inside the single-quoted value of Filename. The pass name has to follow at
  // once, and the first characters added after it close the quote.
  stream.WriteWString(kFormStart);

  CSpeechProgram* program = GetSpeechProgram();
  const CSpeechPass* pass = program ? program->GetPass(2) : nullptr;
  CWString fields;
  // Here the apostrophe is escaped as well, because the attribute is single-quoted; a name such as
  // it's would otherwise end the value early.
  if (pass) AppendHtml(fields, FromUtf8(pass->GetName().GetText()).View(), true);
  fields += u"'/>\n<input type='hidden' name='SystemRule' value='";
  // Without a pass the field says false and Filename stays empty.
  fields += pass && pass->GetManifestFlag(u"systemRule") ? u"true" : u"false";
  fields += u"'/>\n";
  // Holds the tab open at the start; the onclick that WriteTabItem puts on each tab link
  // overwrites it, so that the form submits the tab last chosen.
  fields.AppendFormat(u"<input type='hidden' name='CurrentTab' value='%d'/>\n", currentTab);
  WriteText(stream, fields);
}

// Writes a script with two parts: a table of speech texts keyed by character code text, and a
// function that returns the header row for a result table.
void CSpeechFileCreator::WriteSpeechStringsScript(Ulvo::CStream& stream, const CCharTexts& chars,
                                                  const CAttrTreeNode& charHeadings) {
  CWString text = u"<script>\nvar speechStrings = new Array(3000);\n\n";
  int count = 0;
  for (const auto& [code, speech] : chars) {
    text += u"speechStrings['";
    // The default form of AppendJavaScript is used, which also breaks up "</", since this text
    // stands within a script element.
    AppendJavaScript(text, code.View());
    text += u"']=\"";
    AppendJavaScript(text, speech.View());
    text += u"\";";
    // Breaks the line after entries 1, 16, 31 and so on, because the count is tested before it is
    // raised.
    if (count++ % 15 == 0) text += u"\n";
  }
  text += u"\nfunction CreateTableHeaders()\n{\treturn \"<tr class='SectionHeader'><th width='40'>";
  // The captions become markup when the script's text is inserted: escaped for both.
  auto caption = [&text, &charHeadings](const char16_t* name) {
    CWString html;
    AppendHtml(html, AttributeText(charHeadings, name).View(), true);
    // A caption such as R&D is first made R&amp;D, which the script escape leaves alone, so the
    // inserted header row shows the ampersand as text.
    AppendJavaScript(text, html.View());
  };
  caption(u"unicode");
  text += u"</th><th width='50'>";
  caption(u"character");
  text += u"</th><th>";
  caption(u"speech");
  text += u"</th></tr>\";\n}\n\n</script>\n";
  WriteText(stream, text);
}

void CSpeechFileCreator::WriteStyleSheetLink(Ulvo::CStream& stream, const Ulvo::CFSPath& supportFolder,
                                             const char* fileName) {
  CWString text = u"<LINK REL=\"stylesheet\" HREF=\"file://";
  AppendHtml(text, SupportFileText(supportFolder, fileName).View());
  text += u"\" TYPE=\"text/css\" MEDIA=\"screen\"></LINK>\n";
  WriteText(stream, text);
}

void CSpeechFileCreator::WriteScriptLink(Ulvo::CStream& stream, const Ulvo::CFSPath& supportFolder, const char* fileName) {
  CWString text = u"<script type=\"text/javascript\" src=\"file://";
  AppendHtml(text, SupportFileText(supportFolder, fileName).View());
  text += u"\"></script>\n";
  WriteText(stream, text);
}

// Number 0 is the character tab; the template tabs follow from 1 in tree order. The numbers must
// agree with currentTab, which selects the item marked here.
void CSpeechFileCreator::WriteTabList(Ulvo::CStream& stream, const CAttrTreeNode& charHeadings,
                                      const CAttrTreeNode& templates, int currentTab) {
  stream.WriteWString(u"\n<ul>");
  WriteTabItem(stream, AttributeText(charHeadings, u"tabName"), 0, currentTab == 0);
  int index = 0;
  for (int i = 0; i < templates.GetChildCount(); ++i) {
    const CAttrTreeNode* tab = templates.GetChild(i);
    if (tab->GetName() != u"tab") continue;
    // Raised only for real tabs: with the children tab, other, tab the links get 1 and 2, not 1
    // and 3.
    ++index;
    WriteTabItem(stream, AttributeText(*tab, u"tab"), index, currentTab == index);
  }
  stream.WriteWString(u"</ul>\n");
}

// The link target and the id of the tab's div both come from MakeElementId on the same name. The
// number in the onclick goes into the form's CurrentTab field.
void CSpeechFileCreator::WriteTabItem(Ulvo::CStream& stream, const CWString& name, int index, bool selected) {
  CWString text = u"\t<li";
  if (selected) text += u" class=\"ui-tabs-selected\"";
  text += u"><a href=\"#";
  AppendHtml(text, MakeElementId(name).View());
  text += u"\"";
  text.AppendFormat(u" onclick=\"document.MainForm.CurrentTab.value=%d\" ", index);
  text += u"><span>";
  AppendHtml(text, name.View());
  text += u"</span></a></li>\n";
  WriteText(stream, text);
}

// Writes the search form and two empty divs, SearchPost and SearchResult, as places for the
// scripts to fill. No character rows are written here; their texts are in the speechStrings table
// of the head.
void CSpeechFileCreator::WriteCharacterTab(Ulvo::CStream& stream, const CAttrTreeNode& charHeadings,
                                           const Ulvo::CFSPath& supportFolder) {
  const CWString tabName = AttributeText(charHeadings, u"tabName");
  const CWString icon = SupportFileText(supportFolder, "text_loudspeaker.png");
  CWString text = u"<div id=\"";
  AppendHtml(text, MakeElementId(tabName).View());
  text += u"\">\n<h2>";
  AppendHtml(text, tabName.View());
  text += u"</h2><p align=\"center\"><input onKeyPress=\"return CatchEnter('";
  // The icon path is an argument of a script call within a double-quoted attribute. The script
  // escape matters most for paths with backslashes, which JavaScript would otherwise read as
  // escapes: C:\new becomes C:\\new.
  AppendJavaScriptInAttribute(text, icon.View());
  text += u"');\" class=\"TextInput\" type=\"text\" name=\"SearchString\" size=\"40\"/> <input type=\"button\" "
          u"onClick=\"CreateHtmlFromSearch('";
  AppendJavaScriptInAttribute(text, icon.View());
  text += u"');\" value=\"Search\"/> <input name=\"SearchAllTerms\" type=\"checkbox\" checked=\"checked\"/> Find all "
          u"search terms</p><div style=\"display:none;\" id=\"SearchPost\"></div> <div id=\"SearchResult\"></div></div>\n";
  WriteText(stream, text);
}

// Tests of the customisation page writer over a main translator made for it: the fixed head
// and hidden fields, the tab list, the character speech script, rule rows with their ids,
// checkboxes, classes and speech, and rule-file texts that would be markup or script.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "speech/customisation/SpeechFileCreator.h"
#include "speech/tests/CustomisationTestSupport.h"

#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

#include "framework/files/FSPath.h"

namespace {

using Ulvo::Test::Count;
using Ulvo::Test::U8;
using Ulvo::Test::W;

/// A main translator whose UI tables exercise the page.
std::string PageRules() {
  // The tables are chosen so that one page shows every row variant the tests look for. Two
  // templates share the tab "Two words" and the heading "First", giving an even and an odd row,
  // and a third stands under "Second". ab_cd has no ruleName, abc is exactly three characters long
  // and always enabled, and xy_On is set to true in RuleRefValues. Labels, descriptions and
  // examples carry quotes, ampersands and tags to exercise the escaping.
  std::string rules =
      "manifest { display = true; isoLanguage = \"en\"; language = \"English\"; speechStyle = \"Page\";\n"
      "  description = \"d\"; systemRule = false; phaseIFile = \"phase1.tdl\"; }\n"
      "outputs {\n"
      "  Headings => values { ruleName = \"Rule\"; example = \"Example\"; speech = \"Speech <b>\"; speak = \"Say\"; };\n"
      "  CharactersTab => values { tabName = \"All characters\"; unicode = \"Code\"; character = \"Char\";\n"
      "                            speech = \"Said 'it'\"; };\n"
      "  UITemplate => t { tab = \"Two words\"; heading = \"First\"; ruleRef = \"ab_cd\";\n"
      "                    description = \"<script>alert(1)</script>\"; example = \"<math><mi>x</mi><none/></math>\"; };\n"
      "  UITemplate => t { tab = \"Two words\"; heading = \"First\"; ruleRef = \"abc\"; checkboxAlwaysEnabled = true;\n"
      "                    example = \"<math><mi>it's</mi></math>\"; };\n"
      "  UITemplate => t { tab = \"Two words\"; heading = \"Second\"; ruleRef = \"xy_On\"; ruleName = \"On & off\";\n"
      "                    example = \"<math><mi>y</mi></math>\"; };\n"
      "  UITemplate => t { tab = \"Other\"; heading = \"H\"; ruleRef = \"zz_Q\"; example = \"<math><mi>z</mi></math>\"; };\n"
      "  RuleRefValues => values { xy_On = true; };\n"
      "  string => string { text = match.text; };\n"
      "  mi => *;\n"
      "  UIWord => ;\n"
      "  char ? (::tts_type == \"HTML\" && unicode == 0x7A) => string { text = \"<i>\" + ::ruleRefValue + \"</i>\"; };\n";
  // Codes 0x41 to 0x5D give 29 rules, each saying its code in decimal, so 0x41 says "c65". With
  // the 0x3C rule below they make the 30 script entries that the character script test counts; the
  // 0x7A rule, which also tests tts_type, and the unconditional rule add none.
  for (int code = 0x41; code < 0x41 + 29; ++code) {
    char line[96];
    std::snprintf(line, sizeof line, "  char ? (unicode == 0x%04X) => string { text = \"c%d\"; };\n", code, code);
    rules += line;
  }
  // The rule file receives an escaped quote, so the spoken text holds both a closing script tag
  // and a double quote. The rule comes after the letters here, yet its entry is expected first in
  // the script.
  rules += "  char ? (unicode == 0x3C) => string { text = \"</script> \\\"\"; };\n";
  return rules + "  char => string { text = toStr(\"\", unicode); };\n}\n";
}

// Replaces the process-wide program that the base fixture built on the shipped style with one
// built on page.tdl. The page writer is passed no program, so whichever one was built last decides
// what the page shows.
class CustomisationPageTest : public Ulvo::Test::CustomisationFixture {
 protected:
  // The base step has to run first, because it copies the rule set into "R", where page.tdl is
  // then added.
  void SetUp() override {
    CustomisationFixture::SetUp();
    WriteRules("R/en/page.tdl", PageRules());
    // The base fixture has already searched this folder, so the catalogue is told of the new file
    // before the style "Page" is looked up.
    MarkCatalogueChanged();
    CSpeechRuleManifest page;
    ASSERT_TRUE(Find(u"Page", page));
    ASSERT_EQ(BuildSpeechProgram(Native("R").c_str(), page), S_OK);
    for (const char* name : {"SpeechRules.css", "jquery.js", "ui.tabs.css", "ui.tabs.js", "SpeechRules.js",
                             "text_loudspeaker.png"}) {
      // The files are empty because only their paths matter to these tests. The apostrophe in the
      // folder name shows how a path is escaped in attributes and in script strings.
      folder.WriteFile(std::string("it's support/") + name, "");
    }
  }
  // Writes the page anew for the given tab and returns its contents, checking on the way that the
  // returned address names the written file. The page lands in the test folder itself, not in the
  // support folder.
  std::string Page(int currentTab) {
    const Ulvo::CString url = CSpeechFileCreator::CreateCustomizationPage(folder.Path("it's support"), currentTab);
    EXPECT_EQ(std::string(url.GetText()), "file://" + Native("SpeechCustomization.html"));
    return folder.ReadFile("SpeechCustomization.html");
  }
  /// The pass loop's text for an example as a rule row asks for it.
  static std::string RowSpeech(const std::string& example, const char16_t* ruleRef) {
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = BuildMathMLFromText(W(example), equation, Ulvo::CAttributeCollection());
    // These globals are what the rules can read through "::". With tts_type "HTML" the 0x7A rule
    // applies and puts ruleRefValue between its italic tags, so the reference passed in shows up
    // in the speech.
    Ulvo::CAttrTreeNode globals(u"globals");
    globals.SetStringAttribute(u"ruleRefValue", ruleRef);
    globals.SetStringAttribute(u"tts_type", u"HTML");
    Ulvo::CRuleValue flag;
    flag.SetBoolean(false);
    globals.SetAttributeValue(u"needs_bookmarks", flag);
    return U8(GetSpeechProgram()->RunPasses(ConvertMathMLToSpeechTree(built.root.get(), true), globals));
  }
};

TEST_F(CustomisationPageTest, TheHeadCarriesTheMainTranslatorsFields) {
  const std::string page = Page(0);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the page begins with the byte order mark and this head.
  ASSERT_EQ(page.rfind(Ulvo::Test::kBom + "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                                          "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\">\n<head>\n",
                       0),
            0u);
  // Filename is the bare file name without its folder, SystemRule comes from the manifest, and
  // CurrentTab is the number passed to Page.
  EXPECT_NE(page.find("<input type='hidden' name='Filename' value='page.tdl'/>\n"
                      "<input type='hidden' name='SystemRule' value='false'/>\n"
                      "<input type='hidden' name='CurrentTab' value='0'/>\n"),
            std::string::npos);
  // The import refers to the object by its id, so the two names have to agree.
  EXPECT_NE(page.find("<object id=\"Sondrel\" classid=\"clsid:" + std::string(CSpeechFileCreator::kBrowserControlClassId) +
                      "\"></object>\n<?import namespace=\"m\" implementation=\"#Sondrel\" ?>\n\r</head>\n<body>\n"),
            std::string::npos);
  // In a double-quoted attribute the apostrophe of the path stays as it is; in the single-quoted
  // script strings below it needs a backslash, or the string would end at "it".
  EXPECT_NE(page.find("<LINK REL=\"stylesheet\" HREF=\"file://" + Native("it's support/ui.tabs.css") +
                      "\" TYPE=\"text/css\" MEDIA=\"screen\"></LINK>\n"),
            std::string::npos);
  EXPECT_NE(page.find("CatchEnter('" + Native("it\\'s support/text_loudspeaker.png") + "');"), std::string::npos);
  EXPECT_NE(page.find("CreateHtmlFromSearch('" + Native("it\\'s support/text_loudspeaker.png") + "');"), std::string::npos);
  // The closing tags are 27 characters long, so this compares the exact end of the page.
  EXPECT_EQ(page.substr(page.size() - 27), "</form></div></body></html>");
  struct stat st{};
  ASSERT_EQ(::stat(Native("SpeechCustomization.html").c_str(), &st), 0);
  // The mask leaves only the permission bits: the owner may read and write, and nobody else has
  // access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CustomisationPageTest, TheCharacterScriptBreaksLinesAfterTheFirstAndSixteenthEntry) {
  const std::string page = Page(0);
  // The searched text is 18 characters long, its two line breaks included, so start falls on the
  // first entry. The end marker begins with a line break, which therefore stays out of the
  // extracted entries.
  const size_t start = page.find("new Array(3000);\n\n") + 18;
  const size_t end = page.find("\nfunction CreateTableHeaders()\n{\treturn \"");
  ASSERT_LT(start, end);
  const std::string entries = page.substr(start, end - start);
  EXPECT_EQ(Count(entries, "speechStrings['"), 30);
  EXPECT_EQ(Count(entries, "\n"), 2);
  // The first entry's text holds no semicolon, so the first semicolon ends that entry and the
  // first line break must follow it directly.
  EXPECT_EQ(entries.find('\n'), entries.find(';') + 1) << entries.substr(0, 80);
  EXPECT_EQ(entries.rfind("speechStrings['003C']=\"<\\/script> \\\"\";\n", 0), 0u) << "escaped for a script element";
  // Everything before the last line break holds 16 entries, which leaves 14 of the 30 on the final
  // line.
  EXPECT_EQ(Count(entries.substr(0, entries.rfind('\n')), "speechStrings['"), 16);
  EXPECT_NE(page.find("<th width='40'>Code</th><th width='50'>Char</th><th>Said &#39;it&#39;</th></tr>\";\n}\n\n</script>\n"),
            std::string::npos);
}

// Tab 0 is the character table, and the template tabs follow in the order of the rule file. Index
// 3 is past the last tab, so no item is selected.
TEST_F(CustomisationPageTest, TheCurrentTabSelectsOneItem) {
  const struct {
    int tab;
    const char* selected;
  } cases[] = {{0, "#All_characters"}, {1, "#Two_words"}, {2, "#Other"}, {3, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    const std::string page = Page(c.tab);
    EXPECT_EQ(Count(page, "ui-tabs-selected"), c.selected ? 1 : 0);
    if (c.selected) {
      EXPECT_NE(page.find("<li class=\"ui-tabs-selected\"><a href=\"" + std::string(c.selected)), std::string::npos);
    }
  }
  const std::string page = Page(0);
  // Spaces become underscores in the link target but stay in the label. Clicking a tab stores its
  // index in the hidden CurrentTab field.
  EXPECT_NE(page.find("\n<ul>\t<li class=\"ui-tabs-selected\"><a href=\"#All_characters\" "
                      "onclick=\"document.MainForm.CurrentTab.value=0\" ><span>All characters</span></a></li>\n"
                      "\t<li><a href=\"#Two_words\" onclick=\"document.MainForm.CurrentTab.value=1\" >"
                      "<span>Two words</span></a></li>\n"),
            std::string::npos);
  // The section's id must equal the link target of its tab.
  EXPECT_NE(page.find("<div id=\"Two_words\">\n<h2>Two words</h2>\n<p>\n\n<table"), std::string::npos);
}

TEST_F(CustomisationPageTest, RuleRowsShowTheirTemplates) {
  const std::string page = Page(1);
  // No ruleName: the reference without its first three characters; three characters: nothing.
  EXPECT_NE(page.find("<td class=\"RuleNameEven\"><a href=\"#\" class=\"RuleDescriptionLink\" id=\"cd\">cd</a></td>\n"
                      "<td><input class=\"checkbox\" type=\"checkbox\" name=\"checkbox___ab_cd\" value=\"checkbox\"/></td>\n"
                      "<td class=\"ExampleEven\">&lt;m:math&gt;&lt;m:mi&gt;x&lt;/m:mi&gt;&lt;m:none/&gt;&lt;/m:math&gt;</td>\n"),
            std::string::npos);
  // The second row under "First" is odd. Its checkboxAlwaysEnabled setting replaces the checkbox
  // with a blank cell, and the apostrophe stays plain in cell text.
  EXPECT_NE(page.find("<td class=\"RuleNameOdd\"><a href=\"#\" class=\"RuleDescriptionLink\" id=\"\"></a></td>\n"
                      "<td class=\"alt\" >&nbsp;</td>\n<td class=\"ExampleOdd\">&lt;m:math&gt;&lt;m:mi&gt;it's"),
            std::string::npos);
  // Inside the click handler the same example keeps its angle brackets, while its apostrophe gets
  // a backslash because the argument is a single-quoted string.
  EXPECT_NE(page.find("<input onClick=\"SubmitForm('<m:math><m:mi>it\\'s</m:mi></m:math>');return false;\" alt=\"Say\""),
            std::string::npos)
      << page.substr(page.find("SubmitForm('<m:math><m:mi>i"), 200);
  // The index starts again under each heading; an enabled reference is ticked.
  EXPECT_NE(page.find("<td class=\"RuleNameEven\"><a href=\"#\" class=\"RuleDescriptionLink\" id=\"On\">On &amp; off</a>"
                      "</td>\n<td><input class=\"checkbox\" type=\"checkbox\" name=\"checkbox___xy_On\" "
                      "value=\"checkbox\" checked=\"checked\" /></td>\n"),
            std::string::npos);
  EXPECT_NE(page.find(" colspan=\"5\" style=\"display:none;\" id=\"cd\">&lt;script&gt;alert(1)&lt;/script&gt;</td></tr>\n"),
            std::string::npos);
  // The escaped description was found above; this makes sure the raw form appears nowhere else on
  // the page.
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_NE(page.find("<th class=\"SpeechStringHeader\">Speech &lt;b&gt;</th>"), std::string::npos);

  const struct {
    const char* example;
    const char16_t* ruleRef;
    // Extra attribute text of the speech cell, empty for ordinary rows, so that their cell opens
    // as "<td >". The always enabled row has its own class.
    const char* cellClass;
  } rows[] = {{"<math><mi>x</mi><none/></math>", u"ab_cd", ""},
              {"<math><mi>it's</mi></math>", u"abc", " class=\"alt\" "},
              {"<math><mi>z</mi></math>", u"zz_Q", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.example);
    const std::string speech = RowSpeech(row.example, row.ruleRef);
    // Empty speech would reduce the search below to an empty cell and prove little.
    EXPECT_FALSE(speech.empty());
    EXPECT_NE(page.find("<td " + std::string(row.cellClass) + ">" + speech + "</td>\n</tr>\n"), std::string::npos);
  }
  // The letter z is 0x7A, so this row's speech comes from the rule with italic tags. Finding it
  // unchanged in the page above shows that speech, unlike descriptions and headings, is not
  // escaped.
  EXPECT_EQ(RowSpeech("<math><mi>z</mi></math>", u"zz_Q"), "<i>zz_Q</i> ") << "the speech string stays markup";
}

// Uses the base fixture unchanged, so the page is written for the shipped Simple Speech style.
class EnglishPageTest : public Ulvo::Test::CustomisationFixture {};

TEST_F(EnglishPageTest, TheShippedSetIsASystemRuleWithThreeTabs) {
  ASSERT_FALSE(CSpeechFileCreator::CreateCustomizationPage(folder.Path("support"), 2).IsEmpty());
  const std::string page = folder.ReadFile("SpeechCustomization.html");
  EXPECT_NE(page.find("name='Filename' value='simple.tdl'/>\n<input type='hidden' name='SystemRule' value='true'/>"),
            std::string::npos);
  EXPECT_EQ(Count(page, "<h2>"), 4) << "the character tab and three template tabs";
  EXPECT_NE(page.find("<td class=\"ExampleEven\">&lt;m:math&gt;&lt;m:mfrac&gt;"), std::string::npos);
  // The speech of the fraction example, in a cell without a class of its own.
  EXPECT_NE(page.find("<td >the fraction a over b end fraction </td>"), std::string::npos);
}

// Needs no fixture, since both helpers are static and work on text alone.
TEST(CustomisationNamesTest, PrefixesAndIds) {
  const struct {
    const char16_t* example;
    const char16_t* prefixed;
  } cases[] = {{u"<math><mi>x</mi><none/></math>", u"<m:math><m:mi>x</m:mi><m:none/></m:math>"},
               {u"<mfrac><mn>1</mn><mn>2</mn></mfrac>", u"<m:mfrac><m:mn>1</m:mn><m:mn>2</m:mn></m:mfrac>"},
               {u"<msub><none/><mprescripts/></msub>", u"<m:msub><m:none/><m:mprescripts/></m:msub>"},
               {u"no tags", u"no tags"}};
  for (const auto& c : cases) {
    Ulvo::CWString text = c.example;
    // The text is changed in place. Opening, closing and empty elements all get the prefix, and
    // text without tags stays the same.
    CSpeechFileCreator::AddMathPrefix(text, u"m");
    EXPECT_EQ(U8(text), U8(Ulvo::CWString(c.prefixed)));
  }
  // Each space becomes one underscore, with no trimming or merging: the four spaces here give four
  // underscores.
  EXPECT_EQ(U8(CSpeechFileCreator::MakeElementId(u" two  words ")), "_two__words_");
}

}  // namespace

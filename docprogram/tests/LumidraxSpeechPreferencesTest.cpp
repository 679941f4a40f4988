// docprogram/tests/LumidraxSpeechPreferencesTest.cpp: the document program's speech
// preferences: which script of a document's head counts and what a document may set, the
// groups' order and defaults, and whole runs where a document's language meets the options,
// with an English and a German rule set.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "docprogram/LumidraxSpeechPreferences.h"
#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/files/FSPath.h"
#include "framework/files/HTMLNode.h"
#include "framework/tests/ScopedEnvironment.h"
#include "speech/program/SpeechSetup.h"
#include "speech/services/RendererSpeechServices.h"

namespace {

using LumidraxTest::CProgramTest;

// Spoken "x plus 2 " by the English rules and "x und 2 " by the German set of this file, so the
// alttext tells which set was used.
const char* const kXPlus2 = "<math><mi>x</mi><mo>+</mo><mn>2</mn></math>";

std::string Value(const Ulvo::CPreferenceManager& prefs, const char* group, const char* name, bool important = false) {
  const char* value = prefs.GetValue(group, name, important);
  return value != nullptr ? value : "<none>";
}

std::string Found(const Ulvo::CPreferenceManager& prefs, const char* name) {
  const char* value = prefs.FindValue(name);
  return value != nullptr ? value : "<none>";
}

// The second argument of FindGroup picks the half of a group that holds its locked values. A half
// that does not exist gives false, so a test that expects true also needs the group to be there.
bool LockedHalfEmpty(CLumidraxSpeechPreferenceManager& prefs, const char* group) {
  const Ulvo::CPreferenceManager::CLevel* level = prefs.FindGroup(group, true);
  return level != nullptr && level->GetValues().IsEmpty();
}

struct SHeadCase {
  const char* what;
  const char* document;
  const char* language;  // the "Document" group's SpeechLanguage afterwards
};

// Each case has its own document and manager, so nothing set in one can show in the next. The
// scripts that must not count name another language or none at all, so reading the wrong one
// changes the result.
TEST(HeadScriptPreferencesTest, OnlyTheFirstPrefsScriptWithTextInTheFirstHeadCounts) {
  const SHeadCase cases[] = {
      {"one script", "<html><head><script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script></head></html>",
       "de"},
      {"names and type in capitals",
       "<HTML><HEAD><SCRIPT TYPE=\"APPLICATION/X-SONDREL-PREFS\">SpeechLanguage=de;</SCRIPT></HEAD></HTML>", "de"},
      {"the head found below other elements",
       "<doc><x><head><script type=\"application/x-sondrel-prefs\">SpeechLanguage=fr;</script></head></x></doc>", "fr"},
      {"an empty script is skipped",
       "<html><head><script type=\"application/x-sondrel-prefs\"></script>"
       "<script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script></head></html>",
       "de"},
      {"a script of another type is skipped",
       "<html><head><script type=\"text/javascript\">SpeechLanguage=fr;</script>"
       "<script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script></head></html>",
       "de"},
      {"a script without a type is skipped",
       "<html><head><script>SpeechLanguage=fr;</script>"
       "<script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script></head></html>",
       "de"},
      {"a script whose first child is no text is skipped",
       "<html><head><script type=\"application/x-sondrel-prefs\"><b/>SpeechLanguage=fr;</script>"
       "<script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script></head></html>",
       "de"},
      {"the second script is not read",
       "<html><head><script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script>"
       "<script type=\"application/x-sondrel-prefs\">SpeechLanguage=fr;SpeechStyle=Other;</script></head></html>",
       "de"},
      {"a script in the second head is ignored",
       "<doc><head><title>t</title></head><head><script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;"
       "</script></head></doc>",
       "<none>"},
      {"a script deeper in the head is ignored",
       "<html><head><div><script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script></div></head></html>",
       "<none>"},
      {"a script in the body is ignored",
       "<html><head/><body><script type=\"application/x-sondrel-prefs\">SpeechLanguage=de;</script></body></html>",
       "<none>"},
      {"no head", "<html><body><p>text</p></body></html>", "<none>"},
      {"a syntax error keeps the entries before it",
       "<html><head><script type=\"application/x-sondrel-prefs\">SpeechLanguage=de; Speech Style=x; "
       "SpeechTarget=Other;</script></head></html>",
       "de"},
  };
  for (const SHeadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Ulvo::CHTMLDocumentNode document;
    ASSERT_TRUE(document.ParseMemory(Ulvo::kParseXML, c.document).Succeeded());
    CLumidraxSpeechPreferenceManager prefs;
    ReadHeadScriptPreferences(prefs, document);
    EXPECT_EQ(Value(prefs, "Document", "SpeechLanguage"), c.language);
    // Checked in every case but aimed at two: the second script, which must not be read, would set
    // SpeechStyle, and the entry after the syntax error would set SpeechTarget. In that error case
    // the blank inside "Speech Style" breaks the parse, and only SpeechLanguage before it is kept.
    EXPECT_EQ(Value(prefs, "Document", "SpeechStyle"), "<none>");
    EXPECT_EQ(Value(prefs, "Document", "SpeechTarget"), "<none>");
  }
}

// A document comes from anywhere, so it may choose language, style, target, subject area and the
// use of its own language, but not a folder that rules are loaded from. Its "!" mark is dropped
// while the value is kept, so the options can still outrank it.
TEST(HeadScriptPreferencesTest, ADocumentSetsOnlyItsFiveNamesAndNeverLocksThem) {
  Ulvo::CHTMLDocumentNode document;
  ASSERT_TRUE(document
                  .ParseMemory(Ulvo::kParseXML,
                               "<html><head><script type=\"application/x-sondrel-prefs\">"
                               "SpeechRulesDir=\"/elsewhere\"; !SpeechRulesUserDir=\"/mine\"; Unknown=1; "
                               "!SpeechLanguage=de; SpeechStyle=\"Other Style\"; SpeechTarget=LowVision; "
                               "SpeechSubjectArea=Algebra; UseDocumentLanguage=1;</script></head></html>")
                  .Succeeded());
  CLumidraxSpeechPreferenceManager prefs;
  // Remembered before the script is read, to show afterwards that the lookup still ends at the
  // program's own folder and not at /elsewhere.
  const std::string defaultFolder = Found(prefs, "SpeechRulesDir");
  ReadHeadScriptPreferences(prefs, document);
  EXPECT_EQ(Value(prefs, "Document", "SpeechLanguage"), "de");
  EXPECT_EQ(Value(prefs, "Document", "SpeechStyle"), "Other Style");
  EXPECT_EQ(Value(prefs, "Document", "SpeechTarget"), "LowVision");
  EXPECT_EQ(Value(prefs, "Document", "SpeechSubjectArea"), "Algebra");
  EXPECT_EQ(Value(prefs, "Document", "UseDocumentLanguage"), "1");
  for (const char* name : {"SpeechRulesDir", "SpeechRulesUserDir", "Unknown"})
    EXPECT_EQ(Value(prefs, "Document", name), "<none>") << name;
  // Two entries of the script carry "!": the one for the language is allowed but stored as an
  // ordinary value, the one for the user folder is dropped altogether.
  EXPECT_TRUE(LockedHalfEmpty(prefs, "Document"));
  EXPECT_EQ(Found(prefs, "SpeechRulesDir"), defaultFolder);
  EXPECT_EQ(Found(prefs, "SpeechRulesUserDir"), "<none>");
  // A value of the options outranks the document's "!" entry.
  prefs.SetValue("User", "SpeechLanguage", "en");
  EXPECT_EQ(Found(prefs, "SpeechLanguage"), "en");
}

TEST(LumidraxSpeechPreferenceManagerTest, DefaultsComeFromTheProgramsFolderNotTheEnvironment) {
  // The variables are set before the manager is constructed, since its defaults are in place right
  // after that. Each names something other than the expected default, so a value taken from the
  // environment would show.
  Ulvo::Test::CScopedEnvironment rules("SpeechRulesDir", "/from/the/environment");
  Ulvo::Test::CScopedEnvironment oldRules("SPEECH_RULES_DIR", "/from/the/environment");
  Ulvo::Test::CScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
  Ulvo::Test::CScopedEnvironment language("LANGUAGE", "de_DE");
  CLumidraxSpeechPreferenceManager prefs;
  Ulvo::CFSPath expected;
  ASSERT_TRUE(GetProgramSpeechRulesDir(expected));
  Ulvo::CString expectedText;
  ASSERT_TRUE(expected.GetDisplayText(expectedText, 0, nullptr).Succeeded());
  EXPECT_EQ(Value(prefs, "Default", "SpeechRulesDir"), expectedText.GetText());
  EXPECT_EQ(Value(prefs, "Default", "SpeechRulesUserDir"), "<none>");
  Ulvo::CFSPath user;
  // There is no default folder for a user's own rules, which agrees with the missing
  // SpeechRulesUserDir above.
  EXPECT_FALSE(prefs.DefaultUserRulesDir(user));
  EXPECT_EQ(Value(prefs, "Default", "SpeechLanguage"), "en");
  EXPECT_EQ(Value(prefs, "Default", "SpeechStyle"), "Simple Speech");
  EXPECT_EQ(Value(prefs, "Default", "SpeechTarget"), "Blind");
  EXPECT_EQ(Value(prefs, "Default", "SpeechSubjectArea"), "General");
  EXPECT_EQ(Value(prefs, "Default", "UseDocumentLanguage"), "0");
  // Lookups try User, then Document, then Default.
  EXPECT_TRUE(prefs.IsGroupBefore("User", "Document"));
  EXPECT_TRUE(prefs.IsGroupBefore("Document", "Default"));
  // The document's style hides the default one until ClearRunPreferences drops it. The default
  // shows again after that, so one run's document cannot affect the next run.
  prefs.SetValue("Document", "SpeechStyle", "Document Style");
  EXPECT_EQ(Found(prefs, "SpeechStyle"), "Document Style");
  prefs.ClearRunPreferences();
  EXPECT_EQ(Found(prefs, "SpeechStyle"), "Simple Speech");
}

/// Runs over a document whose head may carry a preferences script, with a rules folder "rules"
/// that holds the shipped English set and a German set made from it, which says "und" for "+".
class HeadPrefsRunTest : public CProgramTest {
 protected:
  void SetUp() override {
    RegisterRendererSpeechServices();
    namespace fs = std::filesystem;
    // The shipped rules are copied, because the set-up adds a German set and must not touch the
    // originals.
    fs::copy(ULVO_SPEECH_RULES_DIR, m_folder.Native("rules"), fs::copy_options::recursive);
    fs::create_directories(m_folder.Native("rules/de"));
    // These two files are the same for both sets; only simple.tdl is changed below.
    for (const char* file : {"phase1.tdl", "shared.tdl"})
      fs::copy(m_folder.Native(std::string("rules/en/") + file), m_folder.Native(std::string("rules/de/") + file));
    std::string text = m_folder.ReadFile("rules/en/simple.tdl");
    // Each replacement is asserted. If the shipped text were worded differently, the German set
    // would otherwise stay English without notice and the tests would compare the wrong thing.
    ASSERT_TRUE(Replace(text, "isoLanguage = \"en\"", "isoLanguage = \"de\""));
    ASSERT_TRUE(Replace(text, "language = \"English\"", "language = \"German\""));
    ASSERT_TRUE(Replace(text, "(unicode == 0x002B) => string { text = \"plus\"; }",
                        "(unicode == 0x002B) => string { text = \"und\"; }"));
    m_folder.WriteFile("rules/de/simple.tdl", text);
  }
  // Changes the first place where `from` stands and leaves later ones alone; false means that it
  // was not found and the text is unchanged.
  static bool Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
  }
  /// doc.xml with `prefs` (when not null) as its head's preferences script and x + 2 in its body.
  int RunWithPrefs(const char* prefs, std::vector<std::string> more) {
    std::string head = prefs != nullptr
                           ? std::string("<script type=\"application/x-sondrel-prefs\">") + prefs + "</script>"
                           : "";
    m_folder.WriteFile("doc.xml", "<html><head>" + head + "</head><body><p>" + kXPlus2 + "</p></body></html>");
    more.insert(more.begin(), {"-inputdoc", "doc.xml", "-alttext", "true"});
    return Run(more);
  }
  // Returns the first alttext of the output, which is enough because the document has one math
  // element. It ends at the next quotation mark.
  std::string AltText() const {
    const std::string output = m_folder.ReadFile("doc_out.xml");
    const size_t at = output.find("alttext=\"");
    if (at == std::string::npos) return "<none>";
    // 9 is the length of alttext=" with its quotation mark, so from alttext="x plus 2 " this gives
    // "x plus 2 " with the blank at its end.
    const size_t start = at + 9;
    return output.substr(start, output.find('"', start) - start);
  }
};

// No -speechrulesdir is given, so the rules folder that this fixture made plays no part.
TEST_F(HeadPrefsRunTest, WithoutOptionsOrPreferencesTheRulesBesideTheProgramSpeak) {
  ASSERT_EQ(RunWithPrefs(nullptr, {}), 0) << Messages();
  EXPECT_EQ(AltText(), "x plus 2 ");
}

// The order from weak to strong is default, document, options. A "!" in the document does not
// change that: with -speechlang en the result is English, and without it the locked entry works
// like a plain one.
TEST_F(HeadPrefsRunTest, ADocumentsLanguageYieldsToTheOptions) {
  const std::string rules = m_folder.Native("rules");
  struct SCase {
    const char* what;
    const char* prefs;
    std::vector<std::string> args;
    const char* altText;
  } const cases[] = {
      {"no preferences", nullptr, {"-speechrulesdir", rules}, "x plus 2 "},
      {"the document's language", "SpeechLanguage=de;", {"-speechrulesdir", rules}, "x und 2 "},
      // The speech program of the run before spoke German; this run's speaks English again.
      {"the option over the document", "SpeechLanguage=de;", {"-speechrulesdir", rules, "-speechlang", "en"},
       "x plus 2 "},
      {"the option over a locked entry", "!SpeechLanguage=de;", {"-speechrulesdir", rules, "-speechlang", "en"},
       "x plus 2 "},
      {"a locked entry without an option", "!SpeechLanguage=de;", {"-speechrulesdir", rules}, "x und 2 "},
      {"the document's rules folder is ignored", "SpeechRulesDir=\"/nowhere\"; SpeechLanguage=de;",
       {"-speechrulesdir", rules}, "x und 2 "},
      {"a style the document names", "SpeechLanguage=de; SpeechStyle=\"Simple Speech\";", {"-speechrulesdir", rules},
       "x und 2 "},
  };
  // The cases run one after another in the same process, and their order matters: an English case
  // follows a German one to show that no speech program is carried over.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An assertion, because after a failed run AltText could read the doc_out.xml of the case
    // before and pass by accident.
    ASSERT_EQ(RunWithPrefs(c.prefs, c.args), 0) << Messages();
    EXPECT_EQ(AltText(), c.altText);
  }
}

TEST_F(HeadPrefsRunTest, AnOptionsFileOutranksTheDocumentToo) {
  m_folder.WriteFile("opts.xml", "<options><speechlang>en</speechlang></options>");
  // The language comes from an options file named on the command line, against a locked entry of
  // the document.
  ASSERT_EQ(RunWithPrefs("!SpeechLanguage=de;", {"-speechrulesdir", m_folder.Native("rules"), "-readoptions", "opts.xml"}),
            0)
      << Messages();
  EXPECT_EQ(AltText(), "x plus 2 ");
  // The same options as the user's own file, which the run picks up without -readoptions. It
  // outranks the document as well.
  UsePerUserFile("<options><speechlang>en</speechlang></options>");
  ASSERT_EQ(RunWithPrefs("SpeechLanguage=de;", {"-speechrulesdir", m_folder.Native("rules")}), 0) << Messages();
  EXPECT_EQ(AltText(), "x plus 2 ");
}

TEST_F(HeadPrefsRunTest, ADocumentCannotPointTheRunAtOtherRules) {
  // The rules beside the program are English only: the German set of "rules" stays unseen.
  const std::string prefs = "SpeechRulesDir=\"" + m_folder.Native("rules") + "\"; SpeechLanguage=de;";
  // The document's language is taken but its folder is not, so German is looked for beside the
  // program and not found. Speaking German here would mean that the document had chosen the rules.
  EXPECT_NE(RunWithPrefs(prefs.c_str(), {}), 0);
  EXPECT_NE(Messages().find("error: could not find speech in specified language -- de"), std::string::npos)
      << Messages();
  // A missing language stops the run before any output, unlike a single element whose speech
  // fails, where the document is still written.
  EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
}

// The rules folder is a good one with English and German in it, yet an unknown language does not
// fall back to either: the run fails, names the language and writes no document.
TEST_F(HeadPrefsRunTest, ALanguageWithoutRulesStopsTheRun) {
  EXPECT_NE(RunWithPrefs("SpeechLanguage=xx;", {"-speechrulesdir", m_folder.Native("rules")}), 0);
  EXPECT_NE(Messages().find("error: could not find speech in specified language -- xx"), std::string::npos)
      << Messages();
  EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
}

}  // namespace

// Tests of the speech preferences: the defaults and their folders, a document's preferences
// script (and what a document may not set), the user's configuration, and the ladder of
// attempts that chooses a rule file.

#include "speech/prefs/SpeechPreferenceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/catalogue/SpeechRuleManifest.h"
#include "speech/tests/SpeechTestSupport.h"

#include "framework/config/LanguageTag.h"
#include "framework/config/VarList.h"
#include "framework/files/FSPath.h"
#include "framework/files/HTMLNode.h"
#include "framework/files/LocalFileSystem.h"

namespace {

using Ulvo::CFSPath;
using Ulvo::Test::CScopedEnvironment;
using Ulvo::Test::U8;

// Maps a null from GetValue to "(none)", because building a std::string from a null pointer is
// undefined. A missing value and an empty one stay distinct: the first reads "(none)", the second
// "".
std::string Value(const Ulvo::CPreferenceManager& prefs, const char* group, const char* key) {
  const char* value = prefs.GetValue(group, key);
  return value ? value : "(none)";
}

// Supplies the three groups that the tests fill by name. "User" is added after "Document", and the
// lock test below relies on a user value beating a document value in this set-up.
class CGroupedManager : public CSpeechPreferenceManager {
 public:
  explicit CGroupedManager(const char* preferred = nullptr) : CSpeechPreferenceManager(preferred) {
    AddGroup("Default", false);
    AddGroup("Document", true);
    AddGroup("User", true);
  }
};

/// Records each attempt of the ladder and finds nothing.
class CRecordingManager : public CGroupedManager {
 public:
  using CGroupedManager::CGroupedManager;
  std::vector<std::string> attempts;
  std::vector<std::string> folderLists;

 protected:
  // Returning false for each attempt keeps the ladder going, so one SelectRuleFile call records
  // the whole sequence. An attempt reads "tag/style", and an empty style, meaning no style is
  // demanded, is written as "any": "de-AT/S", then "en/any".
  bool TryRuleFile(const char* const* folders, const Ulvo::CLanguageTag& tag, const Ulvo::CWString& style,
                   CSpeechRuleManifest&) override {
    attempts.push_back(std::string(tag.GetText().GetText()) + "/" + (style.IsEmpty() ? "any" : U8(style)));
    std::string list;
    // The folder array carries no count and ends at the first null pointer, so a null entry for an
    // unset folder would hide the folders after it. The closing ";" after each name makes the
    // number of folders visible in the text.
    for (const char* const* folder = folders; *folder; ++folder) list += std::string(*folder) + ";";
    folderLists.push_back(list);
    return false;
  }
};

TEST(SpeechPreferenceTest, DefaultsAndTheirFolders) {
  // Set before the manager exists so that RegisterDefaults sees it. The expected "de-AT" shows the
  // underscore turned into a hyphen and the encoding suffix dropped.
  CScopedEnvironment language("LANGUAGE", "de_AT.UTF-8");
  // Both spellings are set, with different values, so the expected "/a" proves that the mixed-case
  // name takes precedence.
  CScopedEnvironment rules("SpeechRulesDir", "/a");
  CScopedEnvironment upper("SPEECH_RULES_DIR", "/b");
  CGroupedManager prefs;
  ASSERT_TRUE(prefs.RegisterDefaults("Default"));
  EXPECT_STREQ(prefs.GetDefaultsGroup(), "Default");
  EXPECT_EQ(Value(prefs, "Default", "SpeechTarget"), "Blind");
  EXPECT_EQ(Value(prefs, "Default", "SpeechSubjectArea"), "General");
  EXPECT_EQ(Value(prefs, "Default", "SpeechLanguage"), "de-AT");
  EXPECT_EQ(Value(prefs, "Default", "SpeechStyle"), "Simple Speech");
  EXPECT_EQ(Value(prefs, "Default", "UseDocumentLanguage"), "0");
  EXPECT_EQ(Value(prefs, "Default", "SpeechRulesDir"), "/a");
  CFSPath userDir;
  ASSERT_TRUE(prefs.DefaultUserRulesDir(userDir));
  EXPECT_NE(std::string(userDir.GetTextAfterPrefix()).find("/Corvanta/Sd3/Rules"), std::string::npos);
  EXPECT_EQ(Value(prefs, "Default", "SpeechRulesUserDir"), userDir.GetTextAfterPrefix());
  EXPECT_TRUE(prefs.RegisterDefaults("Missing")) << "an unknown group is ignored";
}

TEST(SpeechPreferenceTest, RulesFolderComesFromTheEnvironmentInOrder) {
  CFSPath module;
  ASSERT_TRUE(Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderModule, module).Succeeded());
  struct FolderCase {
    const char* mixed;
    const char* upper;
    std::string expected;
  };
  // An empty variable counts as unset: in the third row "" is passed over and "/b" is used. With
  // neither variable present the result is the "Rules" folder beneath the module's folder, which
  // is resolved at run time because it depends on where the test runs.
  const FolderCase cases[] = {
      {"/a", "/b", "/a"},
      {nullptr, "/b", "/b"},
      {"", "/b", "/b"},
      {nullptr, nullptr, std::string(module.GetTextAfterPrefix()) + "/Rules"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.expected);
    CScopedEnvironment mixed("SpeechRulesDir", c.mixed);
    CScopedEnvironment upper("SPEECH_RULES_DIR", c.upper);
    CSpeechPreferenceManager prefs;
    CFSPath folder;
    ASSERT_TRUE(prefs.DefaultRulesDir(folder));
    EXPECT_EQ(std::string(folder.GetTextAfterPrefix()), c.expected);
  }
}

TEST(SpeechPreferenceTest, AnInvalidUILanguageDefaultsToEnglish) {
  CScopedEnvironment language("LANGUAGE", nullptr);
  // "C" is a valid locale but names no language, so the default has to fall back to "en". LANGUAGE
  // is cleared first because it could otherwise supply a language.
  CScopedEnvironment all("LC_ALL", "C");
  CGroupedManager prefs;
  prefs.RegisterDefaults("Default");
  EXPECT_EQ(Value(prefs, "Default", "SpeechLanguage"), "en");
}

TEST(SpeechPreferenceTest, TheFirstPreferencesScriptWithTextCounts) {
  struct DocumentCase {
    const char* what;
    const char* markup;
    bool found;
    const char* language;
  };
  // In the second case the first script has the right type but no text, the next has the wrong
  // type, the third gives "fr", and the fourth is ignored. The body case is found although its
  // language is "(none)", since the result reports that a script was read, not that it set a
  // particular key.
  const DocumentCase cases[] = {
      {"type in capitals",
       "<html><head><SCRIPT TYPE=\"APPLICATION/X-SONDREL-PREFS\">SpeechLanguage=de;</SCRIPT></head></html>", true, "de"},
      {"first with text",
       "<html><head><script type=\"application/x-sondrel-prefs\"></script>"
       "<script type=\"text/javascript\">SpeechLanguage=it;</script>"
       "<script type=\"application/x-sondrel-prefs\">SpeechLanguage=fr;</script>"
       "<script type=\"application/x-sondrel-prefs\">SpeechLanguage=es;</script></head></html>",
       true, "fr"},
      {"in the body too", "<html><body><p><script type='application/x-sondrel-prefs'>SpeechStyle=\"A B\";</script></p></body></html>",
       true, "(none)"},
      {"no prefs script", "<html><head><script>SpeechLanguage=de;</script></head></html>", false, "(none)"},
      {"empty document", "", false, "(none)"},
  };
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    Ulvo::CHTMLDocumentNode document(Ulvo::kParseHTML, std::string_view(c.markup));
    CGroupedManager prefs;
    EXPECT_EQ(prefs.ReadDocumentPrefs("Document", document), c.found);
    EXPECT_EQ(Value(prefs, "Document", "SpeechLanguage"), c.language);
  }
}

TEST(SpeechPreferenceTest, ADocumentCannotNameRulesFoldersOrLockValues) {
  // The two folder settings are dropped one by one, without rejecting the script: the settings
  // after them still take effect and the read still succeeds. The "!" asks for a lock, yet the
  // value is stored under the plain key.
  Ulvo::CHTMLDocumentNode document(
      Ulvo::kParseHTML, std::string_view("<script type=\"application/x-sondrel-prefs\">SpeechRulesDir=\"/tmp/evil\"; "
                                         "SpeechRulesUserDir=\"/tmp/evil\"; !SpeechStyle=\"Locked\"; SpeechTarget=ld;"
                                         "</script>"));
  CGroupedManager prefs;
  // Gives the lock something to override. If the document's "!" were honoured, FindValue would
  // return "Locked" instead of "Mine".
  prefs.SetValue("User", "SpeechStyle", "Mine");
  ASSERT_TRUE(prefs.ReadDocumentPrefs("Document", document));
  EXPECT_EQ(Value(prefs, "Document", "SpeechRulesDir"), "(none)");
  EXPECT_EQ(Value(prefs, "Document", "SpeechRulesUserDir"), "(none)");
  EXPECT_EQ(Value(prefs, "Document", "SpeechTarget"), "ld");
  EXPECT_EQ(Value(prefs, "Document", "SpeechStyle"), "Locked");
  EXPECT_STREQ(prefs.FindValue("SpeechStyle"), "Mine") << "the user's value still wins";
}

TEST(SpeechPreferenceTest, UserPrefsComeFromTheConfiguration) {
  // These variables are global to the process, so the test removes them at the end to keep them
  // from later tests. The checks between are EXPECT, not ASSERT, because a failed ASSERT would
  // return before the removal.
  Ulvo::CVarList& variables = Ulvo::GetGlobalVariables();
  variables.Set("SpeechStyle", "Configured");
  variables.Set("SpeechRulesDir", "/conf/rules");
  CGroupedManager prefs;
  EXPECT_TRUE(prefs.LoadUserPrefs("User"));
  EXPECT_EQ(Value(prefs, "User", "SpeechStyle"), "Configured");
  EXPECT_EQ(Value(prefs, "User", "SpeechRulesDir"), "/conf/rules");
  EXPECT_EQ(Value(prefs, "User", "SpeechLanguage"), "(none)");
  variables.Remove("SpeechStyle");
  variables.Remove("SpeechRulesDir");
}

TEST(SpeechPreferenceTest, TheLadderTriesLanguagesAndStylesInOrder) {
  struct LadderCase {
    const char* defaultLanguage;
    const char* preferred;
    std::vector<std::string> attempts;
  };
  // The first row tries the user's de-AT and then the default fr with style S, repeats both with
  // any style, and ends at en/any. In the second row de-DE shares its primary language with de-AT,
  // and only de-AT/S and en/any remain. A preferred language goes first, but only together with
  // the style: there is no "it/any".
  const LadderCase cases[] = {
      {"fr", nullptr, {"de-AT/S", "fr/S", "de-AT/any", "fr/any", "en/any"}},
      {"de-DE", nullptr, {"de-AT/S", "en/any"}},
      {"fr", "it", {"it/S", "de-AT/S", "fr/S", "de-AT/any", "fr/any", "en/any"}},
  };
  for (const LadderCase& c : cases) {
    SCOPED_TRACE(c.defaultLanguage);
    CRecordingManager prefs(c.preferred);
    prefs.RegisterDefaults("Default");
    // Replaces the language that RegisterDefaults took from the environment, so the ladder does
    // not depend on the machine running the test.
    prefs.SetValue("Default", "SpeechLanguage", c.defaultLanguage);
    prefs.SetValue("User", "SpeechLanguage", "de-AT");
    prefs.SetValue("User", "SpeechStyle", "S");
    CSpeechRuleManifest manifest;
    EXPECT_FALSE(prefs.SelectRuleFile(manifest));
    EXPECT_EQ(prefs.attempts, c.attempts);
  }
}

// RegisterDefaults is not called here, so SpeechRulesUserDir has no value in any group until the
// test sets it. The user's folder comes first in the list, which is why its absence could cut off
// the system folder behind it.
TEST(SpeechPreferenceTest, AMissingUserFolderDoesNotEndTheFolderList) {
  CRecordingManager prefs;
  prefs.SetValue("User", "SpeechRulesDir", "/system/rules");
  prefs.SetValue("User", "SpeechLanguage", "en");
  CSpeechRuleManifest manifest;
  prefs.SelectRuleFile(manifest);
  ASSERT_FALSE(prefs.folderLists.empty());
  EXPECT_EQ(prefs.folderLists[0], "/system/rules;");
  prefs.SetValue("User", "SpeechRulesUserDir", "/user/rules");
  // The recorder appends across calls, so without clearing, index 0 would still hold the list from
  // the first selection.
  prefs.folderLists.clear();
  prefs.SelectRuleFile(manifest);
  EXPECT_EQ(prefs.folderLists[0], "/user/rules;/system/rules;");
}

// Adds nothing to the fixture, but gives these tests a suite name of their own in GoogleTest.
class SpeechPreferenceFolderTest : public Ulvo::Test::SpeechFolderTest {};

TEST_F(SpeechPreferenceFolderTest, SelectRuleFileFindsTheCatalogue) {
  // The only catalogue is English in "Simple Speech", while the user asks for "de" and "Other".
  // Only the last rung, English with any style, can match, so success shows that the real lookup
  // walks the ladder to its end.
  WriteRules("R/en/simple.tdl", Ulvo::Test::Manifest("en", "Simple Speech"));
  CGroupedManager prefs;
  prefs.SetValue("User", "SpeechRulesDir", Native("R").c_str());
  prefs.SetValue("User", "SpeechLanguage", "de");
  prefs.SetValue("User", "SpeechStyle", "Other");
  CSpeechRuleManifest manifest;
  ASSERT_TRUE(prefs.SelectRuleFile(manifest));
  EXPECT_EQ(std::string(manifest.ruleFile.GetText()), Native("R/en/simple.tdl"));
}

}  // namespace

// Tests of the rule catalogue: which files are catalogued, how a language tag and a style find
// one, which record wins when two claim the same language and style, and rebuilding.

#include "speech/catalogue/SpeechRuleCatalogue.h"

#include <gtest/gtest.h>

#include "speech/catalogue/ManifestReader.h"
#include "speech/tests/SpeechTestSupport.h"

#include "framework/config/LanguageTag.h"

namespace {

using Ulvo::CLanguageTag;
using Ulvo::CWString;
using Ulvo::Test::kIdentityRules;
using Ulvo::Test::Manifest;
using Ulvo::Test::U8;
using Ulvo::Test::W;

class SpeechCatalogueTest : public Ulvo::Test::SpeechFolderTest {
 protected:
  bool Find(const std::string& tag, const std::string& style, CSpeechRuleManifest& manifest) {
    const std::string rules = Native("R");
    const char* folders[] = {rules.c_str(), nullptr};
    return FindSpeechRuleFile(folders, CLanguageTag(tag.c_str()), W(style), manifest);
  }
  std::vector<std::string> Catalogued(const std::vector<std::string>& relativeFolders) {
    std::vector<std::string> natives;
    for (const std::string& relative : relativeFolders) natives.push_back(Native(relative));
    std::vector<const char*> folders;
    for (const std::string& native : natives) folders.push_back(native.c_str());
    folders.push_back(nullptr);
    std::vector<CSpeechRuleManifest> records;
    EnumerateSpeechRuleFiles(folders.data(), records);
    std::vector<std::string> files;
    for (const CSpeechRuleManifest& record : records) {
      files.push_back(std::string(record.ruleFile.GetText()).substr(Native().size() + 1));
    }
    return files;
  }
};

TEST_F(SpeechCatalogueTest, TagsAndStylesFindTheRuleSet) {
  WriteRules("R/en/simple.tdl", Manifest("en", "Simple Speech"));
  CSpeechRuleManifest manifest;
  ASSERT_TRUE(Find("en-GB", "Simple Speech", manifest));
  EXPECT_EQ(std::string(manifest.phaseIFile.GetText()), Native("R/en/phase1.tdl"));
  EXPECT_EQ(std::string(manifest.ruleFile.GetText()), Native("R/en/simple.tdl"));
  EXPECT_EQ(std::string(manifest.isoLanguage.GetText()), "en");
  EXPECT_EQ(U8(manifest.speechStyle), "Simple Speech");
  EXPECT_EQ(U8(manifest.language), "L");
  EXPECT_EQ(U8(manifest.description), "d");
  EXPECT_TRUE(manifest.systemRule);

  struct LookupCase {
    const char* tag;
    const char* style;
    bool found;
  };
  const LookupCase cases[] = {
      {"en", "Simple Speech", true},       {"en-US-x", "Simple Speech", true}, {"en-USA", "Simple Speech", true},
      {"en", "", true},                    {"en", "simple speech", false},     {"en", "Simple", false},
      {"e", "Simple Speech", false},       {"english", "Simple Speech", false}, {"en-U", "Simple Speech", false},
      {"EN", "Simple Speech", false},      {"de", "Simple Speech", false},     {"", "", false},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " / " + c.style);
    EXPECT_EQ(Find(c.tag, c.style, manifest), c.found);
  }
}

TEST_F(SpeechCatalogueTest, OnlyManifestsOneLevelDownAreCatalogued) {
  WriteRules("R/x.tdl", Manifest("en", "Top"));
  WriteRules("R/en/sub/y.tdl", Manifest("en", "Deep"));
  WriteRules("R/en/z.TDL", Manifest("en", "Capital"));
  WriteRules("R/en/dot.tdl", Manifest("en", "Dot", ".tdl"));
  WriteRules("R/en/noext.tdl", Manifest("en", "NoExt", "phase1"));
  WriteRules("R/en/hidden.tdl", "manifest { display = false; isoLanguage = \"en\"; speechStyle = \"Hidden\"; "
                                "phaseIFile = \"p.tdl\"; }");
  WriteRules("R/en/nodisplay.tdl", "manifest { isoLanguage = \"en\"; speechStyle = \"Quiet\"; phaseIFile = \"p.tdl\"; }");
  WriteRules("R/en/baddisplay.tdl", Manifest("en", "Bad", "p.tdl", "display = \"yes\";"));
  WriteRules("R/en/broken.tdl", "manifest { display = true; isoLanguage = \"en\" speechStyle = \"Broken\"; }");
  WriteRules("R/en/phase1.tdl", "outputs { char => char; }");
  folder.WriteFile("R/en/nobom.tdl", Manifest("en", "NoBom"));
  WriteRules("R/en/a.tdl.bak", Manifest("en", "Backup"));
  WriteRules("R/en/good.tdl", Manifest("en", "Good", "sub/p1.tdl"));
  WriteRules("R/en/rules-after.tdl", Manifest("en", "After") + "outputs { this is no rule ; }");
  EXPECT_EQ(Catalogued({"R"}), (std::vector<std::string>{"R/en/rules-after.tdl", "R/en/good.tdl"}));
  CSpeechRuleManifest manifest;
  ASSERT_TRUE(Find("en", "Good", manifest));
  EXPECT_EQ(std::string(manifest.phaseIFile.GetText()), Native("R/en/sub/p1.tdl"));
}

TEST_F(SpeechCatalogueTest, FirstListedWinsPerLanguageAndStyle) {
  // One folder: the same style for two languages keeps both; for one language the file whose
  // name sorts first wins, whatever the letter case of the style.
  WriteRules("A/mixed/b-en.tdl", Manifest("en", "simple speech"));
  WriteRules("A/mixed/a-en.tdl", Manifest("en", "Simple Speech"));
  WriteRules("A/mixed/c-de.tdl", Manifest("de", "Simple Speech"));
  // Two subfolders: the one whose name sorts first wins.
  WriteRules("A/z/en.tdl", Manifest("en", "Other"));
  WriteRules("A/m/en.tdl", Manifest("en", "Other"));
  // Two folders: the path text that sorts first wins, whatever the order they are listed in.
  WriteRules("B/x/fr.tdl", Manifest("fr", "Style"));
  WriteRules("C/x/fr.tdl", Manifest("fr", "Style"));
  EXPECT_EQ(Catalogued({"C", "B", "A"}), (std::vector<std::string>{"A/mixed/c-de.tdl", "A/m/en.tdl", "A/mixed/a-en.tdl",
                                                                   "B/x/fr.tdl"}));
  const std::string a = Native("A");
  const std::string b = Native("B");
  const char* folders[] = {b.c_str(), a.c_str(), nullptr};
  CSpeechRuleFileContainer container(folders);
  CSpeechRuleManifest first;
  ASSERT_TRUE(container.First(first));
  EXPECT_EQ(std::string(first.ruleFile.GetText()), Native("A/mixed/c-de.tdl"));
  CSpeechRuleManifest found;
  EXPECT_TRUE(container.Find("fr", CWString(u"Style"), found));
  EXPECT_EQ(std::string(found.ruleFile.GetText()), Native("B/x/fr.tdl"));
  EXPECT_FALSE(container.Find("fr", CWString(u"style"), found)) << "the key ignores case, the lookup does not";
}

TEST_F(SpeechCatalogueTest, RebuildsForOtherFoldersAndWhenMarkedChanged) {
  WriteRules("R/en/one.tdl", Manifest("en", "One"));
  CSpeechRuleManifest manifest;
  ASSERT_TRUE(Find("en", "One", manifest));
  WriteRules("R/en/two.tdl", Manifest("en", "Two"));
  EXPECT_FALSE(Find("en", "Two", manifest)) << "the same folders are not scanned again";
  MarkCatalogueChanged();
  EXPECT_TRUE(Find("en", "Two", manifest));
  WriteRules("S/en/three.tdl", Manifest("en", "Three"));
  const std::string other = Native("S");
  const char* folders[] = {other.c_str(), nullptr};
  EXPECT_TRUE(FindSpeechRuleFile(folders, CLanguageTag("en"), W("Three"), manifest));
  EXPECT_FALSE(FindSpeechRuleFile(folders, CLanguageTag("en"), W("One"), manifest));
  // A folder listed twice does not stand in for another one.
  const std::string first = Native("R");
  const char* twice[] = {first.c_str(), first.c_str(), nullptr};
  EXPECT_TRUE(FindSpeechRuleFile(twice, CLanguageTag("en"), W("One"), manifest));
  EXPECT_FALSE(FindSpeechRuleFile(twice, CLanguageTag("en"), W("Three"), manifest));
  const char* none[] = {nullptr};
  EXPECT_FALSE(FindSpeechRuleFile(none, CLanguageTag("en"), W(""), manifest));
}

// A manifest is read from the first lines of its file; one that starts, ends or is followed by
// an error beyond them is read as from the whole file.
TEST_F(SpeechCatalogueTest, ManifestsAreReadWhereverTheyEnd) {
  auto comments = [](size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "// a comment line of the kind that opens a rule file\n";
    return text;
  };
  std::string longManifest = "manifest { display = true; isoLanguage = \"en\"; speechStyle = \"LongManifest\";\n";
  while (longManifest.size() < 12000) longManifest += "  description = \"one of many lines of description\";\n";
  longManifest += "  phaseIFile = \"p.tdl\"; }\n";
  WriteRules("R/en/after-comments.tdl", comments(20000) + Manifest("en", "AfterComments") + kIdentityRules);
  WriteRules("R/en/long-manifest.tdl", longManifest + kIdentityRules);
  WriteRules("R/en/long-line.tdl", "// " + std::string(12000, 'x') + "\n" + Manifest("en", "LongLine") + kIdentityRules);
  WriteRules("R/en/unicode.tdl", comments(9000) + "// \xC3\xA9\xE2\x88\x91\n" + Manifest("en", "Unicode") + kIdentityRules);
  // Ends on the last line that the first lines hold, and the token after it is no token.
  std::string boundary = comments(8000);
  boundary.resize(boundary.rfind('\n', 8192 - 3 - 200) + 1);
  const std::string boundaryManifest = Manifest("en", "Boundary");
  boundary += boundaryManifest.substr(0, boundaryManifest.size() - 1);
  boundary += std::string(8192 - 3 - 1 - boundary.size(), ' ') + "\n\x01 outputs { char => char; }\n";
  WriteRules("R/en/boundary.tdl", boundary);
  const std::vector<std::string> catalogued = Catalogued({"R"});
  for (const char* style : {"AfterComments", "LongManifest", "LongLine", "Unicode"}) {
    CSpeechRuleManifest manifest;
    EXPECT_TRUE(Find("en", style, manifest)) << style;
  }
  CSpeechRuleManifest found;
  EXPECT_FALSE(Find("en", "Boundary", found));
  EXPECT_EQ(catalogued.size(), 4u);
}

TEST_F(SpeechCatalogueTest, ManifestsMayIncludeFilesBesideThem) {
  WriteRules("R/en/values.inc", "isoLanguage = \"en\"; speechStyle = \"Included\";");
  WriteRules("R/en/main.tdl", "manifest { display = true;\n#include \"values.inc\"\nphaseIFile = \"p.tdl\"; }");
  CSpeechRuleManifest manifest;
  EXPECT_TRUE(Find("en", "Included", manifest));
}

}  // namespace

// Tests of the font set-up over fixture files and the private font configuration: the
// font-information sections and their messages, the font configuration file, the main-font and
// symbol-font checks, and the shipped default files.

#include "graphics/fonts/FontSetup.h"

#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/FontInfo.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/fonts/ZRCodeDef.h"
#include "graphics/tests/EncodingTestSupport.h"
#include "graphics/tests/FontTestSupport.h"
#include "framework/files/FSPath.h"
#include "framework/tests/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

using Testing::CRecordingHandler;

constexpr uint32_t kProgramFlags = 0x18;
constexpr uint32_t kLoggingFlags = 0x38;

bool HasReport(const CRecordingHandler& handler, const std::string& text) {
  return std::find(handler.reports.begin(), handler.reports.end(), text) != handler.reports.end();
}

class FontSetupTest : public ::testing::Test {
 protected:
  void SetUp() override { Testing::UseFontSet(Testing::kFontSetWithStix); }

  CFSPath Fixture(const char* folder, const char* name) { return CFSPath(Testing::TestDataPath(folder, name).c_str()); }

  CSystemFontList list;
  CRecordingHandler handler;
};

TEST_F(FontSetupTest, NoFilesEnumeratesTheFontsAndChecksTheSymbolFonts) {
  InitFonts(list, &handler, nullptr, nullptr, nullptr, kLoggingFlags);
  EXPECT_TRUE(list.IsUsable());
  EXPECT_GT(list.GetCount(), 3u);
  EXPECT_FALSE(list.WasFontConfigRead());
  EXPECT_TRUE(handler.reports.empty()) << handler.Joined();
  EXPECT_TRUE(AreFontTablesInitialised());
  EXPECT_NE(list.FindByName("liberation serif"), nullptr);
}

TEST_F(FontSetupTest, ConfigurationOfCommentsOnlyCountsAsUnreadable) {
  CFSPath config = Fixture("fontinfo", "fc_comments_only.txt");
  InitFontsFromFontConfig(list, &handler, config, kLoggingFlags);
  ASSERT_EQ(handler.reports.size(), 1u) << handler.Joined();
  EXPECT_EQ(handler.reports[0], std::string("Error reading from configuration file ") + config.GetTextAfterPrefix());
  EXPECT_FALSE(list.WasFontConfigRead());
  CSystemFontList all;
  InitFontsDefault(all, kProgramFlags);
  EXPECT_EQ(list.GetCount(), all.GetCount());
  CRecordingHandler quiet;
  InitFontsFromFontConfig(list, &quiet, config, kProgramFlags);
  EXPECT_TRUE(quiet.reports.empty()) << quiet.Joined();
}

TEST_F(FontSetupTest, ConfiguredFacesOrderTheListAndMissingOnesAreReported) {
  InitFontsFromFontConfig(list, &handler, Fixture("fontinfo", "fc_with_missing.txt"), kLoggingFlags);
  EXPECT_TRUE(HasReport(handler, "Font No Such Face not found\n")) << handler.Joined();
  ASSERT_NE(list.GetMainFont(), nullptr);
  EXPECT_STREQ(list.GetMainFont()->GetFaceName().GetText(), "Liberation Serif");
  EXPECT_EQ(list.FindByName("No Such Face"), nullptr);
  EXPECT_NE(list.FindByName("Liberation Sans"), nullptr);
  EXPECT_EQ(list.FindByName("DejaVu Sans"), nullptr);
  EXPECT_TRUE(list.WasFontConfigRead());
  EXPECT_TRUE(list.IsUsable());
  EXPECT_FALSE(ArePreferredFacesEnabled());
}

TEST_F(FontSetupTest, OnlyMissingFacesLeaveAnEmptyUnusableList) {
  InitFontsFromFontConfig(list, &handler, Fixture("fontinfo", "fc_only_missing.txt"), kLoggingFlags);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_FALSE(list.IsUsable());
  EXPECT_TRUE(HasReport(handler, "Font No Such Face not found\nFont Another Missing Face not found\n")) << handler.Joined();
  EXPECT_TRUE(HasReport(handler, "The main (first) font must have at least a-z, A-Z, and 0-9"));
  EXPECT_TRUE(HasReport(handler, "You must have at least one \"symbol\" font (e.g. Symbol or Stavane Symbol) and at "
                                 "least one \"extra\" font (e.g. ZR Extra or Stavane Extra)"));
}

TEST_F(FontSetupTest, ConfigurationLinesLoseNotesAndBlanks) {
  std::vector<CString> faces;
  ASSERT_TRUE(ReadFontConfigFile(faces, Fixture("fontinfo", "fc_with_missing.txt")));
  ASSERT_GE(faces.size(), 3u);
  EXPECT_STREQ(faces[0].GetText(), "Liberation Serif");
  EXPECT_STREQ(faces[1].GetText(), "No Such Face");
  EXPECT_STREQ(faces[2].GetText(), "liberation sans");
  std::vector<CString> none;
  EXPECT_FALSE(ReadFontConfigFile(none, Fixture("fontinfo", "fc_comments_only.txt")));
  EXPECT_FALSE(ReadFontConfigFile(none, Fixture("fontinfo", "fc_no_such_file.txt")));
  EXPECT_TRUE(none.empty());
}

TEST_F(FontSetupTest, AConfigurationFileBeyondItsBoundIsNotReadAndIsReported) {
  Ulvo::Test::CTestFolder folder;
  // Liberation Serif alone, then comment lines up to one byte over the bound.
  std::string text = "Liberation Serif\n";
  text.resize(kMaxFontConfigFileBytes + 1, '#');
  folder.WriteFile("big.txt", text);
  const CFSPath config(folder.Native("big.txt").c_str());
  std::vector<CString> faces;
  EXPECT_FALSE(ReadFontConfigFile(faces, config));
  InitFontsFromFontConfig(list, &handler, config, kProgramFlags);
  EXPECT_FALSE(list.WasFontConfigRead());
  EXPECT_TRUE(HasReport(handler, std::string("The configuration file ") + config.GetTextAfterPrefix() +
                                     " is larger than 1 MiB and is not read"))
      << handler.Joined();
  text.resize(kMaxFontConfigFileBytes);
  folder.WriteFile("big.txt", text);
  EXPECT_TRUE(ReadFontConfigFile(faces, config));
}

TEST_F(FontSetupTest, FontSectionsWithAnErrorAreDroppedWhole) {
  CFSPath info = Fixture("fontinfo", "fi_sections.ini");
  CFSPath folder = Fixture("encodings", "");
  InitFontsFromFontInfo(list, &handler, info, folder, kProgramFlags);
  const char* expected[] = {
      "More than one [Font...] section for font \"Test Face One\".",
      "Unknown style name \"Bold\" in [FontStyles]/PSName3.",
      "Error in [FontDuplicateStyle]/PSName2: duplicate style.",
      "Syntax error in [FontShort]/PSName.",
      "Encoding \"NoSuchEncoding\" not defined for font \"Test Face Five\".",
      "Missing \"Name\" key in [FontNoName] section.",
  };
  ASSERT_EQ(handler.reports.size(), std::size(expected)) << handler.Joined();
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(handler.reports[i], expected[i]);
  EXPECT_EQ(handler.headings[0], "Processing font info: <ErrFile>");
  EXPECT_EQ(list.GetFontSectionCount(), 8);

  CFontInfo* one = GetFontInfoList().Find("Test Face One");
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->IsFromFile());
  EXPECT_STREQ(one->GetEncoding()->GetName(), "Symbol");
  CString name;
  EXPECT_TRUE(one->GetPostScriptName(3, name));
  EXPECT_STREQ(name.GetText(), "TestOne-BoldItalic");
  EXPECT_TRUE(one->GetPostScriptName(0, name));
  EXPECT_STREQ(name.GetText(), "TestOne");
  EXPECT_EQ(GetFontInfoList().Find("Test Face Two"), nullptr);
  EXPECT_EQ(GetFontInfoList().Find("Test Face Five"), nullptr);
  EXPECT_EQ(GetFontInfoList().Find("Test Face Six"), nullptr);
  EXPECT_STREQ(GetFontInfoEncoding("test12")->GetName(), "WinANSI");
  EXPECT_EQ(GetFontInfoEncoding("test12x"), nullptr);
}


TEST_F(FontSetupTest, CharacterDefinitionsAreCheckedOneByOne) {
  InitFontsFromFontInfo(list, &handler, Fixture("fontinfo", "fi_zrcode.ini"), Fixture("encodings", ""), kProgramFlags);
  const char* expected[] = {
      "Syntax error in ZRCode definition for 'M+0000'.",
      "Unknown token type 'word' in ZRCode definition for 'M+E001'.",
      "Unknown default style 'Plain' in ZRCode definition for 'M+E002'.",
      "Syntax error in ZRCode definition for 'X+E003'.",
      "Syntax error in ZRCode definition for 'M+E004'.",
  };
  ASSERT_EQ(handler.reports.size(), std::size(expected)) << handler.Joined();
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(handler.reports[i], expected[i]);
  EXPECT_EQ(list.GetZRCodeDefCount(), 2);
  const CZRCodeDef* def = FindZRCodeDef(0xE000);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->tokenType, 2);
  EXPECT_EQ(def->defaultStyle, 2);
  ASSERT_TRUE(def->name.has_value());
  EXPECT_STREQ(def->name->GetText(), "Symbol");
  ASSERT_NE(FindZRCodeDef(0xE005), nullptr);
  EXPECT_TRUE(FindZRCodeDef(0xE005)->name->IsEmpty());
  EXPECT_EQ(FindZRCodeDef(0xE001), nullptr);
}


TEST_F(FontSetupTest, EncodingSectionLoadsItsFilesAndReportsTheOthers) {
  CFSPath folder = Fixture("encodings", "");
  const CEncoding* builtinSymbol = GetEncodingList().FindByName("Symbol");
  InitFontsFromFontInfo(list, &handler, Fixture("fontinfo", "fi_encodings.ini"), folder, kProgramFlags);
  EXPECT_EQ(list.GetEncodingEntryCount(), 3);
  CEncoding* symbols = GetEncodingList().FindByName("MySymbols");
  ASSERT_NE(symbols, nullptr);
  EXPECT_EQ(symbols->ToUnicode(0x42), 0x0392);
  EXPECT_EQ(GetEncodingList().FindByName("Symbol"), builtinSymbol);
  ASSERT_EQ(handler.reports.size(), 2u) << handler.Joined();
  CFSPath missing(folder, "enc_missing.txt");
  EXPECT_EQ(handler.reports[0], std::string("Can't open encoding file (") + missing.GetTextAfterPrefix() + ").");
  EXPECT_NE(handler.reports[1].find(", line 5:\n  Encoded character value out of order."), std::string::npos);
  EXPECT_EQ(handler.headings[0], "Processing encoding: <ErrFile>");
  GetEncodingList().Remove(symbols);
}


TEST_F(FontSetupTest, MissingFontInformationFileIsNotReported) {
  InitFontsFromFontInfo(list, &handler, Fixture("fontinfo", "fi_no_such_file.ini"), Fixture("encodings", ""), kProgramFlags);
  EXPECT_TRUE(handler.reports.empty()) << handler.Joined();
  EXPECT_TRUE(list.IsUsable());
}


TEST_F(FontSetupTest, SymbolFontCheckPassesThroughTheStixFonts) {
  InitFontsDefault(list, kProgramFlags);
  EXPECT_TRUE(HasSymbolAndExtraFonts(list));
  EXPECT_TRUE(list.IsUsable());
}

TEST(FontSetupWithoutStixTest, SymbolFontCheckFailsWithoutTheStixFonts) {
  Testing::UseFontSet(Testing::kFontSetWithoutStix);
  CSystemFontList list;
  CRecordingHandler handler;
  InitFonts(list, &handler, nullptr, nullptr, nullptr, kProgramFlags);
  EXPECT_GT(list.GetCount(), 0u);
  EXPECT_EQ(list.FindByName("STIXGeneral"), nullptr);
  EXPECT_FALSE(list.IsUsable());
  ASSERT_EQ(handler.reports.size(), 1u);
  EXPECT_NE(handler.reports[0].find("You must have at least one \"symbol\" font"), std::string::npos);
  Testing::UseFontSet(Testing::kFontSetWithStix);
}

TEST_F(FontSetupTest, ShippedDefaultsGiveLiberationSerifAsMainFont) {
  CFSPath data(Testing::SourcePath("data").c_str());
  CFSPath info(data, "fontinfo.ini");
  CFSPath config(data, "fontconfig.txt");
  InitFonts(list, &handler, &info, &data, &config, kProgramFlags);
  EXPECT_TRUE(handler.reports.empty()) << handler.Joined();
  EXPECT_TRUE(list.IsUsable());
  ASSERT_NE(list.GetMainFont(), nullptr);
  EXPECT_STREQ(list.GetMainFont()->GetFaceName().GetText(), "Liberation Serif");
  EXPECT_TRUE(FontListHasLatinMainFont(list));
  CSystemFont* symbols = list.FindByName("Standard Symbols PS");
  ASSERT_NE(symbols, nullptr);
  EXPECT_STREQ(symbols->GetEncoding()->GetName(), "Symbol");
  CString name;
  EXPECT_TRUE(GetFontInfoList().FindPostScriptName("Liberation Serif", 3, name));
  EXPECT_STREQ(name.GetText(), "LiberationSerif-BoldItalic");
}

}  // namespace
}  // namespace Ulvo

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
}

}  // namespace
}  // namespace Ulvo

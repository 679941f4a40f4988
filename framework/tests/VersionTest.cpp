// Tests of version parsing, printing and comparison.

#include "framework/app/Version.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

// Parses version texts into four numbers, prints them again and compares versions by age. The
// fourth number holds the stage: 0 is a release, beta numbers have 100 added and alpha numbers
// stand as they are, so comparison cannot simply take the larger one. A form constant selects the
// display, comma or dot notation for both parsing and printing. Failed parses must leave an
// invalid version, and a semicolon starts a comment that is ignored.
TEST(VersionTest, DisplayFormsParseIntoFourParts) {
  // A single digit after the point counts as tens: 5.2 gives 20, the same as 5.20, while 5.25
  // gives 25. Beta 3 becomes 103 and alpha 9 stays 9. A stage word needs a number after it.
  struct {
    const char* text;
    bool ok;
    CVersion version;
  } cases[] = {
      {"5.2b beta 3", true, CVersion(5, 20, 'b', 103)},
      {"6.0", true, CVersion(6, 0, 0, 0)},
      {"5.25", true, CVersion(5, 25, 0, 0)},
      {"6.0 alpha 9", true, CVersion(6, 0, 0, 9)},
      {"6.0 gamma 2", false, CVersion()},
      {"6.0 beta", false, CVersion()},
      {"x.1", false, CVersion()},
      {"6.1;a comment", true, CVersion(6, 10, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with a valid version, so that a failed parse is seen to clear it.
    CVersion v(1, 1, 1, 1);
    RStatus status = ParseVersion(v, c.text, kVersionDisplay);
    EXPECT_EQ(status.Succeeded(), c.ok);
    EXPECT_EQ(v, c.version);
    EXPECT_EQ(v.IsValid(), c.ok);
  }
}

TEST(VersionTest, FourNumberFormsNeedAllFourNumbers) {
  CVersion v;
  EXPECT_TRUE(ParseVersion(v, "1,2,3", kVersionCommas).Failed());
  // An empty place between two commas is a missing number, not a zero.
  EXPECT_TRUE(ParseVersion(v, "1,2,,4", kVersionCommas).Failed());
  ASSERT_TRUE(ParseVersion(v, "1,2,3,4;comment", kVersionCommas).Succeeded());
  EXPECT_EQ(v, CVersion(1, 2, 3, 4));
  ASSERT_TRUE(ParseVersion(v, "10.20.30.40", kVersionDots).Succeeded());
  EXPECT_EQ(v, CVersion(10, 20, 30, 40));
  // A form that is not known succeeds with four zeros and does not look at the content.
  ASSERT_TRUE(ParseVersion(v, "anything", 9).Succeeded());
  EXPECT_EQ(v, CVersion(0, 0, 0, 0));
  // The same form fails for a text of 100 characters, so the length is checked whatever the form.
  EXPECT_TRUE(ParseVersion(v, std::string(100, '1').c_str(), 9).Failed());
  EXPECT_FALSE(v.IsValid());
}

TEST(VersionTest, FormatVersionWritesEachForm) {
  CString text("unchanged");
  FormatVersion(CVersion(5, 20, 'b', 103), text, kVersionDisplay);
  EXPECT_EQ(text, "5.20b beta 3");
  FormatVersion(CVersion(6, 5, 0, 9), text, kVersionDisplay);
  // The minor number is printed with two digits; as 6.5 it would parse back as 50.
  EXPECT_EQ(text, "6.05 alpha 9");
  FormatVersion(CVersion(1, 2, 3, 4), text, kVersionDots);
  EXPECT_EQ(text, "1.2.3.4");
  FormatVersion(CVersion(1, 2, 3, 4), text, kVersionCommas);
  EXPECT_EQ(text, "1,2,3,4");
  FormatVersion(CVersion(1, 2, 3, 4), text, 5);
  EXPECT_EQ(text, "1,2,3,4");
}

TEST(VersionTest, AReleaseIsNewerThanItsBetaWhichIsNewerThanItsAlpha) {
  // By stage number alone the release, with 0, would come last, yet it has to be the newest of the
  // three 6.0 versions.
  CVersion release(6, 0, 0, 0), beta(6, 0, 0, 105), alpha(6, 0, 0, 9), next(6, 10, 0, 1);
  EXPECT_TRUE(IsNewerVersion(release, beta));
  EXPECT_TRUE(IsNewerVersion(beta, alpha));
  EXPECT_FALSE(IsNewerVersion(alpha, beta));
  EXPECT_FALSE(IsNewerVersion(release, release));
  EXPECT_TRUE(IsNewerVersion(next, release));
  EXPECT_TRUE(IsLaterStageOf(release, alpha));
  // A later stage must belong to the same version number, so 6.10 does not qualify although it is
  // newer than 6.0.
  EXPECT_FALSE(IsLaterStageOf(next, release));
}

TEST(VersionTest, ExtractBuildNumberTakesEightCharactersInParentheses) {
  CString text("5.2 (20040712)");
  // Success also cuts the number and its parentheses from the text; the blank before them stays.
  EXPECT_EQ(ExtractBuildNumber(text), 20040712);
  EXPECT_EQ(text, "5.2 ");
  CString shortNumber("5.2 (123)");
  // Three digits are not accepted as a build number, and the text is left untouched.
  EXPECT_EQ(ExtractBuildNumber(shortNumber), -1);
  EXPECT_EQ(shortNumber, "5.2 (123)");
  CString zero("5.2 (00000000)");
  // Eight zeros have the right shape but no usable value, so they give -2 instead of -1, again
  // with the text kept.
  EXPECT_EQ(ExtractBuildNumber(zero), -2);
  EXPECT_EQ(zero, "5.2 (00000000)");
  CString none("5.2");
  EXPECT_EQ(ExtractBuildNumber(none), -1);
}

TEST(VersionTest, ModuleVersionInfoStartsAndClearsEmpty) {
  CModuleVersionInfo info;
  EXPECT_FALSE(info.fileVersion.IsValid());
  // Both fields are filled first, so that the checks after Clear show a real change.
  info.fileVersion = CVersion(1, 0, 0, 0);
  info.productVersionText = "1.0";
  info.Clear();
  EXPECT_FALSE(info.fileVersion.IsValid());
  EXPECT_TRUE(info.productVersionText.IsEmpty());
}

}  // namespace
}  // namespace Ulvo

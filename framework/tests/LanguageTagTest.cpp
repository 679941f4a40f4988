// Tests of language tags, the locale table and the preferred UI language.

#include "framework/config/LanguageTag.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "framework/internal/LocaleTable.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

TEST(LanguageTagTest, Parts) {
  // The parts go by position, not by meaning: in zh-Hans-CN the second part is Hans, so it is
  // given as the region, and the language with region ends before the second separator.
  struct {
    const char* tag;
    const char* whole;
    const char* languageRegion;
    const char* language;
    const char* region;
  } cases[] = {
      {"en-US", "en-US", "en-US", "en", "US"},
      {"zh-Hans-CN", "zh-Hans-CN", "zh-Hans", "zh", "Hans"},
      {"en", "en", "en", "en", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    CLanguageTag tag(c.tag);
    // The old text shows whether GetPart really writes its result; an empty region must replace it
    // too.
    CString part = "old";
    tag.GetPart(CLanguageTag::kWhole, part);
    EXPECT_EQ(part, c.whole);
    tag.GetPart(CLanguageTag::kLanguageRegion, part);
    EXPECT_EQ(part, c.languageRegion);
    tag.GetPart(CLanguageTag::kLanguage, part);
    EXPECT_EQ(part, c.language);
    tag.GetPart(CLanguageTag::kRegion, part);
    EXPECT_EQ(part, c.region);
    // An unknown part number empties the text here, whereas GetTag, further down, leaves its
    // target as it was.
    tag.GetPart(7, part);
    EXPECT_TRUE(part.IsEmpty());
  }
  CLanguageTag full("zh-Hans-CN"), shorter;
  full.GetTag(CLanguageTag::kLanguageRegion, shorter);
  EXPECT_EQ(shorter.GetText(), "zh-Hans");
  EXPECT_FALSE(shorter.HasSecondSeparator());
  full.GetTag(CLanguageTag::kLanguage, shorter);
  EXPECT_EQ(shorter.GetText(), "zh");
  full.GetTag(999, shorter);
  EXPECT_EQ(shorter.GetText(), "zh");
}

TEST(LanguageTagTest, Validity) {
  // In these cases a language has two or three letters and a region two letters or three digits. A
  // script is accepted after the region only, so sr-CS-Latn passes while sr-Latn and zh-Hans-CN
  // fail.
  for (const char* valid : {"en", "kok", "en-US", "en-029", "sr-CS-Latn"}) EXPECT_TRUE(IsValidLanguageTag(valid)) << valid;
  for (const char* invalid : {"zh-Hans-CN", "sr-Latn", "e", "en-U", "engl", "", "-", "en-", "invalid language tag"}) {
    EXPECT_FALSE(IsValidLanguageTag(invalid)) << invalid;
  }
  EXPECT_FALSE(CLanguageTag().IsValid());
}

TEST(LanguageTagTest, ComparisonsIgnoreCase) {
  EXPECT_TRUE(CLanguageTag("en-US").SameLanguage(CLanguageTag("EN-gb")));
  // A language that merely begins with the other one is a different language.
  EXPECT_FALSE(CLanguageTag("en").SameLanguage(CLanguageTag("eng")));
  // A third part is left out of this comparison.
  EXPECT_TRUE(CLanguageTag("en-US-x").SameLanguageAndRegion(CLanguageTag("EN-us")));
  EXPECT_FALSE(CLanguageTag("en-US").SameLanguageAndRegion(CLanguageTag("en-GB")));
}

TEST(LanguageTagTest, ChangesKeepTheTagValid) {
  CLanguageTag tag("en");
  tag.SetRegion("US");
  EXPECT_EQ(tag.GetText(), "en-US");
  CLanguageTag british("en-GB");
  british.SetRegion("US");
  EXPECT_EQ(british.GetText(), "en-US");
  // A refused Set leaves the old tag in place, so a caller need not save it first.
  EXPECT_FALSE(tag.Set(CLanguageTag::kWhole, "e"));
  EXPECT_EQ(tag.GetText(), "en-US");
  EXPECT_FALSE(tag.Set(CLanguageTag::kLanguage, "de"));
  EXPECT_TRUE(tag.Set(CLanguageTag::kWhole, "de-AT"));
  EXPECT_EQ(tag.GetText(), "de-AT");
  EXPECT_FALSE(tag.Set(CLanguageTag::kWhole, CLanguageTag()));
  tag.LanguageOnly();
  EXPECT_EQ(tag.GetText(), "de");
}

TEST(LanguageTagTest, LocaleIdentifiers) {
  struct {
    const char* tag;
    uint32_t lcid;
  } rows[] = {{"ar", 0x0001},      {"zh-Hans", 0x0004},    {"en", 0x0009},         {"no", 0x0014},
              {"kok", 0x0057},     {"en-US", 0x0409},      {"de-DE", 0x0407},      {"nb-NO", 0x0414},
              {"nn-NO", 0x0814},   {"sr-Latn-CS", 0x081A}, {"sr-Cyrl-CS", 0x0C1A}, {"zh-Hant", 0x7C04}};
  // Each row is checked in both directions and through the constructor. The low ten bits of an
  // identifier are the language and the rest the variant: nb-NO (0414) and nn-NO (0814) share
  // language 14 with no (0014).
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    EXPECT_EQ(GetLocaleOfTagText(row.tag), row.lcid);
    CString text;
    EXPECT_TRUE(LocaleToTagText(row.lcid, text));
    EXPECT_EQ(text, row.tag);
    EXPECT_EQ(CLanguageTag(row.lcid).GetText(), row.tag);
  }
  EXPECT_EQ(CLanguageTag("EN-us").GetLocale(), 0x0409u);
  EXPECT_EQ(CLanguageTag("xx").GetLocale(), 0u);
  // The full tag is not found as such, and its first two parts, zh-Hans, give the identifier.
  EXPECT_EQ(CLanguageTag("zh-Hans-CN").GetLocale(), 0x0004u);
  // The constructor has no earlier tag to keep, so an unknown identifier gives a placeholder that
  // does not pass as a valid tag. SetFromLocale keeps the old tag instead.
  EXPECT_EQ(CLanguageTag(0x9999u).GetText(), "invalid language tag");
  CLanguageTag kept("fr");
  kept.SetFromLocale(0x9999);
  EXPECT_EQ(kept.GetText(), "fr");
}

TEST(LanguageTagTest, RegionalFormsOfALanguage) {
  uint32_t ids[8];
  ASSERT_EQ(CLanguageTag("vi").GetLocales(ids, 8), 1);
  EXPECT_EQ(ids[0], GetLocaleOfTagText("vi-VN"));
  ASSERT_EQ(CLanguageTag("ms").GetLocales(ids, 8), 2);
  EXPECT_EQ(ids[0], GetLocaleOfTagText("ms-BN"));
  EXPECT_EQ(ids[1], GetLocaleOfTagText("ms-MY"));
  EXPECT_EQ(CLanguageTag("zh").GetLocales(ids, 8), 0);
  // The result is the number of identifiers stored, limited by the room in the array, so 3 does
  // not mean that English has only three forms.
  EXPECT_EQ(CLanguageTag("en").GetLocales(ids, 3), 3);
  // A tag that already has a region gives just its own identifier.
  EXPECT_EQ(CLanguageTag("en-GB").GetLocales(ids, 8), 1);
  EXPECT_EQ(ids[0], 0x0809u);
  EXPECT_EQ(CLanguageTag("ms").GetLocales(ids, 0), 0);
}

TEST(LanguageTagTest, TableIsSortedBothWaysWithUniqueIdentifiers) {
  auto byTag = LocalesByTag();
  // Strictly less, not less or equal, so two tags that differ only in case would fail as well.
  for (size_t i = 1; i < byTag.size(); ++i) EXPECT_LT(StrICmpAscii(byTag[i - 1].tag, byTag[i].tag), 0) << byTag[i].tag;
  auto byId = LocalesById();
  // Equal sizes together with strictly rising identifiers show that no identifier occurs twice.
  ASSERT_EQ(byId.size(), byTag.size());
  for (size_t i = 1; i < byId.size(); ++i) EXPECT_LT(byId[i - 1]->lcid, byId[i]->lcid);
}

class PreferredLanguageTest : public ::testing::Test {
 protected:
  // Every variable the language is taken from starts unset and gets its old value back.
  Ulvo::Test::CScopedEnvironment m_language{"LANGUAGE", nullptr};
  Ulvo::Test::CScopedEnvironment m_all{"LC_ALL", nullptr};
  Ulvo::Test::CScopedEnvironment m_messages{"LC_MESSAGES", nullptr};
  Ulvo::Test::CScopedEnvironment m_lang{"LANG", nullptr};
};

TEST_F(PreferredLanguageTest, EnvironmentInOrder) {
  // With all four variables unset the answer is a lone separator, which is not a valid tag.
  EXPECT_EQ(GetPreferredUILanguage(0).GetText(), "-");
  EXPECT_FALSE(GetPreferredUILanguage(0).IsValid());
  // The character set and the modifier are cut off and the underscore becomes a hyphen. Plain
  // setenv is enough, since the fixture's members restore the variables.
  setenv("LANG", "de_DE.UTF-8@euro", 1);
  EXPECT_EQ(GetPreferredUILanguage(0).GetText(), "de-DE");
  // The value C names no language, so the search goes on to LANG.
  setenv("LC_MESSAGES", "C", 1);
  EXPECT_EQ(GetPreferredUILanguage(1).GetText(), "de-DE");
  setenv("LC_ALL", "fr_CA", 1);
  EXPECT_EQ(GetPreferredUILanguage(0).GetText(), "fr-CA");
  // LANGUAGE comes before the other three. It holds a list separated by colons, of which the first
  // entry counts, here without its modifier.
  setenv("LANGUAGE", "sr@latin:en", 1);
  EXPECT_EQ(GetPreferredUILanguage(0).GetText(), "sr");
}

}  // namespace
}  // namespace Ulvo

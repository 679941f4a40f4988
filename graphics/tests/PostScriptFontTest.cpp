// Tests of PostScript font records and sets over installed fonts: PostScript names, glyph-name
// sources ('post', CFF, standard names), designations and borrowed styles.

#include "graphics/fonts/PostScriptFont.h"

#include <gtest/gtest.h>
#include <string>

#include "graphics/fonts/FontInfo.h"
#include "graphics/fonts/SystemFont.h"
#include "platform/tests/TestFonts.h"

namespace {

using namespace Ulvo;

// Checks which PostScript name an installed font reports for a style and which glyph name it gives
// for a character code. A test enumerates fonts into its own vector, finds a face by name and asks
// for its PostScript name before it looks at records or designations, because a font set has no
// records until a name has been asked for. The name call also tells whether bold or italic must be
// synthesized. The font information list is shared by the process, so an entry added to it has to
// be taken out again.
class PostScriptFontTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Testing::UseTestFonts(); }

  // The result points into the vector, which keeps ownership, so the vector must outlive it. The
  // first match wins when two fonts share a face name.
  static CSystemFont* Find(const CSystemFontVector& fonts, const char* face) {
    for (const auto& f : fonts)
      if (f->GetFaceName() == face) return f.get();
    return nullptr;
  }

  /// Enumerates the installed fonts of `kinds` into `fonts` and finds the face among them.
  static CSystemFont* BuildAndFind(CSystemFontVector& fonts, uint32_t kinds, bool useCharMap, const char* face) {
    BuildSystemFontList(fonts, kinds, useCharMap, 3, nullptr);
    return Find(fonts, face);
  }

  // Collects the outputs of one designation call. The mode can be meaningful even when `ok` is
  // false, as the byte-coded test expects.
  struct SDesignation {
    bool ok;
    int32_t mode;
    std::string name;
    int32_t value;
  };
  static SDesignation Designate(CSystemFont* font, int style, uint16_t code) {
    // Zeroed first, so an output that the call leaves alone reads as zero instead of as garbage.
    SDesignation d{};
    CString name;
    d.ok = font->GetGlyphDesignation(style, code, d.mode, name, d.value);
    d.name = name.GetText();
    return d;
  }
};

TEST_F(PostScriptFontTest, OpenTypeFontsNameGlyphsFromTheirCFFCharset) {
  CSystemFontVector fonts;
  CSystemFont* stix = BuildAndFind(fonts, 15, true, "STIXGeneral");
  ASSERT_NE(stix, nullptr);
  CString name;
  // Both flags start true, so the false results below prove that the call writes them.
  bool bold = true, italic = true;
  ASSERT_TRUE(stix->GetPostScriptName(0, name, bold, italic));
  EXPECT_STREQ(name.GetText(), "STIXGeneral-Regular");
  EXPECT_FALSE(bold);
  EXPECT_FALSE(italic);
  CPostScriptFont* record = stix->GetPostScriptFontSet().GetRecord(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetNamingKind(), kNamingCFF);
  // Tied to the STIXGeneral file in the test fonts; another release of the font may need another
  // count.
  EXPECT_EQ(record->GetGlyphCount(), 3302);
  EXPECT_EQ(record->GetNamingMode(), kDesignateByName);
  SDesignation a = Designate(stix, 0, 'A');
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.mode, kDesignateByName);
  EXPECT_EQ(a.name, "A");
  // The Adobe glyph list calls this character "summation"; getting "uni2211" shows that the name
  // comes from the font itself.
  EXPECT_EQ(Designate(stix, 0, 0x2211).name, "uni2211");
  EXPECT_FALSE(Designate(stix, 0, 0xE000).ok);  // no glyph
  // STIXGeneral has a bold face of its own.
  ASSERT_TRUE(stix->GetPostScriptName(1, name, bold, italic));
  EXPECT_STREQ(name.GetText(), "STIXGeneral-Bold");
  // The flag reports synthesis, not style: style 1 is bold, but a real bold face supplies it, so
  // nothing has to be emboldened.
  EXPECT_FALSE(bold);
}

TEST_F(PostScriptFontTest, TrueTypeFontsNameGlyphsFromTheirPostTable) {
  CSystemFontVector fonts;
  CSystemFont* serif = BuildAndFind(fonts, 15, true, "Liberation Serif");
  ASSERT_NE(serif, nullptr);
  CString name;
  bool bold, italic;
  // Style numbers combine 1 for bold and 2 for italic, so 3 asks for bold italic.
  ASSERT_TRUE(serif->GetPostScriptName(3, name, bold, italic));
  EXPECT_STREQ(name.GetText(), "LiberationSerif-BoldItalic");
  ASSERT_TRUE(serif->GetPostScriptName(0, name, bold, italic));
  // The plain face has no "-Regular" suffix, unlike STIXGeneral's, so a suffix can't be assumed.
  EXPECT_STREQ(name.GetText(), "LiberationSerif");
  EXPECT_EQ(serif->GetPostScriptFontSet().GetRecord(0)->GetNamingKind(), kNamingPost);
  EXPECT_EQ(Designate(serif, 0, 0xE9).name, "eacute");
  EXPECT_EQ(Designate(serif, 0, 0x20AC).name, "Euro");
  EXPECT_EQ(Designate(serif, 3, 'A').name, "A");
}

TEST_F(PostScriptFontTest, MissingStylesBorrowWithSynthesizedFlags) {
  CSystemFontVector fonts;
  CSystemFont* symbols = BuildAndFind(fonts, 15, true, "Standard Symbols PS");
  ASSERT_NE(symbols, nullptr);
  CString name;
  bool bold = false, italic = false;
  ASSERT_TRUE(symbols->GetPostScriptName(1, name, bold, italic));
  // A borrowed style keeps the plain face's name; the difference shows in the flags alone.
  EXPECT_STREQ(name.GetText(), "StandardSymbolsPS");
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  ASSERT_TRUE(symbols->GetPostScriptName(3, name, bold, italic));
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  CPostScriptFontSet& set = symbols->GetPostScriptFontSet();
  EXPECT_TRUE(set.IsSynthesized(3));
  EXPECT_FALSE(set.IsSynthesized(0));
  // Compares pointers: the borrowed style shares the plain style's record and has no copy of it.
  EXPECT_EQ(set.GetRecord(3), set.GetRecord(0));
  EXPECT_EQ(set.GetGlyphCount(3), set.GetGlyphCount(0));
}

TEST_F(PostScriptFontTest, TypeOneFontsNeedAConfiguredNameAndUseStandardGlyphNames) {
  CSystemFontVector fonts;
  CSystemFont* roman = BuildAndFind(fonts, kKindOther, false, "Nimbus Roman");
  ASSERT_NE(roman, nullptr);
  // Neither the font information nor a Type 1 font manager names it.
  CString name;
  bool bold, italic;
  EXPECT_FALSE(roman->GetPostScriptName(0, name, bold, italic));
  EXPECT_FALSE(Designate(roman, 0, 'A').ok);
  // Without a PostScript name there is no designation, and the glyph count is 0.
  EXPECT_EQ(roman->GetPostScriptFontSet().GetGlyphCount(0), 0);

  // A second enumeration gives a new font object that is first asked for its name after the entry
  // below is in place.
  CSystemFontVector again;
  // Handed to the font information list as a raw pointer; the test doesn't delete it but removes
  // it by name at the end.
  auto* entry = new CFontInfo();
  entry->SetPattern("Nimbus Roman");
  entry->SetPostScriptName(0, "NimbusRoman-Regular");
  GetFontInfoList().InsertFront(entry);
  CSystemFont* configured = BuildAndFind(again, kKindOther, false, "Nimbus Roman");
  ASSERT_NE(configured, nullptr);
  ASSERT_TRUE(configured->GetPostScriptName(0, name, bold, italic));
  EXPECT_STREQ(name.GetText(), "NimbusRoman-Regular");
  EXPECT_EQ(configured->GetPostScriptFontSet().GetRecord(0)->GetNamingKind(), kNamingStandard);
  // The codes are Windows-1252 bytes, not Unicode: 0x80 is the euro sign and 0x97 the em dash.
  // 0x81 has no character there, yet the call still succeeds and gives "uniFFFD".
  struct {
    uint16_t code;
    const char* glyph;
  } cases[] = {{'A', "A"}, {0xE9, "eacute"}, {0x80, "Euro"}, {0x97, "emdash"}, {0x81, "uniFFFD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glyph);
    SDesignation d = Designate(configured, 0, c.code);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.mode, kDesignateByName);
    EXPECT_EQ(d.name, c.glyph);
  }
  // The italic borrows plain, italic synthesized.
  ASSERT_TRUE(configured->GetPostScriptName(2, name, bold, italic));
  EXPECT_TRUE(italic);
  // Later tests would otherwise find a configured name for this face, and the check above that it
  // has none would fail.
  GetFontInfoList().RemoveByName("Nimbus Roman");
}

TEST_F(PostScriptFontTest, ByteCodedSfntFontsLookGlyphsUpThroughTheSymbolSubtables) {
  CSystemFontVector fonts;
  // Without character-map coverage STIXGeneral has the symbol set's "Unknown" byte encoding.
  CSystemFont* stix = BuildAndFind(fonts, 15, false, "STIXGeneral");
  ASSERT_NE(stix, nullptr);
  CString name;
  bool bold, italic;
  ASSERT_TRUE(stix->GetPostScriptName(0, name, bold, italic));
  CPostScriptFont* record = stix->GetPostScriptFontSet().GetRecord(0);
  EXPECT_EQ(record->GetNamingKind(), kNamingCFF);
  EXPECT_EQ(record->GetGlyphIndex('A'), -1);  // no symbol subtable that answers
  // Its glyphs have CFF names, so codes are designated by name, and a code without a glyph by none.
  SDesignation a = Designate(stix, 0, 'A');
  // Failure and mode are separate answers: the font still designates by name although this code
  // has no glyph.
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.mode, kDesignateByName);
  // A set asked for designations before its names were asked for has no records yet.
  CSystemFont* serif = Find(fonts, "Liberation Serif");
  EXPECT_FALSE(Designate(serif, 0, 'A').ok);
}

}  // namespace

// Tests of the installed-font records over the private font configuration: what the list shows
// for each face, the passes and kind masks, encodings, GDI font descriptions, font tables,
// versions and the character-set helpers.

#include "graphics/fonts/SystemFont.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "graphics/canvas/CoordSys.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "platform/tests/TestFonts.h"

namespace {

using namespace Ulvo;

// Examines the records that the font enumeration makes: their class, technology, character sets,
// metrics and encoding, and the GDI font descriptions and tables reached through them. A test
// either lists the installed test fonts and picks a face, or makes a record by hand for a case
// those fonts lack. The encoding comes from the character sets when the character map is not used,
// and from the font's coverage when it is. The vector returned by the enumeration owns the
// records, so pointers to them last as long as it does.
class SystemFontTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Testing::UseTestFonts(); }

  // Takes the mode before the mask, while BuildSystemFontList takes it after the mask and the
  // character-map flag.
  static CSystemFontVector Build(int mode, uint32_t mask, bool cmap, const std::vector<CString>* faces = nullptr) {
    CSystemFontVector fonts;
    BuildSystemFontList(fonts, mask, cmap, mode, faces);
    return fonts;
  }

  // Gives the first record with that face name, so where a face is listed in two technologies the
  // listing order decides.
  static CSystemFont* Find(const CSystemFontVector& fonts, const char* face) {
    for (const auto& f : fonts)
      if (f->GetFaceName() == face) return f.get();
    return nullptr;
  }

  // A record as the enumeration would make it, for cases the installed fonts do not show.
  static std::unique_ptr<CSystemFont> Synthetic(const char* family, BYTE charset) {
    ENUMLOGFONTEXA elf{};
    elf.elfLogFont.lfCharSet = charset;
    elf.elfLogFont.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    // Copies at most 31 characters; the zeroed structure supplies the terminator. The full name
    // goes into elfFamilyName below.
    std::memcpy(elf.elfLogFont.lfFaceName, family, std::min<size_t>(std::strlen(family), LF_FACESIZE - 1));
    elf.elfFamilyName = family;
    NEWTEXTMETRICEXA ntm{};
    // Height is ascent plus descent, 900 + 300 = 1200. Taking off the internal leading of 200
    // leaves an em of 1000.
    ntm.ntmTm.tmHeight = 1200;
    ntm.ntmTm.tmAscent = 900;
    ntm.ntmTm.tmDescent = 300;
    ntm.ntmTm.tmInternalLeading = 200;
    return std::make_unique<CSystemFont>(elf, ntm, TRUETYPE_FONTTYPE, false);
  }
};

TEST_F(SystemFontTest, TheListShowsEachFacesClassTechnologyCharsetsAndMetrics) {
  CSystemFontVector fonts = Build(3, 15, false);
  CSystemFont* serif = Find(fonts, "Liberation Serif");
  ASSERT_NE(serif, nullptr);
  EXPECT_EQ(serif->GetTechnology(), kTechnologyTrueType);
  EXPECT_EQ(serif->GetClass(), 1);
  // 0xBF has bits 0 to 5 and bit 7 set, which makes the seven code pages listed; bit 6 is clear.
  EXPECT_EQ(serif->GetCharsets(), 0xBFu);  // 1252, 1250, 1251, 1253, 1254, 1255, 1257
  EXPECT_STREQ(serif->GetEncoding()->GetName(), "WinAllBasicCodePages");
  EXPECT_EQ(serif->GetEncodingOrigin(), kEncodingOriginCharsets);
  EXPECT_FALSE(serif->IsSymbolFont());
  EXPECT_EQ(serif->GetEmHeight(), 2048);
  EXPECT_EQ(serif->GetAscent(), 1825);
  EXPECT_EQ(serif->GetDescent(), 443);
  // Ascent and descent add up to 2268, which is 220 more than the em of 2048, so the leading must
  // be at least 220.
  EXPECT_GE(serif->GetLeading(), 1825 + 443 - 2048);

  CSystemFont* stix = Find(fonts, "STIXGeneral");
  ASSERT_NE(stix, nullptr);
  EXPECT_EQ(stix->GetTechnology(), kTechnologyOpenTypePS);
  // Masked because the font has other character sets besides the symbol set.
  EXPECT_EQ(stix->GetCharsets() & kSymbolCharsetBit, kSymbolCharsetBit);
  EXPECT_FALSE(stix->IsSymbolFont());  // its first character set is Western
  EXPECT_STREQ(stix->GetEncoding()->GetName(), "Unknown");

  ASSERT_NE(Find(fonts, "Liberation Mono"), nullptr);
  EXPECT_EQ(Find(fonts, "Liberation Mono")->GetClass(), 3);
  ASSERT_NE(Find(fonts, "Liberation Sans"), nullptr);
  EXPECT_EQ(Find(fonts, "Liberation Sans")->GetClass(), 2);
  ASSERT_NE(Find(fonts, "Nimbus Roman"), nullptr);
  EXPECT_EQ(Find(fonts, "Nimbus Roman")->GetTechnology(), kTechnologyOpenTypePS);  // the sfnt twin first
}

TEST_F(SystemFontTest, TheCharacterMapGivesACoverageEncoding) {
  CSystemFontVector fonts = Build(3, 15, true);
  CSystemFont* serif = Find(fonts, "Liberation Serif");
  ASSERT_NE(serif, nullptr);
  const CEncoding* encoding = serif->GetEncoding();
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix
  // "Unicode".
  EXPECT_EQ(std::string(encoding->GetName()).rfind("Unicode", 0), 0u);
  EXPECT_EQ(serif->GetEncodingOrigin(), kEncodingOriginNone);
  EXPECT_TRUE(encoding->HasWideCodes());
  EXPECT_TRUE(encoding->HasAnyInRange(0x20AC, 0x20AC));
  EXPECT_FALSE(encoding->HasAnyInRange(0x2A00, 0x2A00));
  // The plain style's coverage is the font's own encoding object, not an equal copy. Other styles
  // have theirs built when asked for.
  EXPECT_EQ(serif->BuildCoverageEncoding(0), encoding);
  CEncoding* bold = serif->BuildCoverageEncoding(1);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(serif->BuildCoverageEncoding(1), bold);  // kept: asking again builds nothing
  CSystemFont* stix = Find(fonts, "STIXGeneral");
  ASSERT_NE(stix, nullptr);
  EXPECT_TRUE(stix->GetEncoding()->HasAnyInRange(0x2211, 0x2211));
}

TEST_F(SystemFontTest, ModeTwoListsPostScriptOutlinesFirst) {
  CSystemFontVector fonts = Build(2, 15, false);
  ASSERT_FALSE(fonts.empty());
  bool seenTrueType = false;
  for (const auto& f : fonts) {
    SCOPED_TRACE(f->GetFaceName().GetText());
    int32_t t = f->GetTechnology();
    if (t == kTechnologyTrueType || t == kTechnologyOpenTypeTT) seenTrueType = true;
    else EXPECT_FALSE(seenTrueType);
  }
  // Without a TrueType face in the list, the loop above could not fail and would prove nothing
  // about the order.
  EXPECT_TRUE(seenTrueType);
}

TEST_F(SystemFontTest, AFaceListRestrictsAndOrdersTheFonts) {
  // The unknown face is skipped, and the last name repeats the third in another case, so four
  // names leave two fonts, in the order given.
  std::vector<CString> faces = {"STIXGeneral", "No Such Face", "Liberation Serif", "liberation serif"};
  CSystemFontVector fonts = Build(2, 15, false, &faces);
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0]->GetFaceName(), "STIXGeneral");
  EXPECT_EQ(fonts[1]->GetFaceName(), "Liberation Serif");
}

TEST_F(SystemFontTest, TheKindMaskSelectsTechnologies) {
  CSystemFontVector type1 = Build(3, kKindOther, false);
  ASSERT_FALSE(type1.empty());
  for (const auto& f : type1) EXPECT_EQ(f->GetTechnology(), kTechnologyOther);
  CSystemFont* roman = Find(type1, "Nimbus Roman");
  ASSERT_NE(roman, nullptr);
  EXPECT_STREQ(roman->GetEncoding()->GetName(), "WinANSI");
  // A face whose only character set is the symbol set shows no characters.
  CSystemFont* symbols = Find(type1, "Standard Symbols PS");
  ASSERT_NE(symbols, nullptr);
  EXPECT_TRUE(symbols->IsSymbolFont());
  EXPECT_STREQ(symbols->GetEncoding()->GetName(), "Unknown");
  EXPECT_FALSE(symbols->GetEncoding()->HasAnyInRange(0x20, 0xFFFF));
  // The temporary vector lives until the end of this statement, long enough for a comparison with
  // null; the pointer must not be kept.
  EXPECT_EQ(Find(Build(3, kKindTrueType, false), "STIXGeneral"), nullptr);
}

TEST_F(SystemFontTest, CharsetsDecideTheEncodingAndTheCJKKind) {
  auto western = Synthetic("Western", ANSI_CHARSET);
  // Three character-set bits, 1252, 1250 and 1251, are enough to get the encoding that spans the
  // basic code pages.
  western->AddCharsets(0x7);
  western->FinishSetup();
  EXPECT_STREQ(western->GetEncoding()->GetName(), "WinAllBasicCodePages");
  auto none = Synthetic("Nothing", ANSI_CHARSET);
  // Asked without AddCharsets or FinishSetup, a Western record gives plain WinANSI.
  EXPECT_STREQ(none->GetCharsetEncoding()->GetName(), "WinANSI");
  // By GDI convention a leading '@' marks the vertical variant of a CJK font. It yields kind 2,
  // and the same character set without the '@' yields kind 1.
  auto vertical = Synthetic("@Vertical", SHIFTJIS_CHARSET);
  vertical->AddCharsets(0x200);
  vertical->FinishSetup();
  EXPECT_EQ(vertical->GetCJKKind(), 2);
  auto cjk = Synthetic("Horizontal", SHIFTJIS_CHARSET);
  // A CJK bit together with the Western one widens the encoding to all code pages.
  cjk->AddCharsets(0x200 | 0x1);
  cjk->FinishSetup();
  EXPECT_EQ(cjk->GetCJKKind(), 1);
  EXPECT_STREQ(cjk->GetEncoding()->GetName(), "WinAllCodePages");
}

TEST_F(SystemFontTest, FaceNamesStayWholeAndAreCutOnlyInTheLogFont) {
  const char* name = "A Family Name Of Forty Characters Exactly";
  auto font = Synthetic(name, ANSI_CHARSET);
  EXPECT_EQ(font->GetFaceName(), name);
  LOGFONTA lf;
  MakeLogFont(lf, CFontSpec(font.get(), 20, 0, 0, 0), CCoordSys());
  // lfFaceName holds 32 characters with the terminator, so 31 of the name remain. Code that needs
  // the full name must ask the font record.
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(name, 31));
}

TEST_F(SystemFontTest, LogFontsCarrySizeStyleQualityAndStretch) {
  CSystemFontVector fonts = Build(3, 15, false);
  CSystemFont* serif = Find(fonts, "Liberation Serif");
  ASSERT_NE(serif, nullptr);
  int32_t w = 0, r = 0;
  // `w` is the average width measured at size `r`, so the natural width at size 20 is w * 20 / 48.
  serif->GetAverageWidth(0, w, r);
  EXPECT_EQ(r, 48);
  EXPECT_GT(w, 15);
  int32_t wBold = 0;
  serif->GetAverageWidth(1, wBold, r);
  EXPECT_GT(wBold, 0);

  // Style bit 1 sets the weight and bit 2 the italic. A positive stretch changes the height and
  // keeps the natural width: 150 percent of 20 gives 30. A negative stretch keeps the height and
  // scales the width, here to half. Without stretch the width is 0, which lets GDI choose the
  // natural one. Heights are negative because GDI then takes them as em heights, not cell heights.
  struct {
    int32_t stretch;
    uint32_t style, flags;
    LONG height, width, weight;
    BYTE italic, quality;
  } cases[] = {
      {0, 0, 0, -20, 0, FW_NORMAL, 0, DEFAULT_QUALITY},
      {0, 3, 1, -20, 0, FW_BOLD, 1, CLEARTYPE_QUALITY},
      {0, 2, 2, -20, 0, FW_NORMAL, 1, NONANTIALIASED_QUALITY},
      {0, 0, 3, -20, 0, FW_NORMAL, 0, CLEARTYPE_QUALITY},
      {150, 0, 0, -30, w * 20 / 48, FW_NORMAL, 0, DEFAULT_QUALITY},
      {-50, 0, 0, -20, w * -50 * 20 / (48 * -100), FW_NORMAL, 0, DEFAULT_QUALITY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stretch);
    LOGFONTA lf;
    MakeLogFont(lf, CFontSpec(serif, 20, c.style, c.stretch, c.flags), CCoordSys());
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, c.width);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic, c.italic);
    EXPECT_EQ(lf.lfQuality, c.quality);
    EXPECT_EQ(lf.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_STREQ(lf.lfFaceName, "Liberation Serif");
  }
  // Half the natural width, within rounding.
  EXPECT_NEAR(w * -50 * 20 / (48 * -100), w * 20 / 48 / 2, 1);
  // A coordinate system with 3 device units to 2 logical ones.
  LOGFONTA scaled;
  // Size 20 times 3 / 2 gives 30 device units.
  MakeLogFont(scaled, CFontSpec(serif, 20, 0, 0, 0), CCoordSys(0, 0, 3, 0, 0, 2));
  EXPECT_EQ(scaled.lfHeight, -30);
}

TEST_F(SystemFontTest, SymbolFontsAskForTheSymbolCharset) {
  CSystemFontVector type1 = Build(3, kKindOther, false);
  CSystemFont* symbols = Find(type1, "Standard Symbols PS");
  ASSERT_NE(symbols, nullptr);
  LOGFONTA lf;
  MakeLogFont(lf, CFontSpec(symbols, 12, 0, 0, 0), CCoordSys());
  // Text fonts ask for DEFAULT_CHARSET instead. GDI's font mapper weighs the character set, so a
  // symbol face requested with another one may be replaced by a different font.
  EXPECT_EQ(lf.lfCharSet, SYMBOL_CHARSET);
}

TEST_F(SystemFontTest, TablesAreReadByFaceStyleAndTag) {
  CSystemFontVector fonts = Build(3, 15, false);
  CSystemFont* serif = Find(fonts, "Liberation Serif");
  ASSERT_NE(serif, nullptr);
  uint32_t size = 0;
  auto head = GetFontTable(serif, 1, MakeTableTag('h', 'e', 'a', 'd'), size);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(size, 54u);
  // Font tables are big-endian, so the byte at offset 44 is the high one. Bit 0 of macStyle means
  // bold.
  EXPECT_EQ(head[44] << 8 | head[45], 1);  // macStyle of the bold face: bold
  EXPECT_EQ(GetFontTable(serif, 0, MakeTableTag('C', 'F', 'F', ' '), size), nullptr);
  uint8_t magic[4];
  // The length comes before the offset: 4 bytes from offset 12, where the 'head' table has its
  // magic number, which starts with 0x5F.
  EXPECT_EQ(ReadFontTablePart(serif, 0, MakeTableTag('h', 'e', 'a', 'd'), 4, 12, magic), 4u);
  EXPECT_EQ(magic[0], 0x5F);
  // Reading is all or nothing: 54 - 50 leaves 4 bytes, fewer than the 8 asked for, so the result
  // is 0 and not 4.
  EXPECT_EQ(ReadFontTablePart(serif, 0, MakeTableTag('h', 'e', 'a', 'd'), 8, 50, magic), 0u);  // only 4 there
  // Length 0 with no buffer asks for the size of the whole table.
  EXPECT_EQ(ReadFontTablePart(serif, 0, MakeTableTag('h', 'e', 'a', 'd'), 0, 0, nullptr), 54u);
  // A style the face does not have gives no table.
  CSystemFont* symbols = Find(fonts, "Standard Symbols PS");
  ASSERT_NE(symbols, nullptr);
  EXPECT_NE(GetFontTable(symbols, 0, MakeTableTag('h', 'e', 'a', 'd'), size), nullptr);
  EXPECT_EQ(GetFontTable(symbols, 1, MakeTableTag('h', 'e', 'a', 'd'), size), nullptr);
}

TEST_F(SystemFontTest, VersionsComeFromTheHeadTable) {
  CSystemFontVector fonts = Build(3, 15, false);
  int32_t major = 0, minor = 0;
  ASSERT_TRUE(GetFontVersion(Find(fonts, "Liberation Serif"), 0, major, minor));
  EXPECT_EQ(major, 2);
  // The low half, 0x1999, is 6553 / 65536, or 0.09999. In thousandths, cut off and not rounded,
  // that is 99.
  EXPECT_EQ(minor, 99);  // fontRevision 0x00021999
  ASSERT_TRUE(GetFontVersion(Find(fonts, "STIXGeneral"), 0, major, minor));
  EXPECT_EQ(major, 1);
  // This variant refuses an OpenType font even though its version can be read.
  EXPECT_FALSE(GetType1OnlyFontVersion(Find(fonts, "STIXGeneral"), 0, major, minor));
  // Without the Type 1 font manager a Type 1 version is unknown.
  CSystemFontVector type1 = Build(3, kKindOther, false);
  EXPECT_FALSE(GetFontVersion(Find(type1, "Nimbus Roman"), 0, major, minor));
}

TEST_F(SystemFontTest, CharsetHelpersFindRowsAndEncodeCharacters) {
  // Rows are numbered from 0 and 13 is the last one; a number beyond it gives null.
  EXPECT_EQ(GetCharsetRow(13)->codePage, 1361);
  EXPECT_EQ(GetCharsetRow(14), nullptr);
  EXPECT_EQ(FindCharsetByCodePage(949)->charset, 129);
  EXPECT_EQ(FindCharsetByCharset(204)->codePage, 1251);
  EXPECT_EQ(FindCharsetByBit(0x100)->codePage, 874);
  // 0x4000 is bit 14, one past the bit of the last row.
  EXPECT_EQ(FindCharsetByBit(0x4000), nullptr);
  uint8_t bytes[3];
  int length = 0;
  EXPECT_TRUE(CanEncodeInCodePage(1252, 0x20AC, bytes, length));
  EXPECT_EQ(length, 1);
  EXPECT_EQ(bytes[0], 0x80);
  EXPECT_TRUE(CanEncodeInCodePage(1251, 0x0416, bytes, length));
  EXPECT_EQ(bytes[0], 0xC6);
  EXPECT_FALSE(CanEncodeInCodePage(1252, 0x0416, bytes, length));
  // A failed call sets the length to 0, so the length of the call before does not linger.
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(CanEncodeInCodePage(1252, '\t', bytes, length));
  EXPECT_FALSE(CanEncodeInCodePage(932, 'A', bytes, length));
  // Mask 0x7 offers 1252, 1250 and 1251. Cyrillic U+0416 exists only in the last of them; with
  // mask 0x1 nothing is left that can encode it.
  const SCharsetRow* row = FindCharsetForChar(0x7, 0x0416, bytes, length);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->codePage, 1251);
  EXPECT_EQ(FindCharsetForChar(0x1, 0x0416, bytes, length), nullptr);
}

}  // namespace

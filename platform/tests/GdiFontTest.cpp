// Tests of the font half of the GDI stand-in: enumeration, the font mapper, text metrics and
// font tables, over the private font configuration.

#include "platform/Gdi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <sys/stat.h>
#include <vector>

#include "platform/tests/TestFonts.h"

namespace {

// One callback's worth of results, copied out so that the tests can examine them after the
// enumeration has returned.
struct SEnumerated {
  std::string face;
  std::string family;
  std::string style;
  BYTE charset;
  DWORD fontType;
  DWORD ntmFlags;
  BYTE pitchAndFamily;
  LONG weight;
  BYTE italic;
  LONG height, ascent, descent, internalLeading;
  UINT sizeEm;
  DWORD codePages;
};

// The LPARAM carries the address of the vector to fill. The initializers are positional and must
// stay in the order of SEnumerated's fields. Returning nonzero keeps the enumeration going; 0
// would stop it after this entry.
int Collect(const ENUMLOGFONTEXA* elf, const NEWTEXTMETRICEXA* ntm, DWORD fontType, LPARAM data) {
  auto* out = reinterpret_cast<std::vector<SEnumerated>*>(data);
  const NEWTEXTMETRICA& tm = ntm->ntmTm;
  out->push_back({elf->elfLogFont.lfFaceName, elf->elfFamilyName, elf->elfStyle, elf->elfLogFont.lfCharSet, fontType,
                  tm.ntmFlags, elf->elfLogFont.lfPitchAndFamily, elf->elfLogFont.lfWeight, elf->elfLogFont.lfItalic,
                  tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.ntmSizeEM, ntm->ntmFontSig.fsCsb[0]});
  return 1;
}

// Gives each test the private font configuration and a memory DC of its own. A test that selects a
// font into m_dc has to select another before it deletes the font, because DeleteObject refuses a
// selected one.
class GdiFontTest : public ::testing::Test {
 protected:
  // The configuration is set before the DC exists, so nothing done through the DC sees other
  // fonts.
  void SetUp() override {
    Platform::Testing::UseTestFonts();
    m_dc = CreateCompatibleDC(nullptr);
  }
  void TearDown() override { DeleteDC(m_dc); }

  // An empty face name lists the families, a given name the styles of that family. DEFAULT_CHARSET
  // doesn't narrow the character sets. The call uses a DC of its own and leaves m_dc's selection
  // alone.
  static std::vector<SEnumerated> Enumerate(const char* face, BYTE charset = DEFAULT_CHARSET) {
    LOGFONTA lf{};
    lf.lfCharSet = charset;
    // Copies at most LF_FACESIZE - 1 characters; the last byte stays zero from lf{}, so a long
    // name is cut but still terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    std::vector<SEnumerated> out;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExA(dc, &lf, Collect, reinterpret_cast<LPARAM>(&out), 0);
    DeleteDC(dc);
    return out;
  }

  // Picks entries by exact family name and font type and keeps their order, which the tests using
  // front() and back() depend on.
  static std::vector<SEnumerated> Of(const std::vector<SEnumerated>& all, const char* family, DWORD fontType) {
    std::vector<SEnumerated> out;
    for (const auto& e : all)
      if (e.family == family && e.fontType == fontType) out.push_back(e);
    return out;
  }

  // A negative height asks for that em size, a positive one for that cell height. The caller owns
  // the font and deletes it.
  HFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
  }

  // Gives the name of the face the mapper chose, not the one asked for. The earlier font is
  // selected back so that the caller can delete this one.
  std::string FaceOf(HFONT font) {
    HGDIOBJ old = SelectObject(m_dc, font);
    char name[LF_FACESIZE];
    GetTextFaceA(m_dc, sizeof name, name);
    SelectObject(m_dc, old);
    return name;
  }

  HDC m_dc = nullptr;
};

TEST_F(GdiFontTest, FamilyEnumerationGivesOneEntryPerFamilyAndCharacterSet) {
  auto all = Enumerate("");
  auto serif = Of(all, "Liberation Serif", TRUETYPE_FONTTYPE);
  std::vector<BYTE> charsets;
  for (const auto& e : serif) charsets.push_back(e.charset);
  // Comparing whole vectors checks the order and the absence of repeats as well as the sets
  // themselves.
  EXPECT_EQ(charsets, (std::vector<BYTE>{ANSI_CHARSET, EASTEUROPE_CHARSET, RUSSIAN_CHARSET, GREEK_CHARSET, TURKISH_CHARSET,
                                         HEBREW_CHARSET, BALTIC_CHARSET, VIETNAMESE_CHARSET}));
  ASSERT_FALSE(serif.empty());
  const SEnumerated& e = serif.front();
  EXPECT_EQ(e.style, "Regular");
  EXPECT_EQ(e.pitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
  // None of the three flags may be set, as this is a plain TrueType font; STIXGeneral below must
  // carry the PostScript OpenType one.
  EXPECT_EQ(e.ntmFlags & (NTM_PS_OPENTYPE | NTM_TT_OPENTYPE | NTM_TYPE1), 0u);
  EXPECT_EQ(e.ntmFlags & NTM_REGULAR, NTM_REGULAR);
  // Metrics of the design em: usWinAscent 1825, usWinDescent 443 of 2048 units.
  EXPECT_EQ(e.sizeEm, 2048u);
  EXPECT_EQ(e.ascent, 1825);
  EXPECT_EQ(e.descent, 443);
  // The cell is 1825 + 443 = 2268 units high; taking off 220 of internal leading leaves the em of
  // 2048.
  EXPECT_EQ(e.height - e.internalLeading, 2048);

  auto stix = Of(all, "STIXGeneral", TRUETYPE_FONTTYPE);
  ASSERT_FALSE(stix.empty());
  EXPECT_EQ(stix.front().ntmFlags & NTM_PS_OPENTYPE, NTM_PS_OPENTYPE);
  EXPECT_EQ(stix.front().charset, ANSI_CHARSET);
  EXPECT_EQ(stix.back().charset, SYMBOL_CHARSET);  // the symbol set comes last

  auto mono = Of(all, "Liberation Mono", TRUETYPE_FONTTYPE);
  ASSERT_FALSE(mono.empty());
  EXPECT_EQ(mono.front().pitchAndFamily, FIXED_PITCH | FF_MODERN);
}

TEST_F(GdiFontTest, TypeOneFontsAreListedBesideTheirOpenTypeTwins) {
  auto all = Enumerate("");
  auto otf = Of(all, "Nimbus Roman", TRUETYPE_FONTTYPE);
  // Both twins share a family name. The Type 1 one is told apart by its font type of 0.
  auto type1 = Of(all, "Nimbus Roman", 0);
  ASSERT_FALSE(otf.empty());
  ASSERT_EQ(type1.size(), 1u);
  EXPECT_EQ(type1.front().ntmFlags & NTM_TYPE1, NTM_TYPE1);
  EXPECT_EQ(type1.front().charset, ANSI_CHARSET);
  EXPECT_EQ(type1.front().sizeEm, 1000u);
  // The sfnt twin comes first in the enumeration.
  size_t firstOtf = 0, firstType1 = 0;
  // Positions are stored as i + 1 so that 0 can mean not found yet. The checks above make sure
  // that both get set.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].family != "Nimbus Roman") continue;
    if (all[i].fontType == TRUETYPE_FONTTYPE && !firstOtf) firstOtf = i + 1;
    if (all[i].fontType == 0 && !firstType1) firstType1 = i + 1;
  }
  EXPECT_LT(firstOtf, firstType1);
  // A Type 1 font with its own encoding is a symbol font.
  auto symbols = Of(all, "Standard Symbols PS", 0);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols.front().charset, SYMBOL_CHARSET);
}

TEST_F(GdiFontTest, FamiliesComeInNameOrder) {
  auto all = Enumerate("");
  // Names are compared in lower case, since a plain string comparison would put capitals before
  // small letters. Equal neighbours are allowed because a family repeats for its character sets.
  // The unsigned char cast keeps bytes above 0x7F from reaching tolower as negative values.
  for (size_t i = 1; i < all.size(); ++i) {
    std::string a = all[i - 1].family, b = all[i].family;
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_LE(a, b);
  }
}

TEST_F(GdiFontTest, NamedEnumerationGivesEveryStyle) {
  // Asking for one character set gives one entry per style; the four are regular, italic, bold and
  // bold italic. The name is asked in lower case and comes back as the font spells it.
  auto styles = Enumerate("liberation serif", ANSI_CHARSET);
  ASSERT_EQ(styles.size(), 4u);
  EXPECT_EQ(styles[0].face, "Liberation Serif");
  std::vector<std::pair<LONG, BYTE>> seen;
  for (const auto& s : styles) seen.emplace_back(s.weight, s.italic);
  // Weight sorts before slant, so both 400 entries precede the 700 ones.
  EXPECT_EQ(seen, (std::vector<std::pair<LONG, BYTE>>{{400, 0}, {400, 1}, {700, 0}, {700, 1}}));
  EXPECT_TRUE(Enumerate("No Such Family").empty());
  // A family is its own name, case aside: fontconfig's looser names find no other.
  EXPECT_EQ(Enumerate("LIBERATION SERIF", ANSI_CHARSET).size(), 4u);
  EXPECT_TRUE(Enumerate("LiberationSerif").empty());
  EXPECT_TRUE(Enumerate("Liberation").empty());
  EXPECT_EQ(Enumerate("STIXGeneral").size(), Enumerate("stixgeneral").size());
}

TEST_F(GdiFontTest, TheMapperSubstitutesMissingFaces) {
  struct {
    const char* asked;
    const char* got;
  } cases[] = {
      {"Liberation Serif", "Liberation Serif"},
      {"LIBERATION SANS", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Arial", "Liberation Sans"},
      {"Courier New", "Liberation Mono"},
      {"STIXGeneral", "STIXGeneral"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    HFONT font = Font(c.asked, -20);
    EXPECT_EQ(FaceOf(font), c.got);
    // Succeeds only because FaceOf has already selected the old font back.
    EXPECT_TRUE(DeleteObject(font));
  }
  HFONT unknown = Font("No Such Family", -20);
  // Which face stands in for an unknown name is left open; the mapper just has to find one.
  EXPECT_FALSE(FaceOf(unknown).empty());
  DeleteObject(unknown);
}

// The stock fonts are mapped when first measured or drawn with, and then as any font of their
// description; a substitution asked again gives the same face, one of another weight its own.
TEST_F(GdiFontTest, StockFontsAndRepeatedSubstitutionsMapAsFreshFonts) {
  // Gathers name, sizes and weight into one tuple, so that two selections can be compared in a
  // single check. It reports on whatever font the DC holds at that moment.
  auto describe = [](HDC dc) {
    TEXTMETRICA tm{};
    char name[LF_FACESIZE] = {};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    GetTextFaceA(dc, sizeof name, name);
    return std::make_tuple(std::string(name), tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmAveCharWidth, tm.tmWeight);
  };
  for (int which : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    SCOPED_TRACE(which);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(SelectObject(dc, GetStockObject(which)), nullptr);
    auto stock = describe(dc);
    EXPECT_FALSE(std::get<0>(stock).empty());
    LOGFONTA lf{};
    // GetObjectA returns the number of bytes it copied, so a full LOGFONTA is the sign of success.
    // The fresh font made from it must then measure like the stock one.
    ASSERT_EQ(GetObjectA(GetStockObject(which), sizeof lf, &lf), static_cast<int>(sizeof lf));
    HFONT fresh = CreateFontIndirectA(&lf);
    SelectObject(dc, fresh);
    EXPECT_EQ(describe(dc), stock);
    SelectObject(dc, GetStockObject(which));
    DeleteObject(fresh);
    DeleteDC(dc);
  }
  std::tuple<std::string, LONG, LONG, LONG, LONG, LONG> first, again, bold;
  // The first two rounds ask for the same font, the third for its bold. The pointer comparison
  // picks the weight.
  for (auto* into : {&first, &again, &bold}) {
    HFONT font = Font("No Such Family", -20, into == &bold ? FW_BOLD : FW_NORMAL);
    HGDIOBJ old = SelectObject(m_dc, font);
    *into = describe(m_dc);
    SelectObject(m_dc, old);
    DeleteObject(font);
  }
  EXPECT_EQ(again, first);
  // The same face name with a different weight: a substitution remembered by name alone would hand
  // the bold request the normal font.
  EXPECT_EQ(std::get<0>(bold), std::get<0>(first));
  EXPECT_EQ(std::get<5>(bold), FW_BOLD);
  EXPECT_NE(std::get<5>(first), FW_BOLD);
}

TEST_F(GdiFontTest, TextMetricsScaleTheDesignMetrics) {
  // An em of 2048 pixels equals the font's 2048 units, so the scale is 1 and the metrics come out
  // as the design values.
  HFONT font = Font("Liberation Serif", -2048);
  SelectObject(m_dc, font);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(m_dc, &tm));
  EXPECT_EQ(tm.tmAscent, 1825);
  EXPECT_EQ(tm.tmDescent, 443);
  EXPECT_EQ(tm.tmInternalLeading, 1825 + 443 - 2048);
  EXPECT_EQ(tm.tmWeight, 400);
  // TMPF_FIXED_PITCH is set when the pitch is variable, the reverse of its name, so a proportional
  // font carries both flags.
  EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_FIXED_PITCH), TMPF_TRUETYPE | TMPF_FIXED_PITCH);
  // The stock font takes the place of ours so that the deletion after it is not refused.
  SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);

  // A positive height is the cell height.
  font = Font("Liberation Serif", 1825 + 443);
  SelectObject(m_dc, font);
  GetTextMetricsA(m_dc, &tm);
  // A cell of 2268 pixels less the internal leading gives back the em of 2048, the same size as
  // the negative height above.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 2048);
  SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);

  // A width asks for a horizontally scaled font with that average width.
  LOGFONTA lf{};
  lf.lfHeight = -40;
  lf.lfWidth = 9;
  std::strcpy(lf.lfFaceName, "Liberation Serif");
  font = CreateFontIndirectA(&lf);
  SelectObject(m_dc, font);
  GetTextMetricsA(m_dc, &tm);
  // The width asked for wins over the natural average width at this height.
  EXPECT_EQ(tm.tmAveCharWidth, 9);
  SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(GdiFontTest, MissingStylesAreSynthesized) {
  HFONT font = Font("Standard Symbols PS", -20, FW_BOLD, 1);
  SelectObject(m_dc, font);
  TEXTMETRICA tm;
  GetTextMetricsA(m_dc, &tm);
  // The family has no bold italic face of its own, yet the metrics must report the style asked
  // for.
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmItalic, 1);
  SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  // A real bold face keeps its own weight.
  font = Font("Liberation Serif", -20, FW_BOLD);
  SelectObject(m_dc, font);
  GetTextMetricsA(m_dc, &tm);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  // An upright request must not pick up a slant from the family's bold italic.
  EXPECT_EQ(tm.tmItalic, 0);
  SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(GdiFontTest, FontDataReadsTablesOfTheSelectedFont) {
  HFONT font = Font("Liberation Serif", -12);
  SelectObject(m_dc, font);
  DWORD head = MakeTableTag('h', 'e', 'a', 'd');
  // A null buffer of length 0 asks for the table's size; head is 54 bytes long.
  EXPECT_EQ(GetFontData(m_dc, head, 0, nullptr, 0), 54u);
  unsigned char magic[4];
  // The sfnt format keeps a fixed magic number at offset 12 of head, so these four bytes show that
  // the offset counts from the table's start and that the bytes arrive in file order.
  ASSERT_EQ(GetFontData(m_dc, head, 12, magic, 4), 4u);
  EXPECT_EQ(magic[0] << 24 | magic[1] << 16 | magic[2] << 8 | magic[3], 0x5F0F3CF5);
  // A read past the end is cut to the table; one from past the end fails.
  unsigned char tail[16];
  // From offset 50 of 54 just 4 bytes are left, though 16 are asked for. A start at 54 leaves
  // none, and that is an error, not a count of 0.
  EXPECT_EQ(GetFontData(m_dc, head, 50, tail, sizeof tail), 4u);
  EXPECT_EQ(GetFontData(m_dc, head, 54, tail, sizeof tail), GDI_ERROR);
  EXPECT_EQ(GetFontData(m_dc, MakeTableTag('C', 'F', 'F', ' '), 0, nullptr, 0), GDI_ERROR);
  struct stat st;
  ASSERT_EQ(stat(Platform::Testing::TestFontPath("LiberationSerif-Regular.ttf"), &st), 0);
  // Tag 0 stands for the whole font file, so the size must match the one on disk.
  EXPECT_EQ(GetFontData(m_dc, 0, 0, nullptr, 0), static_cast<DWORD>(st.st_size));
  SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(GdiFontTest, SelectedObjectsAreNotDeleted) {
  HFONT font = Font("Liberation Sans", -12);
  HGDIOBJ old = SelectObject(m_dc, font);
  // A new DC starts out with the system font selected.
  EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));
  // The refused deletion must leave the font usable: the next SelectObject still returns it as the
  // old object, and after that it can be deleted.
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(SelectObject(m_dc, old), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));  // a stale handle is refused, not followed
  // Deleting a stock object reports success but does nothing, as the GetObjectA call below shows.
  EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
  LOGFONTA lf;
  EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  // Five LONGs of 4 bytes, eight single bytes and a 32-byte name make 60. A LONG of 8 bytes, as
  // long is on 64-bit Linux, would break this.
  EXPECT_EQ(sizeof lf, 60u);
}

// A program's own configuration stands in for the system's, but FONTCONFIG_FILE outranks it,
// and one that finds no font leaves the system's in charge.
TEST_F(GdiFontTest, AnOwnConfigurationStandsInUnlessTheUserNamedOne) {
  Platform::Testing::UseTestFontsWithoutStix();
  // Both paths are read from the variable that the helpers set. They are copied into strings
  // because a later setenv may invalidate what getenv returned.
  const std::string withoutStix = std::getenv("FONTCONFIG_FILE");
  Platform::Testing::UseTestFonts();
  const std::string full = std::getenv("FONTCONFIG_FILE");
  const std::string noFonts = full + ".none";
  {
    // A valid configuration whose one folder doesn't exist: it loads, but finds no font.
    FILE* file = std::fopen(noFonts.c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig><dir>/nonexistent-font-folder</dir></fontconfig>\n", file);
    std::fclose(file);
  }

  // The variable names the set without STIX and the program offers the full one. An empty
  // STIXGeneral listing therefore proves which of them was used.
  setenv("FONTCONFIG_FILE", withoutStix.c_str(), 1);
  Platform::UseOwnFontConfiguration(full.c_str());
  EXPECT_TRUE(Enumerate("STIXGeneral").empty()) << "the user's choice wins";

  // With the variable gone the program's own choice counts, and each further call replaces the one
  // before: first without STIX, then with it.
  unsetenv("FONTCONFIG_FILE");
  Platform::UseOwnFontConfiguration(withoutStix.c_str());
  EXPECT_TRUE(Enumerate("STIXGeneral").empty());
  EXPECT_FALSE(Enumerate("Liberation Serif").empty());
  Platform::UseOwnFontConfiguration(full.c_str());
  EXPECT_FALSE(Enumerate("STIXGeneral").empty());
  Platform::UseOwnFontConfiguration(noFonts.c_str());
  // The private fonts are out of play here, so this check needs Liberation Serif among the
  // machine's own fonts.
  EXPECT_FALSE(Enumerate("Liberation Serif").empty()) << "the system's configuration";

  // Puts the process-wide state back for the tests that follow: the own configuration is dropped,
  // the variable names the full set again, and the font database is reset last so that it is built
  // from these settings.
  Platform::UseOwnFontConfiguration(nullptr);
  std::remove(noFonts.c_str());
  setenv("FONTCONFIG_FILE", full.c_str(), 1);
  Platform::ResetFontDatabase();
}

}  // namespace

// Tests of the built-in encodings: their order in the registry, their sizes, the rows of their
// tables that matter most, the inclusion table, and that the generated tables are current.

#include "graphics/fonts/BuiltinEncodings.h"

#include "graphics/fonts/Encoding.h"
#include "graphics/internal/BuiltinEncodingTables.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Ulvo {
namespace {

// Looks an encoding up by name. A missing name is reported with EXPECT_NE, as the ASSERT macros of
// GoogleTest can be used only in functions that return void.
const CEncoding& Builtin(const char* name) {
  const CEncoding* e = FindBuiltinEncoding(name);
  EXPECT_NE(e, nullptr) << name;
  static const CZRCodeEncoding* never = nullptr;
  return e ? *e : *never;
}

TEST(BuiltinEncodingsTest, RegistryShowsTheConstructionOrderReversed) {
  const CEncodingList& list = GetEncodingList();
  auto names = GetBuiltinEncodingNames();
  ASSERT_EQ(names.size(), 73u);
  // Other encodings may be registered besides the built-in ones, so the list can be longer, and
  // positions are counted from its end.
  ASSERT_GE(list.GetCount(), names.size());
  // Encodings registered later stand in front of the built-in ones.
  size_t offset = list.GetCount() - names.size();
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // The encoding made first stands last in the list: name 0 is at count - 1, name 1 at count - 2
    // and so on. The next check wants the very same object from the lookup, not just an equal
    // name.
    EXPECT_STREQ(list.GetAt(list.GetCount() - 1 - i)->GetName(), names[i]);
    EXPECT_EQ(list.GetAt(list.GetCount() - 1 - i), FindBuiltinEncoding(names[i]));
  }
  // The offset is where the built-in encodings begin, so it holds the one made last.
  EXPECT_STREQ(list.GetAt(offset)->GetName(), "Unknown");
  EXPECT_STREQ(list.GetAt(offset + 1)->GetName(), "ZRCode");
  EXPECT_STREQ(list.GetAt(offset + 2)->GetName(), "MacTurkish");
  EXPECT_STREQ(list.GetAt(list.GetCount() - 1)->GetName(), "ZRMain");
}

// The byte encodings whose tables are complete: bounds and character counts.
TEST(BuiltinEncodingsTest, CompleteByteTablesHaveTheirSizes) {
  struct { const char* name; uint16_t first, last; uint32_t count; } cases[] = {
      {"ZRMain", 0x20, 0xFE, 209},       {"Symbol", 0x20, 0xFE, 189},       {"ZRExtra", 0x20, 0xFF, 145},
      {"Mathematica6", 0x20, 0x7A, 64},  {"Mathematica7", 0x20, 0x7A, 63},  {"StavaneFraktur", 0x20, 0x94, 99},
      {"WordPerfectMathB", 0x20, 0x30, 17}, {"WinANSI", 0x01, 0xFF, 250}, {"WinEastEurope", 0x01, 0xFF, 250},
      {"WinRussian", 0x01, 0xFF, 254},   {"WinGreek", 0x01, 0xFE, 238},     {"WinTurkish", 0x01, 0xFF, 248},
      {"WinHebrew", 0x01, 0xFE, 233},    {"WinArabic", 0x01, 0xFF, 255},    {"WinBaltic", 0x01, 0xFF, 243},
      {"WinThai", 0x01, 0xFB, 224},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast is not checked at run time, so a name in this table must belong to a byte encoding.
    auto& enc = static_cast<const CByteEncoding&>(Builtin(c.name));
    EXPECT_EQ(enc.GetFirstCode(), c.first);
    EXPECT_EQ(enc.GetLastCode(), c.last);
    // The count may be smaller than the range, because codes inside it can be unassigned: ZRMain
    // spans 223 codes from 0x20 to 0xFE and has 209 characters.
    EXPECT_EQ(enc.GetCharCount(), c.count);
    // The maximum is that of a one-byte code, even where the table ends sooner, as Mathematica6
    // does at 0x7A.
    EXPECT_EQ(enc.GetMaximumCode(), 255);
    EXPECT_FALSE(enc.OwnsData());
  }
}

// Math-font tables known only in part: their bounds, and that the count they state is the number
// of characters they hold.
TEST(BuiltinEncodingsTest, EveryByteTableStatesTheCountItHolds) {
  for (auto defs : {GetFontByteTables(), GetWinCodePageTables()}) {
    for (const SByteEncodingDef& def : defs) {
      SCOPED_TRACE(def.name);
      uint32_t n = 0;
      // A table holds one entry for each code from the first to the last, both included, and 0
      // marks a code without a character.
      for (int i = 0; i <= def.lastCode - def.firstCode; ++i) n += def.table[i] != 0;
      EXPECT_EQ(def.charCount, n);
      EXPECT_LE(def.firstCode, def.lastCode);
      EXPECT_LE(def.lastCode, 0xFF);
    }
  }
  struct { const char* name; uint16_t first, last; } bounds[] = {
      {"MathPi1", 0x20, 0xFB}, {"MathPi2", 0x20, 0xF9}, {"MathPi5", 0x20, 0xFA}, {"Mathematica4", 0x20, 0xEF},
      {"LucidaNewMathItalic", 0x01, 0xFB}, {"TeXCMTypewriter", 0x21, 0xC4}, {"UniversalGreekMathPi", 0x20, 0xFB},
  };
  for (const auto& b : bounds) {
    SCOPED_TRACE(b.name);
    auto& enc = static_cast<const CByteEncoding&>(Builtin(b.name));
    EXPECT_EQ(enc.GetFirstCode(), b.first);
    EXPECT_EQ(enc.GetLastCode(), b.last);
  }
}

TEST(BuiltinEncodingsTest, BitRepertoiresHaveTheirSizes) {
  // WinChina and WinTaiwanese are code pages 936 and 950 themselves. WinJohab, WinAllCodePages,
  // MacChineseSimp, MacKorean and the three Indic encodings follow the mappings available here.
  struct { const char* name; uint32_t pages, count; } cases[] = {
      {"WinJapanese", 189, 7485},   {"WinTaiwanese", 184, 13588},  {"WinHangeul", 280, 17142},
      {"WinChina", 195, 21887},     {"WinJohab", 280, 17142},      {"WinAllBasicCodePages", 15, 665},
      {"WinAllCodePages", 291, 34217}, {"MacArabic", 6, 197},      {"MacCentralEurRoman", 8, 223},
      {"MacChineseSimp", 187, 7569}, {"MacChineseTrad", 183, 13537}, {"MacCroatian", 11, 222},
      {"MacCyrillic", 9, 223},      {"MacDevanaga", 1, 95},        {"MacFarsi", 6, 197},
      {"MacGreek", 7, 222},         {"MacGujarati", 1, 95},        {"MacGurmukhi", 1, 95},
      {"MacHebrew", 6, 181},        {"MacIceland", 11, 222},       {"MacJapanese", 189, 7299},
      {"MacKorean", 288, 8591},     {"MacRoman", 12, 222},         {"MacRomanian", 11, 218},
      {"MacThai", 6, 195},          {"MacTurkish", 10, 221},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // As above, the cast is unchecked: a name listed here must belong to a bit encoding.
    auto& enc = static_cast<const CBitEncoding&>(Builtin(c.name));
    EXPECT_EQ(enc.GetPageCount(), c.pages);
    EXPECT_EQ(enc.GetCharCount(), c.count);
    uint32_t bits = 0;
    for (uint32_t i = 0; i < enc.GetPageCount(); ++i) {
      const SEncodingPage& p = enc.GetPages()[i];
      // A page covers 128 characters from its base, so the base is a multiple of 128. The three
      // Indic encodings fit their 95 characters into one page.
      EXPECT_EQ(p.base % 128, 0);
      if (i > 0) {
        // Bases rise strictly, so no page comes twice and no character is counted twice in the sum
        // below.
        EXPECT_GT(p.base, enc.GetPages()[i - 1].base);
      }
      bits += p.bitsSet;
    }
    // The pages state their own number of set bits, and together these must give the total the
    // encoding states.
    EXPECT_EQ(bits, c.count);
    EXPECT_EQ(enc.GetMaximumCode(), 0xFFFF);
  }
}

TEST(BuiltinEncodingsTest, QuotedRowsHold) {
  const CEncoding& ansi = Builtin("WinANSI");
  EXPECT_EQ(ansi.ToUnicode(0x80), 0x20AC);
  // WinANSI has no character at 0x81, and the replacement character 0xFFFD says so.
  EXPECT_EQ(ansi.ToUnicode(0x81), 0xFFFD);
  EXPECT_EQ(ansi.FromUnicode(0x20AC, 0), 0x80);
  EXPECT_EQ(ansi.ToUnicode(0x01), 0x0001);
  EXPECT_EQ(ansi.ToUnicode(0x7F), 0x007F);
  // The two forms of phi have separate codes in Symbol; with the rows exchanged, text would show
  // the other form. The Latin letter a is missing, and looking it up gives 0.
  EXPECT_EQ(Builtin("Symbol").FromUnicode(0x03C6, 0), 0x6A);
  EXPECT_EQ(Builtin("Symbol").FromUnicode(0x03D5, 0), 0x66);
  EXPECT_EQ(Builtin("Symbol").FromUnicode(0x0061, 0), 0);
  EXPECT_EQ(Builtin("WinHebrew").ToUnicode(0xCA), 0x05BA);
  // Both ends of the range belong to it, so equal ends ask for a single character.
  EXPECT_TRUE(Builtin("WinAllCodePages").HasAnyInRange(0x4E00, 0x4E00));
  // The character 0x0679 is in WinArabic but left out of the basic union, one of the eight
  // exceptions listed in the union test further down.
  EXPECT_FALSE(Builtin("WinAllBasicCodePages").HasAnyInRange(0x0679, 0x0679));
  EXPECT_EQ(Builtin("WinArabic").ToUnicode(0x8A), 0x0679);
  EXPECT_FALSE(Builtin("MacRoman").HasAnyInRange(0xF8FF, 0xF8FF));
  EXPECT_FALSE(Builtin("MacRoman").HasAnyInRange(0x007F, 0x007F));
  EXPECT_TRUE(Builtin("WinAllBasicCodePages").HasAnyInRange(0x007F, 0x007F));
  // In ZRExtra 0xFFFD is a real entry of the table, as the way back to 0x6E shows. From ToUnicode
  // alone it cannot be told from an unassigned code.
  EXPECT_EQ(Builtin("ZRExtra").ToUnicode(0x6E), 0xFFFD);
  EXPECT_EQ(Builtin("ZRExtra").FromUnicode(0xFFFD, 0), 0x6E);
  EXPECT_EQ(Builtin("LucidaNewMathItalic").ToUnicode(0x01), 0x0394);
  // A bit encoding has no codes of its own: a character it holds maps to itself, and one it lacks
  // gives 0.
  EXPECT_EQ(Builtin("MacGreek").FromUnicode(0x03D5, 0), 0x03D5);
  EXPECT_EQ(Builtin("MacGreek").FromUnicode(0x03C6, 0), 0);
  EXPECT_TRUE(Builtin("MacThai").HasAnyInRange(0xFEFF, 0xFEFF));
  // These fonts do not follow ASCII: 0x2F holds the digit 0 and 0x43 the black-letter C. The value
  // 0xF0C0 below lies in the private use area of Unicode.
  EXPECT_EQ(Builtin("Mathematica6").ToUnicode(0x2F), 0x0030);
  EXPECT_EQ(Builtin("Mathematica6").ToUnicode(0x43), 0x212D);
  EXPECT_EQ(Builtin("Mathematica7").ToUnicode(0x5A), 0x2124);
  EXPECT_EQ(Builtin("Mathematica7").ToUnicode(0x30), 0xF0C0);
  EXPECT_EQ(Builtin("StavaneFraktur").ToUnicode(0x94), 0x201D);
}

TEST(BuiltinEncodingsTest, CodeTwentyIsTheSpaceExceptWhereItIsNot) {
  for (const SByteEncodingDef& def : GetFontByteTables()) {
    SCOPED_TRACE(def.name);
    const CEncoding& enc = Builtin(def.name);
    std::string name = def.name;
    // Two of the math fonts put a character of their own at 0x20, a small psi and a left arrow.
    if (name == "LucidaNewMathItalic") {
      EXPECT_EQ(enc.ToUnicode(0x20), 0x03C8);
    } else if (name == "LucidaNewMathSymbol") {
      EXPECT_EQ(enc.ToUnicode(0x20), 0x2190);
    } else if (def.firstCode == 0x21) {
      // A table that starts at 0x21 has no row for 0x20, so the code counts as unassigned.
      EXPECT_EQ(enc.ToUnicode(0x20), 0xFFFD);
    } else {
      EXPECT_EQ(enc.ToUnicode(0x20), 0x0020);
    }
  }
}

TEST(BuiltinEncodingsTest, InclusionTableNestsTheCodePages) {
  const CEncoding& all = Builtin("WinAllCodePages");
  const CEncoding& basic = Builtin("WinAllBasicCodePages");
  EXPECT_EQ(GetEncodingInclusions().size(), 15u);
  EXPECT_TRUE(all.Includes(Builtin("WinANSI")));
  EXPECT_TRUE(all.Includes(basic));
  EXPECT_TRUE(all.Includes(Builtin("WinJohab")));
  EXPECT_TRUE(basic.Includes(Builtin("WinThai")));
  // The basic union covers the one-byte code pages; the East Asian ones are included in the larger
  // union alone.
  EXPECT_FALSE(basic.Includes(Builtin("WinJapanese")));
  // Inclusion is strict: an encoding does not include itself, so a caller that also accepts
  // equality must compare the two first.
  EXPECT_FALSE(Builtin("WinANSI").Includes(Builtin("WinANSI")));
  EXPECT_FALSE(all.Includes(all));
  EXPECT_TRUE(Builtin("ZRCode").Includes(all));
}

TEST(BuiltinEncodingsTest, UnionRepertoiresHoldTheirMembers) {
  const auto& basic = static_cast<const CBitEncoding&>(Builtin("WinAllBasicCodePages"));
  const auto& all = static_cast<const CBitEncoding&>(Builtin("WinAllCodePages"));
  for (const SByteEncodingDef& def : GetWinCodePageTables()) {
    for (int i = 0; i <= def.lastCode - def.firstCode; ++i) {
      char16_t c = def.table[i];
      // Skips the zeros of unassigned codes and the control characters, which this test does not
      // look for in the union.
      if (c < 0x20) continue;
      // WinArabic has these eight letters and the basic union must lack them, so for them the
      // expected answer is turned round.
      bool arabicExtra = c == 0x0679 || c == 0x0688 || c == 0x0691 || c == 0x06A9 || c == 0x06BA ||
                         c == 0x06BE || c == 0x06C1 || c == 0x06D2;
      // The character is printed as an int, so a failure shows its number in hexadecimal.
      EXPECT_EQ(basic.HasCode(c), !arabicExtra) << def.name << " " << std::hex << static_cast<int>(c);
    }
  }
  for (const char* name : {"WinJapanese", "WinTaiwanese", "WinHangeul", "WinChina", "WinJohab"}) {
    const auto& member = static_cast<const CBitEncoding&>(Builtin(name));
    // Takes every seventh character of the member, counted from 0, which still gives over 3000
    // checks for the 21887 characters of WinChina.
    for (int n = 0; n < static_cast<int>(member.GetCharCount()); n += 7) {
      // ASSERT stops at the first missing character, so a wrong table does not print thousands of
      // failures.
      ASSERT_TRUE(all.HasCode(member.NthCode(n))) << name << " " << n;
    }
  }
}

TEST(BuiltinEncodingsTest, RepertoireTablesFollowTheConstructionOrder) {
  auto names = GetBuiltinEncodingNames();
  auto bits = GetRepertoireTables();
  ASSERT_EQ(bits.size(), 26u);
  // The 26 repertoires are built one after the other as names 45 to 70, from WinJapanese on; the
  // two names after them are ZRCode and Unknown. The size check above keeps the index inside the
  // names.
  for (size_t i = 0; i < bits.size(); ++i) EXPECT_STREQ(bits[i].name, names[45 + i]);
}

// Opens in binary mode, so that line ends are compared as they are stored. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BuiltinEncodingsTest, GeneratedTablesAreCurrent) {
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  // The check needs the source tree and both interpreters, so on a machine without them the test
  // is skipped and does not fail.
  if (!source || !std::filesystem::exists("/usr/bin/perl") || !std::filesystem::exists("/usr/bin/python3")) {
    GTEST_SKIP() << "generator inputs not installed";
  }
  std::filesystem::path root(source);
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::filesystem::path out = std::filesystem::temp_directory_path() / ("gen_codepages." + std::to_string(::getpid()));
  std::filesystem::create_directories(out);
  // The script is named relative to the source root, hence the change of folder first. It writes
  // into the temporary folder, so the tables in the tree stay untouched.
  std::string command = "cd '" + root.string() + "' && /usr/bin/python3 tools/gen_codepages.py '" + out.string() +
                        "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* file : {"WinCodePages.gen.cpp", "CodePageRepertoires.gen.cpp"}) {
    SCOPED_TRACE(file);
    // Compares byte by byte with the tables in the tree: a change to the generator or its inputs
    // must be followed by a new run. EXPECT goes on after a difference, so the folder is still
    // removed.
    EXPECT_EQ(ReadFile(out / file), ReadFile(root / "graphics/fonts" / file));
  }
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace Ulvo

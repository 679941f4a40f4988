// Tests of font-information entries, their built-in table and the style and token-type names.

#include "graphics/fonts/FontInfo.h"

#include "graphics/fonts/Encoding.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

const char* EncodingOf(const char* face) {
  CFontInfo* info = GetFontInfoList().Find(face);
  if (!info) return "(no entry)";
  CEncoding* enc = info->GetEncoding();
  return enc ? enc->GetName() : "(none)";
}

TEST(FontInfoTest, FacesFindTheirBuiltinEntries) {
  struct { const char* face; const char* encoding; } cases[] = {
      {"cmr10", "TeXCMRoman"},        {"cmr7", "TeXCMRoman"},          {"cmr", "TeXCMRoman"},
      {"cmr10x", "(no entry)"},       {"cmbx12", "TeXCMRoman"},        {"symbol", "(no entry)"},
      {"Symbol", "Symbol"},           {"Mathematica5", "Mathematica5a"}, {"Math5", "Mathematica5"},
      {"MathematicalPi 4", "MathPi4"}, {"Mathematical Pi Six", "MathPi6"}, {"cmex10", "(none)"},
      {"msam10", "AMSMathSymbolA"},   {"cminch", "(none)"},             {"cminch5", "(no entry)"},
      {"ZapfDingbats", "(none)"},     {"Stavane", "WinANSI"},           {"LucidNewMatAltT", "LucidaNewMathItalic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_STREQ(EncodingOf(c.face), c.encoding);
  }
  EXPECT_STREQ(GetFontInfoList().Find("cmbx12")->GetPattern(), "cmbx#");
}

TEST(FontInfoTest, BuiltinEntriesStandInReverseConstructionOrder) {
  const CFontInfoList& list = GetFontInfoList();
  ASSERT_GE(list.GetCount(), 102u);
  size_t offset = list.GetCount() - 102;
  EXPECT_STREQ(list.GetAt(offset)->GetPattern(), "ZapfDingbats");
  EXPECT_STREQ(list.GetAt(list.GetCount() - 1)->GetPattern(), "Stavane");
  EXPECT_STREQ(list.GetAt(offset + 6)->GetPattern(), "msam#");
  EXPECT_FALSE(list.GetAt(offset)->IsFromFile());
  EXPECT_FALSE(list.GetAt(offset)->OwnsData());
}

TEST(FontInfoTest, PostScriptNamesByStyle) {
  CString name;
  EXPECT_FALSE(GetFontInfoList().FindPostScriptName("ZR Symbol", 1, name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_TRUE(GetFontInfoList().FindPostScriptName("ZR Symbol", 2, name));
  EXPECT_STREQ(name.GetText(), "ZR-Symbol-Italic");
  EXPECT_TRUE(GetFontInfoList().FindPostScriptName("Univ NewswCommPi", 0, name));
  EXPECT_STREQ(name.GetText(), "Universal-NewswithCommPi");
  EXPECT_FALSE(GetFontInfoList().FindPostScriptName("Symbol", 0, name));
}

TEST(FontInfoTest, StyleNameIsSetOnce) {
  CFontInfo info;
  EXPECT_TRUE(info.IsFromFile());
  EXPECT_TRUE(info.OwnsData());
  CString name;
  EXPECT_FALSE(info.GetPostScriptName(2, name));
  EXPECT_TRUE(info.SetPostScriptName(2, "First-Italic"));
  EXPECT_FALSE(info.SetPostScriptName(2, "Second-Italic"));
  EXPECT_TRUE(info.GetPostScriptName(2, name));
  EXPECT_STREQ(name.GetText(), "First-Italic");
  EXPECT_FALSE(info.SetPostScriptName(4, "Out"));
}

TEST(FontInfoTest, FileEntryTakesPrecedenceAndCanBeRemoved) {
  auto* entry = new CFontInfo();
  entry->SetPattern("Symbol");
  entry->SetEncodingName("WinANSI");
  GetFontInfoList().InsertFront(entry);
  EXPECT_EQ(GetFontInfoList().Find("Symbol"), entry);
  EXPECT_STREQ(EncodingOf("Symbol"), "WinANSI");
  GetFontInfoList().RemoveByName("Symbol");
  EXPECT_STREQ(EncodingOf("Symbol"), "Symbol");
  EXPECT_FALSE(GetFontInfoList().Find("Symbol")->IsFromFile());
}

TEST(FontInfoTest, AnEntryIsRemovedByItsPlaceEvenWhenItsPatternMatchesNoName) {
  size_t count = GetFontInfoList().GetCount();
  auto* entry = new CFontInfo();
  entry->SetPattern("Test Digits#");
  GetFontInfoList().InsertFront(entry);
  EXPECT_EQ(GetFontInfoList().Find("Test Digits12"), entry);
  GetFontInfoList().RemoveAt(GetFontInfoList().GetCount());
  EXPECT_EQ(GetFontInfoList().GetCount(), count + 1);
  GetFontInfoList().RemoveAt(0);
  EXPECT_EQ(GetFontInfoList().GetCount(), count);
  EXPECT_EQ(GetFontInfoList().Find("Test Digits12"), nullptr);
}

TEST(FontInfoTest, EncodingIsLookedUpUntilFoundAndThenKept) {
  CFontInfo info("Test Face", "Test.LateEncoding", nullptr);
  EXPECT_EQ(info.GetEncoding(), nullptr);
  auto* late = new CByteEncoding("Test.LateEncoding");
  EXPECT_EQ(info.GetEncoding(), late);
  auto* later = new CByteEncoding("Test.LateEncoding");
  EXPECT_EQ(info.GetEncoding(), late);
  GetEncodingList().Remove(later);
  GetEncodingList().Remove(late);
}

TEST(FontInfoTest, StyleAndTokenTypeNames) {
  struct { const char* name; int style; } styles[] = {{"P", 0}, {"B", 1}, {"I", 2}, {"BI", 3}, {"bi", 5}, {"", 5}, {"Bold", 5}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(StyleFromName(s.name), s.style);
  }
  EXPECT_STREQ(StyleName(3), "BI");
  EXPECT_EQ(StyleName(4), nullptr);
  EXPECT_EQ(TokenTypeFromName("none"), 0);
  EXPECT_EQ(TokenTypeFromName("VAR"), 2);
  EXPECT_EQ(TokenTypeFromName("space"), 13);
  EXPECT_EQ(TokenTypeFromName("word"), -1);
  CString name;
  EXPECT_TRUE(TokenTypeName(9, name));
  EXPECT_STREQ(name.GetText(), "close");
  EXPECT_FALSE(TokenTypeName(14, name));
  EXPECT_FALSE(TokenTypeName(-1, name));
}

}  // namespace
}  // namespace Ulvo

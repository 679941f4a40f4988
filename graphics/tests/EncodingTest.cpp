// Tests of the encoding kinds and the registry.

#include "graphics/fonts/Encoding.h"

#include "graphics/tests/EncodingTestSupport.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

using Testing::CUnregister;

// A table from 0x20 to 0xFE: 0x20 space, 0x41 and 0x61 both Alpha, 0x42 without a character.
struct STestTable {
  char16_t entries[0xFE - 0x20 + 1] = {};
  STestTable() {
    entries[0] = 0x0020;
    entries[0x41 - 0x20] = 0x0391;
    entries[0x61 - 0x20] = 0x0391;
    entries[0x43 - 0x20] = 0x03A7;
  }
};

TEST(EncodingTest, ByteEncodingAnswersByItsRange) {
  static const STestTable table;
  CByteEncoding enc("Test.ByteRange", 4, table.entries, 0x20, 0xFE);
  CUnregister guard(&enc);
  struct { uint16_t code; char16_t expected; } cases[] = {
      {0x1F, 0xFFFD}, {0xFF, 0xFFFD}, {0x100, 0}, {0x42, 0xFFFD}, {0x41, 0x0391}, {0x20, 0x0020},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(enc.ToUnicode(c.code), c.expected);
  }
  EXPECT_EQ(enc.FromUnicode(0x0391, 0), 0x41);
  EXPECT_EQ(enc.FromUnicode(0x0391, 1), 0x61);
  EXPECT_EQ(enc.FromUnicode(0x0391, 2), 0);
  EXPECT_EQ(enc.FromUnicode(0x001F, 0), 0);
  EXPECT_EQ(enc.NthCode(0), 0x20);
  EXPECT_EQ(enc.NthCode(2), 0x43);
  EXPECT_EQ(enc.NthCode(4), 0);
  EXPECT_EQ(enc.NthCode(-1), 0);
  EXPECT_TRUE(enc.HasAnyInRange(0x0390, 0x0391));
  EXPECT_FALSE(enc.HasAnyInRange(0x0392, 0x03A6));
  // Codes without a character are not character 0.
  EXPECT_FALSE(enc.HasAnyInRange(0, 0x1F));
  EXPECT_FALSE(enc.HasWideCodes());
  EXPECT_EQ(enc.GetMaxCode(), 255);
  EXPECT_FALSE(enc.OwnsData());
}

TEST(EncodingTest, OwningByteEncodingGrowsWithItsMappings) {
  auto* enc = new CByteEncoding("Test.OwnedByte");
  CUnregister guard(enc);
  EXPECT_TRUE(enc->OwnsData());
  EXPECT_EQ(enc->ToUnicode(0x41), 0xFFFD);
  enc->StoreMapping(0x41, 0x0391);
  enc->StoreMapping(0x43, 0x03A7);
  enc->CountCharacters();
  EXPECT_EQ(enc->GetCharCount(), 2u);
  EXPECT_EQ(enc->ToUnicode(0x41), 0x0391);
  EXPECT_EQ(enc->ToUnicode(0x42), 0xFFFD);
  EXPECT_EQ(enc->ToUnicode(0x44), 0xFFFD);
  EXPECT_EQ(enc->GetLastCode(), 0x43);
}

TEST(EncodingTest, WordEncodingSearchesBothOrders) {
  auto* enc = new CWordEncoding("Test.Word");
  CUnregister guard(enc);
  EXPECT_EQ(enc->GetMaxCode(), 0);
  enc->AppendPair(0x0041, 0x0391);
  enc->AppendPair(0x0100, 0x03A7);
  enc->AppendPair(0x0200, 0x0391);
  enc->FinishPairs();
  EXPECT_EQ(enc->GetCharCount(), 3u);
  EXPECT_EQ(enc->ToUnicode(0x0100), 0x03A7);
  EXPECT_EQ(enc->ToUnicode(0x0101), 0);
  uint16_t first = enc->FromUnicode(0x0391, 0);
  EXPECT_TRUE(first == 0x0041 || first == 0x0200);
  EXPECT_EQ(enc->FromUnicode(0x0391, 1), first);
  EXPECT_EQ(enc->FromUnicode(0x0391, 2), 0);
  EXPECT_EQ(enc->FromUnicode(0x0392, 0), 0);
  EXPECT_TRUE(enc->HasAnyInRange(0x03A0, 0x03AF));
  EXPECT_FALSE(enc->HasAnyInRange(0x0392, 0x03A6));
  EXPECT_EQ(enc->NthCode(1), 0x0100);
  EXPECT_EQ(enc->NthCode(3), 0);
  EXPECT_EQ(enc->GetMaxCode(), 0x0200);
  EXPECT_TRUE(enc->HasWideCodes());
}

constexpr SEncodingPage kGreekPage[] = {{0x0380, 3, {0x00000000, 0x00000006, 0x00000000, 0x80000000}}};

TEST(EncodingTest, BitEncodingReadsItsPages) {
  CBitEncoding enc("Test.Bit", kGreekPage, 1, 3);
  CUnregister guard(&enc);
  EXPECT_EQ(enc.ToUnicode(0x037F), 0);
  EXPECT_EQ(enc.ToUnicode(0x03A1), 0x03A1);
  EXPECT_EQ(enc.ToUnicode(0x03A0), 0);
  EXPECT_EQ(enc.NthCode(0), 0x03A1);
  EXPECT_EQ(enc.NthCode(1), 0x03A2);
  EXPECT_EQ(enc.NthCode(2), 0x03FF);
  EXPECT_EQ(enc.NthCode(3), 0);
  EXPECT_EQ(enc.FromUnicode(0x03A2, 0), 0x03A2);
  EXPECT_EQ(enc.FromUnicode(0x03A2, 1), 0);
  EXPECT_TRUE(enc.HasAnyInRange(0x0300, 0x03A1));
  EXPECT_FALSE(enc.HasAnyInRange(0x03A3, 0x03FE));
  EXPECT_TRUE(enc.HasWideCodes());
}

TEST(EncodingTest, BitEncodingShowsPrivateUseCodesOfStandardCharacters) {
  // U+23DC, the top parenthesis, is held at U+FE35.
  constexpr SEncodingPage page[] = {{0x2380, 1, {0, 0, 0x10000000, 0}}};
  CBitEncoding enc("Test.BitPua", page, 1, 1);
  CUnregister guard(&enc);
  EXPECT_EQ(enc.ToUnicode(0x23DC), 0xFE35);
  EXPECT_EQ(enc.FromUnicode(0xFE35, 0), 0x23DC);
}

TEST(EncodingTest, RangeEndingAtTheLastCodeDoesNotWrap) {
  constexpr SEncodingPage page[] = {{0xFF80, 1, {0, 0, 0, 0x80000000}}};
  CBitEncoding enc("Test.BitTop", page, 1, 1);
  CUnregister guard(&enc);
  EXPECT_TRUE(enc.HasAnyInRange(0xFFFF, 0xFFFF));
  EXPECT_FALSE(enc.HasAnyInRange(0xFFF0, 0xFFFE));
  EXPECT_TRUE(GetEncodingList().FindByName("ZRCode")->HasAnyInRange(0xFFFF, 0xFFFF));
}

TEST(EncodingTest, OwningBitEncodingTakesCopiesOfPages) {
  auto* enc = new CBitEncoding();
  CUnregister guard(enc);
  EXPECT_STREQ(enc->GetName(), "");
  EXPECT_FALSE(enc->HasPages());
  enc->SetPages(1, kGreekPage);
  enc->SetName("Unicode3");
  EXPECT_TRUE(enc->HasPages());
  EXPECT_EQ(enc->GetCharCount(), 3u);
  EXPECT_STREQ(enc->GetName(), "Unicode3");
  EXPECT_NE(enc->GetPages(), kGreekPage);
}

TEST(EncodingTest, StaticEncodingKeepsItsName) {
  CBitEncoding enc("Test.Static", kGreekPage, 1, 3);
  CUnregister guard(&enc);
  enc.SetName("Other");
  enc.SetPages(0, nullptr);
  EXPECT_STREQ(enc.GetName(), "Test.Static");
  EXPECT_EQ(enc.GetPageCount(), 1u);
}

TEST(EncodingTest, IdentityAndUnknownEncodings) {
  const CEncoding* zr = GetEncodingList().FindByName("ZRCode");
  const CEncoding* unknown = GetEncodingList().FindByName("Unknown");
  ASSERT_TRUE(zr && unknown);
  EXPECT_EQ(zr->ToUnicode(0xE000), 0xE000);
  EXPECT_EQ(zr->FromUnicode(0x0041, 0), 0x0041);
  EXPECT_EQ(zr->FromUnicode(0x0041, 1), 0);
  EXPECT_EQ(zr->NthCode(0), 0x20);
  EXPECT_EQ(zr->NthCode(0xFFFF), 0);
  EXPECT_TRUE(zr->Includes(*unknown));
  EXPECT_EQ(zr->GetCharCount(), 65535u);
  EXPECT_EQ(unknown->ToUnicode(0x41), 0xFFFD);
  EXPECT_EQ(unknown->ToUnicode(0x141), 0);
  EXPECT_FALSE(unknown->HasAnyInRange(0, 0xFFFF));
  EXPECT_EQ(unknown->FromUnicode(0x41, 0), 0);
  EXPECT_EQ(unknown->GetMaximumCode(), 255);
}

TEST(EncodingTest, FormatCodeUsesTheWidthOfTheCodes) {
  CString text("old");
  GetEncodingList().FindByName("WinANSI")->FormatCode(0x41, text);
  EXPECT_STREQ(text.GetText(), "0x41");
  GetEncodingList().FindByName("ZRCode")->FormatCode(0x41, text);
  EXPECT_STREQ(text.GetText(), "0x0041");
}

TEST(EncodingTest, LaterEncodingHidesOneOfTheSameName) {
  const CEncoding* builtin = GetEncodingList().FindByName("Symbol");
  auto* file = new CByteEncoding("Symbol");
  {
    CUnregister guard(file);
    EXPECT_EQ(GetEncodingList().FindByName("Symbol"), file);
    EXPECT_EQ(GetEncodingList().GetAt(0), file);
  }
  EXPECT_EQ(GetEncodingList().FindByName("Symbol"), builtin);
  EXPECT_EQ(GetEncodingList().FindByName("symbol"), nullptr);
}

TEST(EncodingTest, RemoveTakesOutOnlyWhatIsRegistered) {
  size_t before = GetEncodingList().GetCount();
  CBitEncoding enc("Test.NotInList", kGreekPage, 1, 3);
  GetEncodingList().Remove(&enc);
  EXPECT_EQ(GetEncodingList().GetCount(), before);
  GetEncodingList().Remove(&enc);
  EXPECT_EQ(GetEncodingList().GetCount(), before);
}

}  // namespace
}  // namespace Ulvo

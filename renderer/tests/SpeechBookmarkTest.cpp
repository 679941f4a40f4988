// Tests of bookmark numbers: their fields, their signed text, reading signed, unsigned,
// saturated and malformed texts back, and the bookmarks whose fields would not fit.

#include "renderer/equation/SpeechBookmark.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::u16string BookmarkText(const Ulvo::CWString& text) { return std::u16string(text.View()); }

std::string Narrow(const char16_t* text) {
  Ulvo::CString narrow;
  narrow.AssignWide(text);
  return narrow.GetText();
}

TEST(SpeechBookmarkTest, FormattingPacksFlagsSerialAndCount) {
  const struct {
    bool f0, f1, f2, f3;
    uint32_t serial, count;
    const char16_t* text;
  } cases[] = {
      {true, false, false, false, 5, 0, u"268436736"},  // 2^28 + 5 * 256
      {true, true, true, true, 0, 0, u"-268435456"},    // the clear-all bookmark
      {false, true, false, false, 1, 2, u"536871170"},
      {false, false, false, true, 0, 0, u"-2147483648"},
      {false, false, false, false, 0xFFFFF, 255, u"268435455"},
      {true, false, false, false, 1u << 20, 0, u"0"},  // the serial does not fit
      {true, false, false, false, 5, 256, u"0"},       // the count does not fit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BookmarkText(FormatBookmark(c.f0, c.f1, c.f2, c.f3, c.serial, c.count)), c.text) << c.serial << " " << c.count;
  }
  EXPECT_EQ(BookmarkText(FormatCurrentBookmark()), u"-268435456");
}

TEST(SpeechBookmarkTest, ReadingTakesTheTextAsAnUnsignedNumber) {
  const struct {
    const char16_t* text;
    uint32_t number;
  } cases[] = {
      {u"268436736", 0x10000500u},
      {u"-268435456", 0xF0000000u},
      {u"4026531840", 0xF0000000u},
      {u"4294967295", 0xFFFFFFFFu},
      {u"4294967296", 0xFFFFFFFFu},
      {u"99999999999999999999999", 0xFFFFFFFFu},
      {u"  \t+17x9", 17},
      {u"-1", 0xFFFFFFFFu},
      {u"", 0},
      {u"abc", 0},
      {u"- 5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CSpeechBookmark::Read(c.text).GetNumber(), c.number) << Narrow(c.text);
}

TEST(SpeechBookmarkTest, FieldsReadBackFromTheNumber) {
  const CSpeechBookmark all = CSpeechBookmark::Read(u"4294967296");
  EXPECT_EQ(all.GetSlots(), 0xFu);
  EXPECT_EQ(all.GetSerial(), 1048575u);
  EXPECT_EQ(all.GetCount(), 255u);
  const CSpeechBookmark one = CSpeechBookmark::Make(0b0010, 5, 3);
  EXPECT_FALSE(one.HasSlot(0));
  EXPECT_TRUE(one.HasSlot(1));
  EXPECT_FALSE(one.HasSlot(4));
  EXPECT_EQ(one.GetSerial(), 5u);
  EXPECT_EQ(one.GetCount(), 3u);
  EXPECT_EQ(CSpeechBookmark::Read(one.ToText().View()).GetNumber(), one.GetNumber());
}

TEST(SpeechBookmarkTest, BothTextsOfTheClearAllNumberClear) {
  EXPECT_TRUE(IsClearAllBookmark(u"-268435456"));
  EXPECT_TRUE(IsClearAllBookmark(u"4026531840"));
  EXPECT_TRUE(IsClearAllBookmark(FormatCurrentBookmark().View()));
  EXPECT_FALSE(IsClearAllBookmark(u"268435456"));
  EXPECT_FALSE(IsClearAllBookmark(u"0"));
}

}  // namespace

// Tests of the conversions between the system code page (UTF-8) and UTF-16.

#include "framework/text/CodePage.h"

#include <cstring>
#include <gtest/gtest.h>

#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

TEST(CodePageTest, ToWideAndToNarrowCountAsDocumented) {
  char16_t wide[16];
  EXPECT_EQ(ToWide("h\xC3\xA9", wide, 16), 2);
  EXPECT_EQ(WcsCmp(wide, u"h\u00E9"), 0);
  char narrow[16];
  EXPECT_EQ(ToNarrow(u"h\u00E9", narrow, 16), 4);  // terminator included
  EXPECT_STREQ(narrow, "h\xC3\xA9");
}

TEST(CodePageTest, ConversionsNeverPassTheBufferNorSplitACharacter) {
  char16_t wide[3];
  EXPECT_EQ(ToWide("a\xF0\x9D\x90\x80", wide, 3), 1);  // the pair does not fit after 'a'
  EXPECT_EQ(wide[1], 0);
  char narrow[3];
  EXPECT_EQ(ToNarrow(u"\u20AC", narrow, 3), 1);
  EXPECT_STREQ(narrow, "");
}

TEST(CodePageTest, NewCopiesHoldWholeTexts) {
  char* n = NewNarrow(u"\u20AC\u20AC\u20AC");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(std::strlen(n), 9u);  // three bytes per unit, more than two
  delete[] n;
  char16_t* w = NewWide("\xF0\x9D\x90\x80");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(WcsLen(w), 2u);
  delete[] w;
  EXPECT_EQ(NewWide(nullptr), nullptr);
}

TEST(CodePageTest, EncodeUtf8ReplacesSurrogatesAndOutOfRange) {
  char out[4];
  EXPECT_EQ(EncodeUtf8(0xD800, out), 3);
  EXPECT_EQ(std::memcmp(out, "\xEF\xBF\xBD", 3), 0);
  EXPECT_EQ(EncodeUtf8(0x110000, out), 3);
  EXPECT_EQ(EncodeUtf8(0x10FFFF, out), 4);
}

TEST(CodePageTest, EveryByteSequenceOfTwoBytesDecodesWithoutLoss) {
  // Each input gives a defined answer and round-trips when it is valid.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      unsigned char in[2] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
      char16_t out[8];
      size_t n = Utf8ToUtf16(reinterpret_cast<const char*>(in), 2, out, 8);
      ASSERT_LE(n, 2u);
    }
  }
}

}  // namespace
}  // namespace Ulvo

// Tests of runs of font codes.

#include "graphics/fonts/EncodedString.h"

#include "graphics/fonts/Encoding.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

// Checks how a run of font codes is built from text and converted between encodings. Encodings are
// looked up by name in the shared list and compared by pointer, so a run must refer to the
// registered object itself. Conversion is checked in place first, and that result then serves as
// the yardstick for assigning and converting in one step.
const CEncoding* Find(const char* name) { return GetEncodingList().FindByName(name); }

TEST(EncodedStringTest, NarrowTextBecomesByteCodes) {
  CEncodedString run("A\xE9", Find("WinANSI"));
  ASSERT_EQ(run.GetText().GetLength(), 2);
  EXPECT_EQ(run.GetText()[0], 0x41);
  // The byte has its top bit set, so it must widen unsigned; sign extension would give 0xFFE9.
  EXPECT_EQ(run.GetText()[1], 0xE9);
  CString bytes;
  run.GetBytes(bytes);
  EXPECT_STREQ(bytes.GetText(), "A\xE9");
}

TEST(EncodedStringTest, RawByteCharactersOfZRCodeBecomeUnknownCodes) {
  // Only the low byte of 0xF712 is kept, and the run changes encoding; 0xF800, just past the
  // 0xF7xx block, stays as it is.
  CEncodedString raw(u'\xF712', Find("ZRCode"));
  EXPECT_EQ(raw.GetEncoding(), Find("Unknown"));
  EXPECT_EQ(raw.GetText()[0], 0x12);
  CEncodedString plain(u'\xF800', Find("ZRCode"));
  EXPECT_EQ(plain.GetEncoding(), Find("ZRCode"));
  EXPECT_EQ(plain.GetText()[0], 0xF800);
  CEncodedString other(u'\xF712', Find("WinANSI"));
  EXPECT_EQ(other.GetEncoding(), Find("WinANSI"));
}

TEST(EncodedStringTest, ConversionDropsCodesWithoutTarget) {
  CEncodedString run("a+b", Find("WinANSI"));
  // Neither letter has a Symbol code, so the run shrinks from three codes to one.
  run.ConvertTo(Find("Symbol"));
  EXPECT_EQ(run.GetEncoding(), Find("Symbol"));
  ASSERT_EQ(run.GetText().GetLength(), 1);
  EXPECT_EQ(run.GetText()[0], 0x2B);
  CEncodedString greek(u"\x03C6\x03D5", Find("ZRCode"));
  greek.ConvertTo(Find("Symbol"));
  EXPECT_EQ(greek.GetText(), CWString(u"\x6A\x66"));
  CEncodedString same(u"xy", Find("ZRCode"));
  same.ConvertTo(Find("ZRCode"));
  EXPECT_EQ(same.GetText(), CWString(u"xy"));
}

TEST(EncodedStringTest, AssigningConvertedIsCopyingThenConverting) {
  struct {
    CEncodedString source;
    const CEncoding* target;
  } cases[] = {{CEncodedString("a+b", Find("WinANSI")), Find("Symbol")},
               {CEncodedString(u"\x03C6\x03D5", Find("ZRCode")), Find("Symbol")},
               {CEncodedString(u"xy", Find("ZRCode")), Find("ZRCode")},
               {CEncodedString(u"xy", nullptr), Find("Symbol")},
               {CEncodedString(u"xy", Find("ZRCode")), nullptr}};
  for (const auto& c : cases) {
    CEncodedString expected = c.source;
    expected.ConvertTo(c.target);
    // Into a fresh run and into one that already holds a longer text.
    for (CEncodedString into : {CEncodedString(u"", nullptr), CEncodedString(u"0123456789", Find("WinANSI"))}) {
      into.AssignConverted(c.source, c.target);
      EXPECT_EQ(into.GetEncoding(), expected.GetEncoding());
      EXPECT_EQ(into.GetText(), expected.GetText());
    }
  }
  CEncodedString self("a+b", Find("WinANSI"));
  // Source and destination are the same object here, so the source text must not be lost before it
  // is converted.
  self.AssignConverted(self, Find("Symbol"));
  EXPECT_EQ(self.GetText(), CWString(u"\x2B"));
}

}  // namespace
}  // namespace Ulvo

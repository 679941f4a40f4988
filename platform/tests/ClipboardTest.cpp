// Tests of the clipboard stand-in: opening by thread, blocks owned by the clipboard, the order
// of formats, and registered format names.

#include "platform/Clipboard.h"

#include <gtest/gtest.h>
#include <cstring>
#include <thread>

#include "platform/Metafile.h"

namespace {

HGLOBAL Block(const char* text) {
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(Platform::GlobalLock(block), text, std::strlen(text) + 1);
  Platform::GlobalUnlock(block);
  return block;
}

class ClipboardStandInTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::ResetClipboard(); }
  void TearDown() override { Platform::ResetClipboard(); }
};

TEST_F(ClipboardStandInTest, OnlyTheOpeningThreadChangesOrReadsTheClipboard) {
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HGLOBAL>(1)), nullptr);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));
  HGLOBAL text = Block("text");
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  bool otherOpened = true, otherRead = true;
  std::thread other([&] {
    otherOpened = OpenClipboard(nullptr);
    otherRead = GetClipboardData(CF_TEXT) != nullptr;
  });
  other.join();
  EXPECT_FALSE(otherOpened);
  EXPECT_FALSE(otherRead);
  EXPECT_EQ(GetClipboardData(CF_TEXT), text);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardStandInTest, FormatsKeepTheirOrderAndReplacedBlocksAreFreed) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  UINT own = RegisterClipboardFormatA("Stand-in format");
  SetClipboardData(CF_TEXT, Block("a"));
  SetClipboardData(own, Block("b"));
  HGLOBAL replacement = Block("c");
  SetClipboardData(CF_TEXT, replacement);
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), own);
  EXPECT_EQ(EnumClipboardFormats(own), 0u);
  EXPECT_EQ(GetClipboardData(CF_TEXT), replacement);

  size_t metafiles = Platform::GetLiveMetaFileCount();
  HGLOBAL picture = Platform::GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  auto* record = static_cast<METAFILEPICT*>(Platform::GlobalLock(picture));
  *record = METAFILEPICT{MM_ANISOTROPIC, 10, 10, CloseMetaFile(CreateMetaFileA(nullptr))};
  Platform::GlobalUnlock(picture);
  SetClipboardData(CF_METAFILEPICT, picture);
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), metafiles + 1);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), metafiles);
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
}

TEST_F(ClipboardStandInTest, ANameRegistersOnceWhateverItsCase) {
  UINT format = RegisterClipboardFormatA("Some Format");
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("some format"), format);
  EXPECT_NE(RegisterClipboardFormatA("Other Format"), format);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
}

}  // namespace

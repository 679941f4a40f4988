// Tests of the memory-metafile stand-in: recording, comments, enumeration, copies, the bytes of
// the Windows format, kept regions, and bad handles.

#include "platform/Metafile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "platform/GdiDraw.h"

namespace {

struct SSeen {
  std::vector<WORD> functions;
  std::vector<std::vector<WORD>> words;
  size_t stopAfter = 1000;
};

bool Collect(const METARECORD& record, void* data) {
  auto& seen = *static_cast<SSeen*>(data);
  seen.functions.push_back(record.rdFunction);
  std::vector<WORD> words;
  for (size_t i = 0; i < record.rdSize; ++i) words.push_back(Platform::GetMetaRecordWord(record, i));
  seen.words.push_back(words);
  return seen.functions.size() < seen.stopAfter;
}

TEST(MetafileTest, RecordsComeBackInOrderWithTheirWords) {
  size_t before = Platform::GetLiveMetaFileCount();
  HDC dc = CreateMetaFileA(nullptr);
  ASSERT_TRUE(Platform::IsMetaFileDC(dc));
  const WORD pen[] = {0, 0, 0, 0x00FF, 0x0012};
  EXPECT_TRUE(Platform::RecordMetaFile(dc, META_CREATEPENINDIRECT, pen, 5));
  EXPECT_EQ(Escape(dc, MFCOMMENT, 3, "abc", nullptr), 1);
  EXPECT_EQ(Escape(dc, 99, 3, "abc", nullptr), 0);
  EXPECT_TRUE(Platform::RecordMetaFile(dc, 0xF001, nullptr, 0));
  HMETAFILE metafile = CloseMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  EXPECT_FALSE(Platform::IsMetaFileDC(dc));
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), before + 1);

  SSeen seen;
  EXPECT_TRUE(Platform::EnumMetaFileRecords(metafile, &Collect, &seen));
  ASSERT_EQ(seen.functions, (std::vector<WORD>{META_CREATEPENINDIRECT, META_ESCAPE, 0xF001}));
  EXPECT_EQ(seen.words[0], (std::vector<WORD>{8, 0, META_CREATEPENINDIRECT, 0, 0, 0, 0x00FF, 0x0012}));
  // Escape number, byte count, then the bytes two to a word, low byte first.
  EXPECT_EQ(seen.words[1], (std::vector<WORD>{7, 0, META_ESCAPE, 15, 3, 'a' | 'b' << 8, 'c'}));
  EXPECT_EQ(seen.words[2], (std::vector<WORD>{3, 0, 0xF001}));

  SSeen first;
  first.stopAfter = 1;
  Platform::EnumMetaFileRecords(metafile, &Collect, &first);
  EXPECT_EQ(first.functions.size(), 1u);

  EXPECT_TRUE(DeleteMetaFile(metafile));
  EXPECT_FALSE(DeleteMetaFile(metafile));
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), before);
}

TEST(MetafileTest, TheBytesAreAMemoryMetafileOfTheWindowsFormat) {
  HDC dc = CreateMetaFileA(nullptr);
  const WORD colour[] = {0x3412, 0x0056};
  Platform::RecordMetaFile(dc, META_SETTEXTCOLOR, colour, 2);
  HMETAFILE metafile = CloseMetaFile(dc);
  UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
  // Header 9 words, the record 5, the end record 3.
  ASSERT_EQ(size, 34u);
  std::vector<unsigned char> bytes(size);
  EXPECT_EQ(GetMetaFileBitsEx(metafile, size - 1, bytes.data()), 0u);
  EXPECT_EQ(GetMetaFileBitsEx(metafile, size, bytes.data()), size);
  const unsigned char expected[] = {1, 0, 9, 0, 0, 3, 17, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0,
                                    5, 0, 0, 0, 0x09, 0x02, 0x12, 0x34, 0x56, 0, 3, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);
  DeleteMetaFile(metafile);
}

TEST(MetafileTest, ACopySharesTheRecordsAndOutlivesTheOriginal) {
  HDC dc = CreateMetaFileA(nullptr);
  Platform::RecordMetaFile(dc, 0xF002, nullptr, 0);
  HRGN region = CreateRectRgn(1, 2, 3, 4);
  EXPECT_EQ(Platform::RecordMetaFileRegion(dc, region), 0);
  HMETAFILE original = CloseMetaFile(dc);
  HMETAFILE copy = CopyMetaFileA(original, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  DeleteMetaFile(original);
  SSeen seen;
  EXPECT_TRUE(Platform::EnumMetaFileRecords(copy, &Collect, &seen));
  EXPECT_EQ(seen.functions, (std::vector<WORD>{0xF002}));
  HRGN kept = Platform::GetMetaFileRegion(copy, 0);
  ASSERT_NE(kept, nullptr);
  RECT box{};
  GetRgnBox(kept, &box);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(Platform::GetMetaFileRegion(copy, 1), nullptr);
  DeleteMetaFile(copy);
}

TEST(MetafileTest, BadHandlesAndDiskMetafilesAreRefused) {
  EXPECT_EQ(CreateMetaFileA("picture.wmf"), nullptr);
  EXPECT_EQ(CloseMetaFile(nullptr), nullptr);
  HDC dc = CreateMetaFileA(nullptr);
  HMETAFILE metafile = CloseMetaFile(dc);
  EXPECT_EQ(CloseMetaFile(dc), nullptr);
  EXPECT_FALSE(Platform::RecordMetaFile(dc, 0xF001, nullptr, 0));
  EXPECT_EQ(Platform::RecordMetaFileRegion(dc, CreateRectRgn(0, 0, 1, 1)), -1);
  EXPECT_EQ(CopyMetaFileA(metafile, "copy.wmf"), nullptr);
  DeleteMetaFile(metafile);
  EXPECT_EQ(CopyMetaFileA(metafile, nullptr), nullptr);
  EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), 0u);
  EXPECT_FALSE(Platform::EnumMetaFileRecords(metafile, &Collect, nullptr));
}

}  // namespace

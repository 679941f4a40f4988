// Tests of the stream base's failure state and binary layer: byte order, checksums, scrambling,
// delimited values, block copies.

#include "framework/text/Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/app/GlobalMem.h"
#include "framework/tests/StreamContent.h"
#include "framework/text/MemStream.h"

namespace Ulvo {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string v;
  for (int b : values) v.push_back(static_cast<char>(b));
  return v;
}

TEST(StreamTest, TheBaseClassOperationsFailAndTheEndIsUnknown) {
  CStream s;
  uint32_t n = 7;
  uint8_t b = 0;
  EXPECT_FALSE(s.Read(1, &b, n));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(s.Write(1, &b, n));
  EXPECT_FALSE(s.SetPos(0));
  EXPECT_FALSE(s.GetPos(n));
  EXPECT_FALSE(s.GetLength(n));
  EXPECT_FALSE(s.IsEOF());
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(s.GetState(), CStream::kNotOpen);
}

TEST(StreamTest, SetErrorFailsTheStreamAndThrowsWithTheThrowFlag) {
  CMemStream quiet;
  EXPECT_FALSE(quiet.SetError(E_BadData));
  EXPECT_TRUE(quiet.IsFailed());
  EXPECT_FALSE(quiet.CanRead());
  quiet.ReportEOF();

  CMemStream loud(CStream::kThrow | CStream::kThrowAtEnd);
  try {
    (void)loud.SetError(E_BadData);
    FAIL() << "no throw";
  } catch (RStatus status) {
    EXPECT_EQ(status, E_BadData);
  }
  EXPECT_TRUE(loud.IsFailed());
  EXPECT_THROW(loud.ReportEOF(), RStatus);
}

TEST(StreamTest, WritingToAReadOnlyStreamFailsWithoutTouchingIt) {
  CMemStream s("abc", CStream::kReadOnly);
  EXPECT_FALSE(s.WriteByte('x'));
  EXPECT_TRUE(s.IsFailed());
  EXPECT_EQ(s.GetData()[0], 'a');

  CMemStream loud("abc", CStream::kReadOnly | CStream::kThrow);
  EXPECT_THROW(loud.WriteString("x"), RStatus);
}

TEST(StreamTest, WordsFollowTheBinaryByteOrder) {
  CMemStream little;
  EXPECT_TRUE(little.WriteWord(0x1234));
  EXPECT_TRUE(little.WriteDWord(0x89ABCDEF));
  EXPECT_EQ(Content(little), Bytes({0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89}));

  CMemStream big(CStream::kBigEndian);
  EXPECT_TRUE(big.WriteWord(0x1234));
  EXPECT_TRUE(big.WriteDWord(0x89ABCDEF));
  EXPECT_EQ(Content(big), Bytes({0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF}));

  big.SetPos(0);
  uint16_t w = 0;
  uint32_t d = 0;
  EXPECT_TRUE(big.ReadWord(w));
  EXPECT_TRUE(big.ReadDWord(d));
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(d, 0x89ABCDEFu);
  EXPECT_FALSE(big.ReadWord(w));

  big.SetLittleEndian(true);
  big.SetPos(0);
  EXPECT_TRUE(big.ReadWord(w));
  EXPECT_EQ(w, 0x3412);
}

TEST(StreamTest, AMissingByteEndsAValueRead) {
  uint8_t three[3] = {1, 2, 3};
  CMemStream s(three, 3);
  uint32_t d = 0;
  EXPECT_FALSE(s.ReadDWord(d));
  EXPECT_FALSE(s.IsFailed());
}

TEST(StreamTest, WordHelpersSplitAndJoin) {
  EXPECT_EQ(CStream::MakeLong(0x1234, 0x5678), 0x12345678u);
  EXPECT_EQ(CStream::HighWord(0x12345678), 0x1234);
  EXPECT_EQ(CStream::LowWord(0x12345678), 0x5678);
  EXPECT_EQ(CStream::MakeWord(0x12, 0x34), 0x1234);
  EXPECT_EQ(CStream::HighByte(0x1234), 0x12);
  EXPECT_EQ(CStream::LowByte(0x1234), 0x34);
}

TEST(StreamTest, Crc32ChecksumMatchesTheKnownValues) {
  struct {
    const char* text;
    uint32_t crc;
  } cases[] = {{"", 0}, {"123456789", 0xCBF43926u}, {"The quick brown fox jumps over the lazy dog", 0x414FA339u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CMemStream bytewise, blockwise;
    bytewise.BeginChecksum(true);
    for (const char* p = c.text; *p; ++p) ASSERT_TRUE(bytewise.WriteByte(static_cast<uint8_t>(*p)));
    EXPECT_EQ(bytewise.EndChecksum(), c.crc);
    blockwise.BeginChecksum(true);
    ASSERT_TRUE(blockwise.WriteBytes(static_cast<uint32_t>(std::char_traits<char>::length(c.text)), c.text));
    EXPECT_EQ(blockwise.EndChecksum(), c.crc);
    EXPECT_FALSE(blockwise.IsChecksumming());

    CMemStream reader(c.text);
    reader.BeginChecksum(true);
    char buffer[64];
    uint32_t read = 0;
    EXPECT_TRUE(reader.ReadBytes(sizeof buffer, buffer, read));
    EXPECT_EQ(reader.EndChecksum(), c.crc);
  }
}

TEST(StreamTest, SumChecksumAddsByteValuesOnBothDirections) {
  CMemStream s;
  s.BeginChecksum(false);
  EXPECT_TRUE(s.WriteWord(0xFFFF));
  EXPECT_TRUE(s.WriteByte(2));
  EXPECT_EQ(s.EndChecksum(), 0xFFu + 0xFF + 2);
  EXPECT_TRUE(s.WriteByte(9));  // not counted after the end
  s.SetPos(0);
  s.BeginChecksum(false);
  int status = 0;
  s.ReadByte(status);
  s.ReadByte(status);
  EXPECT_EQ(s.EndChecksum(), 0x1FEu);
}

TEST(StreamTest, ScrambledBytesDifferInTheStoreAndReadBackPlain) {
  std::vector<uint8_t> plain(256);
  for (int i = 0; i < 256; ++i) plain[i] = static_cast<uint8_t>(i);
  CMemStream s(CStream::kScrambled);
  ASSERT_TRUE(s.WriteBytes(128, plain.data()));
  for (int i = 128; i < 256; ++i) ASSERT_TRUE(s.WriteByte(plain[i]));
  std::string storedText = Content(s);
  std::vector<uint8_t> stored(storedText.begin(), storedText.end());
  EXPECT_NE(stored, plain);
  // A bijection: every byte value appears once in the store.
  std::vector<int> seen(256);
  for (uint8_t b : stored) ++seen[b];
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);

  s.SetPos(0);
  std::vector<uint8_t> back(256);
  uint32_t read = 0;
  ASSERT_TRUE(s.ReadBytes(100, back.data(), read));
  EXPECT_EQ(read, 100u);
  for (int i = 100; i < 256; ++i) {
    int status = 0;
    back[i] = s.ReadByte(status);
    ASSERT_EQ(status, 0);
  }
  EXPECT_EQ(back, plain);
}

TEST(StreamTest, ReadValuesUntilStopAtTerminatorMaximumOrEnd) {
  uint8_t bytes[] = {'a', 'b', 0, 'c', 'd', 'e'};
  CMemStream s(bytes, sizeof bytes);
  uint8_t out[8] = {};
  int count = 0;
  EXPECT_TRUE(s.ReadBytesUntil(out, 0, 0, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(out[1], 'b');
  EXPECT_TRUE(s.ReadBytesUntil(nullptr, 0, 2, count));
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(s.ReadBytesUntil(out, 0, 0, count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(out[0], 'e');

  CMemStream words;
  for (uint16_t w : {0x1111, 0x2222, 0xFFFF, 0x3333}) ASSERT_TRUE(words.WriteWord(w));
  words.SetPos(0);
  uint16_t wout[4] = {};
  EXPECT_TRUE(words.ReadWordsUntil(wout, 0xFFFF, 0, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(wout[1], 0x2222);

  CMemStream dwords;
  ASSERT_TRUE(dwords.WriteDWord(7));
  ASSERT_TRUE(dwords.WriteDWord(8));
  dwords.SetPos(0);
  uint32_t dout[4] = {};
  EXPECT_FALSE(dwords.ReadDWordsUntil(dout, 0, 0, count));
  EXPECT_EQ(count, 2);
}

// Records the size of every raw read.
class CRecordingStream : public CMemStream {
 public:
  using CMemStream::CMemStream;
  bool Read(uint32_t count, void* buffer, uint32_t& read) override {
    bool ok = CMemStream::Read(count, buffer, read);
    if (read) reads.push_back(read);
    return ok;
  }
  std::vector<uint32_t> reads;
};

TEST(StreamTest, CopyBytesMovesRawBytesInChunksOfAThousand) {
  std::vector<uint8_t> data(2500);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  CRecordingStream source(data.data(), 2500, CStream::kScrambled);
  CMemStream destination;
  uint32_t copied = 0;
  EXPECT_TRUE(CStream::CopyBytes(destination, source, -1, copied));
  EXPECT_EQ(copied, 2500u);
  EXPECT_EQ(source.reads, (std::vector<uint32_t>{1000, 1000, 500}));
  EXPECT_EQ(Content(destination), std::string(data.begin(), data.end()));  // raw: the scrambling flag plays no part

  source.SetPos(0);
  CMemStream part;
  EXPECT_TRUE(CStream::CopyBytes(part, source, 1200, copied));
  EXPECT_EQ(copied, 1200u);
  EXPECT_FALSE(CStream::CopyBytes(part, source, 2000, copied));
  EXPECT_EQ(copied, 1300u);
}

TEST(StreamTest, WriteGlobalMemoryWritesTheWholeBlock) {
  CGlobalMem block(5, "hello");
  CMemStream s;
  uint32_t written = 0;
  EXPECT_TRUE(s.WriteGlobalMemory(block.GetHandle(), written));
  EXPECT_EQ(written, 5u);
  EXPECT_EQ(Content(s), Bytes({'h', 'e', 'l', 'l', 'o'}));
}

TEST(StreamTest, FlagAccessorsReflectTheFlagWord) {
  CMemStream s(CStream::kChecksum);
  EXPECT_TRUE(s.IsChecksumming());
  EXPECT_FALSE(s.CanDetectEncoding());
  s.SetFlagsWord(CStream::kNoPositioning);
  EXPECT_FALSE(s.CanPosition());
  EXPECT_FALSE(s.CanDetectEncoding());
  s.ClearFlags(CStream::kNoPositioning);
  s.SetFlags(CStream::kScrambled);
  EXPECT_TRUE(s.IsScrambled());
  EXPECT_TRUE(s.HasFlag(CStream::kScrambled | CStream::kThrow));
  s.EnableLineCounting();
  EXPECT_TRUE(s.HasFlag(CStream::kCountLines));
  s.SetUTF16LittleEndian(false);
  EXPECT_TRUE(s.HasFlag(CStream::kUtf16BigEndian));
}

}  // namespace
}  // namespace Ulvo

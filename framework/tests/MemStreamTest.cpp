// Tests of the memory streams: growth in steps of 1,000 bytes that at least double, positional
// reads and writes, gaps, borrowed blocks and texts, failures, attaching and detaching, global
// memory blocks.

#include "framework/tests/StreamContent.h"
#include "framework/text/MemStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/app/GlobalMem.h"
#include "framework/internal/BlockAlloc.h"

namespace Ulvo {
namespace {

// Drives a memory stream through its public calls and compares the bytes it ends up with, mostly
// through Content. The streams start empty, over a borrowed text or block, or over a block
// attached later, and the tests follow when the bytes stay where they are and when they move into
// a block the stream owns. Failed allocations are injected with FailAllocationsAfter, which has to
// be set back to -1 afterwards. A failure shows as a false result and IsFailed, or as a thrown
// RStatus when the stream was made with kThrow.
TEST(MemStreamTest, CapacityGrowsToTheNextMultipleOfAThousand) {
  CMemStream s;
  EXPECT_EQ(s.GetState(), CStream::kOpen);
  EXPECT_EQ(s.GetCapacity(), 0u);
  std::string thousand(1000, 'x');
  ASSERT_TRUE(s.WriteByte('a'));
  EXPECT_EQ(s.GetCapacity(), 1000u);
  // One byte is already in, so 1,001 are needed; doubling 1,000 gives 2,000, which is also the
  // next multiple of 1,000.
  ASSERT_TRUE(s.WriteBytes(1000, thousand.data()));
  EXPECT_EQ(s.GetCapacity(), 2000u);
  uint32_t length = 0;
  s.GetLength(length);
  EXPECT_EQ(length, 1001u);
  EXPECT_TRUE(s.IsModified());
}

TEST(MemStreamTest, WritingAMegabyteByteByByteMovesTheBlockOnlyAFewTimes) {
  // Steps of a fixed size would copy the block a thousand times over.
  CMemStream s;
  int moves = 0;
  uint32_t capacity = s.GetCapacity();
  for (int i = 0; i < 1'000'000; ++i) {
    ASSERT_TRUE(s.WriteByte(static_cast<uint8_t>(i)));
    if (s.GetCapacity() != capacity) {
      ++moves;
      capacity = s.GetCapacity();
      EXPECT_EQ(capacity % 1000, 0u);
    }
  }
  // Pure doubling from 1,000 reaches 1,024,000 after 11 changes, the first allocation included, so
  // 20 leaves room for a somewhat smaller growth factor.
  EXPECT_LE(moves, 20);
  uint32_t length = 0;
  s.GetLength(length);
  EXPECT_EQ(length, 1'000'000u);
}

TEST(MemStreamTest, SetLengthMovesAPositionBeyondItBackAndZeroFillsGrowth) {
  CMemStream s;
  ASSERT_TRUE(s.WriteString("0123456789abcdefghijkl"));
  ASSERT_TRUE(s.SetPos(20));
  ASSERT_TRUE(s.SetLength(10));
  uint32_t position = 0;
  s.GetPos(position);
  EXPECT_EQ(position, 10u);
  // The cut left "abcd" lying in the block behind the new end, so growth has to clear bytes 10 to
  // 13 or the old text would come back.
  ASSERT_TRUE(s.SetLength(14));
  EXPECT_EQ(Content(s), std::string("0123456789\0\0\0\0", 14));
}

TEST(MemStreamTest, ReadingAtTheEndIsFalseButBeyondItFails) {
  CMemStream s("ab");
  char buffer[4];
  uint32_t read = 0;
  // A short read is still a success: four bytes are asked for, two arrive, and only the count
  // tells.
  EXPECT_TRUE(s.Read(4, buffer, read));
  EXPECT_EQ(read, 2u);
  EXPECT_FALSE(s.Read(4, buffer, read));
  EXPECT_FALSE(s.IsFailed());
  EXPECT_TRUE(s.IsEOF());
  s.SetPos(1);
  EXPECT_TRUE(s.Read(0, buffer, read));

  // SetPos accepts a position past the end; it is the read from there that fails the stream.
  s.SetPos(5);
  EXPECT_FALSE(s.Read(1, buffer, read));
  EXPECT_TRUE(s.IsFailed());

  CMemStream loud("ab", CStream::kThrow);
  loud.SetPos(3);
  int status = 0;
  EXPECT_THROW(loud.ReadByte(status), RStatus);
}

TEST(MemStreamTest, WritingBeyondTheEndFillsTheGapWithZeros) {
  CMemStream s;
  ASSERT_TRUE(s.WriteString("abcdef"));
  // This leaves "cdef" behind the end, so the write at 5 must clear bytes 2 to 4 itself and can't
  // rely on a fresh block being zero.
  ASSERT_TRUE(s.SetLength(2));
  ASSERT_TRUE(s.SetPos(5));
  ASSERT_TRUE(s.WriteByte('z'));
  EXPECT_EQ(Content(s), std::string("ab\0\0\0z", 6));
  ASSERT_TRUE(s.SetPos(1));
  ASSERT_TRUE(s.WriteByte('B'));
  EXPECT_EQ(Content(s), std::string("aB\0\0\0z", 6));
}

TEST(MemStreamTest, ATextIsReadInPlaceAndCopiedBeforeTheFirstWrite) {
  static const char text[] = "hello";
  CMemStream s(text);
  EXPECT_FALSE(s.OwnsBlock());
  EXPECT_EQ(s.GetData(), reinterpret_cast<const uint8_t*>(text));
  // The copy has to take in the whole text, not just the byte written, or "ello" would be missing
  // afterwards.
  ASSERT_TRUE(s.WriteByte('J'));
  EXPECT_TRUE(s.OwnsBlock());
  EXPECT_EQ(Content(s), "Jello");
  EXPECT_STREQ(text, "hello");

  CMemStream wide(u"hi");
  uint32_t length = 0;
  wide.GetLength(length);
  // Two UTF-16 units without the terminator make four bytes, low byte first.
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(Content(wide), std::string("h\0i\0", 4));

  static const uint8_t constant[3] = {1, 2, 3};
  // The cast to a const pointer selects the read-only borrowing; a plain void pointer, as in the
  // next test, lets the stream write into the block.
  CMemStream block(static_cast<const void*>(constant), 3);
  ASSERT_TRUE(block.SetPos(3));
  ASSERT_TRUE(block.WriteByte(4));
  EXPECT_EQ(Content(block), std::string("\1\2\3\4", 4));
  EXPECT_EQ(constant[2], 3);
}

TEST(MemStreamTest, ACallersBlockIsWrittenInPlaceUntilItIsOutgrown) {
  char block[4] = {'w', 'x', 'y', 'z'};
  CMemStream s(static_cast<void*>(block), sizeof block);
  ASSERT_TRUE(s.WriteBytes(2, "AB"));
  EXPECT_EQ(std::string(block, 4), std::string("AByz"));
  // The position is 2, so three more bytes need 5 in a block of 4. The stream moves to a block of
  // its own, and the caller's block keeps what it held before this write.
  ASSERT_TRUE(s.WriteBytes(3, "CDE"));
  EXPECT_TRUE(s.OwnsBlock());
  EXPECT_EQ(std::string(block, 4), "AByz");
  EXPECT_EQ(Content(s), "ABCDE");
}

TEST(MemStreamTest, AFailedAllocationFailsTheStreamAndKeepsItsContent) {
  CMemStream s;
  ASSERT_TRUE(s.WriteString("keep"));
  std::string big(1000, 'b');
  Internal::FailAllocationsAfter(0);
  // With "keep" in a capacity of 1,000, this needs 1,004 bytes and the SetLength below 5,000, so
  // neither can do without an allocation.
  EXPECT_FALSE(s.WriteBytes(1000, big.data()));
  EXPECT_FALSE(s.SetLength(5000));
  Internal::FailAllocationsAfter(-1);
  EXPECT_TRUE(s.IsFailed());
  EXPECT_EQ(Content(s), "keep");

  CMemStream loud(CStream::kThrow);
  Internal::FailAllocationsAfter(0);
  EXPECT_THROW(loud.WriteByte(1), RStatus);
  Internal::FailAllocationsAfter(-1);
}

TEST(MemStreamTest, AWritePastFourGigabytesFails) {
  CMemStream s;
  ASSERT_TRUE(s.SetPos(UINT32_MAX));
  // The end would be 4,294,967,297; a 32-bit sum wraps to 1 and would pass for a tiny write.
  EXPECT_FALSE(s.WriteBytes(2, "ab"));
  EXPECT_TRUE(s.IsFailed());
}

TEST(MemStreamTest, AttachDetachAndClose) {
  CMemStream s;
  ASSERT_TRUE(s.WriteString("first"));
  // The block comes from malloc because the stream takes it over, and the test later releases the
  // same block with free.
  char* owned = static_cast<char*>(std::malloc(3));
  std::memcpy(owned, "xyz", 3);
  s.AttachOwned(owned, 3);
  EXPECT_EQ(Content(s), "xyz");
  EXPECT_TRUE(s.OwnsBlock());
  EXPECT_FALSE(s.IsModified());

  // Ownership goes back to the caller here, so the stream is left closed without data and the test
  // has to free the block.
  void* block = s.DetachBuffer();
  EXPECT_EQ(block, owned);
  EXPECT_EQ(s.GetState(), CStream::kClosed);
  EXPECT_EQ(s.GetData(), nullptr);
  std::free(block);

  char borrowed[2] = {'p', 'q'};
  // Attaching opens the closed stream again.
  s.Attach(borrowed, 2, false);
  EXPECT_EQ(s.GetState(), CStream::kOpen);
  EXPECT_EQ(Content(s), "pq");
  s.Close();
  EXPECT_EQ(s.GetState(), CStream::kClosed);
  EXPECT_EQ(borrowed[0], 'p');
}

TEST(MemStreamTest, DetachToGlobalMemoryCopiesTheContent) {
  CMemStream s;
  ASSERT_TRUE(s.WriteString("data"));
  CGlobalMem block;
  block.Attach(s.DetachToGlobalMemory(), true);
  EXPECT_EQ(block.GetSize(), 4u);
  char out[4];
  EXPECT_TRUE(block.Read(out, 4, 0));
  EXPECT_EQ(std::string(out, 4), "data");
  // Despite the name of the call, the stream keeps its content; the global block holds a copy.
  EXPECT_EQ(Content(s), "data");
}

TEST(MemStreamTest, AHandleStreamWorksOverTheLockedGlobalBlock) {
  CGlobalMem block(3, "abc");
  {
    CMemHandStream s(block.GetHandle());
    EXPECT_EQ(Content(s), "abc");
    // The byte goes straight into the global block, which is why block.Read sees it once the
    // stream is gone.
    ASSERT_TRUE(s.WriteByte('X'));
    EXPECT_FALSE(s.OwnsBlock());
  }
  char out[3];
  ASSERT_TRUE(block.Read(out, 3, 0));
  EXPECT_EQ(std::string(out, 3), "Xbc");
  EXPECT_FALSE(Platform::GlobalUnlock(block.GetHandle()));  // the stream's lock was released

  CMemHandStream none(nullptr);
  EXPECT_TRUE(none.IsFailed());
}

}  // namespace
}  // namespace Ulvo

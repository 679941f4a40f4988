// Tests of the global-memory stand-in: sizes, zero fill, locks, failures.

#include "platform/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Kernel.h"

namespace {

TEST(GlobalMemoryTest, BlocksKeepTheirSizeAndCountLocks) {
  // GHND asks for a movable block filled with zeros, which the loop below relies on.
  HGLOBAL block = Platform::GlobalAlloc(GHND, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Platform::GlobalSize(block), 8u);
  auto* bytes = static_cast<unsigned char*>(Platform::GlobalLock(block));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], 0);
  EXPECT_EQ(Platform::GlobalLock(block), bytes);
  // GlobalUnlock tells whether locks remain: two locks go to one (true), then to none (false), and
  // a further unlock stays false.
  EXPECT_TRUE(Platform::GlobalUnlock(block));
  EXPECT_FALSE(Platform::GlobalUnlock(block));
  EXPECT_FALSE(Platform::GlobalUnlock(block));
  std::memset(bytes, 7, 8);
  // Growing from 8 to 12 keeps the handle, but the bytes may move, so the block is locked again.
  // Byte 7 is the last old one, byte 8 the first new, zeroed one.
  ASSERT_EQ(Platform::GlobalReAlloc(block, 12, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  bytes = static_cast<unsigned char*>(Platform::GlobalLock(block));
  EXPECT_EQ(bytes[7], 7);
  EXPECT_EQ(bytes[8], 0);
  Platform::GlobalUnlock(block);
  // Null means the block was freed.
  EXPECT_EQ(Platform::GlobalFree(block), nullptr);
}

TEST(GlobalMemoryTest, NullHandlesAndOversizedBlocksFailQuietly) {
  EXPECT_EQ(Platform::GlobalSize(nullptr), 0u);
  EXPECT_EQ(Platform::GlobalLock(nullptr), nullptr);
  EXPECT_EQ(Platform::GlobalFree(nullptr), nullptr);
  // 8 GiB is more than a 32-bit size can express.
  EXPECT_EQ(Platform::GlobalAlloc(GHND, size_t{1} << 33), nullptr);
  EXPECT_EQ(Platform::GetLastError(), Platform::kErrorNotEnoughMemory);
  HGLOBAL empty = Platform::GlobalAlloc(GMEM_FIXED, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Platform::GlobalSize(empty), 0u);
  // A failed resize leaves the old block alive with its old size, so it still has to be freed.
  EXPECT_EQ(Platform::GlobalReAlloc(empty, size_t{1} << 33, 0), nullptr);
  EXPECT_EQ(Platform::GlobalSize(empty), 0u);
  Platform::GlobalFree(empty);
}

}  // namespace

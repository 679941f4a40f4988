// Tests of the page-memory calls: page blocks are aligned and zero-filled, and a heap mapped
// ahead hands out its next blocks without page faults.

#include "platform/PageMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/tests/Sanitizers.h"

namespace {

// Sanitizer builds take memory from an allocator of their own, not the C library's heaps.
constexpr bool kOwnAllocator =
    Platform::Testing::kAddressSanitizer || Platform::Testing::kThreadSanitizer || Platform::Testing::kMemorySanitizer;

// Whether the kernel maps pages ahead on request (Linux 5.14 on).
bool KernelMapsAhead() {
  const long page = ::sysconf(_SC_PAGESIZE);
  void* probe = ::mmap(nullptr, static_cast<size_t>(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  const bool done = ::madvise(probe, static_cast<size_t>(page), 23 /* MADV_POPULATE_WRITE */) == 0;
  ::munmap(probe, static_cast<size_t>(page));
  return done;
}

TEST(PageMemoryTest, PageBlocksAreAlignedAndZero) {
  for (size_t size : {size_t{4096}, size_t{1} << 16, size_t{1} << 21}) {
    auto* block = static_cast<unsigned char*>(Platform::AllocatePageBlock(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % size, 0u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[size - 1], 0);
    Platform::FreePageBlock(block, size);
  }
}

// The page faults of two threads, alive at once so that each has a fresh heap of its own (the C
// library gives a new thread the heap of one that has ended), that take `bytes` in small
// blocks and write them: the first as it is, the second after mapping `ahead` bytes ahead.
std::pair<long, long> FaultsTakingHeaps(size_t ahead, size_t bytes) {
  long faults[2] = {-1, -1};
  std::atomic<int> measured{0};
  auto take = [&](int which) {
    if (which == 1) Platform::PrefaultHeap(ahead);
    rusage before{}, after{};
    ::getrusage(RUSAGE_THREAD, &before);
    std::vector<char*> blocks;
    for (size_t taken = 0; taken < bytes; taken += 200) {
      blocks.push_back(static_cast<char*>(std::malloc(200)));
      std::memset(blocks.back(), 1, 200);
    }
    ::getrusage(RUSAGE_THREAD, &after);
    faults[which] = after.ru_minflt - before.ru_minflt;
    ++measured;
    while (measured < 2) std::this_thread::yield();
    for (char* block : blocks) std::free(block);
  };
  std::thread plain(take, 0), mapped(take, 1);
  plain.join();
  mapped.join();
  return {faults[0], faults[1]};
}

TEST(PageMemoryTest, AHeapMappedAheadTakesItsNextBlocksWithoutFaults) {
  if (!KernelMapsAhead()) GTEST_SKIP() << "the kernel maps pages only as they are touched";
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator has heaps of its own";
  Platform::SetHeapGrowthStep(4u << 20);
  const auto [plain, ahead] = FaultsTakingHeaps(512u << 10, 400u << 10);
  EXPECT_GT(plain, 50);
  EXPECT_LT(ahead, plain / 5) << plain << " faults without";
}

}  // namespace

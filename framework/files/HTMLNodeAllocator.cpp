// framework/files/HTMLNodeAllocator.cpp: slabs for the markup tree. Objects are cut from the
// current slab in the order they are made, so that a tree lies in memory in document order; a
// slab counts its live objects and is used again once all of them are gone. Slabs are taken in
// turn from one reserved range; a slab beyond the few kept gives its memory back to the system
// and keeps its place in the range for a later slab. Objects made in a temporary scope are cut
// from a slab of their own, so that a short-lived copy beside a long-lived tree leaves no
// stranded memory in the tree's slabs.

#include "framework/files/HTMLNodeAllocator.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/PageMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ULVO_NODES_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define ULVO_NODES_CHECKED 1
#endif
#endif

namespace Ulvo {

char* Internal::g_nodeRange = nullptr;

namespace {

constexpr size_t kNodeGranule = 4;
// Strings and records hold pointers.
constexpr size_t kGranule = 8;
constexpr size_t kLargest = 512;
constexpr size_t kSlabBytes = 2 * 1024 * 1024;  // one huge page where the system has them
constexpr size_t kKeptSlabs = 16;               // empty slabs kept for the next document
// Handles count 4-byte units: 16 GiB of nodes. A system that will not reserve that much
// (a bound on address space) gets less.
constexpr size_t kRangeSizes[] = {size_t{16} << 30, size_t{4} << 30, size_t{1} << 30, size_t{256} << 20};

struct SSlab {
  size_t live;  // objects not yet freed
};
constexpr size_t kHeader = (sizeof(SSlab) + kGranule - 1) / kGranule * kGranule;

size_t RoundUp(size_t size, size_t granule) { return (size + granule - 1) / granule * granule; }

class CPool {
 public:
  CPool() {
    for (size_t size : kRangeSizes) {
      if (void* range = Platform::ReserveAddressRange(size, kSlabBytes)) {
        Internal::g_nodeRange = static_cast<char*>(range);
        m_rangeEnd = Internal::g_nodeRange + size;
        break;
      }
    }
    m_rangeNext = Internal::g_nodeRange;
    m_empty.reserve(kKeptSlabs + 1);
  }

  void* Allocate(size_t bytes, size_t alignment) {
    CLock lock(m_busy);
    SCursor& cursor = m_cursors[m_temporaryDepth > 0 ? 1 : 0];
    char* at = cursor.slab ? AlignedNext(cursor, alignment) : nullptr;
    if (!cursor.slab || at + bytes > reinterpret_cast<char*>(cursor.slab) + kSlabBytes) {
      NewSlab(cursor);
      at = AlignedNext(cursor, alignment);
    }
    cursor.next = at + bytes;
    ++cursor.slab->live;
    return at;
  }

  void Free(void* memory) noexcept {
    auto* slab = reinterpret_cast<SSlab*>(reinterpret_cast<uintptr_t>(memory) & ~(kSlabBytes - 1));
    CLock lock(m_busy);
    if (--slab->live != 0) return;
    for (SCursor& cursor : m_cursors) {
      if (slab == cursor.slab) {
        cursor.next = reinterpret_cast<char*>(slab) + kHeader;
        return;
      }
    }
    Release(slab);
  }

  void EnterTemporary() noexcept {
    CLock lock(m_busy);
    ++m_temporaryDepth;
  }
  void LeaveTemporary() noexcept {
    CLock lock(m_busy);
    --m_temporaryDepth;
  }

  void Trim() noexcept {
    CLock lock(m_busy);
    for (SSlab* slab : m_empty) {
      Platform::DiscardPages(slab, kSlabBytes);
      m_discarded.push_back(slab);
    }
    m_empty.clear();
  }

  size_t TakeSlabPeak() noexcept {
    CLock lock(m_busy);
    const size_t peak = m_peakSlabs;
    m_peakSlabs = m_slabsInUse;
    return peak * kSlabBytes;
  }

 private:
  // Where objects are cut next: the long-lived side, and the temporary side.
  struct SCursor {
    SSlab* slab = nullptr;
    char* next = nullptr;
  };

  static char* AlignedNext(const SCursor& cursor, size_t alignment) {
    return reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(cursor.next), alignment));
  }

  void Release(SSlab* slab) noexcept {
    --m_slabsInUse;
    if (m_empty.size() < kKeptSlabs) {
      m_empty.push_back(slab);
      return;
    }
    Platform::DiscardPages(slab, kSlabBytes);
    m_discarded.push_back(slab);
  }

  void NewSlab(SCursor& cursor) {
    // The slab being left is released at once when everything in it has gone already.
    if (cursor.slab && cursor.slab->live == 0) Release(cursor.slab);
    SSlab* slab = nullptr;
    if (!m_empty.empty()) {
      slab = m_empty.back();
      m_empty.pop_back();
    } else if (!m_discarded.empty()) {
      slab = m_discarded.back();
      m_discarded.pop_back();
    } else {
      if (!m_rangeNext || m_rangeNext + kSlabBytes > m_rangeEnd || !Platform::CommitPages(m_rangeNext, kSlabBytes)) {
        cursor.slab = nullptr;
        throw std::bad_alloc();
      }
      slab = reinterpret_cast<SSlab*>(m_rangeNext);
      m_rangeNext += kSlabBytes;
      m_discarded.reserve(static_cast<size_t>(m_rangeNext - Internal::g_nodeRange) / kSlabBytes);
    }
    cursor.slab = slab;
    slab->live = 0;
    cursor.next = reinterpret_cast<char*>(slab) + kHeader;
    if (++m_slabsInUse > m_peakSlabs) m_peakSlabs = m_slabsInUse;
  }

  // The engine runs on one thread; the lock only keeps a stray second thread from harm.
  class CLock {
   public:
    explicit CLock(std::atomic_flag& flag) : m_flag(flag) {
      while (m_flag.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~CLock() { m_flag.clear(std::memory_order_release); }

   private:
    std::atomic_flag& m_flag;
  };

  std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
  SCursor m_cursors[2];
  int m_temporaryDepth = 0;
  size_t m_slabsInUse = 0;  // neither kept empty nor discarded
  size_t m_peakSlabs = 0;
  char* m_rangeNext = nullptr;
  char* m_rangeEnd = nullptr;
  std::vector<SSlab*> m_empty;
  std::vector<SSlab*> m_discarded;  // reserved capacity: releasing never allocates
};

std::atomic<size_t> g_inUse{0};

// Never destroyed: nodes of static objects may outlive every other static.
CPool& Pool() {
  static CPool* pool = new CPool();
  return *pool;
}

#ifdef ULVO_NODES_CHECKED
constexpr bool kStringsInSlabs = false;
#else
constexpr bool kStringsInSlabs = true;
#endif

}  // namespace

void* AllocateNodeMemory(size_t size) {
  if (size == 0) size = 1;
  size_t bytes = RoundUp(size, kGranule);
  void* memory = !kStringsInSlabs || size > kLargest ? ::operator new(size) : Pool().Allocate(bytes, kGranule);
  g_inUse.fetch_add(bytes, std::memory_order_relaxed);
  return memory;
}

void FreeNodeMemory(void* memory, size_t size) noexcept {
  if (!memory) return;
  if (size == 0) size = 1;
  g_inUse.fetch_sub(RoundUp(size, kGranule), std::memory_order_relaxed);
  if (!kStringsInSlabs || size > kLargest) {
    ::operator delete(memory);
    return;
  }
  Pool().Free(memory);
}

void* AllocateNodeBlock(size_t size, size_t alignment) {
  size_t bytes = RoundUp(size, kNodeGranule);
  if (bytes > kLargestNodeBlock) throw std::bad_alloc();
  void* block = Pool().Allocate(bytes, alignment < kNodeGranule ? kNodeGranule : alignment);
#ifdef ULVO_NODES_CHECKED
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
  g_inUse.fetch_add(bytes, std::memory_order_relaxed);
  return block;
}

void FreeNodeBlock(void* block, size_t size) noexcept {
  if (!block) return;
  size_t bytes = RoundUp(size, kNodeGranule);
  g_inUse.fetch_sub(bytes, std::memory_order_relaxed);
#ifdef ULVO_NODES_CHECKED
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
  Pool().Free(block);
}

size_t GetNodeMemoryInUse() noexcept { return g_inUse.load(std::memory_order_relaxed); }

size_t TakeNodeSlabPeak() noexcept { return Pool().TakeSlabPeak(); }

void TrimNodeSlabs() noexcept { Pool().Trim(); }

CTemporaryNodeScope::CTemporaryNodeScope() noexcept { Pool().EnterTemporary(); }

CTemporaryNodeScope::~CTemporaryNodeScope() { Pool().LeaveTemporary(); }

}  // namespace Ulvo

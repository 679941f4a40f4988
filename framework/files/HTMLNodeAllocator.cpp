// framework/files/HTMLNodeAllocator.cpp: slabs for the markup tree. Objects are cut from the
// current slab in the order they are made, so that a tree lies in memory in document order; a
// slab counts its live objects and is used again (or returned) once all of them are gone.

#include "framework/files/HTMLNodeAllocator.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/PageMemory.h"

namespace Ulvo {
namespace {

// Node classes and strings need no more than pointer alignment.
constexpr size_t kGranule = 8;
constexpr size_t kLargest = 512;
constexpr size_t kSlabBytes = 2 * 1024 * 1024;  // one huge page where the system has them
constexpr size_t kKeptSlabs = 16;               // empty slabs kept for the next document

struct SSlab {
  size_t live;  // objects not yet freed
};
constexpr size_t kHeader = (sizeof(SSlab) + kGranule - 1) / kGranule * kGranule;

class CPool {
 public:
  void* Allocate(size_t size) {
    size_t bytes = (size + kGranule - 1) / kGranule * kGranule;
    CLock lock(m_busy);
    if (!m_current || m_next + bytes > reinterpret_cast<char*>(m_current) + kSlabBytes) NewSlab();
    void* chunk = m_next;
    m_next += bytes;
    ++m_current->live;
    return chunk;
  }

  void Free(void* memory) noexcept {
    auto* slab = reinterpret_cast<SSlab*>(reinterpret_cast<uintptr_t>(memory) & ~(kSlabBytes - 1));
    CLock lock(m_busy);
    if (--slab->live != 0) return;
    if (slab == m_current) {
      m_next = reinterpret_cast<char*>(slab) + kHeader;
      return;
    }
    if (m_empty.size() < kKeptSlabs) m_empty.push_back(slab);
    else Platform::FreePageBlock(slab, kSlabBytes);
  }

 private:
  void NewSlab() {
    // The slab being left is returned at once when everything in it has gone already.
    if (m_current && m_current->live == 0) m_empty.push_back(m_current);
    if (!m_empty.empty()) {
      m_current = m_empty.back();
      m_empty.pop_back();
    } else {
      m_empty.reserve(kKeptSlabs + 1);
      void* memory = Platform::AllocatePageBlock(kSlabBytes);
      if (!memory) throw std::bad_alloc();
      m_current = static_cast<SSlab*>(memory);
    }
    m_current->live = 0;
    m_next = reinterpret_cast<char*>(m_current) + kHeader;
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
  SSlab* m_current = nullptr;
  char* m_next = nullptr;
  std::vector<SSlab*> m_empty;
};

std::atomic<size_t> g_inUse{0};

size_t Rounded(size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

// Never destroyed: nodes of static objects may outlive every other static.
CPool& Pool() {
  static CPool* pool = new CPool();
  return *pool;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSlabs = false;
#else
constexpr bool kUseSlabs = true;
#endif

}  // namespace

void* AllocateNodeMemory(size_t size) {
  if (size == 0) size = 1;
  void* memory = !kUseSlabs || size > kLargest ? ::operator new(size) : Pool().Allocate(size);
  g_inUse.fetch_add(Rounded(size), std::memory_order_relaxed);
  return memory;
}

void FreeNodeMemory(void* memory, size_t size) noexcept {
  if (!memory) return;
  if (size == 0) size = 1;
  g_inUse.fetch_sub(Rounded(size), std::memory_order_relaxed);
  if (!kUseSlabs || size > kLargest) {
    ::operator delete(memory);
    return;
  }
  Pool().Free(memory);
}

size_t GetNodeMemoryInUse() noexcept { return g_inUse.load(std::memory_order_relaxed); }

}  // namespace Ulvo

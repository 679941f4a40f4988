// platform/PageMemory.cpp: page blocks over mmap and madvise.

#include "platform/PageMemory.h"

#include <malloc.h>

#include <climits>
#include <cstdint>
#include <vector>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform {

void* AllocatePageBlock(size_t size) {
  // Twice the size, then the parts before and behind the aligned block are given back.
  void* raw = ::mmap(nullptr, size * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + size - 1) & ~(static_cast<uintptr_t>(size) - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  uintptr_t end = start + size * 2;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void FreePageBlock(void* block, size_t size) {
  if (block) ::munmap(block, size);
}

void* ReserveAddressRange(size_t size, size_t alignment) {
  void* raw = ::mmap(nullptr, size + alignment, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  uintptr_t end = start + size + alignment;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  return reinterpret_cast<void*>(aligned);
}

bool CommitPages(void* start, size_t size) {
  if (::mprotect(start, size, PROT_READ | PROT_WRITE) != 0) return false;
#ifdef MADV_HUGEPAGE
  ::madvise(start, size, MADV_HUGEPAGE);
#endif
  return true;
}

void DiscardPages(void* start, size_t size) { (void)::madvise(start, size, MADV_DONTNEED); }

void SetHeapGrowthStep(size_t bytes) {
  // The pad also sizes a thread's first heap, which otherwise grows by one mprotect per page.
  (void)::mallopt(M_TOP_PAD, bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes));
}

void PrefaultHeap(size_t bytes) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;
#endif
  // Pieces below the size the C library maps on its own, so that they come from the heap; freed,
  // they join its top again.
  constexpr size_t kPiece = 96u << 10;
  const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  std::vector<void*> pieces;
  pieces.reserve(bytes / kPiece + 1);
  for (size_t taken = 0; taken < bytes; taken += kPiece) {
    void* piece = std::malloc(kPiece);
    if (!piece) break;
    pieces.push_back(piece);
    const uintptr_t start = (reinterpret_cast<uintptr_t>(piece) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(piece) + kPiece) & ~(page - 1);
    if (end > start) (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
  }
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) std::free(*piece);
}

}  // namespace Platform

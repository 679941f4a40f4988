// rules/program/SyntaxArena.cpp: blocks cut in order, and a list of every arena's blocks that
// tells a delete whether its object lies in one (then nothing is freed until the arena goes).
// A program's objects are deleted rarely (it mostly lives to the end of the run), so the
// list is asked under a lock; the objects carry nothing of their own.

#include "rules/program/SyntaxArena.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace Ulvo {

namespace {

// A block holds a few hundred objects; one larger than a quarter of it gets its own.
constexpr size_t kBlockSize = 32u << 10;
// The syntax objects hold pointers and numbers of at most eight bytes.
constexpr size_t kAlign = 8;

thread_local CSyntaxArena* t_current = nullptr;

constexpr size_t RoundUp(size_t size) { return (size + kAlign - 1) & ~(kAlign - 1); }

struct SSpan {
  uintptr_t start;
  uintptr_t end;
};

// The blocks of all arenas, by start.
struct SBlockList {
  std::mutex mutex;
  std::vector<SSpan> spans;
};

SBlockList& Blocks() {
  // Never destroyed: programs in static objects may go after any other static.
  static SBlockList* list = new SBlockList;
  return *list;
}

void AddSpan(const void* start, size_t size) {
  const SSpan span{reinterpret_cast<uintptr_t>(start), reinterpret_cast<uintptr_t>(start) + size};
  SBlockList& list = Blocks();
  std::lock_guard<std::mutex> lock(list.mutex);
  list.spans.insert(std::upper_bound(list.spans.begin(), list.spans.end(), span,
                                     [](const SSpan& a, const SSpan& b) { return a.start < b.start; }),
                    span);
}

void RemoveSpan(const void* start) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(start);
  SBlockList& list = Blocks();
  std::lock_guard<std::mutex> lock(list.mutex);
  auto found = std::lower_bound(list.spans.begin(), list.spans.end(), address,
                                [](const SSpan& span, uintptr_t value) { return span.start < value; });
  if (found != list.spans.end() && found->start == address) list.spans.erase(found);
}

bool InSomeBlock(const void* memory) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(memory);
  SBlockList& list = Blocks();
  std::lock_guard<std::mutex> lock(list.mutex);
  auto after = std::upper_bound(list.spans.begin(), list.spans.end(), address,
                                [](uintptr_t value, const SSpan& span) { return value < span.start; });
  return after != list.spans.begin() && address < (after - 1)->end;
}

}  // namespace

CSyntaxArena::~CSyntaxArena() {
  while (m_blocks) {
    SBlock* next = m_blocks->next;
    RemoveSpan(m_blocks);
    ::operator delete(m_blocks);
    m_blocks = next;
  }
}

CSyntaxArena::CScope::CScope(CSyntaxArena& arena) : m_previous(t_current) { t_current = &arena; }

CSyntaxArena::CScope::~CScope() { t_current = m_previous; }

void* CSyntaxArena::Take(size_t size) {
  size = RoundUp(size);
  if (static_cast<size_t>(m_end - m_next) < size) {
    const size_t head = RoundUp(sizeof(SBlock));
    if (size > kBlockSize / 4) {
      // Its own block, kept behind the current one so that the current one stays in use.
      auto* block = static_cast<SBlock*>(::operator new(head + size));
      AddSpan(block, head + size);
      if (m_blocks) {
        block->next = m_blocks->next;
        m_blocks->next = block;
      } else {
        block->next = nullptr;
        m_blocks = block;
      }
      return reinterpret_cast<char*>(block) + head;
    }
    auto* block = static_cast<SBlock*>(::operator new(kBlockSize));
    AddSpan(block, kBlockSize);
    block->next = m_blocks;
    m_blocks = block;
    m_next = reinterpret_cast<char*>(block) + head;
    m_end = reinterpret_cast<char*>(block) + kBlockSize;
  }
  void* memory = m_next;
  m_next += size;
  return memory;
}

CSyntaxArena* CSyntaxArena::Current() { return t_current; }

void* CSyntaxObject::operator new(size_t size) {
  CSyntaxArena* arena = t_current;
  return arena ? arena->Take(size) : ::operator new(size);
}

void CSyntaxObject::operator delete(void* memory) noexcept {
  if (memory && !InSomeBlock(memory)) ::operator delete(memory);
}

}  // namespace Ulvo

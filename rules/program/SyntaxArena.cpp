// rules/program/SyntaxArena.cpp: blocks cut in order; each object carries a word that says
// where it came from, so that deleting one the arena gave costs nothing.

#include "rules/program/SyntaxArena.h"

#include <cstdint>
#include <new>

namespace Ulvo {

namespace {

// A block holds a few hundred objects; one larger than a quarter of it gets its own.
constexpr size_t kBlockSize = 32u << 10;
// The syntax objects hold pointers and numbers of at most eight bytes.
constexpr size_t kAlign = 8;

enum : uintptr_t { kFromHeap = 0, kFromArena = 1 };

thread_local CSyntaxArena* t_current = nullptr;

constexpr size_t RoundUp(size_t size) { return (size + kAlign - 1) & ~(kAlign - 1); }

}  // namespace

CSyntaxArena::~CSyntaxArena() {
  while (m_blocks) {
    SBlock* next = m_blocks->next;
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
    block->next = m_blocks;
    m_blocks = block;
    m_next = reinterpret_cast<char*>(block) + head;
    m_end = reinterpret_cast<char*>(block) + kBlockSize;
  }
  void* memory = m_next;
  m_next += size;
  return memory;
}

void* CSyntaxObject::operator new(size_t size) {
  constexpr size_t word = RoundUp(sizeof(uintptr_t));
  CSyntaxArena* arena = t_current;
  void* memory = arena ? arena->Take(word + size) : ::operator new(word + size);
  *static_cast<uintptr_t*>(memory) = arena ? kFromArena : kFromHeap;
  return static_cast<char*>(memory) + word;
}

void CSyntaxObject::operator delete(void* memory) noexcept {
  if (!memory) return;
  constexpr size_t word = RoundUp(sizeof(uintptr_t));
  void* start = static_cast<char*>(memory) - word;
  if (*static_cast<uintptr_t*>(start) == kFromHeap) ::operator delete(start);
}

}  // namespace Ulvo

// rules/program/SyntaxArena.h: the memory of a compiled program's syntax trees. A rule set
// compiles into some ten thousand small objects at every start, which the general heap makes
// and places one by one; while a program compiles, they are cut from large blocks the program
// owns instead, and go with it. Made at any other time, they come from the heap.
#pragma once

#include <cstddef>

namespace Ulvo {

class CSyntaxArena {
 public:
  CSyntaxArena() = default;
  ~CSyntaxArena();
  CSyntaxArena(const CSyntaxArena&) = delete;
  CSyntaxArena& operator=(const CSyntaxArena&) = delete;

  /// While the scope lasts, syntax objects and their texts made on this thread come from `arena`.
  class CScope {
   public:
    explicit CScope(CSyntaxArena& arena);
    ~CScope();
    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;

   private:
    CSyntaxArena* m_previous;
  };

  void* Take(size_t size);
  /// The arena in scope on this thread, or null.
  static CSyntaxArena* Current();

 private:
  struct SBlock {
    SBlock* next;
  };
  SBlock* m_blocks = nullptr;
  char* m_next = nullptr;
  char* m_end = nullptr;
};

/// The class operators of a syntax-tree base: memory from the thread's arena while one is in
/// scope, else from the heap; what an arena gave goes back with the arena.
class CSyntaxObject {
 public:
  static void* operator new(size_t size);
  static void operator delete(void* memory) noexcept;
};

}  // namespace Ulvo

// framework/internal/BlockAlloc.cpp: block allocation with the failure seam for tests.

#include "framework/internal/BlockAlloc.h"

#include <cstdlib>

namespace Ulvo::Internal {
namespace {
int g_successesLeft = -1;
}  // namespace

void* AllocateBlock(size_t size) {
  if (g_successesLeft == 0) return nullptr;
  if (g_successesLeft > 0) --g_successesLeft;
  return std::malloc(size ? size : 1);
}

void FailAllocationsAfter(int successes) { g_successesLeft = successes < 0 ? -1 : successes; }

}  // namespace Ulvo::Internal

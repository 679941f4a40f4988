// layout/tests/TableAttrSortDebugCheck.cpp: the shuffled table lookups as a program of its own,
// built with the standard library's debug mode, which checks what the sort asks of its
// comparison and every iterator on the way.

#include <cstdio>

#include "layout/tests/TableAttrShuffle.h"

int main() {
  const std::string problem = Ulvo::Testing::CheckShuffledTableLookups();
  if (problem.empty()) return 0;
  std::fprintf(stderr, "table lookups: %s\n", problem.c_str());
  return 1;
}

// framework/tests/InstalledNameCases.h: the paths a program may be started under and the name its
// usage and messages then give, read by both programs' tests and the framework's.
#pragma once

#include <vector>

namespace Ulvo::Test {

struct SInstalledNameCase {
  const char* start;  // argument 0
  const char* name;   // as the usage line gives it; null: the program's own name
};

inline std::vector<SInstalledNameCase> InstalledNameCases() {
  return {
      {"/usr/local/bin/mathconv", "mathconv"},
      {"./bin/conv-2.1", "conv-2.1"},
      {"mathconv", "mathconv"},
      {"", nullptr},
      {"/usr/bin/", nullptr},
  };
}

}  // namespace Ulvo::Test

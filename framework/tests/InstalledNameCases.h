// framework/tests/InstalledNameCases.h: the paths a program may be started under and the name its
// usage and messages then give, read by both programs' tests and the framework's.
#pragma once

#include <string>
#include <vector>

namespace Ulvo::Test {

struct SInstalledNameCase {
  const char* start;  // argument 0
  const char* name;   // as the usage line and messages give it; null: the program's own name
};

inline std::vector<SInstalledNameCase> InstalledNameCases() {
  static const std::string kLong(130000, 'x');
  return {
      {"/usr/local/bin/mathconv", "mathconv"},
      {"./bin/conv-2.1", "conv-2.1"},
      {"mathconv", "mathconv"},
      {"/opt/b\xc3\xa9zier/r\xc3\xa9sum\xc3\xa9", "r\xc3\xa9sum\xc3\xa9"},
      {"", nullptr},
      {"/usr/bin/", nullptr},
      // Names that would write on the user's terminal, or push the usage off it.
      {"conv\nUsage: forged", nullptr},
      {"\x1b[31mred\x1b[0m", nullptr},
      {"conv\r", nullptr},
      {"conv\x7f", nullptr},
      {"conv\xc2\x9b" "31m", nullptr},         // C1 control sequence introducer
      {"conv\xe2\x80\xae" "exe.txt", nullptr},  // right-to-left override
      {"conv\xff", nullptr},                   // not UTF-8
      {kLong.c_str(), nullptr},
  };
}

}  // namespace Ulvo::Test

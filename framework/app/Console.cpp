// framework/app/Console.cpp: standard-error output of the console application.

#include "framework/app/Console.h"

#include <cstdio>

namespace Ulvo {

void WriteToStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace Ulvo

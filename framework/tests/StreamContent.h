// framework/tests/StreamContent.h: test helper: the bytes a memory stream holds, as a string.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/text/MemStream.h"

namespace Ulvo {

inline std::string Content(CMemStream& s) {
  uint32_t n = 0;
  EXPECT_TRUE(s.GetLength(n));
  return n ? std::string(reinterpret_cast<const char*>(s.GetData()), n) : std::string();
}

}  // namespace Ulvo

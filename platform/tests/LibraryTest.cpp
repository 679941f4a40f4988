// Tests of the loader stand-in.

#include "platform/Library.h"

#include <gtest/gtest.h>

#include "platform/Kernel.h"

namespace {

TEST(LibraryTest, LoadsByNameAndFailsWithModuleNotFound) {
  // Needs zlib's shared library on the machine.
  void* z = Platform::LoadLibrary("libz.so.1");
  ASSERT_NE(z, nullptr);
  EXPECT_NE(Platform::GetProcAddress(z, "crc32"), nullptr);
  EXPECT_EQ(Platform::GetProcAddress(z, "no_such_symbol"), nullptr);
  EXPECT_TRUE(Platform::FreeLibrary(z));

  // A library that isn't there gives null, and the error is read straight away, before another
  // call can replace it.
  EXPECT_EQ(Platform::LoadLibrary("dbghelp.dll"), nullptr);
  EXPECT_EQ(Platform::GetLastError(), Platform::kErrorModuleNotFound);
  EXPECT_EQ(Platform::LoadLibrary(""), nullptr);
  EXPECT_EQ(Platform::LoadLibrary(nullptr), nullptr);
  // Null handles are refused by both functions, so a failed load can be passed on without a check.
  EXPECT_EQ(Platform::GetProcAddress(nullptr, "crc32"), nullptr);
  EXPECT_FALSE(Platform::FreeLibrary(nullptr));
}

}  // namespace

// Tests of the kernel stand-in: errno translation, error texts, tick count.

#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(KernelTest, ErrnoValuesTranslateToTheWin32ErrorOfTheSameCondition) {
  struct { int err; uint32_t win32; } cases[] = {
      {0, 0}, {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EEXIST, 183},
      {EINVAL, 87}, {ENOTEMPTY, 145}, {ENOSPC, 112}, {EXDEV, 31},
  };
  // Several errno values may share one code: EACCES and EPERM both give 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(Platform::Win32ErrorFromErrno(c.err), c.win32);
  }
}

TEST(KernelTest, SetLastErrorIsReadBackUntilErrnoChanges) {
  // Cleared first, so that a value left by earlier calls can't be taken for a new change.
  errno = 0;
  Platform::SetLastError(Platform::kErrorDirNotEmpty);
  EXPECT_EQ(Platform::GetLastError(), 145u);
  errno = ENOENT;
  EXPECT_EQ(Platform::GetLastError(), 2u);
}

TEST(KernelTest, ErrorTextIsCutToTheBuffer) {
  char text[8];
  Platform::GetErrorText(Platform::kErrorFileNotFound, text, sizeof text);
  // Eight bytes hold seven characters and the terminator.
  EXPECT_EQ(std::strlen(text), 7u);
  // Starts out non-empty, so the empty result shows that an unknown code really clears the buffer.
  char none[20] = "x";
  Platform::GetErrorText(99999, none, sizeof none);
  EXPECT_STREQ(none, "");
}

TEST(KernelTest, TickCountDoesNotGoBackwards) {
  uint32_t a = Platform::GetTickCount();
  uint32_t b = Platform::GetTickCount();
  // The unsigned difference survives a wrap: from 0xFFFFFFFF to 1 it is 2. A step backwards would
  // give a huge number and fail.
  EXPECT_LE(static_cast<uint32_t>(b - a), 1000u);
  EXPECT_NE(Platform::GetMainModuleHandle(), nullptr);
}

}  // namespace

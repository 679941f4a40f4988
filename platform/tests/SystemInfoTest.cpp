// Tests of the system facts: kernel release, process executable.

#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SystemInfoTest, TheReleaseAndTheExecutableAreRead) {
  int32_t major = 0, minor = -1;
  Platform::GetOSRelease(major, minor);
  EXPECT_GT(major, 0);
  EXPECT_GE(minor, 0);

  char path[4096];
  ASSERT_TRUE(Platform::GetProcessImagePath(0, path, sizeof path));
  EXPECT_EQ(path[0], '/');
  EXPECT_NE(std::strstr(path, "platform_tests"), nullptr);
  char tiny[4];
  EXPECT_FALSE(Platform::GetProcessImagePath(0, tiny, sizeof tiny));
  EXPECT_EQ(tiny[0], 0);
}

}  // namespace

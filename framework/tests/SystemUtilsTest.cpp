// Tests of the system utilities: time stamps, file times and local times, locale date and time
// texts, environment, OS version, process image, tick count.

#include "framework/app/SystemUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {
namespace {

// Local time is UTC and the locale is "C" for every test here (each test runs in a process of
// its own).
class SystemUtilsTest : public testing::Test {
 protected:
  // tzset must follow setenv, because it makes the C library take over the new TZ value.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    tzset();
  }
};

// 2004-07-12 13:45:30 UTC, a Monday.
constexpr int64_t kStamp = 1089639930;

TEST_F(SystemUtilsTest, FileTimesAndTimeStampsConvertBothWays) {
  FILETIME ft{};
  ASSERT_TRUE(TimeStampToFileTime(kStamp, ft));
  uint64_t ticks = (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  // File times count units of 100 nanoseconds from 1601, ten million per second, and 11644473600
  // seconds lie between 1601 and 1970. The result exceeds 32 bits, so both halves of the structure
  // are checked.
  EXPECT_EQ(ticks, (uint64_t{kStamp} + 11644473600u) * 10000000u);
  EXPECT_EQ(FileTimeToTimeStamp(ft), kStamp);
  EXPECT_FALSE(TimeStampToFileTime(-1, ft));
  // A high part of 1 is 2^32 units, about 429 seconds after the start of 1601. Times before 1970
  // have no time stamp and give -1.
  FILETIME before1970{0, 1};
  EXPECT_EQ(FileTimeToTimeStamp(before1970), -1);
}

TEST_F(SystemUtilsTest, SystemTimesHoldTheLocalDateAndTime) {
  SYSTEMTIME st{};
  ASSERT_TRUE(TimeStampToSystemTime(kStamp, st));
  EXPECT_EQ(st.wYear, 2004);
  EXPECT_EQ(st.wMonth, 7);
  EXPECT_EQ(st.wDay, 12);
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(st.wMinute, 45);
  EXPECT_EQ(st.wSecond, 30);
  EXPECT_EQ(st.wDayOfWeek, 0);
  EXPECT_EQ(SystemTimeToTimeStamp(st), kStamp);
  EXPECT_FALSE(TimeStampToSystemTime(-1, st));

  // Each bad value starts as a copy of the valid time, so only the changed fields can cause the
  // rejection.
  SYSTEMTIME bad = st;
  bad.wMonth = 13;
  EXPECT_EQ(SystemTimeToTimeStamp(bad), -1);
  bad = st;
  bad.wMonth = 4;
  // April has 30 days. The date must be refused, not carried over to May 1 as mktime would do.
  bad.wDay = 31;
  EXPECT_EQ(SystemTimeToTimeStamp(bad), -1);
}

TEST_F(SystemUtilsTest, DatesAndTimesFollowTheLocale) {
  CString text;
  ASSERT_TRUE(FormatDate(kStamp, text, false));
  EXPECT_EQ(text, "07/12/04");
  ASSERT_TRUE(FormatDate(kStamp, text, true));
  EXPECT_EQ(text, "Monday, July 12, 2004");
  ASSERT_TRUE(FormatTime(kStamp, text, true));
  EXPECT_EQ(text, "13:45:30");
  ASSERT_TRUE(FormatTime(kStamp, text, false));
  EXPECT_EQ(text, "13:45");
  EXPECT_FALSE(FormatDate(-1, text, false));
  // A failed call empties the text, so the long time from before can't be taken for a result.
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(FormatTime(-1, text, false));
}

TEST_F(SystemUtilsTest, EnvironmentVariablesMayBeEmpty) {
  CString text("old");
  setenv("ULVO_TEST_EMPTY", "", 1);
  // A variable that is set but empty counts as found. The return value is the only way to tell it
  // from a missing one, since the text is empty in both cases.
  EXPECT_TRUE(GetEnvironmentString("ULVO_TEST_EMPTY", text));
  EXPECT_TRUE(text.IsEmpty());
  unsetenv("ULVO_TEST_MISSING");
  text = "old";
  EXPECT_FALSE(GetEnvironmentString("ULVO_TEST_MISSING", text));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(SystemUtilsTest, OSVersionAndProcessImageComeFromTheSystem) {
  // The values start at -1 so that an output the call leaves unset fails the checks below.
  int32_t kind = -1, minor = -1, reserved = -1;
  GetOSVersion(kind, minor, reserved);
  EXPECT_GE(kind, 2);
  EXPECT_GE(minor, 0);
  EXPECT_EQ(reserved, 0);
  EXPECT_TRUE(IsWindowsNT());

  CFSPath path;
  // Process id 0 stands for the calling process, whose image is the test program itself.
  ASSERT_TRUE(GetProcessImagePath(0, path));
  EXPECT_EQ(path.GetText().Find("[]/"), 0);
  // This relies on the program's file name, so renaming the test binary breaks the check.
  EXPECT_NE(path.GetText().Find("framework_tests"), -1);
  EXPECT_FALSE(GetProcessImagePath(-5, path));
}

TEST_F(SystemUtilsTest, WaitingLetsTheTickCountAdvance) {
  uint32_t start = GetTickCountMs();
  WaitWithMessages(20);
  // The unsigned difference stays correct when the tick count wraps around between the two calls.
  // The limit of 19 instead of 20 allows for rounding to whole milliseconds.
  EXPECT_GE(static_cast<uint32_t>(GetTickCountMs() - start), 19u);
}

}  // namespace
}  // namespace Ulvo

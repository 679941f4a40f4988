// Tests of the local time stand-in: field checks and texts that do not fit.

#include "platform/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

TEST(TimeTest, LocalTimesRoundTripAndInvalidFieldsFail) {
  setenv("TZ", "UTC", 1);
  tzset();
  SYSTEMTIME st{};
  ASSERT_TRUE(Platform::LocalTimeOf(86400 + 3661, st));
  EXPECT_EQ(st.wYear, 1970);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wDayOfWeek, 5);  // a Friday
  EXPECT_EQ(Platform::SecondsOfLocalTime(st), 86400 + 3661);
  SYSTEMTIME early = st;
  early.wYear = 1969;
  EXPECT_EQ(Platform::SecondsOfLocalTime(early), -1);
  SYSTEMTIME late = st;
  late.wHour = 24;
  EXPECT_EQ(Platform::SecondsOfLocalTime(late), -1);
}

TEST(TimeTest, TextsThatDoNotFitFail) {
  setenv("LC_ALL", "C", 1);
  char small[4];
  EXPECT_FALSE(Platform::FormatLocalDate(0, true, small, sizeof small));
  EXPECT_EQ(small[0], 0);
  char enough[64];
  EXPECT_TRUE(Platform::FormatLocalTime(0, false, enough, sizeof enough));
  EXPECT_FALSE(Platform::FormatLocalTime(-5, false, enough, sizeof enough));
}

}  // namespace

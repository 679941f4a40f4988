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

TEST(TimeTest, TheCLocaleWritesTheEpochInItsOwnForms) {
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("LC_ALL", "C", 1);
  struct {
    bool date, full;
    const char* text;
  } cases[] = {
      {true, false, "01/01/70"},
      {true, true, "Thursday, January 1, 1970"},
      {false, true, "00:00:00"},
      {false, false, "00:00"},  // the locale's time format with its seconds field taken out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char text[64];
    bool written = c.date ? Platform::FormatLocalDate(0, c.full, text, sizeof text)
                          : Platform::FormatLocalTime(0, c.full, text, sizeof text);
    ASSERT_TRUE(written);
    EXPECT_STREQ(text, c.text);
  }
}

}  // namespace

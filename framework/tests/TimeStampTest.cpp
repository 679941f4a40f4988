// Tests of time stamps (in a fixed time zone) and of the timer bookkeeping.

#include "framework/config/TimeStamp.h"

#include <ctime>
#include <gtest/gtest.h>

#include "framework/tests/ScopedEnvironment.h"
#include "framework/text/String.h"

namespace Ulvo {
namespace {

// Checks conversions between time stamps and text in UTC, and the counting and stopping of timers.
// The fixture sets TZ while its members are built, and SetUp then makes the C library read it, so
// local times are the same on every machine. On the way out the members go in reverse order, which
// restores TZ before the zone is read again. The timer tests use no fixture and fire timers by
// hand through their ids, so they need no waiting.
class TimeStampTest : public ::testing::Test {
 protected:
  void SetUp() override { tzset(); }
  // Destroyed after m_zone, so that the zone is read again once the old value is back.
  struct SZoneReload {
    ~SZoneReload() { tzset(); }
  } m_reload;
  Ulvo::Test::CScopedEnvironment m_zone{"TZ", "UTC"};
};

TEST_F(TimeStampTest, ParseAndDefaultFormatRoundTrip) {
  CTimeStamp stamp;
  // The month comes first, so this is 4 July, and text after the seconds is ignored.
  stamp.Parse("07/04/2023 14:05:09 and more");
  ASSERT_TRUE(stamp.IsSet());
  EXPECT_EQ(stamp.GetTime(), 1688479509);
  CString text;
  EXPECT_TRUE(stamp.FormatDefault(text));
  EXPECT_EQ(text, "07/04/2023 14:05:09");
  stamp.Parse("07-04-2023T14:05:09");
  EXPECT_EQ(stamp.GetTime(), 1688479509);
}

TEST_F(TimeStampTest, ShortTextLeavesTheStampUnset) {
  CTimeStamp stamp(5);
  // One digit is missing at the end. The failed parse must also clear the earlier value 5, not
  // keep it.
  stamp.Parse("07/04/2023 14:05:0");
  EXPECT_FALSE(stamp.IsSet());
  CString text = "old";
  EXPECT_FALSE(stamp.FormatDefault(text));
  EXPECT_TRUE(text.IsEmpty());
  char buffer[10];
  EXPECT_FALSE(stamp.Format("%Y", buffer, sizeof buffer));
}

TEST_F(TimeStampTest, FieldsAreNormalised) {
  CTimeStamp a, b;
  // 2023 has no 30 February, so the date runs over to 2 March; tm_mon counts from 0, which makes
  // March 2.
  a.Set(2023, 2, 30, 0, 0, 0);
  b.Set(2023, 3, 2, 0, 0, 0);
  EXPECT_EQ(a.GetTime(), b.GetTime());
  struct tm local {};
  ASSERT_TRUE(a.ToLocal(local));
  EXPECT_EQ(local.tm_mon, 2);
  EXPECT_EQ(local.tm_mday, 2);
}

TEST_F(TimeStampTest, FormatsIntoBuffersAndStrings) {
  CTimeStamp stamp(0);
  // The year needs five bytes with its terminating null, so three are too few.
  char small[3];
  EXPECT_FALSE(stamp.Format("%Y", small, sizeof small));
  char buffer[8];
  EXPECT_TRUE(stamp.Format("%Y", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "1970");
  CString text;
  EXPECT_TRUE(stamp.Format("log: %c.", text));
  EXPECT_EQ(text, "log: Thu Jan  1 00:00:00 1970.");
}

class CCountingTimer : public CTimer {
 public:
  explicit CCountingTimer(int ticksToRun) : CTimer(100), m_left(ticksToRun) {}
  // With 2 ticks the first call leaves 1 and answers true, the second leaves 0 and answers false,
  // which stops the timer.
  bool OnTimer() override { return --m_left > 0; }
  int m_left;
};

TEST(TimerTest, TimerThatAnswersFalseIsStopped) {
  // The count covers the whole process, so the test compares against its value at the start.
  int before = CTimer::GetRunningCount();
  CCountingTimer timer(2);
  timer.Start();
  uintptr_t id = timer.GetTimerId();
  // Starting a running timer changes nothing: it keeps its id and is counted once.
  timer.Start();
  EXPECT_EQ(timer.GetTimerId(), id);
  EXPECT_EQ(CTimer::GetRunningCount(), before + 1);
  EXPECT_TRUE(CTimer::FireTimer(id));
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_TRUE(CTimer::FireTimer(id));
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(CTimer::GetRunningCount(), before);
  // The id of a stopped timer is no longer known, so firing it reports false.
  EXPECT_FALSE(CTimer::FireTimer(id));
}

TEST(TimerTest, RestartKeepsOrTakesTheInterval) {
  CCountingTimer timer(5);
  timer.Restart();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.GetInterval(), 100u);
  timer.Restart(250);
  EXPECT_EQ(timer.GetInterval(), 250u);
  {
    CCountingTimer scoped(1);
    scoped.Start();
    // These counts are absolute, so no other test may leave a timer running. The inner timer drops
    // out when its scope ends.
    EXPECT_EQ(CTimer::GetRunningCount(), 2);
  }
  EXPECT_EQ(CTimer::GetRunningCount(), 1);
}

}  // namespace
}  // namespace Ulvo

// Tests of the usage counters and their process-wide list.

#include "framework/config/UsageStat.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/config/VarList.h"

namespace Ulvo {
namespace {

// Exercises usage counters that enter a process-wide list when constructed and leave it when
// destroyed. The visitor gathers counter names, each followed by a blank, so that a test can
// compare the order of the list as one string. The tests also turn counter values into text and
// back, and keep counts per name.
class CNames : public CUsageStat::CVisitor {
 public:
  bool Visit(CUsageStat& counter) override {
    m_names += counter.GetName();
    m_names += ' ';
    return true;
  }
  std::string m_names;
};

TEST(UsageStatTest, NewestCountersAreVisitedFirst) {
  CCountUsageStat a("TestA");
  CCountUsageStat b("TestB");
  CNames names;
  EXPECT_TRUE(CUsageStat::VisitAll(names));
  // Searching at position 0 only makes this a test of the beginning, so older counters may follow.
  EXPECT_EQ(names.m_names.rfind("TestB TestA ", 0), 0u) << names.m_names;
  CUsageStat* found = nullptr;
  EXPECT_TRUE(CUsageStat::Find("TestA", found));
  EXPECT_EQ(found, &a);
  // Names are case-sensitive, and a failed search sets the pointer to null.
  EXPECT_FALSE(CUsageStat::Find("testa", found));
  EXPECT_EQ(found, nullptr);
}

TEST(UsageStatTest, DestroyedCountersLeaveTheList) {
  {
    CCountUsageStat gone("TestGone");
  }
  CUsageStat* found = nullptr;
  EXPECT_FALSE(CUsageStat::Find("TestGone", found));
}

TEST(UsageStatTest, CountingCounterText) {
  CCountUsageStat runs("TestRuns");
  // Leading digits are read and the rest is ignored; text without digits gives 0.
  struct {
    const char* text;
    uint32_t count;
  } cases[] = {{"12abc", 12}, {"x", 0}, {"4294967295", 4294967295u}, {"", 0}};
  CString text;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    runs.SetValueText(c.text);
    EXPECT_EQ(runs.GetCount(), c.count);
  }
  runs.SetCount(4);
  runs.GetValueText(text);
  EXPECT_EQ(text, "4");
  CVarList list;
  CUsageStat::WriteToList(list, "Stat");
  // The variable name is the given prefix followed by the counter's name.
  EXPECT_STREQ(list.GetValueText("StatTestRuns"), "4");
  CUsageStat::ResetAll();
  EXPECT_EQ(runs.GetCount(), 0u);
}

TEST(UsageStatTest, NamedCountsMoveToTheEnd) {
  CNamedCountUsageStat named("TestNamed");
  named.Increment("a:b");
  CString text;
  named.GetValueText(text);
  // The colon and the backslash separate the entries in this text, so inside a name they become
  // underscores.
  EXPECT_EQ(text, "\\a_b:1");
  named.Increment("c");
  // A name counted again moves behind the others, so a_b now follows c with a count of 2.
  named.Increment("a:b");
  named.GetValueText(text);
  EXPECT_EQ(text, "\\c:1\\a_b:2");
  named.Increment("back\\slash");
  named.Increment("c");
  named.GetValueText(text);
  EXPECT_EQ(text, "\\a_b:2\\back_slash:1\\c:2");
}

}  // namespace
}  // namespace Ulvo

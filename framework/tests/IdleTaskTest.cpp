// Tests of idle tasks and their passes.

#include "framework/app/IdleTask.h"

#include <gtest/gtest.h>
#include <vector>

namespace Ulvo {
namespace {

class CCountingTask : public CIdleTask {
 public:
  CCountingTask(uint32_t minimum, int passes, std::vector<uint32_t>* log) : CIdleTask(minimum), m_passes(passes), m_log(log) {}
  bool RunPass(uint32_t pass, uint32_t) override {
    m_log->push_back(pass);
    return static_cast<int>(pass) + 1 < m_passes;
  }

 private:
  int m_passes;
  std::vector<uint32_t>* m_log;
};

TEST(IdleTaskTest, TaskWaitsForItsMinimumIdleTime) {
  std::vector<uint32_t> log;
  CIdleTaskList list;
  list.AddIdleTask(new CCountingTask(500, 3, &log));
  list.RunIdleTasks(100);
  EXPECT_TRUE(log.empty());
  list.RunIdleTasks(600);
  EXPECT_EQ(log, (std::vector<uint32_t>{0, 1, 2}));
  log.clear();
  list.RunIdleTasks(600);  // finished, so it starts again at pass 0
  EXPECT_EQ(log, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(IdleTaskTest, EveryTaskIsSteppedInEachPass) {
  std::vector<uint32_t> a, b;
  CIdleTaskList list;
  list.AddIdleTask(new CCountingTask(0, 1, &a));
  list.AddIdleTask(new CCountingTask(0, 3, &b));
  list.RunIdleTasks(0);
  // The first task finished in pass 0 and waits for the next idle period.
  EXPECT_EQ(a, (std::vector<uint32_t>{0}));
  EXPECT_EQ(b, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(IdleTaskTest, RemovingFreesEveryEntryOfTheTask) {
  std::vector<uint32_t> log;
  CIdleTaskList list;
  auto* task = new CCountingTask(0, 1, &log);
  list.AddIdleTask(task);
  list.AddIdleTask(task);
  list.RemoveIdleTask(task);
  EXPECT_EQ(list.GetIdleTaskCount(), 0u);
  list.RemoveIdleTask(nullptr);
}

}  // namespace
}  // namespace Ulvo

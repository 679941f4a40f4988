// rules/tests/RuleRunContextTest.cpp: the step counter and time limit with a test clock, the
// run's error report, the node budget and attribute copies between trees.

#include "rules/run/RuleRunContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "rules/match/MatchExpr.h"
#include "rules/tests/ExprBuilders.h"

namespace Ulvo {
namespace {

using namespace Test;

// A clock that moves on by a fixed step at every reading.
uint32_t g_now = 0;
// With a step of 0, time stands still unless a test changes g_now itself.
uint32_t g_step = 0;
int g_readings = 0;
// Returns the time before moving on, so the first reading after SetUp is 1000 whatever the step.
uint32_t TestClock() {
  ++g_readings;
  uint32_t now = g_now;
  g_now += g_step;
  return now;
}

class RuleRunContextTest : public RuleFixture {
 protected:
  // The clock is shared by all run contexts, so the previous one is kept and put back by the
  // destructor; otherwise later tests would run on the test clock.
  RuleRunContextTest() { previous = CRuleRunContext::SetClock(&TestClock); }
  ~RuleRunContextTest() override { CRuleRunContext::SetClock(previous); }
  // Runs after the constructors, so readings made while the fixture was being built are not
  // counted.
  void SetUp() override {
    g_now = 1000;
    g_step = 0;
    g_readings = 0;
  }
  CRuleRunContext::FClock previous;
  CNodeTypeMatchExpr pattern{u"x"};
};

TEST_F(RuleRunContextTest, AShortRunReadsNoClockAndALongOneEvery10001stStep) {
  CRuleRunContext counted(&program, false, &input, &output, nullptr);
  // The first 10000 steps only count. Step 10001 takes a reading and the count begins again, so
  // the next reading falls on step 20002.
  for (int i = 0; i < 10000; ++i) counted.CountMatchStep(pattern, Top(), 0);
  EXPECT_EQ(g_readings, 0);
  counted.CountMatchStep(pattern, Top(), 0);
  EXPECT_EQ(g_readings, 1);  // the start of the limit's count
  for (int i = 0; i < 10000; ++i) counted.CountMatchStep(pattern, Top(), 0);
  EXPECT_EQ(g_readings, 1);
  counted.CountMatchStep(pattern, Top(), 0);
  EXPECT_EQ(g_readings, 2);
}

TEST_F(RuleRunContextTest, PastTheLimitAStepStopsTheRunAndLogsWhereItWas) {
  // Steps up to and including the first reading, which starts the count.
  const auto start = [this](CRuleRunContext& run) {
    // The "<=" is needed: it makes one step more than the constant, and that last step takes the
    // first reading.
    for (int i = 0; i <= CRuleRunContext::kStepsBetweenReadings; ++i) run.CountMatchStep(pattern, Top(), 0);
  };
  CRuleRunContext timed(&program, false, &input, &output, &log.Stream());
  start(timed);
  // The count began at 1000, so the next reading sees 6999, which is 5999 ms elapsed and just
  // under the limit of 6000.
  g_now += 5999;
  for (int i = 0; i <= CRuleRunContext::kStepsBetweenReadings; ++i) {
    EXPECT_NO_THROW(timed.CountMatchStep(pattern, Top(), 0));
  }
  // Exactly 6000 ms elapsed already stops the run, but only at the next reading. The 10000 steps
  // that follow therefore pass, and the one after them throws.
  g_now += 1;
  for (int i = 0; i < 10000; ++i) timed.CountMatchStep(pattern, Top(), 0);
  EXPECT_EQ(ErrorOf([&] { timed.CountMatchStep(pattern, Top(), 1); }), "reached maximum run time");
  EXPECT_EQ(log.Text(), "reached maximum run time (6000 ms) {\n\twhile trying to match: x\n\tstarting at child 1: b /* node = " +
                            Serial(Child(1)) + ", parent = " + Serial(Top()) + " */\n\t\n}\n");

  CTestLog quiet;
  CRuleRunContext beyond(&program, false, &input, &output, &quiet.Stream());
  // Without the tree log, the report keeps only its heading and braces. The heading names the
  // limit of 6000 ms, not the 7000 that passed.
  beyond.SetLogTreeOnError(false);
  start(beyond);
  g_now += 7000;
  for (int i = 0; i < 10000; ++i) beyond.CountMatchStep(pattern, Top(), 0);
  EXPECT_EQ(ErrorOf([&] { beyond.CountMatchStep(pattern, Top(), 9); }), "reached maximum run time");
  EXPECT_EQ(quiet.Text(), "reached maximum run time (6000 ms) {\n}\n");

  CRuleRunContext manifest(&program, true, nullptr, nullptr, nullptr);
  EXPECT_EQ(manifest.GetTimeLimit(), 200);
  EXPECT_FALSE(manifest.GetLogTreeOnError());
}

TEST_F(RuleRunContextTest, ALimitOfZeroNeverStops) {
  CRuleRunContext unlimited(&program, false, &input, &output, nullptr);
  unlimited.SetTimeLimit(0);
  // Two readings would lie at least 100000 ms apart, far beyond the default limit, and 50000 steps
  // leave room for four readings.
  g_step = 100000;
  for (int i = 0; i < 50000; ++i) unlimited.CountMatchStep(pattern, Top(), 0);
  SUCCEED();
}

TEST_F(RuleRunContextTest, ErrorReportsWriteOnlyToALog) {
  CRuleRunContext silent(&program, false, &input, &output, nullptr);
  silent.ReportRunError(W("lost"));
  run.SetLogTreeOnError(false);
  // The percent sign must come out unchanged, so the message may not be used as a format string.
  run.ReportRunError(W("100% bad"));
  EXPECT_EQ(log.Text(), "\nrun aborted.\nerror: 100% bad.\n\n");
}

TEST_F(RuleRunContextTest, TheNodeBudgetCountsEveryNodeMadeDuringTheRun) {
  CRuleRunContext budget(&program, false, &input, &output, nullptr);
  // The fixture's tree already holds more than two nodes, so the budget leaves out nodes that
  // existed before. Making a and b uses it up without an error, and c exceeds it.
  budget.SetNodeLimit(2);
  std::unique_ptr<CAttrTreeNode> a(new CAttrTreeNode(u"a")), b(new CAttrTreeNode(u"b"));
  EXPECT_NO_THROW(budget.CheckNodeBudget());
  std::unique_ptr<CAttrTreeNode> c(new CAttrTreeNode(u"c"));
  EXPECT_EQ(ErrorOf([&] { budget.CheckNodeBudget(); }), "maximum node count exceeded");
}

TEST_F(RuleRunContextTest, CopiesBetweenTreesRepointRangeAttributes) {
  CAttrTreeNode* one = AddExtensionNode(u"urn:x", 1);
  CAttrTreeNode* two = AddExtensionNode(u"urn:x", 2);
  CAttrTreeNode* source = Child(0);
  source->SetNodeAttribute(u"_range1", one);
  source->SetNodeAttribute(u"_range2", two);
  source->SetStringAttribute(u"plain", u"p");
  // The output tree has a counterpart of extension node 1 only.
  auto* outRoot = new CAttrTreeNode(u"#Root");
  auto* outTop = new CAttrTreeNode(u"out");
  outRoot->InsertChild(outTop);
  auto* outOne = new CAttrTreeNode(u"#ExtensionData");
  // The counterpart of an extension node is found by namespace and range number together, so both
  // are set here.
  outOne->SetStringAttribute(u"_ns", u"urn:x");
  outOne->SetNumberAttribute(u"_range", 1);
  outRoot->InsertChild(outOne);
  output.SetRoot(outRoot, true);
  auto* target = new CAttrTreeNode(u"t");
  outTop->InsertChild(target);

  bool isInput = false;
  EXPECT_EQ(run.FindTreeOfNode(target, isInput), &output);
  EXPECT_FALSE(isInput);
  CAttrTreeNode loose(u"loose");
  // For a node in neither tree the flag still comes back true, so the returned pointer has to be
  // checked before the flag is used.
  EXPECT_EQ(run.FindTreeOfNode(&loose, isInput), nullptr);
  EXPECT_TRUE(isInput);

  // A null name copies all attributes. A reference without a counterpart in the target tree, here
  // _range2, is dropped and the copy still succeeds.
  EXPECT_TRUE(run.CopyAttributesAcrossTrees(target, source, nullptr, true));
  EXPECT_EQ(ValueOfAttribute(*target, u"_range1"), "(node #" + Serial(outOne) + ")");
  EXPECT_EQ(ValueOfAttribute(*target, u"_range2"), "(absent)");
  EXPECT_EQ(ValueOfAttribute(*target, u"plain"), "\"p\"");
  // Within one tree the references stay as they are.
  EXPECT_TRUE(run.CopyAttributesAcrossTrees(Child(1), source, u"_range2", true));
  EXPECT_EQ(ValueOfAttribute(*Child(1), u"_range2"), "(node #" + Serial(two) + ")");
  EXPECT_FALSE(run.CopyAttributesAcrossTrees(target, source, u"none", true));

  int32_t range = 0;
  // The namespace is compared without regard to case, and of the two matching nodes the one with
  // range 1 is returned.
  EXPECT_EQ(FindNodeExtData(source, u"URN:X", range), one);
  EXPECT_EQ(range, 1);
  EXPECT_EQ(input.FindRangeNode(2), two);
  EXPECT_EQ(input.FindRangeNode(3), nullptr);
  EXPECT_EQ(FindNodeExtData(source, u"urn:none", range), nullptr);
  EXPECT_EQ(range, -1);
  // A range attribute must hold a node reference.
  source->SetStringAttribute(u"_range9", u"text");
  // No namespace matches, so the search goes through all range attributes and reaches the one that
  // holds text.
  EXPECT_EQ(ErrorOf([&] { FindNodeExtData(source, u"urn:none", range); }),
            "can't convert string value \"text\" to node reference");
}

TEST(RuleRunClockTest, TheRunClockCountsOnlyTheProcessorTimeOfItsThread) {
  // A null clock selects the built-in one, which is what this test measures.
  const CRuleRunContext::FClock previous = CRuleRunContext::SetClock(nullptr);
  // Another thread of the process busy while this one waits: neither is this run's work.
  std::atomic<bool> stop{false};
  std::thread busy([&stop] {
    while (!stop.load()) {
    }
  });
  const uint32_t before = CRuleRunContext::ReadClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const uint32_t waited = CRuleRunContext::ReadClock() - before;
  stop = true;
  busy.join();
  // Work of its own moves it on.
  const uint32_t start = CRuleRunContext::ReadClock();
  // The deadline uses a different clock, so a run clock that never moves fails the last check
  // instead of looping forever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (CRuleRunContext::ReadClock() - start < 20 && std::chrono::steady_clock::now() < giveUp) {
  }
  const uint32_t worked = CRuleRunContext::ReadClock() - start;
  // Restored before the checks, so that the previous clock is back whatever their outcome.
  CRuleRunContext::SetClock(previous);
  // A clock of elapsed time would show about 300 ms here, and so would one that counted the busy
  // thread; 100 leaves room for small costs.
  EXPECT_LT(waited, 100u);
  EXPECT_GE(worked, 20u);
}

}  // namespace
}  // namespace Ulvo

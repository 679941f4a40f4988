// rules/tests/RunTest.cpp: full runs of compiled programs: bottom-up rewriting, top-down
// translation, logs and summaries, switches, and the limits that stop runaway runs.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "rules/run/RuleRunContext.h"
#include "rules/tests/ExprBuilders.h"
#include "rules/tests/ProgramTestSupport.h"

namespace Ulvo {
namespace {

using namespace Test;

// Compiles small rule programs from text, runs them on small trees and checks the resulting
// shapes, attributes, logs and stored errors. A run executes the globals section, rewrites the
// input tree in place with the bottom-up rules, then translates it with the top-down rules into a
// separate output tree under a node named out. Compile and Run leave program, input and output in
// the fixture for the checks; tests that need attributes or extension data build the trees
// themselves and call program->Run. Expected messages take their rule numbers and node serials
// from those objects. Tests that replace the run clock must put the previous one back.
uint32_t g_ticks = 0;
// Each reading moves the clock on by 1000 ms, so the 6000 ms limit is reached after a few readings
// without any waiting. The counter is not reset between tests, so only differences between
// readings mean anything.
uint32_t SecondPerReading() { return g_ticks += 1000; }

class RunTest : public ProgramFixture {
 protected:
  // Drops what comes before the summary heading. Without that heading, find gives npos and substr
  // throws std::out_of_range.
  std::string Summary(const std::string& log) { return log.substr(log.find("execution summary:")); }
};

TEST_F(RunTest, ACreatorWithNothingLeftAbortsTheRun) {
  // The creator a takes all three matched x nodes, which leaves none for b, so the rule fails
  // halfway through its output.
  ASSERT_TRUE(Compile("rules { x x x => a b; }"));
  CTestLog log;
  EXPECT_FALSE(Run("r(x, x, x)", &log.Stream()));
  // An aborted run still leaves the program in the state kRan.
  EXPECT_EQ(program->GetState(), CRuleProgram::kRan);
  int rule = program->GetBottomUpRules().Get(0)->GetRuleNumber();
  std::string text = log.Text();
  EXPECT_NE(text.find("\nrun aborted.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("error: " +
                      List({"nothing left to rewrite to b", "while executing bu_rule #" + std::to_string(rule),
                            "match node #" + Serial(input->GetTopNode()) + " ('r')"}) +
                      ".\n\n"),
            std::string::npos)
      << text;
  // What was rewritten before the error stays.
  EXPECT_EQ(Shape(input->GetTopNode()), "r(a(x, x, x))");
}

TEST_F(RunTest, TopDownRulesTranslateAndTheSummaryCountsThem) {
  // The rule fires once for each node, so r, a and b make the three firings the summary reports.
  ASSERT_TRUE(Compile("outputs { any => *; }"));
  CTestLog log;
  EXPECT_TRUE(Run("r(a, b)", &log.Stream()));
  std::string text = log.Text();
  // Searching backwards from position 0 can match only there, so this tests the start of the log
  // and not just its content.
  EXPECT_EQ(text.rfind("run {\n\tcopying extension data from input tree to output tree.\n\t\n\texecuting globals section.\n"
                       "\t\n\tglobals /* node = ", 0),
            0u)
      << text;
  EXPECT_NE(text.find("\tapplying bottom-up rules:\n\t\n\tapplying top-down rules:\n"), std::string::npos) << text;
  EXPECT_TRUE(text.find("\ttop-down rule firings = 3\n} (") != std::string::npos) << text;
  // The elapsed time varies, so only the five characters after it are compared.
  EXPECT_EQ(text.substr(text.size() - 5), "ms)\n\n");
  // The two phases mark their matches separately: with no bottom-up rules, b carries only the
  // top-down mark.
  EXPECT_EQ(ValueOfAttribute(*input->GetTopNode()->GetChild(1), u"_td_matched"), "true");
  EXPECT_EQ(ValueOfAttribute(*input->GetTopNode()->GetChild(1), u"_bu_matched"), "false");
}

TEST_F(RunTest, RewritingRestartsAndTranslationBuildsTheOutput) {
  // The not only looks at a sibling and takes none, so the starred group succeeds without moving
  // forward. The repetition must end all the same, and b is then matched and wrapped once.
  ASSERT_TRUE(Compile("rules { (! a)* b => c; }"));
  EXPECT_TRUE(Run("r(b)"));
  EXPECT_EQ(Shape(input->GetTopNode()), "r(c(b))");

  // Both x nodes become y first, and the pair is then wrapped in p, whose two children give
  // count(match) = 2. In the translation the empty y rule would write nothing, and z, which no
  // rule names, adds nothing to row.
  ASSERT_TRUE(Compile("rules { x => y; y y => p; } outputs { r => row(*); p => pair { n = count(match); }; y => ; }"));
  EXPECT_TRUE(Run("r(x, x, z)"));
  EXPECT_EQ(Shape(input->GetTopNode()), "r(p(y(x), y(x)), z)");
  EXPECT_EQ(Shape(output->GetTopNode()), "out(row(pair))");
  EXPECT_EQ(ValueOfAttribute(*output->GetTopNode()->GetChild(0)->GetChild(0), u"n"), "2");
}

// A failed attempt is spared after a rewrite only while nothing it depends on has changed.
TEST_F(RunTest, AttemptsThatFailedAreTriedAgainWhereARewriteChangedWhatTheyDependOn) {
  struct SCase {
    const char* rules;
    const char* tree;
    const char* shape;
  };
  // In the first row parent(this)[0] is the a that had failed for lack of ok. In the second, x
  // stands at index 2 until the two y nodes become one, which moves it to index 1. In the third, x
  // fails while y follows it and matches once y is Z. In the last, y and one x fail because more x
  // nodes follow; after the wrap only X is left, so the not holds.
  const SCase cases[] = {
      // A creator writes an attribute on a sibling outside its match.
      {"rules { a ? ok => A; b => B { parent(this)[0].ok = 1; }; }", "r(a, b)", "r(A(a), B(b))"},
      // A function sees the position, which the rewrite before it moved.
      {"rules { x ? (index(match) == 1) => X; y y => Y; }", "r(y, y, x)", "r(Y(y, y), X(x))"},
      // A not looks at the next sibling without taking it.
      {"rules { x (! y) => E; y => Z; }", "r(x, y)", "r(E(x), Z(y))"},
      // What it saw is wrapped together with what lies behind it.
      {"rules { y any (! any) => E; x x x => X; }", "r(y, x, x, x)", "r(E(y, X(x, x, x)))"},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(Compile(std::string(c.rules) + " outputs { any => *; }")) << c.rules;
    EXPECT_TRUE(Run(c.tree)) << c.rules;
    EXPECT_EQ(Shape(input->GetTopNode()), c.shape) << c.rules;
  }
}

// A repetition tried again after a rewrite walks again from the first sibling that changed,
// whether the rule made the change or a creator's statement wrote it.
TEST_F(RunTest, ARepetitionTriedAgainWalksAgainFromTheFirstSiblingThatChanged) {
  // Each copy ends in a comma and a blank, so the caller must put another node after it.
  auto fs = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "f, ";
    return text;
  };
  struct SCase {
    std::string rules;
    std::string tree;
    std::string shape;
  };
  // In the first row the walk used to reach n; once the tenth f and n are inside g it stops after
  // nine, and c stays out of reach. In the second, o has index 0, so child 3 is the third f;
  // marking it bad stops the walk there, and E must not fire although Z now stands at the end. In
  // the third, the new f joins the ten before it and the nine after it, so E takes everything from
  // o to c.
  const SCase cases[] = {
      // The last sibling walked becomes one the repetition stops at.
      {"rules { o f* c => E; f n => g; }", "r(o, " + fs(10) + "n, " + fs(9) + "c)",
       "r(o, " + fs(9) + "g(f, n), " + fs(9) + "c)"},
      // A statement marks a sibling walked long before the rewrite.
      {"rules { o (f ? (! exists(bad)))* Z => E; z => Z { parent(this)[3].bad = 1; }; }", "r(o, " + fs(10) + "z)",
       "r(o, " + fs(10) + "Z(z))"},
      // A rewrite just past the walk: the walk goes on from there.
      {"rules { o f* c => E; x => f; }", "r(o, " + fs(10) + "x, " + fs(9) + "c)",
       "r(E(o, " + fs(10) + "f(x), " + fs(9) + "c))"},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(Compile(c.rules + " outputs { any => *; }")) << c.rules;
    EXPECT_TRUE(Run(c.tree.c_str())) << c.rules;
    EXPECT_EQ(Shape(input->GetTopNode()), c.shape) << c.rules;
  }
}

TEST_F(RunTest, TheFirstRuleWhoseConditionHoldsIsTheOnlyOneApplied) {
  ASSERT_TRUE(Compile("outputs { a ? size > 2 => big; a ? missing => never; a => small; a => other; b => ; }"));
  input = std::make_unique<CRuleEngineTree>(BuildTree("r(a, a, b(a))"));
  // Only the first a gets a size, and 3 > 2 makes it big. The second fails both conditions and
  // falls to small, so the later unconditional rule for a is not reached. The a inside b is not
  // translated, because b's empty rule handles the whole node.
  input->GetTopNode()->GetChild(0)->SetStringAttribute(u"size", u"3");
  output = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"out"));
  EXPECT_TRUE(program->Run(*input, *output, false, nullptr));
  // No rule takes r: its children are translated in its place; b's rule writes nothing.
  EXPECT_EQ(Shape(output->GetTopNode()), "out(big, small)");
}

// A node is tried against the rules of its type and the "any" rules in the order they were
// written, however the two kinds interleave, and a type that no rule names gets the "any" rules.
TEST_F(RunTest, TypedAndAnyRulesAreTriedInTheirWrittenOrder) {
  ASSERT_TRUE(Compile("outputs { b ? flag => b_flagged; any ? flag => any_flagged; a => a_plain; any ? late => other; "
                      "b => b_plain; c ? late => c_late; }"));
  input = std::make_unique<CRuleEngineTree>(BuildTree("r(a, b, c, a, b, c, d, d)"));
  CAttrTreeNode* top = input->GetTopNode();
  // The flagged a becomes any_flagged because that rule stands before a_plain, while the flagged b
  // meets its own rule first. The late b and c both become other, since the any rule for late
  // precedes theirs. The unmarked c and the last d match nothing and leave no output.
  for (int flagged : {0, 1}) top->GetChild(flagged)->SetStringAttribute(u"flag", u"true");
  for (int late : {4, 5, 6}) top->GetChild(late)->SetStringAttribute(u"late", u"true");
  output = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"out"));
  EXPECT_TRUE(program->Run(*input, *output, false, nullptr));
  EXPECT_EQ(Shape(output->GetTopNode()), "out(any_flagged, b_flagged, a_plain, other, other, other)");
}

TEST_F(RunTest, TopDownErrorsNameTheRuleAndTheNode) {
  // The division is a statement inside x, which is created before its statements run, so the
  // failure leaves x without an n.
  ASSERT_TRUE(Compile("outputs { a => x { n = 1 / 0; }; }"));
  CTestLog log;
  EXPECT_FALSE(Run("r(a)", &log.Stream()));
  int rule = program->GetTopDownRules().Get(0)->GetRuleNumber();
  EXPECT_NE(log.Text().find("error: divide by zero, while executing td_rule #" + std::to_string(rule) + ", match node #" +
                            Serial(input->GetTopNode()->GetChild(0)) + " ('a').\n"),
            std::string::npos)
      << log.Text();
  // The output keeps what was built.
  EXPECT_EQ(Shape(output->GetTopNode()), "out(x)");
}

TEST_F(RunTest, TheLastRunErrorIsKeptWithoutALog) {
  ASSERT_TRUE(Compile("outputs { a ? n == 1 => x { n = 1 / 0; }; a => y; }"));
  EXPECT_TRUE(Run("r(a)"));
  EXPECT_TRUE(program->GetLastRunError().IsEmpty());
  input = std::make_unique<CRuleEngineTree>(BuildTree("r(a)"));
  // The first run had no n on this node and succeeded. With n set to 1 the condition holds, and
  // the rule that divides by zero is chosen.
  input->GetTopNode()->GetChild(0)->SetNumberAttribute(u"n", 1);
  EXPECT_FALSE(program->Run(*input, *output, false, nullptr));
  EXPECT_EQ(U8(program->GetLastRunError()).rfind("divide by zero, while executing td_rule #", 0), 0u)
      << U8(program->GetLastRunError());
  EXPECT_TRUE(Run("r(a)"));
  EXPECT_TRUE(program->GetLastRunError().IsEmpty()) << "a later run that succeeds clears it";
}

TEST_F(RunTest, ManifestSwitchesControlTheLogs) {
  ASSERT_TRUE(Compile("manifest { log_rule_firings = true; log_tree_after_firing = 2; }"
                      " rules { x => y; y => z; } outputs { z => w; }"));
  CTestLog log;
  EXPECT_TRUE(Run("r(x)", &log.Stream()));
  std::string text = log.Text();
  int bu = program->GetBottomUpRules().Get(0)->GetRuleNumber();
  // Each rewrite wraps the node it matched, so r(x) ends as r(z(y(x))) and y is found two levels
  // below r.
  CAttrTreeNode* y = input->GetTopNode()->GetChild(0)->GetChild(0);
  EXPECT_NE(text.find("1: bu_rule #" + std::to_string(bu) + " fired, matching node #"), std::string::npos) << text;
  EXPECT_NE(text.find("   node #" + Serial(y) + ": y created, rewriting node #"), std::string::npos) << text;
  // The numbering of top-down firings starts again at 1 and does not continue from the two
  // bottom-up ones.
  EXPECT_NE(text.find("1: td_rule #"), std::string::npos) << text;
  // The tree is dumped from the second firing on, once.
  EXPECT_EQ(text.find("parse tree {"), text.rfind("parse tree {"));
  // First and last position are also equal when the text is absent, so its presence needs a check
  // of its own.
  EXPECT_NE(text.find("parse tree {"), std::string::npos);
  EXPECT_NE(text.find("bottom-up rule firings = 2\n\ttop-down rule firings = 1\n"), std::string::npos) << text;
}

TEST_F(RunTest, ASwitchThatCannotBeReadFailsTheRun) {
  ASSERT_TRUE(Compile("manifest { log_rule_firings = \"yes\"; } outputs { any => x; }"));
  CTestLog log;
  EXPECT_FALSE(Run("r", &log.Stream()));
  EXPECT_NE(log.Text().find("\nrun aborted.\nerror: can't convert string value \"yes\" to boolean.\n"), std::string::npos)
      << log.Text();
  EXPECT_EQ(program->GetState(), CRuleProgram::kRan);
  ASSERT_TRUE(Compile("manifest { log_tree_between_phases = \"yes\"; } outputs { any => x; }"));
  CTestLog between;
  EXPECT_FALSE(Run("r", &between.Stream()));
  // The same unreadable switch does not fail a run that has no log.
  EXPECT_TRUE(Run("r"));
}

TEST_F(RunTest, WithoutALogARunWritesNothingAlsoOnErrors) {
  ASSERT_TRUE(Compile("globals { error(\"reported\"); } outputs { any => x { a = 1 / 0; }; }"));
  EXPECT_FALSE(Run("r"));
  EXPECT_EQ(program->GetState(), CRuleProgram::kRan);
}

TEST_F(RunTest, TheErrorFunctionReportsAndTheRunGoesOn) {
  // The percent sign must reach the log unchanged, so the message may not be treated as a format
  // string.
  ASSERT_TRUE(Compile("outputs { any => x { error(\"100% \" + name(match)); }; }"));
  CTestLog log;
  EXPECT_TRUE(Run("r", &log.Stream()));
  EXPECT_NE(log.Text().find("error: 100% r.\n\n"), std::string::npos) << log.Text();
  EXPECT_EQ(Shape(output->GetTopNode()), "out(x)");
}

TEST_F(RunTest, RewritingThatNeverComesToRestStopsAtTheTimeLimit) {
  // SetClock returns the clock it replaces, which is put back once the runs are done.
  CRuleRunContext::FClock previous = CRuleRunContext::SetClock(&SecondPerReading);
  // The rules undo each other's names, but each firing adds a wrapper, so the tree grows deeper
  // for as long as the run lasts.
  ASSERT_TRUE(Compile("rules { x => y; y => x; }"));
  EXPECT_FALSE(Run("r(x)"));
  EXPECT_EQ(program->GetState(), CRuleProgram::kRan);
  CTestLog log;
  EXPECT_FALSE(Run("r(x)", &log.Stream()));
  EXPECT_NE(log.Text().find("reached maximum run time (6000 ms) {\n"), std::string::npos);
  EXPECT_NE(log.Text().find("error: reached maximum run time"), std::string::npos);
  CRuleRunContext::SetClock(previous);
  // The deep tree it left deletes without recursion.
  input.reset();
}

TEST_F(RunTest, ARunStopsWhenItsThreadIsAskedTo) {
  ASSERT_TRUE(Compile("rules { x => y; y => x; }"));
  std::atomic<bool> stop{false};
  {
    // The request ties the flag to this thread for the length of the block. Afterwards
    // IsStopRequested is false although the flag itself is still true.
    const CRuleRunContext::CStopRequest request(&stop);
    EXPECT_FALSE(CRuleRunContext::IsStopRequested());
    // Set before the run starts, so the endless rules can be stopped without a second thread.
    stop = true;
    CTestLog log;
    EXPECT_FALSE(Run("r(x)", &log.Stream()));
    EXPECT_NE(log.Text().find("error: the run was stopped"), std::string::npos) << log.Text().substr(0, 400);
  }
  // Only the thread that asked: without its request the same flag stops nothing.
  EXPECT_FALSE(CRuleRunContext::IsStopRequested());
  ASSERT_TRUE(Compile("outputs { r => r; }"));
  EXPECT_TRUE(Run("r"));
}

TEST_F(RunTest, TranslationAlsoStopsAtTheTimeLimit) {
  CRuleRunContext::FClock previous = CRuleRunContext::SetClock(&SecondPerReading);
  // Every node translates its first child twice: the work doubles with each level.
  ASSERT_TRUE(Compile("outputs { r => ; any => [$0, $0], [$0, $0]; }"));
  std::string deep = "r";
  // With the work doubling at each of the 60 levels, r would be translated 2^60 times, so only the
  // time limit can end the run.
  for (int i = 0; i < 60; ++i) deep = "n(" + deep + ")";
  CTestLog log;
  EXPECT_FALSE(Run(deep, &log.Stream()));
  EXPECT_NE(log.Text().find("error: reached maximum run time"), std::string::npos);
  CRuleRunContext::SetClock(previous);
}

TEST_F(RunTest, DeepTreesAndRunawayNodeCountsStopTheRun) {
  ASSERT_TRUE(Compile("outputs { }"));
  auto* top = new CAttrTreeNode(u"leaf");
  // The tree is built from the leaf upward, each step wrapping the current top, until it is ten
  // levels past the limit.
  for (int i = 0; i < kMaxTreeDepth + 10; ++i) {
    auto* parent = new CAttrTreeNode(u"n");
    parent->InsertChild(top);
    top = parent;
  }
  input = std::make_unique<CRuleEngineTree>(top);
  output = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"out"));
  CTestLog log;
  EXPECT_FALSE(program->Run(*input, *output, false, &log.Stream()));
  EXPECT_NE(log.Text().find("error: maximum tree depth exceeded"), std::string::npos);

  // Nested node outputs count as levels too.
  ASSERT_TRUE(Compile("outputs { any => a(*); }"));
  std::string deep = "r";
  for (int i = 0; i < 1100; ++i) deep = "n(" + deep + ")";
  EXPECT_FALSE(Run(deep, &log.Stream()));
  EXPECT_NE(log.Text().find("error: maximum tree depth exceeded"), std::string::npos);

  ASSERT_TRUE(Compile("rules { x => y; y => x; }"));
  // The second argument caps the node count at 500. Each firing adds a node, so the endless
  // rewriting of r(x) runs into the cap.
  program->SetRunLimits(0, 500);
  CTestLog nodes;
  EXPECT_FALSE(Run("r(x)", &nodes.Stream()));
  EXPECT_NE(nodes.Text().find("error: maximum node count exceeded"), std::string::npos) << nodes.Text().substr(0, 400);
}

TEST_F(RunTest, GlobalsCarryOverBetweenRunsUnlessReset) {
  ASSERT_TRUE(Compile("globals { ::n = ::n + 1; }"));
  // The section reads n before writing it, so it needs a starting value: 0 becomes 1 in the first
  // run and 2 in the second.
  program->GetGlobalsNode()->SetNumberAttribute(u"n", 0);
  EXPECT_TRUE(Run("r"));
  EXPECT_TRUE(Run("r"));
  EXPECT_EQ(ValueOfAttribute(*program->GetGlobalsNode(), u"n"), "2");
  auto in = std::make_unique<CRuleEngineTree>(BuildTree("r"));
  auto out = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"out"));
  // The third argument resets the globals. That removes n, so the section has nothing to add 1 to
  // and the run fails.
  EXPECT_FALSE(program->Run(*in, *out, true, nullptr));
}

TEST_F(RunTest, TheSummaryCountsFiringsOfBothKinds) {
  // After rewriting, the input is r(y(x), w(z)). Its five nodes each fire one top-down rule, but
  // only x and z write nodes of their own.
  ASSERT_TRUE(Compile("rules { x => y; z => w; } outputs { r => *; y => *; w => *; x => a; z => b; }"));
  CTestLog log;
  EXPECT_TRUE(Run("r(x, z)", &log.Stream()));
  std::string expected =
      "execution summary:\n\terrors = 0\n\tinput node matches = 0\n\tbottom-up rule applications = 0\n"
      "\tbottom-up rule firings = 2\n\ttop-down rule firings = 5\n} (";
  EXPECT_EQ(Summary(log.Text()).substr(0, expected.size()), expected);
  EXPECT_EQ(Shape(output->GetTopNode()), "out(a, b)");
}

TEST_F(RunTest, ExtensionDataIsCopiedToTheOutputAndReadThroughRanges) {
  ASSERT_TRUE(Compile("namespaces { p = \"urnx\"; } outputs { mi => v { label = p::label; start = is_range_start(urnx); }; "
                      "any => *; }"));
  input = std::make_unique<CRuleEngineTree>(BuildTree("math(mi, mo)"));
  // The number in _ext_12 is the one given as #range=12 in the extension data below. The words
  // around it show that the mark is found among other class names.
  input->GetTopNode()->GetChild(0)->SetStringAttribute(u"class", u"mi _ext_12 other");
  ASSERT_TRUE(input->SetExtensionData(u"#ns=urnx;#range=12;label=ab c"));
  ASSERT_TRUE(input->ResolveExtensionReferences());
  output = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"out"));
  EXPECT_TRUE(program->Run(*input, *output, false, nullptr));
  EXPECT_EQ(U8(output->GetRoot()->GetName()), "#Root");
  // The copied extension data becomes a second child of the output's root, beside out, while
  // GetTopNode still returns out.
  EXPECT_EQ(Shape(output->GetRoot()), "#Root(out(v), #ExtensionData)");
  CAttrTreeNode* v = output->GetTopNode()->GetChild(0);
  EXPECT_EQ(ValueOfAttribute(*v, u"label"), "\"ab c\"");
  EXPECT_EQ(ValueOfAttribute(*v, u"start"), "true");
}

}  // namespace
}  // namespace Ulvo

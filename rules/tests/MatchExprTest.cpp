// rules/tests/MatchExprTest.cpp: patterns over runs of siblings: greedy matching, alternatives,
// look-ahead, repetitions, conditions, tags and named patterns.

#include "rules/match/MatchExpr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/compiler/RuleTokens.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/match/NamedPattern.h"
#include "rules/tests/ExprBuilders.h"

namespace Ulvo {
namespace {

using namespace Test;

// Matches pattern trees against a run of sibling nodes and checks how many nodes they consume,
// what they evaluate and which tags they leave. The small builders make the trees, Children sets
// the siblings, and Match runs MatchAt and turns the outcome into text. Match deletes its pattern,
// so a tree serves for one call and anything needed from it must be read before. The tag holder
// belongs to the fixture and keeps its tags from one match to the next within a test.
CMatchExpr* T(const char16_t* name) { return new CNodeTypeMatchExpr(name); }
CMatchExpr* Or(CMatchExpr* a, CMatchExpr* b) { return new COrMatchExpr(a, b); }
CMatchExpr* And(CMatchExpr* a, CMatchExpr* b) { return new CAndMatchExpr(a, b); }
CMatchExpr* Not(CMatchExpr* a) { return new CNotMatchExpr(a); }
CMatchExpr* Opt(CMatchExpr* a) { return new COptionalMatchExpr(a); }
CMatchExpr* Star(CMatchExpr* a) { return new CZeroOrMoreMatchExpr(a); }
CMatchExpr* Plus(CMatchExpr* a) { return new COneOrMoreMatchExpr(a); }

std::string PrintedPattern(const CMatchExpr& pattern) {
  CTextCaptureStream stream;
  pattern.Print(stream);
  return stream.GetBytes();
}

/// seen(node): records the node it is asked about and answers true.
class CSeenFunction : public CSimpleRuleEngineFunction {
 public:
  // One entry for each argument: the function takes a single node reference.
  static constexpr uint32_t kKinds[] = {CRuleValue::kNodeRef};
  CSeenFunction() : CSimpleRuleEngineFunction(u"seen", 1, kKinds) {}
  // The answer is always true, so a condition built on it never changes a match; it only leaves a
  // trace of which nodes were asked about, in order and with repeats.
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    seen.push_back(values[0].GetNode());
    result.SetBoolean(true);
    return true;
  }
  std::vector<CAttrTreeNode*> seen;
};

class MatchExprTest : public RuleFixture {
 protected:
  // Replaces the input's children by nodes of these names.
  void Children(std::initializer_list<const char16_t*> names) {
    while (Top()->GetChildCount()) delete Top()->GetChild(0)->Detach();
    // The earlier children have been deleted by now, so pointers taken from Child before this call
    // must not be used again.
    for (const char16_t* name : names) Top()->InsertChild(new CAttrTreeNode(name));
  }
  // "count N", or "no match"; the pattern is owned.
  std::string Match(CMatchExpr* pattern, int start = 0) {
    std::unique_ptr<CMatchExpr> owned(pattern);
    CEvalContext context(&run, nullptr, &tags, nullptr, false);
    int count = -1;
    std::string error = ErrorOf([&] {
      bool matched = MatchAt(*owned, run, context, Top(), start, count);
      // A count of 0 is a proper match that consumes nothing, so failure is kept apart as -1.
      count = matched ? count : -1;
    });
    // An error is returned as its text and comes before the count, which was not set to a result
    // in that case.
    if (error != "(no error)") return error;
    return count < 0 ? "no match" : "count " + std::to_string(count);
  }
  CAttrTreeNode tags{u"_tag_holder"};
};

TEST_F(MatchExprTest, GreedyMatchingWithoutBacktracking) {
  struct {
    std::initializer_list<const char16_t*> children;
    CMatchExpr* pattern;
    int start;
    const char* expected;
  } cases[] = {
      {{u"x", u"x"}, And(Star(T(u"x")), T(u"x")), 0, "no match"},
      {{u"x", u"x", u"y"}, And(Star(T(u"x")), T(u"y")), 0, "count 3"},
      {{u"b"}, And(Star(Not(T(u"a"))), T(u"b")), 0, "count 1"},
      {{u"b"}, And(Plus(Opt(T(u"a"))), T(u"b")), 0, "count 1"},
      {{u"a", u"mo"}, Not(T(u"mo")), 2, "count 0"},
      {{u"a", u"mo"}, Not(T(u"mo")), 1, "no match"},
      {{u"any"}, T(u"any"), 0, "count 1"},
      {{u"q"}, T(u"any"), 0, "count 1"},
      {{u"q"}, T(u"any"), 1, "no match"},
      {{u"q"}, Opt(T(u"x")), 0, "count 0"},
      {{u"q"}, Plus(T(u"x")), 0, "no match"},
      {{u"x", u"x", u"q"}, Plus(T(u"x")), 0, "count 2"},
      {{u"mn"}, Or(Or(T(u"mo"), T(u"mi")), T(u"mn")), 0, "count 1"},
      {{u"q"}, Or(T(u"mi"), T(u"any")), 0, "count 1"},
      {{u"a", u"b", u"c"}, And(T(u"a"), And(T(u"b"), T(u"c"))), 0, "count 3"},
  };
  // Repetition never gives nodes back: on x, x the star takes both and the x behind it finds none,
  // so the whole fails. A repeated part that matches without consuming must end the repetition, or
  // (! a)* on b would run forever; it consumes 0 and b then makes the count 1. Behind the last
  // child a negation holds with 0, while "any" fails because it needs a node.
  for (auto& c : cases) {
    // The pattern is printed here because Match deletes it below.
    SCOPED_TRACE(PrintedPattern(*c.pattern));
    Children(c.children);
    EXPECT_EQ(Match(c.pattern, c.start), c.expected);
  }
}

TEST_F(MatchExprTest, PlainNodeTypesBecomeOneSortedList) {
  auto* alternatives = new COrMatchExpr(new COrMatchExpr(T(u"mo"), T(u"mi")), T(u"mn"));
  std::unique_ptr<COrMatchExpr> owned(alternatives);
  // Both sides are empty because the nested alternatives were plain names and went into one list:
  // mo, mi and mn give three types and no child expressions.
  EXPECT_EQ(owned->GetLeft(), nullptr);
  EXPECT_EQ(owned->GetRight(), nullptr);
  ASSERT_EQ(owned->GetTypes().GetCount(), 3);
  EXPECT_FALSE(owned->GetTypes().IsSorted());
  Children({u"mn"});
  CEvalContext context(&run, nullptr, &tags, nullptr, false);
  int count = 0;
  EXPECT_TRUE(MatchAt(*owned, run, context, Top(), 0, count));
  // The list is sorted by the first match, not when it is built, so the printed order below is mi,
  // mn, mo.
  EXPECT_TRUE(owned->GetTypes().IsSorted());
  EXPECT_EQ(PrintedPattern(*owned), "(mi | mn | mo)");
  EXPECT_FALSE(owned->CanMatchEmpty());
  // "any" and other expressions stay alternatives of their own.
  std::unique_ptr<COrMatchExpr> mixed(new COrMatchExpr(T(u"any"), new COrMatchExpr(T(u"b"), Star(T(u"a")))));
  // Here the inner alternative keeps b in its list and a* as its right side. Its left side is
  // empty, which the dump below shows as 0.
  EXPECT_EQ(PrintedPattern(*mixed), "(any | (b | a*))");
  // One alternative that can match nothing is enough, and a* is one.
  EXPECT_TRUE(mixed->CanMatchEmpty());
  CTestLog dump;
  mixed->Dump(dump.Stream());
  EXPECT_EQ(dump.Text(),
            "COrMatchExpr {\n\tCNodeTypeMatchExpr {\n\t\tmMatchType = 'any'\n\t}\n\tCNodeTypeList {\n\t}\n"
            "\tCOrMatchExpr {\n\t\t0\n\t\tCNodeTypeList {\n\t\t\t\"b\"\n\t\t}\n"
            "\t\tCZeroOrMoreMatchExpr {\n\t\t\tCNodeTypeMatchExpr {\n\t\t\t\tmMatchType = 'a'\n\t\t\t}\n\t\t}\n\t}\n}\n");
}

TEST_F(MatchExprTest, ConditionsAreEvaluatedOncePerConsumedNode) {
  CSeenFunction seen;
  // The table ends with null. It and the function are declared before the program that uses them,
  // so they outlive it.
  IRuleEngineFunction* table[] = {&seen, nullptr};
  CRuleProgram withSeen(table);
  Children({u"x", u"x", u"x", u"y"});
  std::string matched = Match(new CConditionMatchExpr(Plus(T(u"x")), Call(withSeen, u"seen", {Id(u"match")})));
  EXPECT_EQ(matched, "count 3");
  // Three calls for three x: the y stops the repetition before the condition is asked about it.
  ASSERT_EQ(seen.seen.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen.seen[i], Child(i));
  // A condition that does not hold, or names nothing, fails the match without an error.
  EXPECT_EQ(Match(new CConditionMatchExpr(T(u"x"), Bool(false))), "no match");
  EXPECT_EQ(Match(new CConditionMatchExpr(T(u"x"), Id(u"unknown"))), "no match");
  EXPECT_EQ(Match(Not(new CConditionMatchExpr(T(u"x"), Bool(false)))), "count 0");
  // The optional part consumes no node, so there is nothing to evaluate the false condition for,
  // and the match holds with 0.
  EXPECT_EQ(Match(new CConditionMatchExpr(Opt(T(u"q")), Bool(false))), "count 0");
  // Conversion errors are no silent failure.
  EXPECT_EQ(Match(new CConditionMatchExpr(T(u"x"), Str(u"maybe"))), "can't convert string value \"maybe\" to boolean");
}

TEST_F(MatchExprTest, TagsReferToTheChildAtTheStart) {
  Children({u"x", u"x", u"y"});
  // The tag is written when x matches the first child; z then fails on the second.
  EXPECT_EQ(Match(And(new CTagAssignMatchExpr(T(u"x"), u"first"), T(u"z"))), "no match");
  // Tags written stay when a later part fails.
  EXPECT_EQ(ValueOfAttribute(tags, u"first"), "(node #" + Serial(Child(0)) + ")");
  // The repetition takes two nodes, and a tag can name only one, so this is an error and not a
  // failed match.
  EXPECT_EQ(Match(new CTagAssignMatchExpr(Plus(T(u"x")), u"both")),
            "can't tag multiple nodes, match start node #" + Serial(Child(0)) + " ('x')");
  // The third child is y, so the optional q consumes nothing, yet the tag is set to the node at
  // the start.
  EXPECT_EQ(Match(new CTagAssignMatchExpr(Opt(T(u"q")), u"none"), 2), "count 0");
  EXPECT_EQ(ValueOfAttribute(tags, u"none"), "(node #" + Serial(Child(2)) + ")");
}

TEST_F(MatchExprTest, NamedPatternsAndWhatCanMatchEmpty) {
  CNamedPatternList patterns;
  patterns.Add(new CNamedPattern(CSourcePosition("p.tdl", 1), u"xs", Plus(T(u"x"))));
  patterns.Add(new CNamedPattern(CSourcePosition("p.tdl", 2), u"maybe", Opt(T(u"y"))));
  ASSERT_NE(patterns.Find(u"xs"), nullptr);
  EXPECT_EQ(patterns.Find(u"XS"), nullptr);
  Children({u"x", u"x", u"y"});
  // The named pattern takes both x and the outer y the third node. Match deletes only the
  // reference to the named pattern; the list is used again further down.
  EXPECT_EQ(Match(And(new CNamedPatternMatchExpr(patterns.Find(u"xs")), T(u"y"))), "count 3");
  struct {
    CMatchExpr* pattern;
    bool empty;
  } cases[] = {
      {T(u"x"), false},
      {Opt(T(u"x")), true},
      {Star(T(u"x")), true},
      {Plus(T(u"x")), false},
      {Plus(Opt(T(u"x"))), true},
      {Not(T(u"x")), true},
      {And(Opt(T(u"x")), Star(T(u"y"))), true},
      {And(Opt(T(u"x")), T(u"y")), false},
      {Or(T(u"a"), T(u"b")), false},
      {Or(T(u"a"), Opt(T(u"b"))), true},
      {new CConditionMatchExpr(Opt(T(u"x")), Bool(true)), true},
      {new CTagAssignMatchExpr(T(u"x"), u"t"), false},
      {new CNamedPatternMatchExpr(patterns.Find(u"maybe")), true},
      {new CNamedPatternMatchExpr(patterns.Find(u"xs")), false},
  };
  // A sequence can match empty only if both parts can, an alternative if one can. A negation
  // always can, since it consumes nothing, and one-or-more follows its inner part. Conditions,
  // tags and named patterns pass on the answer of what they hold.
  for (auto& c : cases) {
    std::unique_ptr<CMatchExpr> owned(c.pattern);
    SCOPED_TRACE(PrintedPattern(*owned));
    EXPECT_EQ(owned->CanMatchEmpty(), c.empty);
  }
  CTestLog printed;
  patterns.Print(printed.Stream());
  EXPECT_EQ(printed.Text(), "patterns {\n\txs = x+;\n\tmaybe = [y];\n}\n\n");
}

// Writes a set as its names, with "all but" in front when the names are the exceptions. An
// ordinary set without names becomes "none". Each character is narrowed to one byte, which suits
// the plain names used here.
std::string DescribedSet(const CNodeNameSet& set) {
  std::string text = set.IsAllBut() ? "all but" : "";
  for (const std::u16string_view name : set.GetNames()) {
    if (!text.empty()) text += ' ';
    text.append(name.begin(), name.end());
  }
  return text.empty() ? "none" : text;
}

// The binary search relies on the names being sorted. The comparison turns the answer round for an
// "all but" set: with "all but x", x is found and gives false, y is not found and gives true.
bool InSet(const CNodeNameSet& set, std::u16string_view name) {
  const auto& names = set.GetNames();
  return std::binary_search(names.begin(), names.end(), name) != set.IsAllBut();
}

TEST_F(MatchExprTest, WhatAStartIsBoundToDoHoldsWhenMatched) {
  CSeenFunction seen;
  IRuleEngineFunction* table[] = {&seen, nullptr};
  CRuleProgram withSeen(table);
  auto Seen = [&](CMatchExpr* sub) { return new CConditionMatchExpr(sub, Call(withSeen, u"seen", {Id(u"match")})); };
  auto Tag = [](CMatchExpr* sub) { return new CTagAssignMatchExpr(sub, u"t"); };
  CNamedPatternList patterns;
  patterns.Add(new CNamedPattern(CSourcePosition("p.tdl", 1), u"xy", Or(T(u"x"), T(u"y"))));
  // Each call makes a new reference to the same named pattern, because every row deletes its own
  // tree.
  auto XY = [&] { return new CNamedPatternMatchExpr(patterns.Find(u"xy")); };
  struct {
    CMatchExpr* pattern;
    const char* fails;
  } cases[] = {
      {T(u"x"), "all but x"},
      {T(u"any"), "none"},
      {Or(T(u"x"), T(u"y")), "all but x y"},
      {And(Not(XY()), Seen(T(u"any"))), "x y"},
      {And(Seen(T(u"x")), T(u"y")), "all but x"},
      {Not(T(u"x")), "x"},
      {Opt(T(u"x")), "none"},
      {And(Opt(T(u"x")), T(u"y")), "all but x y"},
      {And(Star(T(u"x")), T(u"y")), "all but x y"},
      {Plus(Seen(T(u"x"))), "all but x"},
      {Or(Seen(T(u"x")), T(u"y")), "all but x y"},
      // A tag is set, and a condition evaluated, whatever follows fails.
      {And(Tag(Opt(T(u"q"))), T(u"y")), "none"},
      {And(Opt(Seen(T(u"x"))), T(u"y")), "all but x y"},
      {And(Not(Seen(T(u"x"))), T(u"y")), "all but x y"},
      {And(Not(Tag(Plus(T(u"x")))), T(u"y")), "all but x y"},
      {And(Star(Seen(Opt(T(u"x")))), T(u"z")), "all but x z"},
  };
  // The expected names are those on which the pattern fails without leaving a trace. For "[x] & y"
  // a start of x or y may still succeed, so the rest is "all but x y". With a tag around the
  // optional q the set is "none", because the tag is written even when y fails afterwards. "! xy"
  // before a condition fails on x and y before the condition is asked.
  for (auto& c : cases) {
    std::unique_ptr<CMatchExpr> owned(c.pattern);
    SCOPED_TRACE(PrintedPattern(*owned));
    const SStartNames start = owned->DescribeStart();
    EXPECT_EQ(DescribedSet(start.fails), c.fails);
    // Every claim holds where the pattern is matched.
    for (const char16_t* first : {u"x", u"y", u"z", u"q"}) {
      SCOPED_TRACE(std::string(first, first + 1));
      // The varied first node is followed by x and y, so that longer patterns can go on matching
      // behind it.
      Children({first, u"x", u"y"});
      // Tags, recorded calls and the furthest child are all reset, since the claims are about this
      // one match and traces of the last round would look like its own.
      tags.DeleteAllAttributes();
      seen.seen.clear();
      run.ResetFurthestChild(0);
      CEvalContext context(&run, nullptr, &tags, nullptr, false);
      int count = 0;
      bool matched = false;
      std::string error = ErrorOf([&] { matched = MatchAt(*owned, run, context, Top(), 0, count); });
      // Quiet means that the match left no trace: no error, no tag, no evaluated condition, and
      // the furthest child still 0.
      const bool quiet = error == "(no error)" && tags.GetAttributeCount() == 0 && seen.seen.empty() &&
                         run.GetFurthestChild() == 0;
      // The claims are tested in one direction. A name in a set must behave as promised, but a
      // name left out may behave the same way, so a set that promises less still passes.
      if (InSet(start.fails, first)) {
        EXPECT_TRUE(quiet && !matched);
      }
      if (InSet(start.succeeds, first)) {
        EXPECT_TRUE(quiet && matched);
      }
      if (InSet(start.consumesNothing, first)) {
        // Consuming nothing covers two outcomes, a failed match and a match with count 0.
        EXPECT_TRUE(quiet && (!matched || count == 0));
      }
      if (InSet(start.quiet, first)) {
        EXPECT_TRUE(quiet);
      }
    }
  }
}

TEST_F(MatchExprTest, PrintedAndDumpedForms) {
  std::unique_ptr<CMatchExpr> pattern(And(Not(T(u"#Root")), new CTagAssignMatchExpr(
      new CConditionMatchExpr(Star(T(u"a_b")), Un('!', Id(u"x"))), u"t")));
  // "#Root" is printed in back quotes because it does not read as a plain identifier, while a_b
  // needs none. The condition follows its pattern after "?" and the tag after "@".
  EXPECT_EQ(PrintedPattern(*pattern), "((! `#Root`) & a_b*?(! x)@t)");
  CTestLog dump;
  pattern->Dump(dump.Stream());
  EXPECT_EQ(dump.Text(),
            "CAndMatchExpr {\n\tCNotMatchExpr {\n\t\tCNodeTypeMatchExpr {\n\t\t\tmMatchType = '#Root'\n\t\t}\n\t}\n"
            "\tCTagAssignMatchExpr {\n\t\tCConditionMatchExpr {\n\t\t\tCZeroOrMoreMatchExpr {\n"
            "\t\t\t\tCNodeTypeMatchExpr {\n\t\t\t\t\tmMatchType = 'a_b'\n\t\t\t\t}\n\t\t\t}\n"
            "\t\t\tCUnaryValueExpr ! {\n\t\t\t\tCIdRefValueExpr: x\n\t\t\t}\n\t\t}\n\t\tmAttrName = 't'\n\t}\n}\n");
  // The five levels are the sequence, the tag, the condition, the repetition and the node type.
  EXPECT_EQ(pattern->GetDepth(), 5);
}

}  // namespace
}  // namespace Ulvo

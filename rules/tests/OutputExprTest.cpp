// rules/tests/OutputExprTest.cpp: output expressions and node ranges, with a recording stand-in
// for the top-down rules that range outputs hand nodes to.

#include "rules/output/OutputExpr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/functions/RuleEngineFunction.h"
#include "rules/output/NodeRange.h"
#include "rules/tests/ExprBuilders.h"

namespace Ulvo {
namespace {

using namespace Test;

/// Records the input nodes it is asked to translate and writes nothing.
class CRecordingTranslator : public ITopDownTranslator {
 public:
  // The output parent is ignored, so a range's effect shows only in the recorded input nodes and
  // the output tree gains nothing from it.
  void Apply(CRuleRunContext&, CAttrTreeNode* input, CAttrTreeNode*) const override { applied.push_back(input); }
  // Mutable because Apply is const. Entries pile up over calls, so a test clears the list before
  // the run it wants to look at.
  mutable std::vector<CAttrTreeNode*> applied;
};

/// result(which): 0 none, 1 the number 3, 2 a new node, 3 the first child of the match node.
class CResultFunction : public CSimpleRuleEngineFunction {
 public:
  static constexpr uint32_t kKinds[] = {CRuleValue::kNumber};
  CResultFunction() : CSimpleRuleEngineFunction(u"result", 1, kKinds) {}
  // Case 4 sets a node result that is null, while 0 leaves the result untouched. The caller treats
  // them differently: the first is an error, the second appends nothing. Compute itself returns
  // true for each value, so those errors come from the caller's check of the result.
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    switch (values[0].GetInteger()) {
      case 1: result.SetNumber(3); break;
      case 2: result.SetNode(new CAttrTreeNode(u"made")); break;
      case 3: result.SetNode(matchChild); break;
      case 4: result.SetNode(nullptr); break;
      default: break;
    }
    return true;
  }
  // Must be set before 3 is asked for. The node stays part of the tree it came from.
  CAttrTreeNode* matchChild = nullptr;
};

class OutputExprTest : public RuleFixture {
 protected:
  // The fourth child gives the ranges the children a, b, c and d at indexes 0 to 3.
  OutputExprTest() { Top()->InsertChild(new CAttrTreeNode(u"d")); }
  std::string Names(const std::vector<CAttrTreeNode*>& nodes) {
    std::string names;
    for (CAttrTreeNode* node : nodes) names += U8(node->GetName());
    return names;
  }
  // Gives the names of the nodes handed on, joined without separators, or the error text in their
  // place. The local expression hides the fixture's output tree, but Out() is a member function
  // and still reaches the tree.
  std::string RunRange(CNodeRange* range) {
    CNodeRangeOutputExpr output(range);
    translator.applied.clear();
    std::string error = ErrorOf([&] { output.Execute(run, translator, Top(), Out()); });
    return error == "(no error)" ? Names(translator.applied) : error;
  }
  CAttrTreeNode* Out() { return output.GetRoot(); }
  std::string S(int i) { return Serial(Child(i)); }
  CRecordingTranslator translator;
};

TEST_F(OutputExprTest, RangesOfTheMatchedNodesChildren) {
  // The flag true with a start selects one node, so "$ 2" gives "c". With false, a node as end is
  // included and a number as end is a length: from b, length 3 gives "bcd" and length 5 runs past
  // d. A null start means the first child and a null end the last, so "$ 2" without an end gives
  // "cd".
  struct {
    CNodeRange* range;
    std::string expected;
  } cases[] = {
      {new CNodeRange(true, nullptr, nullptr), "abcd"},
      {new CNodeRange(true, Un('$', Num(2)), nullptr), "c"},
      {new CNodeRange(false, Un('$', Num(0)), Un('$', Num(2))), "abc"},
      {new CNodeRange(false, Un('$', Num(2)), Un('$', Num(0))),
       "start comes after end in range, start node #" + S(2) + " ('c'), end node #" + S(0) + " ('a')"},
      {new CNodeRange(false, Un('$', Num(1)), Num(5)), "not enough nodes to satisfy range"},
      {new CNodeRange(false, Un('$', Num(1)), Num(3)), "bcd"},
      {new CNodeRange(false, Un('$', Num(1)), Num(-1)), "range length (-1) is less than zero"},
      {new CNodeRange(false, nullptr, Un('$', Num(1))), "ab"},
      {new CNodeRange(false, nullptr, Num(2)), "ab"},
      {new CNodeRange(false, Un('$', Num(2)), nullptr), "cd"},
      {new CNodeRange(false, Un('$', Num(1)), Str(u"x")), "end of range not a node or a length"},
      {new CNodeRange(true, Num(1), nullptr), "start of range not a node"},
      {new CNodeRange(true, Id(u"match"), nullptr), "start of range is a root node, on node #" + Serial(Top()) + " ('r')"},
      {new CNodeRange(false, nullptr, Id(u"match")), "end of range is a root node, end node #" + Serial(Top()) + " ('r')"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(RunRange(c.range), c.expected);
  }
  // A matched node without children hands nothing on.
  CNodeRangeOutputExpr all(new CNodeRange(true, nullptr, nullptr));
  translator.applied.clear();
  all.Execute(run, translator, Child(0), Out());
  EXPECT_TRUE(translator.applied.empty());
}

// Here positions are indexes into the list of matched nodes, not child indexes of the parent:
// index 0 is b, since a is left out of the list. That is why "match[0]", which is a, is rejected
// as not a matching node.
TEST_F(OutputExprTest, RangesOfTheMatchedNodesOfACreator) {
  CAttrTreeNode* matched[] = {Child(1), Child(2), Child(3)};
  CEvalContext::SMatchList list{3, matched};
  CEvalContext context(&run, nullptr, nullptr, nullptr, false);
  context.SetMatch(Top(), &list);
  // Without a start the range begins at the incoming position. From position 1 of 3 nodes, an open
  // end gives 1+2 and length 2 also fits, but length 3 would need a fourth node. A given start
  // replaces the position, as "$ 0" to "$ 2" does when called with 2 and gives 0+3.
  struct {
    CNodeRange* range;
    int position;
    std::string expected;
  } cases[] = {
      {new CNodeRange(true, nullptr, nullptr), 1, "1+2"},
      {new CNodeRange(true, Un('$', Num(1)), nullptr), 0, "1+1"},
      {new CNodeRange(false, Un('$', Num(0)), Un('$', Num(2))), 2, "0+3"},
      {new CNodeRange(false, nullptr, Num(2)), 1, "1+2"},
      {new CNodeRange(false, nullptr, Num(3)), 1, "length 3 out-of-range"},
      {new CNodeRange(false, nullptr, Un('$', Num(0))), 1, "range end (0) comes before start (1)"},
      {new CNodeRange(true, Index(Id(u"match"), Num(0)), nullptr), 0,
       "start of range not a matching node, start node #" + S(0) + " ('a')"},
      {new CNodeRange(false, nullptr, Index(Id(u"match"), Num(0))), 0,
       "end of range not a matching node, on node #" + S(0) + " ('a')"},
      {new CNodeRange(false, Un('$', Num(1)), nullptr), 0, "1+2"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The evaluation only borrows the range by reference, so the test has to free it.
    std::unique_ptr<CNodeRange> range(c.range);
    // The position goes in as the current place in the list and comes back as the first index of
    // the range, hence a copy for each case.
    int position = c.position;
    int count = -1;
    std::string error = ErrorOf([&] { EvaluateCreatorRange(*range, context, position, count); });
    EXPECT_EQ(error == "(no error)" ? std::to_string(position) + "+" + std::to_string(count) : error, c.expected);
  }
}

TEST_F(OutputExprTest, NodeOutputsMakeNodesWithStatementsAndNestedOutputs) {
  // The attribute is the string "4", yet the statement below adds 1 to it and must yield the
  // number 5.
  Top()->SetStringAttribute(u"size", u"4");
  CNodeOutputExpr outer(u"row", u"/x/1");
  outer.AddStatement(new CExprStatement(CSourcePosition(), Bin('=', Id(u"n"), Bin('+', Id(u"size"), Num(1)))));
  outer.AddOutput(new CNodeOutputExpr(u"first", u""));
  outer.AddOutput(new CNodeRangeOutputExpr(new CNodeRange(true, Un('$', Num(0)), nullptr)));
  translator.applied.clear();
  outer.Execute(run, translator, Top(), Out());
  ASSERT_EQ(Out()->GetChildCount(), 1);
  CAttrTreeNode* row = Out()->GetChild(0);
  EXPECT_EQ(U8(row->GetName()), "row");
  EXPECT_EQ(ValueOfAttribute(*row, u"_options"), "\"/x/1\"");
  EXPECT_EQ(ValueOfAttribute(*row, u"n"), "5");
  // Only the nested node output adds a child. The range hands a to the recording translator, which
  // makes no node.
  ASSERT_EQ(row->GetChildCount(), 1);
  EXPECT_EQ(U8(row->GetChild(0)->GetName()), "first");
  EXPECT_EQ(Names(translator.applied), "a");

  CNodeOutputExpr flat(u"name", u"");
  for (const char16_t* part : {u"a", u"b", u"c"}) flat.AddOutput(new CNodeRangeOutputExpr(new CNodeRange(true, Id(part), nullptr)));
  CTestLog printed;
  flat.Print(printed.Stream(), 0);
  // Nested ranges alone do not count as a body, whereas the statements of the outer node do.
  EXPECT_FALSE(flat.HasBody());
  outer.Print(printed.Stream(), 0);
  EXPECT_TRUE(outer.HasBody());
  CStatementListOutputExpr statements;
  statements.AddStatement(new CExprStatement(CSourcePosition(), Bin('=', Id(u"k"), Num(1))));
  CNodeOutputExpr withBody(u"w", u"");
  withBody.AddOutput(new CNodeOutputExpr(u"a", u""));
  auto* nested = new CNodeOutputExpr(u"b", u"");
  nested->AddStatement(new CExprStatement(CSourcePosition(), Bin('=', Id(u"j"), Num(2))));
  withBody.AddOutput(nested);
  // The nested b has statements, which puts each nested output on a line of its own. The lists of
  // the two nodes printed before hold no output with a body and stay on one line.
  withBody.Print(printed.Stream(), 0);
  EXPECT_EQ(printed.Text(),
            "name(a,b,c)"
            "row/x/1(first(),($ 0)) statements {\n\t(n = (size + 1));\n} // statements"
            "w(\n\ta(),\n\tb() statements {\n\t\t(j = 2);\n\t} // statements\n)");
}

TEST_F(OutputExprTest, FunctionOutputsAppendTheNodeTheyReturn) {
  CResultFunction result;
  result.matchChild = Child(0);
  // The null entry ends the function table.
  IRuleEngineFunction* table[] = {&result, nullptr};
  CRuleProgram withResult(table);
  // Builds a fresh call for each use, with the selector as its single argument.
  auto output = [&](int which) {
    auto* call = new CFuncCallOutputExpr(withResult.FindFunction(u"result"));
    call->AddArgument(Num(which));
    return std::unique_ptr<CFuncCallOutputExpr>(call);
  };
  EXPECT_EQ(ErrorOf([&] { output(0)->Execute(run, translator, Top(), Out()); }), "(no error)");
  EXPECT_EQ(Out()->GetChildCount(), 0);
  EXPECT_EQ(ErrorOf([&] { output(1)->Execute(run, translator, Top(), Out()); }),
            "expected result to be NodeRef type; got number instead");
  EXPECT_EQ(ErrorOf([&] { output(4)->Execute(run, translator, Top(), Out()); }), "result was empty node");
  output(2)->Execute(run, translator, Top(), Out());
  output(3)->Execute(run, translator, Top(), Out());
  // A count of exactly two also shows that the three calls before them, one without a result and
  // two that failed, left nothing behind.
  ASSERT_EQ(Out()->GetChildCount(), 2);
  EXPECT_EQ(U8(Out()->GetChild(0)->GetName()), "made");
  // A node of another tree is copied, never moved or shared.
  EXPECT_NE(Out()->GetChild(1), Child(0));
  EXPECT_EQ(U8(Out()->GetChild(1)->GetName()), "a");
  EXPECT_EQ(Child(0)->GetParent(), Top());
  // No argument is added although the function declares one, so the call fails on its argument
  // count, and the evaluation adds its own line to the message.
  auto failing = std::make_unique<CFuncCallOutputExpr>(withResult.FindFunction(u"result"));
  EXPECT_EQ(ErrorOf([&] { failing->Execute(run, translator, Top(), Out()); }),
            List({"wrong number of arguments for 'result' function", "while evaluating 'result' function"}));
  CTestLog printed;
  output(2)->Print(printed.Stream(), 0);
  output(2)->Dump(printed.Stream());
  EXPECT_EQ(printed.Text(), "result(2)CFuncCallOutputExpr 'result' {\n\tCConstantValueExpr: 2;\n}\n");
}

}  // namespace
}  // namespace Ulvo

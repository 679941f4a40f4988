// rules/tests/ValueExprTest.cpp: hand-built value expressions over hand-built trees: look-up,
// assignment, operators, match elements, printing and dumps.

#include "rules/expr/ValueExpr.h"

#include <gtest/gtest.h>

#include <memory>

#include "rules/compiler/RuleTokens.h"
#include "rules/tests/ExprBuilders.h"

namespace Ulvo {
namespace {

using namespace Test;

// Checks value expressions by building them by hand and evaluating them against a small tree that
// the fixture supplies. The tests make CEvalContext objects from a run, a this node, a tag node, a
// match node and a flag for silent aborts, and many compare the text that Eval gives for either
// the value or the error. Assignments and attribute writes change the nodes for the rest of their
// test, so the order of statements inside a test matters.
class ValueExprTest : public RuleFixture {};

TEST_F(ValueExprTest, ExpressionsInTheirContexts) {
  CAttrTreeNode* r = Top();
  r->SetStringAttribute(u"size", u"12");
  // The x attribute of this node refers to r, so x in the cases yields r: x[9] lies past its
  // children, and x[-1] counts from the end to Child(2).
  CAttrTreeNode creator(u"new");
  creator.SetNodeAttribute(u"x", r);
  CAttrTreeNode* matched[] = {Child(0), Child(1), Child(2)};
  CEvalContext::SMatchList list{3, matched};
  CEvalContext creatorContext(&run, &creator, nullptr, nullptr, false);
  // With a list set, $n picks from the three matched nodes, so $-1 is Child(2) and $5 is out of
  // range. The condition context below has no list, and there $0 is the match node's first child.
  creatorContext.SetMatch(r, &list);
  CEvalContext condition(&run, nullptr, nullptr, r, true);
  std::string rs = Serial(r);
  // The name q is on none of these nodes, so looking it up in the creator context gives an error.
  // Cases such as false && q, true || q and the choice with a false condition thus show that the
  // unused operand is not evaluated.
  struct {
    CValueExpr* expression;
    CEvalContext* context;
    std::string expected;
  } cases[] = {
      {Un('$', Num(-1)), &creatorContext, "(node #" + Serial(Child(2)) + ")"},
      {Un('$', Num(5)), &creatorContext, "match index 5 out-of-range"},
      {Index(Id(u"x"), Num(9)), &creatorContext, "array index 9 out-of-range, on node #" + rs + " ('r')"},
      {Index(Id(u"x"), Num(-1)), &creatorContext, "(node #" + Serial(Child(2)) + ")"},
      {Index(nullptr, Num(0)), &condition, "(node #" + Serial(Child(0)) + ")"},
      {Id(u"match"), &condition, "(node #" + rs + ")"},
      {Id(u"size"), &condition, "12 /* 0x000c */"},
      {Bin('=', Num(1), Num(2)), &creatorContext, "illegal expression for assignment, in constant operation"},
      {Id(u"q"), &creatorContext, "identifier \"q\" not found in this context, in identifier reference operation"},
      {Bin(kTokenAndAnd, Bool(false), Id(u"q")), &creatorContext, "false"},
      {Bin(kTokenOrOr, Bool(true), Id(u"q")), &creatorContext, "true"},
      {Bin(kTokenOrOr, Bool(false), Str(u"1")), &creatorContext, "true"},
      {new CTrinaryValueExpr('?', Bool(false), Id(u"q"), Num(4)), &creatorContext, "4"},
      {Bin('+', Str(u"a"), Num(1)), &creatorContext, "\"a1\""},
      {Bin('*', Bool(true), Num(1)), &creatorContext, "can't convert boolean value true to number"},
      {Un('!', Str(u"x")), &creatorContext, "can't convert string value \"x\" to boolean"},
      {Un('^', Un('$', Num(0))), &creatorContext, "(node #" + rs + ")"},
      {Member(Id(u"x"), u"size"), &creatorContext, "12 /* 0x000c */"},
      {Member(Id(u"x"), u"width"), &creatorContext,
       "node #" + rs + " (r) does not have a 'width' attribute, in . operation"},
      {Un('$', Num(0)), &condition, "(node #" + Serial(Child(0)) + ")"},
      {Id(u"this"), &condition, "'this' not allowed in this context"},
      {Index(nullptr, Num(0)), new CEvalContext(&run, &creator, nullptr, nullptr, false),
       "match is not defined in this context"},
      {Un('$', Num(0)), new CEvalContext(&run, &creator, nullptr, nullptr, false), "match is not defined in this context"},
      {Id(u"match"), new CEvalContext(&run, &creator, nullptr, nullptr, false), "'match' not allowed in this context"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Eval(c.expression, *c.context), c.expected);
    // Contexts made with new in the table serve one case each and are deleted here; the two on the
    // stack must not be.
    if (c.context != &creatorContext && c.context != &condition) delete c.context;
  }
}

TEST_F(ValueExprTest, ComparisonsOfOneNameWithNumbersAnswerAsEachComparisonWould) {
  CAttrTreeNode* r = Top();
  CEvalContext condition(&run, nullptr, nullptr, r, true);
  // u == 5 || (u >= 10 && u <= 20 && u != 15) || u < -7, then the same name with strings.
  std::unique_ptr<CValueExpr> numbers(
      Bin(kTokenOrOr,
          Bin(kTokenOrOr, Bin(kTokenEqual, Id(u"u"), Num(5)),
              Bin(kTokenAndAnd,
                  Bin(kTokenAndAnd, Bin(kTokenGreaterEqual, Id(u"u"), Num(10)), Bin(kTokenLessEqual, Id(u"u"), Num(20))),
                  Bin(kTokenNotEqual, Num(15), Id(u"u")))),
          Bin('<', Id(u"u"), Num(-7))));
  // No 32-bit number is above INT32_MAX, so for a number the left side is false and the string
  // comparison is not reached. For "x" the left side throws before the right side could match.
  std::unique_ptr<CValueExpr> mixed(Bin(kTokenAndAnd, Bin('>', Id(u"u"), Num(INT32_MAX)), Bin(kTokenEqual, Id(u"u"), Str(u"x"))));
  // The values sit on the edges of the ranges: 10 and 20 are inside, 21 is outside, -8 is below -7
  // while -7 is not. For 15 the middle part passes 15 >= 10 and 15 <= 20 but fails 15 != 15, so
  // the result is false.
  struct {
    const char16_t* stored;
    std::string numbers;
    std::string mixed;
  } cases[] = {
      {u"5", "true", "false"},
      {u"10", "true", "false"},
      {u"15", "false", "false"},
      {u"20", "true", "false"},
      {u"21", "false", "false"},
      {u"-8", "true", "false"},
      {u"-7", "false", "false"},
      {u"007", "false", "false"},
      {u"-", "false", "false"},
      {u"x", "can't convert string value \"x\" to number", "can't convert string value \"x\" to number"},
      {u"true", "can't convert boolean value true to number", "can't convert boolean value true to number"},
  };
  auto outcome = [&](const CValueExpr& expression) {
    bool holds = false;
    const std::string error = ErrorOf([&] { holds = expression.EvaluateBoolean(condition); });
    return error != "(no error)" ? error : holds ? "true" : "false";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.stored));
    // The same two expression objects meet each stored value in turn, so a result kept from an
    // earlier evaluation would show up as a wrong answer.
    r->SetStringAttribute(u"u", c.stored);
    EXPECT_EQ(outcome(*numbers), c.numbers);
    EXPECT_EQ(outcome(*mixed), c.mixed);
  }
  // Once the name is gone, the flag set in the condition context makes the look-up throw the bare
  // ExceptionId instead of a CErrorMessage with text.
  r->DeleteAttribute(u"u");
  CRuleValue result;
  EXPECT_THROW(numbers->Evaluate(condition, result), CEvalContext::ExceptionId);
}

TEST_F(ValueExprTest, UnknownNamesAbortSilentlyWhereTheFlagIsSet) {
  CEvalContext condition(&run, nullptr, nullptr, Top(), true);
  std::unique_ptr<CValueExpr> unknown(Bin('+', Num(1), Id(u"q")));
  CRuleValue result;
  EXPECT_THROW(unknown->Evaluate(condition, result), CEvalContext::ExceptionId);
  // Members are never silent.
  std::unique_ptr<CValueExpr> member(Member(Id(u"match"), u"q"));
  EXPECT_THROW(member->Evaluate(condition, result), CErrorMessage);
  // Exists answers false for an unknown name where Evaluate would throw. A constant names nothing
  // that could be looked up, so asking it is an error.
  EXPECT_FALSE(std::unique_ptr<CValueExpr>(Id(u"q"))->Exists(condition));
  EXPECT_EQ(ErrorOf([&] { std::unique_ptr<CValueExpr>(Num(1))->Exists(condition); }), "expression not valid for exists()");
}

TEST_F(ValueExprTest, AssignmentsWriteTheirTargets) {
  CAttrTreeNode created(u"new");
  CEvalContext creator(&run, &created, nullptr, Top(), false);
  // As a target, this writes the node's own value, which is stored under the empty attribute name.
  EXPECT_EQ(Eval(Bin('=', Id(u"this"), Num(3)), creator), "3");
  EXPECT_EQ(ValueOfAttribute(created, u""), "3");
  // The inner assignment runs first and its value is what the outer one stores, so both attributes
  // end up with "v".
  EXPECT_EQ(Eval(Bin('=', Id(u"a"), Bin('=', Id(u"b"), Str(u"v"))), creator), "\"v\"");
  EXPECT_EQ(ValueOfAttribute(created, u"a") + ValueOfAttribute(created, u"b"), "\"v\"\"v\"");
  // The global goes to the program's globals node and not to created, and the read that follows
  // finds it there.
  EXPECT_EQ(Eval(Bin('=', Global(u"g"), Num(7)), creator), "7");
  EXPECT_EQ(ValueOfAttribute(*program.GetGlobalsNode(), u"g"), "7");
  EXPECT_EQ(Eval(Global(u"g"), creator), "7");
  EXPECT_EQ(Eval(Bin('=', Member(Id(u"match"), u"m"), Num(1)), creator), "1");
  EXPECT_EQ(ValueOfAttribute(*Top(), u"m"), "1");
  EXPECT_EQ(Eval(Bin('=', Un('$', Num(1)), Num(2)), creator), "2");
  EXPECT_EQ(ValueOfAttribute(*Child(1), u""), "2");
  // Adding a number to a node moves along its siblings: $0 is Child(0), and two further on is
  // Child(2).
  EXPECT_EQ(Eval(Bin('=', Bin('+', Un('$', Num(0)), Num(2)), Num(5)), creator), "5");
  EXPECT_EQ(ValueOfAttribute(*Child(2), u""), "5");
  // The prefix and namespace leave no trace in the target: the value lands in the attribute n of
  // created.
  EXPECT_EQ(Eval(Bin('=', Ns(u"p", u"urn:p", u"n"), Num(6)), creator), "6");
  EXPECT_EQ(ValueOfAttribute(created, u"n"), "6");
  EXPECT_EQ(Eval(Bin('=', Id(u"match"), Num(1)), creator), "'match' not a valid lvalue");
  EXPECT_EQ(Eval(Bin('=', Un('-', Id(u"a")), Num(1)), creator), "illegal expression for assignment, in - operation");

  // Without a target node nothing is written anywhere.
  CEvalContext noThis(&run, nullptr, nullptr, Top(), false);
  EXPECT_EQ(Eval(Bin('=', Id(u"a"), Num(1)), noThis), "'this' not allowed in this context");
  // The same program still holds g = 7 from above, and the context does have a this node, so both
  // errors come from how this run is set up and not from a missing value.
  CRuleRunContext manifestRun(&program, true, nullptr, nullptr, nullptr);
  CEvalContext manifest(&manifestRun, &created, nullptr, nullptr, false);
  EXPECT_EQ(Eval(Bin('=', Global(u"g"), Num(1)), manifest), "'this' not allowed in this context");
  EXPECT_EQ(Eval(Global(u"g"), manifest), "identifier \"g\" not found in this context, in identifier reference operation");
}

TEST_F(ValueExprTest, NamesAreLookedUpOnThisThenTagThenMatch) {
  CAttrTreeNode self(u"self");
  CAttrTreeNode tag(u"_tag_holder");
  // Each name tests one step of the order: a is on this and on the tag, b on the tag and the match
  // node, c on the match node alone. The earlier holder has to win.
  self.SetStringAttribute(u"a", u"this");
  tag.SetStringAttribute(u"a", u"tag");
  tag.SetStringAttribute(u"b", u"tag");
  Top()->SetStringAttribute(u"c", u"match");
  Top()->SetStringAttribute(u"b", u"match");
  CEvalContext context(&run, &self, &tag, Top(), false);
  EXPECT_EQ(Eval(Id(u"a"), context), "\"this\"");
  EXPECT_EQ(Eval(Id(u"b"), context), "\"tag\"");
  EXPECT_EQ(Eval(Id(u"c"), context), "\"match\"");
  // With a match list the match node's attributes are not seen by plain names.
  CAttrTreeNode* none[] = {Child(0)};
  CEvalContext::SMatchList list{1, none};
  context.SetMatch(Top(), &list);
  EXPECT_EQ(Eval(Id(u"c"), context),
            "identifier \"c\" not found in this context, in identifier reference operation");
  program.GetGlobalsNode()->SetStringAttribute(u"g", u"globals");
  EXPECT_EQ(Eval(Global(u"g"), context), "\"globals\"");
}

TEST_F(ValueExprTest, NamespacedNamesReadTheExtensionRecord) {
  // The record made with 2 is attached to a as _range2. The node made with -1 is attached to
  // nothing and serves as the shared one for urn:x.
  CAttrTreeNode* record = AddExtensionNode(u"urn:x", 2);
  record->SetStringAttribute(u"label", u"ab c");
  CAttrTreeNode* shared = AddExtensionNode(u"urn:x", -1);
  shared->SetStringAttribute(u"scope", u"all");
  CAttrTreeNode* a = Child(0);
  a->SetNodeAttribute(u"_range2", record);
  auto* inner = new CAttrTreeNode(u"inner");
  a->InsertChild(inner);
  CEvalContext context(&run, a, nullptr, nullptr, false);
  EXPECT_EQ(Eval(Ns(u"p", u"urn:x", u"label"), context), "\"ab c\"");
  EXPECT_EQ(Eval(Ns(u"p", u"URN:X", u"label"), context), "\"ab c\"");
  EXPECT_EQ(Eval(Ns(u"p", u"urn:x", u"none"), context),
            List({"identifier \"p::none\" not found in this context", "in identifier reference operation"}));
  EXPECT_EQ(Eval(new CMemberOfValueExpr(Id(u"this"), u"p", u"urn:x", u"label"), context), "\"ab c\"");
  EXPECT_EQ(Eval(new CMemberOfValueExpr(Id(u"this"), u"p", u"urn:x", u"none"), context),
            "node #" + Serial(a) + " (a) does not have a 'p::none' attribute (p=urn:x), in . operation");

  // Inheritance: the nearest ancestor's record, then the namespace's shared node.
  CEvalContext innerContext(&run, inner, nullptr, nullptr, false);
  CIdRefValueExpr label(u"p", u"urn:x", u"label");
  CIdRefValueExpr scope(u"p", u"urn:x", u"scope");
  CIdRefValueExpr global(CIdRefValueExpr::kGlobal, u"g");
  CRuleValue value;
  // The inner node has no record of its own, so label comes from its parent a. That record has no
  // scope, so the second look-up goes on to the shared node.
  EXPECT_TRUE(label.LookupInherited(innerContext, inner, value));
  EXPECT_EQ(U8(value.GetText()), "ab c");
  EXPECT_TRUE(scope.LookupInherited(innerContext, inner, value));
  EXPECT_EQ(U8(value.GetText()), "all");
  EXPECT_FALSE(CIdRefValueExpr(CIdRefValueExpr::kPlain, u"nowhere").LookupInherited(innerContext, inner, value));
  // The attribute sits two levels above inner, so plain names are inherited past the direct parent
  // as well.
  Top()->SetStringAttribute(u"size", u"3");
  EXPECT_TRUE(CIdRefValueExpr(CIdRefValueExpr::kPlain, u"size").LookupInherited(innerContext, inner, value));
  EXPECT_EQ(value.GetInteger(), 3);
  EXPECT_EQ(ErrorOf([&] { global.LookupInherited(innerContext, inner, value); }),
            List({"global reference \"::g\" not valid in this context", "in identifier reference operation"}));
}

TEST_F(ValueExprTest, ConstantsGiveBackTheirValueOfEveryKind) {
  CAttrTreeNode node(u"mi");
  CEvalContext context(&run, Top(), nullptr, nullptr, false);
  // The first value stays as constructed, so a value that was never set is covered along with the
  // six filled below.
  CRuleValue values[7];
  values[1].SetString(u"plus");
  values[2].SetString(u"");
  values[3].SetBoolean(true);
  values[4].SetNumber(-7);
  values[5].SetNode(&node);
  values[6].SetAttributeReference(&node, u"text");
  for (const CRuleValue& value : values) {
    SCOPED_TRACE(testing::Message() << "kind " << value.GetKind());
    CConstantValueExpr constant(value);
    // A result that held something else before: no field of it may survive.
    CRuleValue result;
    result.SetAttributeReference(&node, u"an earlier and longer text");
    constant.Evaluate(context, result);
    // The stored constant is checked along with the result, since evaluating it must not change
    // it.
    for (const CRuleValue& got : {result, constant.GetValue()}) {
      EXPECT_EQ(got.GetKind(), value.GetKind());
      EXPECT_EQ(got.GetInteger(), value.GetInteger());
      EXPECT_TRUE(got.GetText() == value.GetText());
      EXPECT_EQ(got.GetNode(), value.GetNode());
    }
  }
}

TEST_F(ValueExprTest, PrintedAndDumpedForms) {
  std::unique_ptr<CValueExpr> member(new CMemberOfValueExpr(Id(u"a"), u"p", u"urn:p", u"b"));
  EXPECT_EQ(Printed(*member), "a.p::b");
  std::unique_ptr<CValueExpr> negation(Un('!', Id(u"x")));
  EXPECT_EQ(Printed(*negation), "(! x)");
  // For 65 the printed remark names the character 'A' besides the hexadecimal form, while 12 in
  // the first test shows the hexadecimal form alone.
  std::unique_ptr<CValueExpr> sum(Bin('+', Num(65), Global(u"g")));
  EXPECT_EQ(Printed(*sum), "(65 /* 0x0041, 'A' */ + ::g)");
  std::unique_ptr<CValueExpr> call(Call(program, u"min", {Num(1), Index(nullptr, Ns(u"p", u"u", u"n"))}));
  EXPECT_EQ(Printed(*call), "min(1,match[p::n])");
  std::unique_ptr<CValueExpr> choice(new CTrinaryValueExpr('?', Id(u"c"), Str(u"t"), Index(Id(u"x"), Num(0))));
  EXPECT_EQ(Printed(*choice), "(c?\"t\":x[0])");

  CTestLog dump;
  // Three dumps go to one log, so the expected text is their concatenation in this order. In it
  // the member shows 'b' without its prefix, while printing gives a.p::b.
  call->Dump(dump.Stream());
  choice->Dump(dump.Stream());
  member->Dump(dump.Stream());
  EXPECT_EQ(dump.Text(),
            "CFuncCallValueExpr 'min' {\n\tCConstantValueExpr: 1;\n\tCArrayIndexValueExpr {\n\t\tmatch\n"
            "\t\tCIdRefValueExpr: p::n\n\t}\n}\n"
            "CTrinaryValueExpr  ?:  {\n\tCIdRefValueExpr: c\n\tCConstantValueExpr: \"t\";\n"
            "\tCArrayIndexValueExpr {\n\t\tCIdRefValueExpr: x\n\t\tCConstantValueExpr: 0;\n\t}\n}\n"
            "CMemberOfValueExpr {\n\tCIdRefValueExpr: a\n\t'b'\n}\n");
  EXPECT_EQ(U8(sum->KindName()), " + ");
  EXPECT_EQ(sum->OperandCount(), 2);
  EXPECT_EQ(sum->Operand(2), nullptr);
  EXPECT_EQ(U8(static_cast<const CIdRefValueExpr*>(sum->Operand(1))->GetName()), "g");
  EXPECT_EQ(U8(negation->KindName()), "!");
  // The sum counts as one level and its operands as the second.
  EXPECT_EQ(sum->GetDepth(), 2);
}

}  // namespace
}  // namespace Ulvo

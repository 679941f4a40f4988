// rules/tests/BuiltinFunctionsTest.cpp: the built-in functions, their argument checks and
// messages, and the simple-function base.

#include "rules/functions/BuiltinFunctions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "rules/functions/RuleEngineFunction.h"
#include "rules/tests/ExprBuilders.h"

namespace Ulvo {
namespace {

using namespace Test;

// Calls the built-in functions through parsed-style call expressions and compares the printed
// result or the whole chain of error lines. A fixture supplies a program, a run, a log and a tree
// whose top node usually serves as the match node, with x set to 1 on it. Arguments written with
// '$' and a number select a child of that match node, so the child attributes set in a test decide
// what a call sees. The last test uses its own function table to show how the simple-function base
// converts arguments before computing.
class BuiltinFunctionsTest : public RuleFixture {
 protected:
  BuiltinFunctionsTest() { Top()->SetStringAttribute(u"x", u"1"); }
  // The match node is the top node, which has no parent, and this is why the parent and index
  // calls on match itself fail.
  std::string Run(const char16_t* name, std::initializer_list<CValueExpr*> arguments) {
    CEvalContext context(&run, nullptr, nullptr, Top(), false);
    return Eval(Call(program, name, arguments), context);
  }
};

TEST_F(BuiltinFunctionsTest, TheTableHoldsTheSeventeenInOrder) {
  std::string names;
  // The table ends with a null pointer. Order matters as well as content, since a later test
  // expects min at position 12.
  for (IRuleEngineFunction* const* f = GetBuiltinFunctions(); *f; ++f) names += U8((*f)->GetName()) + " ";
  EXPECT_EQ(names,
            "error exists name count parent root index find_attribute concat_attributes check_attributes "
            "delete_attributes copy_attributes min max is_range_start is_range_end is_in_range ");
}

TEST_F(BuiltinFunctionsTest, ResultsAndFailures) {
  std::string r = Serial(Top());
  // Error lines run from the innermost cause outwards, ending with the function's name. Several
  // rows turn on how an argument is written: find_attribute takes the identifier x but refuses the
  // string "x". The maximum of 3 and the string "3" is 3, and -2 prints with its 32-bit form
  // 0xfffffffe.
  struct {
    const char16_t* name;
    std::initializer_list<CValueExpr*> arguments;
    std::string expected;
  } cases[] = {
      {u"count", {Num(5)},
       List({"can't convert number value 5 to node reference", "while evaluating argument 0, expecting node reference",
             "while evaluating 'count' function"})},
      {u"count", {Id(u"match")}, "3"},
      {u"name", {Id(u"match"), Id(u"unknown")},
       List({"wrong number of arguments for 'name' function", "while evaluating 'name' function"})},
      {u"name", {Un('$', Num(1))}, "\"b\""},
      {u"parent", {Id(u"match")}, List({"node has no parent", "on node #" + r + " ('r')", "while evaluating 'parent' function"})},
      {u"index", {Id(u"match")}, List({"node has no parent", "on node #" + r + " ('r')", "while evaluating 'index' function"})},
      {u"index", {Un('$', Num(2))}, "2"},
      {u"root", {Un('$', Num(2))}, "(node #" + r + ")"},
      {u"min", {Num(3), Num(-2)}, "-2 /* 0xfffffffe */"},
      {u"max", {Num(3), Str(u"3")}, "3"},
      {u"find_attribute", {Un('$', Num(0)), Str(u"x"), Num(0)},
       List({"Invalid second argument for 'find_attribute'", "while evaluating 'find_attribute' function"})},
      {u"find_attribute", {Un('$', Num(0)), Id(u"x"), Num(0)}, "1"},
      {u"find_attribute", {Un('$', Num(0)), Id(u"size"), Num(0)}, "0"},
      {u"find_attribute", {Num(0)},
       List({"wrong number of arguments for 'find_attribute'", "while evaluating 'find_attribute' function"})},
      {u"exists", {Id(u"x"), Id(u"y")}, List({"wrong number of arguments", "while evaluating 'exists' function"})},
      {u"exists", {Id(u"nothing")}, "false"},
      {u"exists", {Id(u"x")}, "true"},
      {u"check_attributes", {Id(u"match"), Str(u"x")}, "true"},
      {u"check_attributes", {Id(u"match"), Str(u"y")}, "false"},
      {u"check_attributes", {Id(u"match"), Str(u""), Bool(false)}, "true"},
      {u"check_attributes", {Id(u"match")}, "false"},
      {u"check_attributes", {Id(u"match"), Str(u""), Bool(true), Num(1)},
       List({"wrong number of arguments", "while evaluating 'check_attributes' function"})},
      {u"is_range_start", {Id(u"ns")}, "false"},
      {u"is_in_range", {Id(u"ns")},
       List({"Argument of 'is_in_range' must be a namespaced attribute", "while evaluating 'is_in_range' function"})},
      {u"is_in_range", {Num(1)}, List({"Invalid argument for 'is_in_range'", "while evaluating 'is_in_range' function"})},
      {u"is_range_end", {Num(1)}, List({"Invalid argument for 'is_range_end'", "while evaluating 'is_range_end' function"})},
      {u"error", {}, List({"wrong number of arguments", "while evaluating 'error' function"})},
  };
  for (auto& c : cases) {
    // Function names repeat in the table, so the expected text is added to tell the rows apart.
    SCOPED_TRACE(U8(c.name) + ": " + c.expected);
    EXPECT_EQ(Run(c.name, c.arguments), c.expected);
  }
}

TEST_F(BuiltinFunctionsTest, RangeFunctionsNeedAMatchNodeForAnIdentifier) {
  // The null fourth argument leaves the context without a match node, which an identifier or
  // namespaced attribute needs in order to be looked up.
  CEvalContext context(&run, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(Eval(Call(program, u"is_range_start", {Id(u"ns")}), context),
            List({"No 'match' node for 'is_range_start'", "while evaluating 'is_range_start' function"}));
  EXPECT_EQ(Eval(Call(program, u"is_in_range", {Ns(u"p", u"urn:x", u"a")}), context),
            List({"No 'match' node for 'is_in_range'", "while evaluating 'is_in_range' function"}));
}

TEST_F(BuiltinFunctionsTest, RangeFunctionsFindStartsAndEnds) {
  program.AddNamespace(u"p", u"urn:x");
  CAttrTreeNode* first = AddExtensionNode(u"urn:x", 1);
  CAttrTreeNode* second = AddExtensionNode(u"urn:x", 2);
  // Only the first extension node carries the kind attribute. Children that refer to the second
  // are therefore not in range for it.
  first->SetStringAttribute(u"kind", u"k");
  // Children 0 and 1 share one extension node, so the range starts at 0 and ends at 1. Child 2 is
  // alone with its node and is both start and end.
  Child(0)->SetNodeAttribute(u"_range1", first);
  Child(1)->SetNodeAttribute(u"_range1", first);
  Child(2)->SetNodeAttribute(u"_range2", second);
  struct {
    int child;
    const char16_t* function;
    bool expected;
  } cases[] = {
      {0, u"is_range_start", true},  {0, u"is_range_end", false}, {1, u"is_range_start", false},
      {1, u"is_range_end", true},    {2, u"is_range_start", true}, {2, u"is_range_end", true},
      {0, u"is_in_range", true},     {2, u"is_in_range", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(U8(c.function) + " " + std::to_string(c.child));
    CEvalContext context(&run, nullptr, nullptr, Child(c.child), false);
    // is_in_range asks about an attribute in a namespace, while the start and end functions take
    // just the namespace.
    CValueExpr* argument = std::u16string_view(c.function) == std::u16string_view(u"is_in_range")
                               ? Ns(u"p", u"urn:x", u"kind")
                               : Id(u"urn:x");
    EXPECT_EQ(Eval(Call(program, c.function, {argument}), context), c.expected ? "true" : "false");
    // The member form names its node and a declared prefix.
    CValueExpr* member = std::u16string_view(c.function) == std::u16string_view(u"is_in_range")
                             ? new CMemberOfValueExpr(Un('$', Num(c.child)), u"p", u"urn:x", u"kind")
                             : Member(Un('$', Num(c.child)), u"p");
    // Here the match node is the top node, so the child has to come from the member expression.
    // The answer must equal that of the identifier form above.
    CEvalContext matched(&run, nullptr, nullptr, Top(), false);
    EXPECT_EQ(Eval(Call(program, c.function, {member}), matched), c.expected ? "true" : "false");
  }
  CEvalContext matched(&run, nullptr, nullptr, Top(), false);
  // Only p was declared, so the prefix q is refused before any range is looked up.
  EXPECT_EQ(Eval(Call(program, u"is_range_start", {Member(Un('$', Num(0)), u"q")}), matched),
            List({"namespace prefix 'q' not defined", "in . operation", "while evaluating 'is_range_start' function"}));
}

TEST_F(BuiltinFunctionsTest, AttributeFunctionsCopyDeleteAndConcatenate) {
  CAttrTreeNode* a = Child(0);
  // Each attribute holds its own name as its value, which makes the joined results below easy to
  // read.
  for (const char16_t* name : {u"x", u"y", u"z"}) a->SetStringAttribute(name, name);
  CEvalContext context(&run, nullptr, nullptr, Top(), false);
  EXPECT_EQ(Eval(Call(program, u"copy_attributes", {Un('$', Num(0)), Un('$', Num(1)), Str(u"x, y")}), context), "true");
  EXPECT_EQ(ValueOfAttribute(*Child(1), u"x") + ValueOfAttribute(*Child(1), u"y") + ValueOfAttribute(*Child(1), u"z"),
            "\"x\"\"y\"(absent)");
  // With false the list is left out of the copy, so the third child gets z but not x.
  EXPECT_EQ(Eval(Call(program, u"copy_attributes", {Un('$', Num(0)), Un('$', Num(2)), Str(u"x"), Bool(false)}), context),
            "true");
  EXPECT_EQ(ValueOfAttribute(*Child(2), u"x") + ValueOfAttribute(*Child(2), u"z"), "(absent)\"z\"");
  CAttrTreeNode copy(u"copy");
  copy.SetStringAttribute(u"own", u"1");
  Top()->InsertChild(new CAttrTreeNode(u"d"));
  // Without a name list the three attributes x, y and z are all copied to the new fourth child.
  EXPECT_EQ(Eval(Call(program, u"copy_attributes", {Un('$', Num(0)), Un('$', Num(3))}), context), "true");
  EXPECT_EQ(Child(3)->GetAttributeCount(), 3);
  EXPECT_EQ(Eval(Call(program, u"delete_attributes", {Un('$', Num(0)), Str(u"x z")}), context), "true");
  EXPECT_EQ(ValueOfAttribute(*a, u"y") + ValueOfAttribute(*a, u"x"), "\"y\"(absent)");
  // Only y is left by now, and a call without a name list returns false.
  EXPECT_EQ(Eval(Call(program, u"delete_attributes", {Un('$', Num(0))}), context), "false");
  EXPECT_EQ(Eval(Call(program, u"copy_attributes", {Num(1)}), context),
            List({"wrong number of arguments", "while evaluating 'copy_attributes' function"}));
  Child(0)->SetStringAttribute(u"t", u"a");
  Child(2)->SetStringAttribute(u"t", u"c");
  // The middle child has no t and adds nothing, so the values of children 0 and 2 join directly as
  // "ac".
  EXPECT_EQ(Eval(Call(program, u"concat_attributes", {Id(u"match"), Str(u"t"), Bool(false)}), context), "\"ac\"");
}

TEST_F(BuiltinFunctionsTest, ErrorReportsThroughTheRunAndGoesOn) {
  CEvalContext context(&run, nullptr, nullptr, Top(), false);
  // With true as second argument the call writes nothing to the log. Both forms return none
  // instead of failing, so evaluation goes on.
  EXPECT_EQ(Eval(Call(program, u"error", {Str(u"100% of %S"), Bool(true)}), context), "(none)");
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(Eval(Call(program, u"error", {Str(u"100% of %S")}), context), "(none)");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The percent signs must come out unchanged, which would fail if the message were used as
  // a format string.
  EXPECT_EQ(log.Text().rfind("\nrun aborted.\nerror: 100% of %S.\n\ninput {", 0), 0u);
  EXPECT_NE(log.Text().find("output {"), std::string::npos);
  EXPECT_EQ(Eval(Call(program, u"error", {Str(u"m"), Bool(false), Num(1)}), context),
            List({"wrong number of arguments", "while evaluating 'error' function"}));
}

class CKindsFunction : public CSimpleRuleEngineFunction {
 public:
  CKindsFunction(int count, const uint32_t* kinds) : CSimpleRuleEngineFunction(u"kinds", count, kinds) {}
  // Returns the kinds of the values as they arrive, joined without separators, which makes the
  // conversions done by the base visible to the test.
  bool Compute(int count, CRuleValue* values, CRuleValue& result, CWString&) override {
    CWString kinds;
    for (int i = 0; i < count; ++i) kinds.Append(GetValueKindName(values[i].GetKind()));
    result.SetString(kinds);
    return true;
  }
};

TEST(SimpleRuleEngineFunctionTest, RefusesMoreThanTenKindsAndKeepsUnconvertedKinds) {
  const uint32_t eleven[11] = {};
  // The constructor refuses a count above ten and a negative one, before the function can be
  // called.
  EXPECT_THROW(CKindsFunction(11, eleven), CErrorMessage);
  EXPECT_THROW(CKindsFunction(-1, eleven), CErrorMessage);
  // kNone and kAttrRef leave their arguments as they are, so number and boolean arrive unchanged.
  // kString converts the number 2, which gives "numberbooleanstring".
  const uint32_t kinds[] = {CRuleValue::kNone, CRuleValue::kAttrRef, CRuleValue::kString};
  CKindsFunction function(3, kinds);
  IRuleEngineFunction* table[] = {&function, nullptr};
  CRuleProgram program(table);
  // The arguments are constants, so the evaluation needs neither a run nor a match node.
  CEvalContext context(nullptr, nullptr, nullptr, nullptr, false);
  std::unique_ptr<CValueExpr> call(Call(program, u"kinds", {Num(1), Bool(true), Num(2)}));
  CRuleValue result;
  call->Evaluate(context, result);
  EXPECT_EQ(U8(result.GetText()), "numberbooleanstring");
  // Lookup is case-sensitive. A program with its own table still finds the built-in functions, and
  // returns the same object as the built-in table.
  EXPECT_EQ(program.FindFunction(u"Kinds"), nullptr);
  EXPECT_EQ(program.FindFunction(u"min"), GetBuiltinFunctions()[12]);
}

}  // namespace
}  // namespace Ulvo

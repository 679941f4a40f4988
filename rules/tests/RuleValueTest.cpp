// rules/tests/RuleValueTest.cpp: conversions, printing, comparisons and arithmetic of rule values.

#include "rules/values/RuleValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/AttrTreeNode.h"

namespace Ulvo {
namespace {

using Test::ErrorOf;
using Test::Serial;
using Test::U8;

// Checks how rule values convert, print, compare and compute, mostly through tables whose last
// column holds either the printed result or the error text. Small builders wrap one raw value
// each, and the operations under test write into a separate result value. ErrorOf runs a lambda
// and yields "(no error)" when nothing was reported, so a row can expect either outcome in the
// same column. The later tests use a fixture with a root, its three children and one node outside
// that tree, because offsets, ordering and parent lookups depend on where a node stands.
CRuleValue StrValue(const char16_t* text) {
  CRuleValue v;
  v.SetString(text);
  return v;
}
CRuleValue NumValue(int32_t n) {
  CRuleValue v;
  v.SetNumber(n);
  return v;
}
CRuleValue BoolValue(bool b) {
  CRuleValue v;
  v.SetBoolean(b);
  return v;
}
CRuleValue Node(CAttrTreeNode* node) {
  CRuleValue v;
  v.SetNode(node);
  return v;
}
std::string Printed(const CRuleValue& v, int mode = CRuleValue::kAnnotated) {
  CWString text;
  v.Print(text, mode);
  return U8(text);
}

TEST(RuleValueTest, ConversionsFollowTheTable) {
  // Digits wrap modulo 2^32 instead of failing: 4294967297 is 2^32 + 1 and gives 1. A lone minus
  // counts as 0, but empty text, a plus sign or trailing letters are errors. Boolean words are
  // matched with their case, so "TRUE" fails where "true" converts.
  struct {
    CRuleValue value;
    uint32_t target;
    const char* expected;  // the printed result, or the error text
  } cases[] = {
      {StrValue(u"1"), CRuleValue::kBoolean, "true"},
      {StrValue(u"0"), CRuleValue::kBoolean, "false"},
      {StrValue(u"true"), CRuleValue::kBoolean, "true"},
      {StrValue(u"yes"), CRuleValue::kBoolean, "can't convert string value \"yes\" to boolean"},
      {StrValue(u"TRUE"), CRuleValue::kBoolean, "can't convert string value \"TRUE\" to boolean"},
      {StrValue(u"-"), CRuleValue::kNumber, "0"},
      {StrValue(u""), CRuleValue::kNumber, "can't convert string value \"\" to number"},
      {StrValue(u"12a"), CRuleValue::kNumber, "can't convert string value \"12a\" to number"},
      {StrValue(u"4294967297"), CRuleValue::kNumber, "1"},
      {StrValue(u"-12"), CRuleValue::kNumber, "-12 /* 0xfffffff4 */"},
      {StrValue(u"abc"), CRuleValue::kNumber, "can't convert string value \"abc\" to number"},
      {StrValue(u"+1"), CRuleValue::kNumber, "can't convert string value \"+1\" to number"},
      {StrValue(u"abc"), CRuleValue::kNodeRef, "can't convert string value \"abc\" to node reference"},
      {BoolValue(true), CRuleValue::kNumber, "can't convert boolean value true to number"},
      {BoolValue(false), CRuleValue::kString, "\"false\""},
      {NumValue(-5), CRuleValue::kString, "\"-5\""},
      {NumValue(2), CRuleValue::kBoolean, "true"},
      {NumValue(0), CRuleValue::kBoolean, "false"},
      {CRuleValue(), CRuleValue::kString, "can't convert (none) value (none) to string"},
      {StrValue(u"x"), CRuleValue::kNone, "(none)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // ConvertTo changes the value in place. Working on a copy keeps the row's original for the
    // comparison after a failed conversion.
    CRuleValue value = c.value;
    std::string error = ErrorOf([&] { value.ConvertTo(c.target); });
    if (error == "(no error)") {
      EXPECT_EQ(Printed(value), c.expected);
    } else {
      EXPECT_EQ(error, c.expected);
      // A failed conversion leaves the value as it was.
      EXPECT_EQ(Printed(value), Printed(c.value));
    }
  }
}

TEST(RuleValueTest, AttributeReferencesConvertByReadingTheAttribute) {
  CAttrTreeNode node(u"mi");
  // Stored as text, so converting the reference takes two steps: read "12" from the attribute,
  // then parse it to 12.
  node.SetStringAttribute(u"size", u"12");
  CRuleValue ref;
  ref.SetAttributeReference(&node, u"size");
  CRuleValue number = ref;
  number.ConvertTo(CRuleValue::kNumber);
  EXPECT_EQ(number.GetInteger(), 12);

  CRuleValue missing;
  missing.SetAttributeReference(&node, u"width");
  // The message contains the node's serial, which is known only at run time, so the expected text
  // is put together here.
  std::string s = Serial(&node);
  EXPECT_EQ(ErrorOf([&] { missing.ConvertTo(CRuleValue::kString); }),
            "attribute width not defined on node #" + s + " (value = (node #" + s + ").width)");

  // A stored reference to itself must not hang the conversion.
  node.SetAttributeValue(u"loop", [&] {
    CRuleValue self;
    self.SetAttributeReference(&node, u"loop");
    return self;
  }());
  // Following this reference reads loop, whose value refers to loop again. Only a limit on the
  // length of the chain ends the walk, and it is reported as an error.
  CRuleValue loop;
  loop.SetAttributeReference(&node, u"loop");
  EXPECT_EQ(ErrorOf([&] { loop.ConvertTo(CRuleValue::kNumber); }), "attribute reference chain too long");
}

TEST(RuleValueTest, AnnotatedPrintingShowsHexAndCharacter) {
  CAttrTreeNode node(u"mi");
  CRuleValue attribute;
  attribute.SetAttributeReference(&node, u"a");
  // In annotated mode 7 stays bare, while 10 and the negative number get their hex form, padded to
  // at least four digits. The character appears for 65 and 233, but not for the control codes 10
  // and 127 or for 256. 233 is 0xe9, whose character takes the two UTF-8 bytes C3 A9. Quotes
  // inside a string are printed unescaped.
  struct {
    CRuleValue value;
    const char* annotated;
    const char* plain;
  } cases[] = {
      {NumValue(65), "65 /* 0x0041, 'A' */", "65"},
      {NumValue(7), "7", "7"},
      {NumValue(10), "10 /* 0x000a */", "10"},
      {NumValue(-1), "-1 /* 0xffffffff */", "-1"},
      {NumValue(127), "127 /* 0x007f */", "127"},
      {NumValue(233), "233 /* 0x00e9, '\xC3\xA9' */", "233"},
      {NumValue(256), "256 /* 0x0100 */", "256"},
      {StrValue(u"a \"b\""), "\"a \"b\"\"", "\"a \"b\"\""},
      {BoolValue(true), "true", "true"},
      {CRuleValue(), "(none)", "(none)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.annotated);
    EXPECT_EQ(Printed(c.value), c.annotated);
    EXPECT_EQ(Printed(c.value, CRuleValue::kPlain), c.plain);
  }
  // Node texts contain serials, so they are checked outside the table of fixed literals.
  EXPECT_EQ(Printed(Node(&node)), "(node #" + Serial(&node) + ")");
  EXPECT_EQ(Printed(attribute), "(node #" + Serial(&node) + ").a");
}

TEST(RuleValueTest, ArithmeticWrapsAndGuardsTheTrappingCases) {
  enum EOp { kMul, kDiv, kMod, kAdd, kSub };
  // Division truncates toward zero: -7 / 2 is -3 and leaves -1, since -3 * 2 - 1 = -7. INT_MIN /
  // -1 would be 2147483648, which does not fit, so it wraps back to INT_MIN with remainder 0.
  // 65536 * 65536 is 2^32 and wraps to 0. Adding joins text as soon as one side is a string, so 1
  // + "2" is "12", whereas subtracting parses the string and "5" - 2 is 3.
  struct {
    CRuleValue a;
    EOp op;
    CRuleValue b;
    const char* expected;
  } cases[] = {
      {NumValue(-7), kDiv, NumValue(2), "-3"},
      {NumValue(-7), kMod, NumValue(2), "-1"},
      {NumValue(7), kMod, NumValue(0), "divide by zero"},
      {NumValue(7), kDiv, NumValue(0), "divide by zero"},
      {NumValue(INT_MIN), kDiv, NumValue(-1), "-2147483648"},
      {NumValue(INT_MIN), kMod, NumValue(-1), "0"},
      {NumValue(INT_MAX), kAdd, NumValue(1), "-2147483648"},
      {NumValue(INT_MIN), kSub, NumValue(1), "2147483647"},
      {NumValue(65536), kMul, NumValue(65536), "0"},
      {StrValue(u"a"), kAdd, BoolValue(true), "\"atrue\""},
      {NumValue(1), kAdd, StrValue(u"2"), "\"12\""},
      {StrValue(u"5"), kSub, NumValue(2), "3"},
      {StrValue(u"x"), kAdd, NumValue(1), "\"x1\""},
      {StrValue(u"6"), kMul, StrValue(u"7"), "42"},
      {BoolValue(true), kMul, NumValue(2), "can't convert boolean value true to number"},
      {CRuleValue(), kAdd, NumValue(1), "can't convert (none) value (none) to string"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    CRuleValue result;
    std::string error = ErrorOf([&] {
      switch (c.op) {
        case kMul: CRuleValue::MultiplyDivide(CRuleValue::kMultiply, c.a, c.b, result); break;
        case kDiv: CRuleValue::MultiplyDivide(CRuleValue::kDivide, c.a, c.b, result); break;
        case kMod: CRuleValue::MultiplyDivide(CRuleValue::kModulo, c.a, c.b, result); break;
        case kAdd: CRuleValue::Add(c.a, c.b, result); break;
        case kSub: CRuleValue::Subtract(c.a, c.b, result); break;
      }
    });
    // Plain mode keeps the hex annotation out, so 42 is compared as just "42".
    EXPECT_EQ(error == "(no error)" ? Printed(result, CRuleValue::kPlain) : error, c.expected);
  }
}

// The pointers a and c lead into the tree under root and are usable only while that tree is kept.
// The node other has no parent and serves as the non-sibling.
class RuleValueNodeTest : public ::testing::Test {
 protected:
  RuleValueNodeTest() : root(new CAttrTreeNode(u"r")) {
    // InsertChild without a position appends, so a, b and c get the indexes 0, 1 and 2 that the
    // offset tests count with.
    for (const char16_t* name : {u"a", u"b", u"c"}) root->InsertChild(new CAttrTreeNode(name));
    a = root->GetChild(0);
    c = root->GetChild(2);
  }
  std::unique_ptr<CAttrTreeNode> root;
  CAttrTreeNode* a;
  CAttrTreeNode* c;
  CAttrTreeNode other{u"x"};
};

TEST_F(RuleValueNodeTest, NodeOffsetsStepBetweenSiblings) {
  CRuleValue result;
  // Offset 0 is accepted even for a node without a parent; offset 1 on the same node is an error
  // further down.
  CRuleValue::Add(Node(root.get()), NumValue(0), result);
  EXPECT_EQ(result.GetNode(), root.get());
  CRuleValue::Add(Node(a), NumValue(2), result);
  EXPECT_EQ(result.GetNode(), c);
  CRuleValue::Subtract(Node(c), NumValue(1), result);
  EXPECT_EQ(result.GetNode(), root->GetChild(1));
  // Subtracting two siblings gives the distance between their indexes, here 2 - 0 = 2.
  CRuleValue::Subtract(Node(c), Node(a), result);
  EXPECT_EQ(result.GetInteger(), 2);
  // A node minus itself is 0 even when it has no parent that could give it an index.
  CRuleValue::Subtract(Node(&other), Node(&other), result);
  EXPECT_EQ(result.GetInteger(), 0);

  EXPECT_EQ(ErrorOf([&] { CRuleValue::Add(Node(root.get()), NumValue(1), result); }),
            "node offset 1 out-of-range, on node #" + Serial(root.get()) + " ('r')");
  EXPECT_EQ(ErrorOf([&] { CRuleValue::Subtract(Node(a), NumValue(2), result); }),
            "node offset -2 out-of-range, on node #" + Serial(a) + " ('a')");
  // The negated offset of the most negative number does not overflow.
  EXPECT_EQ(ErrorOf([&] { CRuleValue::Subtract(Node(a), NumValue(INT_MIN), result); }),
            "node offset 2147483648 out-of-range, on node #" + Serial(a) + " ('a')");
  EXPECT_EQ(ErrorOf([&] { CRuleValue::Subtract(Node(a), Node(&other), result); }),
            "nodes are not siblings, left node #" + Serial(a) + " ('a'), right node #" + Serial(&other) + " ('x')");
  // Operand order matters: a node plus a number is an offset, but a number plus a node takes the
  // string path, and a node has no string form.
  EXPECT_EQ(ErrorOf([&] { CRuleValue::Add(NumValue(1), Node(a), result); }),
            "can't convert node reference value (node #" + Serial(a) + ") to string");
}

TEST_F(RuleValueNodeTest, NodesCompareByTheirPlaceAmongSiblings) {
  CRuleValue result;
  CRuleValue::Compare(CRuleValue::kLess, Node(a), Node(c), result);
  EXPECT_TRUE(result.GetInteger());
  CRuleValue::Compare(CRuleValue::kLessEqual, Node(a), Node(a), result);
  EXPECT_TRUE(result.GetInteger());
  // Ordering needs a shared parent even when both sides are the same node, unlike subtraction,
  // which gives 0 there.
  EXPECT_EQ(ErrorOf([&] { CRuleValue::Compare(CRuleValue::kLessEqual, Node(root.get()), Node(root.get()), result); }),
            "nodes with different parents can't be compared, left node #" + Serial(root.get()) +
                " ('r'), \n  right node #" + Serial(root.get()) + " ('r')");
  // Compared as numbers, 10 >= 9 holds; as text "10" would sort before "9".
  CRuleValue::Compare(CRuleValue::kGreaterEqual, StrValue(u"10"), NumValue(9), result);
  EXPECT_TRUE(result.GetInteger());
}

TEST_F(RuleValueNodeTest, EqualityConvertsTheLowerKindUp) {
  // A string converts toward a boolean or a number, and a boolean toward a number, where true
  // against 5 then fails. Two empty values are not equal to each other, while an empty value
  // against a number is an error.
  struct {
    CRuleValue a;
    CRuleValue b;
    const char* expected;
  } cases[] = {
      {CRuleValue(), CRuleValue(), "false"},
      {StrValue(u"1"), BoolValue(true), "true"},
      {StrValue(u"abc"), StrValue(u"abc"), "true"},
      {StrValue(u"ABC"), StrValue(u"abc"), "false"},
      {BoolValue(true), NumValue(5), "can't convert boolean value true to number"},
      {StrValue(u"abc"), NumValue(5), "can't convert string value \"abc\" to number"},
      {NumValue(3), StrValue(u"3"), "true"},
      {Node(a), Node(a), "true"},
      {Node(a), Node(c), "false"},
      {CRuleValue(), NumValue(1), "can't convert (none) value (none) to number"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    CRuleValue equal;
    CRuleValue notEqual;
    std::string error = ErrorOf([&] {
      CRuleValue::Equals(c.a, c.b, equal);
      CRuleValue::NotEquals(c.a, c.b, notEqual);
    });
    if (error != "(no error)") {
      EXPECT_EQ(error, c.expected);
      continue;
    }
    EXPECT_EQ(Printed(equal), c.expected);
    // The two results must be opposites in every row without an error, also for two empty values,
    // where Equals gives false.
    EXPECT_NE(equal.GetInteger(), notEqual.GetInteger());
  }
}

TEST_F(RuleValueNodeTest, UnaryOperationsConvertTheirOperand) {
  CRuleValue result;
  CRuleValue::Not(StrValue(u"true"), result);
  EXPECT_EQ(Printed(result), "false");
  CRuleValue::Negate(StrValue(u"5"), result);
  EXPECT_EQ(result.GetInteger(), -5);
  // The positive counterpart 2147483648 does not fit in 32 bits, so negating INT_MIN gives INT_MIN
  // again.
  CRuleValue::Negate(NumValue(INT_MIN), result);
  EXPECT_EQ(result.GetInteger(), INT_MIN);
  CRuleValue::ToNumber(StrValue(u"7"), result);
  EXPECT_EQ(Printed(result), "7");
  CRuleValue::Parent(Node(c), result);
  EXPECT_EQ(result.GetNode(), root.get());
  EXPECT_EQ(ErrorOf([&] { CRuleValue::Parent(Node(root.get()), result); }),
            "node has no parent, on node #" + Serial(root.get()) + " ('r')");
  EXPECT_EQ(ErrorOf([&] { CRuleValue::Not(StrValue(u"x"), result); }), "can't convert string value \"x\" to boolean");
}

TEST(RuleValueTest, KindNamesAndNumberParsing) {
  EXPECT_EQ(U8(GetValueKindName(CRuleValue::kNodeRef)), "node reference");
  EXPECT_EQ(U8(GetValueKindName(CRuleValue::kAttrRef)), "(unknown)");
  // Leading zeros stay decimal, so "007" is 7, while "0x10" is refused. 4294967296 is exactly 2^32
  // and wraps to 0. Blanks and a second or trailing minus make the whole text invalid.
  struct {
    const char16_t* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {u"0", true, 0},      {u"-", true, 0},       {u"007", true, 7},          {u"-2147483648", true, INT_MIN},
      {u"4294967296", true, 0}, {u"", false, 0},   {u" 1", false, 0},          {u"0x10", false, 0},
      {u"1-", false, 0},    {u"--1", false, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(U8(c.text));
    // Starts at a value that no row expects, so a parse that reports success without writing n is
    // noticed.
    int32_t n = 12345;
    EXPECT_EQ(ParseRuleNumber(c.text, n), c.ok);
    if (c.ok) {
      EXPECT_EQ(n, c.value);
    }
  }
}

}  // namespace
}  // namespace Ulvo

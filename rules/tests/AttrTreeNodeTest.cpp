// rules/tests/AttrTreeNodeTest.cpp: attribute storage and inference, structure editing, name
// filters, dumps and very deep trees.

#include "rules/tree/AttrTreeNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/AttrNameFilter.h"
#include "rules/tree/RuleEngineTree.h"
#include "rules/values/RuleValue.h"

namespace Ulvo {
namespace {

using Test::CTestLog;
using Test::ErrorOf;
using Test::Serial;
using Test::U8;

// Exercises attribute nodes on small hand-built trees: how stored text is read back as typed
// values, how name filters choose attributes, and how children are inserted, wrapped, replaced and
// detached. The helpers flatten a value or a child list into one string, so a single comparison
// checks kind, content and order. Serial numbers are read from the live nodes when expected texts
// are built, since messages and dumps contain them. Nodes pass between the tree and the tests as
// raw pointers, and a test wraps what it gets back in a unique_ptr.
std::string ValueOf(const CAttrTreeNode& node, const char16_t* name) {
  CRuleValue value;
  if (!node.GetAttributeValue(name, value)) return "(absent)";
  CWString text;
  value.Print(text, CRuleValue::kPlain);
  return std::string(U8(GetValueKindName(value.GetKind()))) + " " + U8(text);
}

// Joins the names in child order with one blank between them, so a misplaced child shows up as a
// different string.
std::string ChildNames(const CAttrTreeNode& node) {
  std::string names;
  for (int i = 0; i < node.GetChildCount(); ++i) names += (i ? " " : "") + U8(node.GetChild(i)->GetName());
  return names;
}

// The row takes over the children created here, so the caller only has to keep the returned
// pointer.
std::unique_ptr<CAttrTreeNode> MakeRow(std::initializer_list<const char16_t*> names) {
  auto row = std::make_unique<CAttrTreeNode>(u"r");
  for (const char16_t* name : names) row->InsertChild(new CAttrTreeNode(name));
  return row;
}

// The kind comes from the stored text at reading time, not from the setter used. The string "12"
// comes back as a number, a lone dash as number 0, and a true flag as number 1, while a none value
// comes back as an empty string.
TEST(AttrTreeNodeTest, StoredTextIsReadBackByInference) {
  CAttrTreeNode node(u"mi");
  CAttrTreeNode target(u"t");
  CRuleValue value;
  node.SetStringAttribute(u"s12", u"12");
  value.SetBoolean(false);
  node.SetAttributeValue(u"bool", value);
  node.SetFlagAttribute(u"flag", true);
  node.SetStringAttribute(u"dash", u"-");
  node.SetStringAttribute(u"empty", u"");
  node.SetStringAttribute(u"text", u"007x");
  node.SetNodeAttribute(u"node", &target);
  node.SetNodeAttribute(u"ref", &target);
  // Appending text to a node reference leaves a mixed value that has no single kind, so it prints
  // as unknown, with the reference followed by ".size".
  node.AppendStringAttribute(u"ref", u"size");
  value.SetNone();
  node.SetAttributeValue(u"none", value);

  std::string t = Serial(&target);
  struct {
    const char16_t* name;
    std::string expected;
  } cases[] = {
      {u"s12", "number 12"},
      {u"bool", "boolean false"},
      {u"flag", "number 1"},
      {u"dash", "number 0"},
      {u"empty", "string \"\""},
      {u"text", "string \"007x\""},
      {u"node", "node reference (node #" + t + ")"},
      {u"ref", "(unknown) (node #" + t + ").size"},
      {u"none", "string \"\""},
      {u"missing", "(absent)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(U8(c.name));
    EXPECT_EQ(ValueOf(node, c.name), c.expected);
  }
  // The string getter returns the stored text itself, which for a boolean is the word "false".
  CWString stored;
  EXPECT_TRUE(node.GetStringAttribute(u"bool", stored));
  EXPECT_EQ(U8(stored), "false");
  EXPECT_EQ(U8(node.GetAttributeName(0)), "s12");
  // The index one past the last attribute gives null rather than an error.
  EXPECT_EQ(node.GetAttributeName(node.GetAttributeCount()), nullptr);
}

TEST(AttrTreeNodeTest, TypedGettersConvertAndWordTheirErrors) {
  CAttrTreeNode node(u"mi");
  node.SetStringAttribute(u"n", u"12");
  node.SetStringAttribute(u"word", u"yes");
  int32_t number = 5;
  // A missing attribute returns false and leaves the caller's variable alone, so 5 survives and
  // can serve as a default.
  EXPECT_FALSE(node.GetNumberAttribute(u"absent", number));
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(node.GetNumberAttribute(u"n", number));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(node.GetNumberAttributeOr(u"absent", 9), 9);
  // A default covers only a missing attribute. Text that is present but can't be converted still
  // throws, and the message names the attribute and the node.
  EXPECT_EQ(ErrorOf([&] { node.GetBooleanAttributeOr(u"word", false); }),
            "can't convert string value \"yes\" to boolean, while accessing attribute 'word', \n  on node #" +
                Serial(&node) + " ('mi')");
  // The entry with a null name ends the table, and the error text lists the names before it in
  // table order.
  const SAttrEnumEntry table[] = {{u"left", 1}, {u"right", 2}, {nullptr, 0}};
  node.SetStringAttribute(u"side", u"right");
  EXPECT_EQ(node.GetEnumAttribute(u"side", 0, table), 2);
  EXPECT_EQ(node.GetEnumAttribute(u"absent", 7, table), 7);
  EXPECT_EQ(ErrorOf([&] { node.GetEnumAttribute(u"word", 0, table); }),
            "while accessing attribute 'word', on node #" + Serial(&node) + " ('mi'), \n  allowed values = left, right");
  EXPECT_TRUE(node.NumberAttributeEquals(u"n", 12));
  // Comparing is milder than getting: "yes" is no number, yet the answer is false instead of an
  // exception.
  EXPECT_FALSE(node.NumberAttributeEquals(u"word", 0));
  // A missing attribute compares equal to empty text, so this call can't tell the two apart.
  EXPECT_TRUE(node.StringAttributeEquals(u"absent", u""));
}

TEST(AttrTreeNodeTest, NameFiltersSplitAtCommasAndBlanks) {
  struct {
    const char16_t* names;
    bool include;
    const char* listed;
    const char* passing;  // of the names a, b, c, d
  } cases[] = {
      {u"a,, b  c", true, "a b c", "a b c"},
      {u"a, b", true, "a b", "a b"},
      {u"", true, "", ""},
      {u"", false, "", "a b c d"},
      {u"b", false, "b", "a c d"},
      {nullptr, true, "", "a b c d"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.listed);
    // A null list and an empty one differ. Including from an empty list passes nothing, while a
    // null list passes all four names even with include set.
    CAttrNameFilter filter(c.names, c.include);
    std::string listed;
    for (const CWString& name : filter.GetNames()) listed += (listed.empty() ? "" : " ") + U8(name);
    EXPECT_EQ(listed, c.listed);
    std::string passing;
    for (const char16_t* name : {u"a", u"b", u"c", u"d"}) {
      if (filter.Passes(name)) passing += (passing.empty() ? "" : " ") + U8(name);
    }
    EXPECT_EQ(passing, c.passing);
  }
}

TEST(AttrTreeNodeTest, NameFiltersWithSharedNamesTestRecordsAsByText) {
  // A name too long for the shared table gets a record of its own name.
  const std::u16string longName(80, u'n');
  CAttrTreeNode node(u"n");
  // The long name is stored last, so its record is the one at index 3.
  for (const char16_t* name : {u"a", u"b", u"c", longName.c_str()}) node.SetStringAttribute(name, u"v");
  ASSERT_FALSE(node.GetAttribute(3)->HasSharedName());
  const std::u16string withLong = u"a " + longName;
  for (const char16_t* names : {u"a, b", u"", u"c,a", withLong.c_str()}) {
    for (bool include : {true, false}) {
      CAttrNameFilter filter(names, include);
      CAttrNameFilter shared(names, include);
      // Two filters with the same list are compared, one of them with its names shared beforehand.
      // Both must agree with the plain text test, whether or not the record's own name is shared.
      shared.ShareHeldNames();
      for (int i = 0; i < node.GetAttributeCount(); ++i) {
        const CAttrTreeAttribute& record = *node.GetAttribute(i);
        const bool expected = filter.Passes(record.GetName().View());
        EXPECT_EQ(filter.PassesRecordName(record.GetName(), record.HasSharedName()), expected) << U8(names) << i;
        EXPECT_EQ(shared.PassesRecordName(record.GetName(), record.HasSharedName()), expected) << U8(names) << i;
        // Turning the include flag round must reverse the answer for each record. This holds for
        // the empty list too, where passing nothing becomes passing everything.
        EXPECT_EQ(shared.WithInclude(!include).PassesRecordName(record.GetName(), record.HasSharedName()), !expected);
      }
    }
  }
}

TEST(AttrTreeNodeTest, NameFiltersHaveNoFixedLimit) {
  std::u16string names;
  // The letter repeats after 26 names and the run of x after 7, so there are only 182 different
  // names here. The expected 3001 entries therefore also show that duplicates are kept.
  for (int i = 0; i < 3000; ++i) names += u"name" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"_" +
                                          std::u16string(static_cast<size_t>(i % 7 + 1), u'x') + u", ";
  names += u"last";
  ASSERT_GT(names.size(), 10001u);
  CAttrNameFilter filter(names.c_str(), true);
  EXPECT_EQ(filter.GetNames().size(), 3001u);
  EXPECT_TRUE(filter.Passes(u"last"));
}

TEST(AttrTreeNodeTest, CheckDeleteCopyAndConcatenate) {
  CAttrTreeNode a(u"a");
  a.SetStringAttribute(u"x", u"1");
  a.SetStringAttribute(u"y", u"2");
  a.SetStringAttribute(u"z", u"3");
  CAttrTreeNode b(u"b");
  // With true the list names what to copy, and with false it names what to leave out. Thus b gets
  // x and y, while c gets y and z.
  EXPECT_TRUE(b.CopyAttributesNamed(a, u"x, y", true));
  EXPECT_EQ(ValueOf(b, u"z"), "(absent)");
  CAttrTreeNode c(u"c");
  EXPECT_TRUE(c.CopyAttributesNamed(a, u"x", false));
  EXPECT_EQ(ValueOf(c, u"x"), "(absent)");
  EXPECT_EQ(ValueOf(c, u"z"), "number 3");
  // Excluding nothing lets any attribute of a count, so a passes and a node without attributes
  // fails. Including from an empty list leaves nothing that could count.
  EXPECT_TRUE(a.CheckAttributes(u"", false));
  EXPECT_FALSE(a.CheckAttributes(u"", true));
  EXPECT_FALSE(CAttrTreeNode(u"e").CheckAttributes(u"", false));
  EXPECT_TRUE(c.DeleteAttributesNamed(u"y", true));
  // The first call removed y, so the second finds nothing to delete and returns false.
  EXPECT_FALSE(c.DeleteAttributesNamed(u"y", true));
  CAttrTreeNode one(u"one");
  one.SetStringAttribute(u"only", u"v");
  // A null list puts no limit on the deletion.
  EXPECT_TRUE(one.DeleteAttributes(nullptr));
  EXPECT_EQ(one.GetAttributeCount(), 0);

  CAttrTreeNode root(u"r");
  auto* first = new CAttrTreeNode(u"p");
  first->SetStringAttribute(u"t", u"a");
  first->InsertChild(new CAttrTreeNode(u"q"));
  first->GetChild(0)->SetStringAttribute(u"t", u"b");
  root.InsertChild(first);
  root.InsertChild(new CAttrTreeNode(u"s"));
  root.GetChild(1)->SetStringAttribute(u"t", u"c");
  CWString flat, deep;
  // The flat form reads only the direct children p and s, giving "ac". The deep form visits q
  // right after its parent p, so its "b" lands between them.
  root.ConcatChildAttributes(u"t", flat, false);
  root.ConcatChildAttributes(u"t", deep, true);
  EXPECT_EQ(U8(flat), "ac");
  EXPECT_EQ(U8(deep), "abc");
}

TEST(AttrTreeNodeTest, StructureEditing) {
  auto row = MakeRow({u"a", u"b", u"c", u"d"});
  CAttrTreeNode* b = row->GetChild(1);
  // A node without a parent is still its own sibling at offset 0, and its distance to itself is 0.
  // An offset beyond the last child gives null.
  EXPECT_EQ(row->GetSibling(0), row.get());
  EXPECT_EQ(row->GetChild(3)->GetSibling(1), nullptr);
  EXPECT_EQ(b->GetSibling(2)->GetName(), u"d");
  int32_t distance = 99;
  EXPECT_TRUE(row->GetSiblingDistance(row.get(), distance));
  EXPECT_EQ(distance, 0);
  EXPECT_EQ(row->FindChildByName(u"c", 1), 2);
  EXPECT_EQ(row->FindChildByName(u"a", 1), -1);
  // A start index equal to the child count is allowed and finds nothing. One step further throws,
  // as the test of refused edits shows with index 3 on two children.
  EXPECT_EQ(row->FindChildByName(u"a", 4), -1);

  // Both -1 and the current child count append, so e and then f go to the end, while index 0 puts
  // g in front.
  row->InsertChild(new CAttrTreeNode(u"e"), -1);
  row->InsertChild(new CAttrTreeNode(u"f"), row->GetChildCount());
  row->InsertChild(new CAttrTreeNode(u"g"), 0);
  EXPECT_EQ(ChildNames(*row), "g a b c d e f");

  auto* w = new CAttrTreeNode(u"w");
  // Takes the three children from index 1 and puts w in their place, so the row shrinks from seven
  // children to five. Unwrapping w later restores the same order and parents.
  row->WrapChildren(w, 1, 3);
  EXPECT_EQ(ChildNames(*row), "g w d e f");
  EXPECT_EQ(ChildNames(*w), "a b c");
  EXPECT_EQ(b->GetParent(), w);
  EXPECT_TRUE(row->UnwrapChild(w));
  EXPECT_EQ(ChildNames(*row), "g a b c d e f");
  EXPECT_EQ(b->GetParent(), row.get());

  // The replaced node comes back without a parent, and the caller must own it from then on.
  std::unique_ptr<CAttrTreeNode> old(row->ReplaceChild(0, new CAttrTreeNode(u"h")));
  EXPECT_EQ(old->GetName(), u"g");
  EXPECT_EQ(old->GetParent(), nullptr);
  // An index out of range returns null and does not take the node, so it still belongs to the
  // unique_ptr.
  EXPECT_EQ(row->ReplaceChild(99, old.get()), nullptr);
  // After the replacement the row is h a b c d e f, so index 6 is f.
  std::unique_ptr<CAttrTreeNode> detached(row->GetChild(6)->Detach());
  EXPECT_EQ(ChildNames(*row), "h a b c d e");
  EXPECT_EQ(detached->GetIndex(), -1);
}

TEST(AttrTreeNodeTest, EditsAlongALongChildListReadAsOnAPlainList) {
  // Edits that move the place of the last edit both ways, far and near, as rewriting does.
  enum EEdit { kWrap, kUnwrap, kInsert, kDetach, kReplace };
  // The row goes from 64 children to 62, 59 and 60 in the first three steps. The first unwrap at
  // index 10 then meets a plain childless node, because the empty wrapper at 2 pushed the others
  // along, so the row drops to 59. It ends with 48. A changed step must keep its index and count
  // within the row at that point.
  const struct {
    EEdit edit;
    int at;
    int count;
  } steps[] = {
      {kWrap, 10, 3}, {kWrap, 11, 4}, {kWrap, 2, 0},     {kUnwrap, 10, 0}, {kInsert, 0, 0}, {kDetach, 40, 0},
      {kWrap, 0, 30}, {kUnwrap, 0, 0}, {kReplace, 55, 0}, {kInsert, 5, 0}, {kWrap, 45, 12}, {kDetach, 0, 0},
  };
  auto row = std::make_unique<CAttrTreeNode>(u"r");
  std::vector<CAttrTreeNode*> plain;
  for (int i = 0; i < 64; ++i) {
    plain.push_back(new CAttrTreeNode(u"c"));
    row->InsertChild(plain.back());
  }
  // Detached and replaced nodes belong to the test, and this list frees them at its end.
  std::vector<std::unique_ptr<CAttrTreeNode>> removed;
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "edit " << static_cast<int>(step.edit) << " at " << step.at);
    // Valid only until the vector next changes size, so the cases below compute the position
    // afresh after an erase.
    const auto at = plain.begin() + step.at;
    switch (step.edit) {
      case kWrap: {
        auto* wrapper = new CAttrTreeNode(u"w");
        row->WrapChildren(wrapper, step.at, step.count);
        // Copied before the erase, because the wrapper must hold exactly these nodes in this
        // order.
        std::vector<CAttrTreeNode*> inner(at, at + step.count);
        ASSERT_EQ(wrapper->GetChildCount(), step.count);
        for (int i = 0; i < step.count; ++i) EXPECT_EQ(wrapper->GetChild(i), inner[static_cast<size_t>(i)]);
        plain.erase(at, at + step.count);
        plain.insert(plain.begin() + step.at, wrapper);
        break;
      }
      case kUnwrap: {
        CAttrTreeNode* wrapper = *at;
        // The children are noted before UnwrapChild moves them into the row, where they must take
        // the wrapper's place in the same order.
        std::vector<CAttrTreeNode*> inner;
        for (int i = 0; i < wrapper->GetChildCount(); ++i) inner.push_back(wrapper->GetChild(i));
        ASSERT_TRUE(row->UnwrapChild(wrapper));
        plain.erase(at);
        plain.insert(plain.begin() + step.at, inner.begin(), inner.end());
        break;
      }
      case kInsert:
        plain.insert(at, new CAttrTreeNode(u"i"));
        // The insert may have moved the vector's storage, so the new node is read back by index
        // and not through the iterator.
        row->InsertChild(plain[static_cast<size_t>(step.at)], step.at);
        break;
      case kDetach:
        removed.emplace_back(row->GetChild(step.at)->Detach());
        plain.erase(at);
        break;
      case kReplace:
        *at = new CAttrTreeNode(u"n");
        removed.emplace_back(row->ReplaceChild(step.at, *at));
        break;
    }
    // Sizes must match before the loop, which indexes the vector by the row's child count. Parent
    // and index of each child are checked after each step, so a stale index shows at the edit that
    // caused it.
    ASSERT_EQ(row->GetChildCount(), static_cast<int>(plain.size()));
    for (int i = 0; i < row->GetChildCount(); ++i) {
      ASSERT_EQ(row->GetChild(i), plain[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(plain[static_cast<size_t>(i)]->GetParent(), row.get());
      EXPECT_EQ(plain[static_cast<size_t>(i)]->GetIndex(), i);
    }
  }
}

// The unique_ptr keeps owning the new node through the failed wraps, so a refused edit must not
// take it.
TEST(AttrTreeNodeTest, EditsThatWouldCorruptTheTreeThrowAndChangeNothing) {
  auto row = MakeRow({u"a", u"b"});
  CAttrTreeNode* a = row->GetChild(0);
  std::string r = Serial(row.get());
  auto fresh = std::make_unique<CAttrTreeNode>(u"w");
  // Index 1 plus 2 children reaches 3, past the two that exist.
  EXPECT_EQ(ErrorOf([&] { row->WrapChildren(fresh.get(), 1, 2); }),
            "can't wrap 2 children at index 1, on node #" + r + " ('r')");
  EXPECT_EQ(ErrorOf([&] { row->WrapChildren(fresh.get(), -1, 1); }),
            "can't wrap 1 children at index -1, on node #" + r + " ('r')");
  EXPECT_EQ(ErrorOf([&] { row->FindChildByName(u"a", 3); }), "child index 3 out-of-range, on node #" + r + " ('r')");
  EXPECT_EQ(ErrorOf([&] { row->InsertChild(a); }),
            "node #" + Serial(a) + " ('a') already has a parent, into node #" + r + " ('r')");
  // Inserting an ancestor below its own child would close a loop, as would inserting a node into
  // itself. Both get the same message.
  EXPECT_EQ(ErrorOf([&] { a->InsertChild(row.get()); }),
            "can't insert a node into its own subtree, into node #" + Serial(a) + " ('a')");
  EXPECT_EQ(ErrorOf([&] { row->InsertChild(row.get()); }),
            "can't insert a node into its own subtree, into node #" + r + " ('r')");
  EXPECT_EQ(ChildNames(*row), "a b");
  // An empty range wraps nothing and still places the node.
  row->WrapChildren(fresh.release(), 2, 0);
  EXPECT_EQ(ChildNames(*row), "a b w");
}

TEST(AttrTreeNodeTest, CloneCopiesAttributesAndSharesNodeReferences) {
  auto row = MakeRow({u"a", u"b"});
  CAttrTreeNode target(u"t");
  row->SetNodeAttribute(u"ref", &target);
  row->GetChild(1)->SetStringAttribute(u"x", u"text");
  std::unique_ptr<CAttrTreeNode> copy(row->Clone(true));
  EXPECT_NE(copy->GetSerial(), row->GetSerial());
  EXPECT_EQ(ChildNames(*copy), "a b");
  EXPECT_EQ(ValueOf(*copy->GetChild(1), u"x"), "string \"text\"");
  // The reference leads out of the copied tree, so the clone points at the same target and not at
  // a copy of it.
  CAttrTreeNode* ref = nullptr;
  EXPECT_TRUE(copy->GetNodeAttribute(u"ref", ref));
  EXPECT_EQ(ref, &target);
  // Serial numbers of a deep copy follow pre-order.
  EXPECT_EQ(copy->GetChild(0)->GetSerial(), copy->GetSerial() + 1);
  // A shallow clone leaves the children behind.
  std::unique_ptr<CAttrTreeNode> shallow(row->Clone(false));
  EXPECT_EQ(shallow->GetChildCount(), 0);
}

// Backquotes appear for a leading underscore and for characters such as a dash, a blank or a
// number sign. An underscore inside a name, a leading digit and the empty name print as they are.
TEST(AttrTreeNodeTest, NodeNamesPrintInIdentifierForm) {
  struct {
    const char16_t* name;
    const char* printed;
  } cases[] = {
      {u"mi", "mi"}, {u"m1", "m1"}, {u"a_b", "a_b"}, {u"_x", "`_x`"}, {u"#Root", "`#Root`"},
      {u"a-b", "`a-b`"}, {u"a b", "`a b`"}, {u"", ""}, {u"1a", "1a"},
  };
  for (auto& c : cases) {
    CWString text;
    QuoteNodeName(c.name, text);
    EXPECT_EQ(U8(text), c.printed);
  }
}

// Mode 0 prints names and nesting only, mode 1 adds attributes, and mode 2 adds serial numbers and
// a comment on numeric values. There, 65 is also shown as 0x0041 and 'A'.
TEST(AttrTreeNodeTest, DumpsInTheThreeModes) {
  CAttrTreeNode parent(u"math");
  auto* mrow = new CAttrTreeNode(u"mrow");
  parent.InsertChild(mrow);
  mrow->SetStringAttribute(u"dfs", u"65");
  mrow->InsertChild(new CAttrTreeNode(u"mi"));
  std::string m = Serial(mrow);
  std::string i = Serial(mrow->GetChild(0));
  struct {
    int mode;
    std::string expected;
  } cases[] = {
      {2, "mrow /* node = " + m + ", parent = " + Serial(&parent) + " */ {\n\tdfs = 65 /* 0x0041, 'A' */\n\t\n"
          "\tmi /* node = " + i + ", parent = " + m + " */\n}\n"},
      {1, "mrow {\n\tdfs = 65\n\t\n\tmi\n}\n"},
      {0, "mrow {\n\tmi\n}\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CTestLog log;
    mrow->DumpSubtree(log.Stream(), c.mode);
    EXPECT_EQ(log.Text(), c.expected);
  }
  // A node without children prints no braces in mode 0. Dump adds a titled block around the
  // subtree and shows parent 0 for a node that has none, and printing an absent attribute gives
  // "(unknown)".
  CAttrTreeNode leaf(u"mo");
  leaf.SetStringAttribute(u"form", u"infix");
  CTestLog log;
  leaf.DumpSubtree(log.Stream(), 0);
  leaf.Dump(u"tree", log.Stream(), 2);
  leaf.PrintAttributeValue(log.Stream(), 1, u"absent");
  EXPECT_EQ(log.Text(), "mo\ntree {\n\tmo /* node = " + Serial(&leaf) +
                            ", parent = 0 */ {\n\t\tform = \"infix\"\n\t}\n} // tree\n\n(unknown)");
}

TEST(AttrTreeNodeTest, AChainAHundredThousandDeepDumpsClonesAndDeletes) {
  constexpr int kDepth = 100000;
  // Built from the bottom up, so that each insert is cheap.
  std::unique_ptr<CAttrTreeNode> top(new CAttrTreeNode(u"leaf"));
  for (int i = 1; i < kDepth; ++i) {
    auto* parent = new CAttrTreeNode(u"n");
    parent->InsertChild(top.release());
    top.reset(parent);
  }
  std::unique_ptr<CAttrTreeNode> copy(top->Clone(true));
  int depth = 1;
  // The chain has one child per node, so following the first child and counting from 1 must reach
  // the full depth.
  for (CAttrTreeNode* node = copy.get(); node->GetChildCount(); node = node->GetChild(0)) ++depth;
  EXPECT_EQ(depth, kDepth);
  CTestLog log;
  copy->DumpSubtree(log.Stream(), 0);
  std::string text = log.Text();
  // The dump cuts off deep levels with a note, but must still close the braces it opened and bring
  // the indent back to 0.
  EXPECT_NE(text.find("(deeper nodes not shown)\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "}\n");
  EXPECT_EQ(log.Stream().GetIndentLevel(), 0);
  CWString all;
  copy->ConcatChildAttributes(u"none", all, true);
  // Deleting the two chains here makes their release part of the test, since a delete that
  // recursed per level could exhaust the call stack.
  copy.reset();
  top.reset();
}

// A root with an ordinary name is itself the top node. Under "#Root" the math child is, and an
// empty "#Root" has none.
TEST(AttrTreeNodeTest, TreeHoldersFindTheTopNode) {
  CRuleEngineTree plain(new CAttrTreeNode(u"math"));
  EXPECT_EQ(plain.GetTopNode(), plain.GetRoot());
  CRuleEngineTree empty(new CAttrTreeNode(u"#Root"));
  EXPECT_EQ(empty.GetTopNode(), nullptr);
  auto* root = new CAttrTreeNode(u"#Root");
  root->InsertChild(new CAttrTreeNode(u"math"));
  root->InsertChild(new CAttrTreeNode(u"#ExtensionData"));
  CRuleEngineTree tree(root);
  EXPECT_EQ(tree.GetTopNode()->GetName(), u"math");
  // Counting starts after the math child here, so the extension node has index 0.
  EXPECT_EQ(root->GetTopLevelNode(0)->GetName(), u"#ExtensionData");
  EXPECT_EQ(root->GetTopLevelNode(1), nullptr);
  EXPECT_EQ(tree.GetTopNode()->GetTopLevelNode(0), nullptr);
  CRuleEngineTree moved(std::move(tree));
  EXPECT_EQ(moved.GetRoot(), root);
  // The moved-from holder must give up ownership, or both holders would delete the same root.
  EXPECT_FALSE(tree.OwnsRoot());
}

}  // namespace
}  // namespace Ulvo

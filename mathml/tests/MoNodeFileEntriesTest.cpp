// Tests of what the renderer's operator dictionary file tells an mo: an entry answers only the
// properties its line gave, with result 4; the rest fall through to the operator's record.

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/OpDictFileTable.h"
#include "mathml/tests/TreeTestSupport.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Ulvo;
using namespace TreeTesting;

// A null value becomes "(null)", so a lookup that finds nothing shows up as a text mismatch
// instead of a null dereference.
std::string Text(const CAttrValue* value) {
  if (value == nullptr) return "(null)";
  CWString text;
  value->ToText(text);
  return Narrow(text.View());
}

// Passing -1 leaves that side unset, which is different from a zero distance: Spacing(0.22, -1)
// answers lspace with 0.22em, while rspace falls through to the operator's record.
COpDictFileEntry Spacing(double left, double right) {
  COpDictFileEntry entry;
  if (left > -1) (void)entry.lspace.SetDistance(left, &CDistanceUnit::kEm);
  if (right > -1) (void)entry.rspace.SetDistance(right, &CDistanceUnit::kEm);
  return entry;
}

// Builds math > mrow > "(" y "-" z, so the first mo stands in prefix position and the second
// between two operands, in infix position. The tests swap operators into these two places.
class MoFileEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    COpDictFileEntry paren;
    // Zero is a given answer, false, and not a missing one; fields left untouched, such as
    // symmetric here, fall through to the record.
    paren.stretchy = 0;
    paren.fence2 = 0;
    paren.linebreakop = 1;
    ASSERT_EQ(paren.stretchby.Parse(u"scaling"), kAttrValid);
    paren.scaleratiopct = 90;
    // Prefix entries are keyed by "_pre_" plus the operator text, infix entries by the bare text.
    // The "(" in the infix place therefore finds nothing here.
    table->Insert(u"_pre_(", paren);
    COpDictFileEntry sum = Spacing(0.22, -1);
    sum.movablelimits = 0;
    // With both fence fields given, fence decides and the lookup yields true; the parenthesis sets
    // fence2 alone and yields false.
    sum.fence = 1;
    sum.fence2 = 0;
    table->Insert(u"_pre_\u2211", sum);
    table->Insert(u"_pre_default", Spacing(0.5, 0.6));
    table->Insert(u"default", Spacing(0.1, -1));
    // An entry without any property still counts as found, so "x" does not pick up the 0.1em of
    // "default".
    table->Insert(u"x", COpDictFileEntry());

    root = std::make_unique<CMainMathMLNode>(&TagKw::Math, CAttributeCollection(), table, nullptr);
    CMathNode* math = Add(root.get(), new CMathNode(0));
    CMrowNode* row = Add(math, new CMrowNode(0));
    prefix = Add(row, new CMoNode(u"(", 0));
    Add(row, new CMiNode(u"y", 0));
    infix = Add(row, new CMoNode(u"-", 0));
    Add(row, new CMiNode(u"z", 0));
  }

  // A new mo with `text` in the prefix or the infix place (an mo keeps the record it found).
  CMoNode* Place(bool atPrefix, const char16_t* text) {
    // A reference to the member, so the assignment below also updates the fixture's pointer for
    // later calls.
    CMoNode*& slot = atPrefix ? prefix : infix;
    CMoNode* fresh = new CMoNode(text, 0);
    // The replaced mo comes back from ReplaceChild and is deleted here; until the next line, slot
    // still points to it.
    delete slot->GetParent()->ReplaceChild(slot, fresh);
    slot = fresh;
    return fresh;
  }
  // Puts a fresh mo in place for every lookup, so no case sees the record found for an earlier
  // operator.
  int32_t Lookup(bool atPrefix, const char16_t* text, const CAttrKeyword* keyword, const CAttrValue*& value) {
    return Place(atPrefix, text)->LookupAttribute(keyword, value);
  }

  std::shared_ptr<COpDictFileTable> table = std::make_shared<COpDictFileTable>();
  std::unique_ptr<CMainMathMLNode> root;
  // These point to nodes owned by the tree and dangle once root is reset.
  CMoNode* prefix = nullptr;
  CMoNode* infix = nullptr;
};

TEST_F(MoFileEntryTest, AnEntryAnswersWhatItsLineGaveAndNothingElse) {
  struct SCase {
    bool atPrefix;
    const char16_t* text;
    const CAttrKeyword* keyword;
    int32_t result;
    std::string value;
  };
  const SCase cases[] = {
      {true, u"(", &AttrKw::Stretchy, 4, "false"},    // the record says true
      {false, u"(", &AttrKw::Stretchy, 5, "true"},    // no infix entry
      {true, u"(", &AttrKw::Fence, 4, "false"},       // fence=false alone
      {true, u"(", &AttrKw::QxiLinebreakop, 4, "true"},
      {true, u"(", &AttrKw::QxiStretchby, 4, "scaling"},
      {true, u"(", &AttrKw::QxiStretchsizing, 5, "exact"},
      {true, u"(", &AttrKw::QxiScaleratiopct, 4, "90"},
      {true, u"(", &AttrKw::Symmetric, 5, "true"},
      {true, u"(", &AttrKw::LspaceMo, 5, "3px"},     // the entry exists: no default entry
      {true, u"\u2211", &AttrKw::LspaceMo, 4, "0.22em"},
      {true, u"\u2211", &AttrKw::Rspace, 5, "3px"},
      {true, u"\u2211", &AttrKw::Moveablelimits, 4, "false"},
      {true, u"\u2211", &AttrKw::Movablelimits, 4, "false"},
      {true, u"\u2211", &AttrKw::Fence, 4, "true"},  // fence=true and fence=false
      {true, u"\u2211", &AttrKw::Largeop, 5, "true"},
      {true, u"+", &AttrKw::LspaceMo, 4, "0.5em"},    // the prefix form's default entry
      {true, u"+", &AttrKw::Rspace, 4, "0.6em"},
      {true, u"+", &AttrKw::Stretchy, 5, "false"},    // default entries give spacing only
      {false, u"-", &AttrKw::LspaceMo, 4, "0.1em"},   // the infix default entry: "default"
      {false, u"-", &AttrKw::Rspace, 5, "3px"},
      {false, u"x", &AttrKw::LspaceMo, 5, "3px"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.text) + " " + Narrow(c.keyword->GetName()));
    // Starts at null for each case, so a value left from the previous case cannot satisfy the
    // check.
    const CAttrValue* value = nullptr;
    EXPECT_EQ(Lookup(c.atPrefix, c.text, c.keyword, value), c.result);
    EXPECT_EQ(Text(value), c.value);
  }
}

TEST_F(MoFileEntryTest, ValuesInTheTreeComeBeforeTheFile) {
  CMoNode* mo = Place(true, u"(");
  // The file entry for "(" says stretchy is false, so reading true proves that the mo's own
  // attribute won.
  ASSERT_TRUE(mo->SetAttributeFromText(&AttrKw::Stretchy, u"true"));
  const CAttrValue* value = nullptr;
  EXPECT_EQ(mo->LookupAttribute(&AttrKw::Stretchy, value), CMathMLNode::kOwnValue);
  EXPECT_EQ(Text(value), "true");
}

TEST_F(MoFileEntryTest, TheEitherLookupReadsTheEntryForTheFirstKeyword) {
  int32_t which = 0;
  const CAttrValue* value = nullptr;
  Place(true, u"\u2211");
  // The answer is reported as which = 1, the first keyword, although the second names the same
  // limits property.
  EXPECT_EQ(prefix->LookupEitherAttribute(&AttrKw::Movablelimits, &AttrKw::Moveablelimits, which, value),
            CMathMLNode::kRootValue);
  EXPECT_EQ(which, 1);
  EXPECT_EQ(Text(value), "false");
  // The second keyword may be null, which makes this a lookup of a single attribute.
  EXPECT_EQ(prefix->LookupEitherAttribute(&AttrKw::LspaceMo, nullptr, which, value), CMathMLNode::kRootValue);
  EXPECT_EQ(Text(value), "0.22em");
  Place(true, u"(");
  EXPECT_EQ(prefix->LookupEitherAttribute(&AttrKw::Fence, nullptr, which, value), CMathMLNode::kRootValue);
  EXPECT_EQ(Text(value), "false");
  // The entry's "qxi:" answers are for LookupAttribute only.
  EXPECT_EQ(prefix->LookupEitherAttribute(&AttrKw::QxiLinebreakop, nullptr, which, value),
            CMathMLNode::kDefaultValue);
  // Compares pointers: the result is the keyword's own default object, although the entry for "("
  // gave linebreakop.
  EXPECT_EQ(value, AttrKw::QxiLinebreakop.GetDefault());
  Place(true, u"+");
  // "+" has no prefix entry of its own, so its rspace comes from "_pre_default".
  EXPECT_EQ(prefix->LookupEitherAttribute(&AttrKw::Rspace, nullptr, which, value), CMathMLNode::kRootValue);
  EXPECT_EQ(Text(value), "0.6em");
}

TEST_F(MoFileEntryTest, TheRootSharesTheTable) {
  EXPECT_EQ(root->GetFileEntries(), table.get());
  // A weak pointer observes the table without keeping it alive, so expiry shows exactly when the
  // last owner lets go.
  std::weak_ptr<COpDictFileTable> watch = table;
  // Drops the fixture's share, leaving the tree as the remaining owner; resetting root then has to
  // free the table.
  table.reset();
  EXPECT_FALSE(watch.expired());
  root.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace

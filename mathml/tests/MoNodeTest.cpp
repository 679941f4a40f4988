// Tests of the mo node: its form from its place in the tree, the operator record it keeps, and
// the operator attributes answered by the record and the fixed values.

#include "mathml/tree/MoNode.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/tests/MathTreeTestSupport.h"
#include "mathml/tests/TreeTestSupport.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Ulvo;
using namespace TreeTesting;

class MoTest : public ::testing::Test {
 protected:
  // A row under the math node; the letters make its children: o mo, i mi, s mspace, b an msub
  // with an mo as base. Answers the mo children and msub bases in order.
  std::vector<CMoNode*> MakeRow(const char* children) {
    math = Add(root.get(), new CMathNode(0));
    row = Add(math, new CMrowNode(0));
    std::vector<CMoNode*> mos;
    for (const char* k = children; *k != 0; ++k) {
      switch (*k) {
        case 'o': mos.push_back(Add(row, new CMoNode(u"(", 0))); break;
        case 'i': Add(row, new CMiNode(u"x", 0)); break;
        case 's': Add(row, new CMspaceNode(0)); break;
        default: {
          CMsubNode* sub = Add(row, new CMsubNode(0));
          mos.push_back(Add(sub, new CMoNode(u"(", 0)));
          Add(sub, new CMnNode(u"2", 0));
        }
      }
    }
    return mos;
  }

  std::unique_ptr<CMainMathMLNode> root = MakeRoot();
  CMathNode* math = nullptr;
  CMrowNode* row = nullptr;
};

TEST_F(MoTest, TheFormFollowsThePlaceInTheRow) {
  struct SCase {
    const char* children;
    std::vector<EOpForm> forms;
  };
  constexpr EOpForm pre = EOpForm::kPrefix, in = EOpForm::kInfix, post = EOpForm::kPostfix;
  const SCase cases[] = {
      {"oio", {pre, post}},
      {"ioooi", {in, in, in}},
      {"o", {in}},
      {"sos", {in}},
      {"bi", {pre}},
      {"ib", {post}},
      {"soi", {pre}},
      {"ios", {post}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.children);
    std::vector<CMoNode*> mos = MakeRow(c.children);
    ASSERT_EQ(mos.size(), c.forms.size());
    for (size_t i = 0; i < mos.size(); ++i) EXPECT_EQ(mos[i]->GetForm(), c.forms[i]);
    delete math;
  }
}

TEST_F(MoTest, AScriptOperatorIsNotPartOfItsBasesOperator) {
  MakeRow("i");
  CMsubNode* sub = Add(row, new CMsubNode(0));
  Add(sub, new CMoNode(u"\u2211", 0));
  CMoNode* script = Add(sub, new CMoNode(u"+", 0));
  // The script's container is the msub, where it stands last.
  EXPECT_EQ(script->GetForm(), EOpForm::kPostfix);
}

TEST_F(MoTest, AnOwnFormWinsAndAnInheritedOneIsIgnored) {
  std::vector<CMoNode*> mos = MakeRow("oio");
  ASSERT_TRUE(mos[0]->SetAttributeFromText(&AttrKw::Form, u"postfix"));
  EXPECT_EQ(mos[0]->GetForm(), EOpForm::kPostfix);
  ASSERT_TRUE(mos[1]->SetAttributeFromText(&AttrKw::Form, u"infix"));
  EXPECT_EQ(mos[1]->GetForm(), EOpForm::kInfix);
  ASSERT_TRUE(row->SetAttributeFromText(&AttrKw::Form, u"prefix"));
  ASSERT_TRUE(math->SetAttributeFromText(&AttrKw::Form, u"prefix"));
  EXPECT_EQ(mos[1]->GetForm(), EOpForm::kInfix);
  CMoNode lone(u"+", 0);
  EXPECT_EQ(lone.GetForm(), EOpForm::kInfix);
}

TEST_F(MoTest, TheRecordIsFoundOnceAndKept) {
  // A plus before an operand has its prefix record; after the row it has the infix one.
  math = Add(root.get(), new CMathNode(0));
  row = Add(math, new CMrowNode(0));
  CMoNode* moved = Add(row, new CMoNode(u"+", 0));
  Add(row, new CMiNode(u"x", 0));
  const COpKeyword* prefix = kMathMLOpDictionary.Find(u"_pre_+");
  const COpKeyword* infix = kMathMLOpDictionary.Find(u"+");
  ASSERT_NE(prefix, infix);
  EXPECT_EQ(&moved->GetOperatorEntry(), prefix);
  // Moving the mo does not change the kept record, nor does copying it; looking again does.
  math->InsertBefore(moved, nullptr);
  EXPECT_EQ(moved->GetForm(), EOpForm::kPostfix);
  EXPECT_EQ(&moved->GetOperatorEntry(), prefix);
  CMoNode copy(*moved);
  EXPECT_EQ(&copy.GetOperatorEntry(), prefix);
  EXPECT_EQ(&moved->FindOperatorEntry(), infix);
  EXPECT_EQ(&moved->GetOperatorEntry(), infix);

  CMoNode unknown(u"qqq", 0);
  EXPECT_EQ(&unknown.FindOperatorEntry(), &CMathMLOpDictionary::GetDefaultRecord());
}

TEST_F(MoTest, AnOperatorReadFromTextKeepsTheRecordOfItsPlaceInTheFinishedRow) {
  // While a row is read, each mo stands last in it for a moment; its record is of the form of
  // its place once the row is whole. The letters name the forms of the mo elements in order.
  const char* const cases[][2] = {
      {"<mrow><mo>+</mo><mi>x</mi></mrow>", "p"},
      {"<mrow><mo>&#x2212;</mo><mi>x</mi><mo>+</mo><mi>y</mi></mrow>", "pi"},
      {"<mrow><mi>n</mi><mo>!</mo></mrow>", "f"},
      {"<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", "pf"},
      {"<msub><mo>+</mo><mi>x</mi></msub><mi>y</mi>", "p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    CMathMLBuildResult built = MathTreeTesting::Build(std::string("<math>") + c[0] + "</math>");
    ASSERT_NE(built.root, nullptr);
    std::vector<const CMoNode*> mos;
    std::vector<const CMathMLNode*> pending{built.root.get()};
    while (!pending.empty()) {
      const CMathMLNode* node = pending.back();
      pending.pop_back();
      if (const auto* mo = dynamic_cast<const CMoNode*>(node)) mos.push_back(mo);
      std::vector<const CMathMLNode*> children;
      for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) children.push_back(child);
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    const std::string forms = c[1];
    ASSERT_EQ(mos.size(), forms.size());
    for (size_t i = 0; i < mos.size(); ++i) {
      const EOpForm form = forms[i] == 'p' ? EOpForm::kPrefix : forms[i] == 'f' ? EOpForm::kPostfix : EOpForm::kInfix;
      EXPECT_EQ(mos[i]->GetForm(), form) << i;
      EXPECT_EQ(&mos[i]->GetOperatorEntry(), &kMathMLOpDictionary.Find(form, mos[i]->GetOperatorText().View())) << i;
    }
  }
}

TEST_F(MoTest, AnOverlayOrAnAsciiSpellingNamesAnotherOperatorInTheTextAndRecord) {
  // The mos of a row, written as texts; the operator text each names, and the record it has
  // (empty: not asked).
  struct SCase {
    std::vector<std::u16string> written;
    std::vector<std::u16string> texts;
    std::vector<std::u16string> records;
  };
  const SCase cases[] = {
      {{u"\u2261\u0338"}, {u"\u2262"}, {u"\u2262"}},
      {{u"=\u0338"}, {u"\u2260"}, {u"\u2260"}},
      {{u"\u2208\u0338"}, {u"\u2209"}, {u"\u2209"}},
      // No character of its own (the fonts' private one is none): the record of ≪.
      {{u"\u226A\u0338"}, {u"\u226A\u0338"}, {u"\u226A"}},
      // The overlay in an mo of its own after the operator.
      {{u"\u2261", u"\u0338"}, {u"\u2262", u""}, {u"\u2262", u""}},
      {{u"\u226A", u"\u0338"}, {u"\u226A\u0338", u""}, {u"\u226A", u""}},
      // Alone, or after another overlay, it negates nothing.
      {{u"\u0338"}, {u"\u0338"}, {u""}},
      {{u"\u0338", u"\u0338"}, {u"\u0338", u"\u0338"}, {u"", u""}},
      {{u"\u2261\uFE0E"}, {u"\u2261"}, {u"\u2261"}},
      // What shows nothing after it is no part of the operator, as RowBars reads a bar too.
      {{u"|\u200B"}, {u"|"}, {u"|"}},
      {{u"=\u2060\uFE00"}, {u"="}, {u"="}},
      {{u"\u200B"}, {u"\u200B"}, {u""}},
      {{u"\u02C9"}, {u"\u00AF"}, {u""}},
      // Two ASCII characters that spell one operator name it.
      {{u"!="}, {u"\u2260"}, {u"\u2260"}},
      {{u"<="}, {u"\u2264"}, {u"\u2264"}},
      {{u"->"}, {u"\u2192"}, {u"\u2192"}},
      {{u"+-"}, {u"\u00B1"}, {u"\u00B1"}},
      {{u"=!"}, {u"=!"}, {u""}},
      {{u"<=="}, {u"<=="}, {u""}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.written.size() << " mo, the first " << Narrow(c.written[0]));
    math = Add(root.get(), new CMathNode(0));
    row = Add(math, new CMrowNode(0));
    Add(row, new CMiNode(u"a", 0));
    std::vector<CMoNode*> mos;
    for (const std::u16string& text : c.written) mos.push_back(Add(row, new CMoNode(text.c_str(), 0)));
    Add(row, new CMnNode(u"0", 0));
    for (size_t i = 0; i < mos.size(); ++i) {
      EXPECT_EQ(mos[i]->GetOperatorText().View(), c.texts[i]);
      // Speech reads the text as written when this says it may.
      if (mos[i]->IsTextTheOperator()) EXPECT_EQ(mos[i]->GetText().View(), c.texts[i]);
      if (c.records[i].empty()) continue;
      const COpKeyword* record = kMathMLOpDictionary.Find(c.records[i].c_str());
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(&mos[i]->FindOperatorEntry(), record);
    }
    delete math;
  }
}

TEST_F(MoTest, TheTextAsWrittenIsTheOperatorWhenNothingInOrAfterItChangesIt) {
  const struct {
    std::vector<std::u16string> written;
    bool asWritten;  // of the first mo
  } cases[] = {
      {{u"="}, true},
      {{u"=", u"+"}, true},
      {{u"\u2261\u0338"}, false},
      {{u"\u2261", u"\u0338"}, false},
      {{u"\u2261\uFE0E"}, false},
      {{u"|\u200B"}, false},
      {{u"\u02C9"}, false},
      {{u"!="}, false},
      {{u"=<"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.written.size() << " mo, the first " << Narrow(c.written[0]));
    math = Add(root.get(), new CMathNode(0));
    row = Add(math, new CMrowNode(0));
    std::vector<CMoNode*> mos;
    for (const std::u16string& text : c.written) mos.push_back(Add(row, new CMoNode(text.c_str(), 0)));
    EXPECT_EQ(mos[0]->IsTextTheOperator(), c.asWritten);
    if (c.asWritten) EXPECT_EQ(mos[0]->GetOperatorText(), mos[0]->GetText());
    delete math;
  }
}

// The text of a looked-up value, or "(null)".
std::string Text(const CAttrValue* value) {
  if (value == nullptr) return "(null)";
  CWString text;
  value->ToText(text);
  return Narrow(text.View());
}

TEST_F(MoTest, TheRecordAnswersWhatNobodyWrote) {
  struct SCase {
    const char16_t* op;
    const char* row;  // where the mo stands
    const CAttrKeyword* keyword;
    std::string value;
  };
  const SCase cases[] = {
      {u"(", "oi", &AttrKw::Fence, "true"},
      {u"(", "oi", &AttrKw::Stretchy, "true"},
      {u"(", "oi", &AttrKw::Symmetric, "true"},
      {u"(", "oi", &AttrKw::Largeop, "false"},
      {u"(", "oi", &AttrKw::Accent, "false"},
      {u"\u2211", "oi", &AttrKw::Largeop, "true"},
      {u"\u2211", "oi", &AttrKw::Movablelimits, "true"},
      {u"\u2211", "oi", &AttrKw::Moveablelimits, "true"},
      {u"\u2211", "oi", &AttrKw::QxiScaleratiopct, "70"},
      {u"\u222E", "oi", &AttrKw::QxiScaleratiopct, "85"},
      {u"\u222E", "oi", &AttrKw::QxiStretchby, "scaling"},
      {u"+", "io", &AttrKw::QxiStretchby, "segments"},
      {u"+", "io", &AttrKw::QxiStretchsizing, "exact"},
      {u"+", "io", &AttrKw::LspaceMo, "3px"},
      {u"+", "io", &AttrKw::Rspace, "3px"},
      {u"+", "io", &AttrKw::Minsize, "1"},
      {u"+", "io", &AttrKw::Maxsize, "infinity"},
      {u"\u00AF", "io", &AttrKw::Accent, "true"},
      {u"qqq", "io", &AttrKw::Symmetric, "true"},
      {u"qqq", "io", &AttrKw::Fence, "false"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.op) + " " + Narrow(c.keyword->GetName()));
    std::vector<CMoNode*> mos = MakeRow(c.row);
    mos[0]->SetText(c.op);
    const CAttrValue* value = nullptr;
    EXPECT_EQ(mos[0]->LookupAttribute(c.keyword, value), CMathMLNode::kDefaultValue);
    EXPECT_EQ(Text(value), c.value);
    delete math;
  }
}

TEST_F(MoTest, ValuesWrittenInTheTreeComeFirst) {
  std::vector<CMoNode*> mos = MakeRow("oi");
  const CAttrValue* value = nullptr;
  ASSERT_TRUE(mos[0]->SetAttributeFromText(&AttrKw::Stretchy, u"false"));
  EXPECT_EQ(mos[0]->LookupAttribute(&AttrKw::Stretchy, value), CMathMLNode::kOwnValue);
  EXPECT_EQ(Text(value), "false");
  ASSERT_TRUE(math->SetAttributeFromText(&AttrKw::Symmetric, u"false"));
  EXPECT_EQ(mos[0]->LookupAttribute(&AttrKw::Symmetric, value), CMathMLNode::kAncestorValue);
  EXPECT_EQ(Text(value), "false");
  // A keyword the record does not cover falls to its default.
  EXPECT_EQ(mos[0]->LookupAttribute(&AttrKw::Linebreak, value), CMathMLNode::kDefaultValue);
  EXPECT_EQ(value, AttrKw::Linebreak.GetDefault());
}

TEST_F(MoTest, TheScaleRatioValueIsLentAndLivesWithTheNode) {
  std::vector<CMoNode*> mos = MakeRow("oi");
  mos[0]->SetText(u"\u222E");
  const CIntAttrVal* first = nullptr;
  const CIntAttrVal* second = nullptr;
  EXPECT_EQ(mos[0]->LookupAttributeAs(&AttrKw::QxiScaleratiopct, first), CMathMLNode::kDefaultValue);
  EXPECT_EQ(mos[0]->LookupAttributeAs(&AttrKw::QxiScaleratiopct, second), CMathMLNode::kDefaultValue);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetValue(), 85);
  // An own value is the collection's.
  ASSERT_TRUE(mos[0]->SetAttributeFromText(&AttrKw::QxiScaleratiopct, u"50"));
  EXPECT_EQ(mos[0]->LookupAttributeAs(&AttrKw::QxiScaleratiopct, second), CMathMLNode::kOwnValue);
  EXPECT_EQ(second->GetValue(), 50);
  EXPECT_EQ(first->GetValue(), 85);
}

TEST_F(MoTest, TheEitherLookupAnswersTheFirstKeywordFromTheRecord) {
  std::vector<CMoNode*> mos = MakeRow("oi");
  mos[0]->SetText(u"\u2211");
  int32_t which = 0;
  const CAttrValue* value = nullptr;
  EXPECT_EQ(mos[0]->LookupEitherAttribute(&AttrKw::Movablelimits, &AttrKw::Moveablelimits, which, value),
            CMathMLNode::kDefaultValue);
  EXPECT_EQ(which, 1);
  EXPECT_EQ(Text(value), "true");
  ASSERT_TRUE(row->SetAttributeFromText(&AttrKw::Moveablelimits, u"false"));
  EXPECT_EQ(mos[0]->LookupEitherAttribute(&AttrKw::Movablelimits, &AttrKw::Moveablelimits, which, value),
            CMathMLNode::kAncestorValue);
  EXPECT_EQ(which, 2);
  EXPECT_EQ(Text(value), "false");
  // The "qxi:" keywords are not answered by the record here.
  EXPECT_EQ(mos[0]->LookupEitherAttribute(&AttrKw::QxiStretchby, nullptr, which, value),
            CMathMLNode::kDefaultValue);
  EXPECT_EQ(value, AttrKw::QxiStretchby.GetDefault());
}

}  // namespace

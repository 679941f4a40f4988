// Tests of speech-synchronised highlighting over hand-built layout trees: colouring and
// restoring per slot kind, remembered own values, sub-selections by count and by digit runs in
// table entries, the one highlighter of the process and the equations it is bound to.

#include "renderer/equation/SpeechHighlighter.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "renderer/equation/SpeechBookmark.h"
#include "renderer/records/SpeechSettings.h"
#include "layout/base/EqnNode.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableEqnNode.h"

namespace {

namespace RA = RenderAttr;

constexpr COLORREF kColors[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90)};

CSpeechSettings Settings() {
  CSpeechSettings settings;
  for (int s = 0; s < 4; ++s) settings.highlightColors[s] = kColors[s];
  settings.groupMasks[0] = 1;
  return settings;
}

Ulvo::CWString Bookmark(uint32_t slots, uint32_t serial, uint32_t count = 0) {
  return CSpeechBookmark::Make(slots, serial, count).ToText();
}

/// An equation as the highlighter sees it: serial 1 is the math element (the tree's root),
/// 2 a row with the leaves a, b and c (serials 3 to 5). Dropping it works as dropping MathML.
class CFakeEquation : public IHighlightTarget {
 public:
  CFakeEquation() {
    root = std::make_unique<CMainEqnNode>(nullptr, true);
    row = new CEqnNode;
    root->AppendChild(row);
    for (CEqnNode*& leaf : leaves) {
      leaf = new CEqnNode;
      row->AppendChild(leaf);
    }
    serials = {{1, {root.get(), 0}}, {2, {row, 0}}, {3, {leaves[0], 0}}, {4, {leaves[1], 0}}, {5, {leaves[2], 0}}};
  }
  ~CFakeEquation() { Drop(); }

  bool FindBookmarkNode(uint32_t serial, SBookmarkNode& node) override {
    auto it = serials.find(serial);
    if (it == serials.end()) return false;
    node = it->second;
    return true;
  }
  bool IsCharacterNode(const CEqnNode& node) const override { return characters.count(&node) != 0; }
  bool HasMathMLTree() const override { return root != nullptr; }
  HRESULT LayOutAgain() override {
    ++layouts;
    return S_OK;
  }

  HRESULT Highlight(const Ulvo::CWString& text) { return HighlightBookmark(*this, text.View()); }
  void Drop() {
    root.reset();
    serials.clear();
    DestroySpeechHighlighter(true);
  }
  void MarkAllLaidOut() {
    for (CEqnNode* node : {static_cast<CEqnNode*>(root.get()), row, leaves[0], leaves[1], leaves[2]}) node->SetLaidOut(true);
  }

  std::unique_ptr<CMainEqnNode> root;
  CEqnNode* row = nullptr;
  CEqnNode* leaves[3] = {};
  std::map<uint32_t, SBookmarkNode> serials;
  std::set<const CEqnNode*> characters;
  int layouts = 0;
};

bool HasBackground(const CEqnNode* node) {
  return node->CRenderAttrList::Has(RA::BkgndFill) || node->CRenderAttrList::Has(RA::BkgndFillColor);
}

class SpeechHighlighterTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateSpeechHighlighter(m_equation, Settings()); }
  void TearDown() override { DestroySpeechHighlighter(false); }

  CFakeEquation m_equation;
};

TEST_F(SpeechHighlighterTest, ABackgroundSlotSetsFillAndColourThenRemovesBoth) {
  CEqnNode* a = m_equation.leaves[0];
  CEqnNode* b = m_equation.leaves[1];
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0010, 3)), S_OK);
  EXPECT_TRUE(a->GetRenderAttr(RA::BkgndFill).GetBool());
  EXPECT_EQ(a->GetRenderAttr(RA::BkgndFillColor).GetColor(), kColors[1]);
  EXPECT_FALSE(a->CRenderAttrList::Has(RA::TextColor));

  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0010, 4)), S_OK);
  EXPECT_FALSE(HasBackground(a));
  EXPECT_EQ(b->GetRenderAttr(RA::BkgndFillColor).GetColor(), kColors[1]);
  EXPECT_EQ(m_equation.layouts, 2);

  ASSERT_EQ(m_equation.Highlight(FormatCurrentBookmark()), S_OK);
  EXPECT_FALSE(HasBackground(b));
  EXPECT_EQ(GetSpeechHighlighter(), nullptr);
  EXPECT_EQ(m_equation.Highlight(Bookmark(0b0010, 3)), E_FAIL) << "until the next highlighting speech string";
  EXPECT_FALSE(HasBackground(a));
}

TEST_F(SpeechHighlighterTest, AnOwnTextColourComesBackAndSlotsAreIndependent) {
  CEqnNode* a = m_equation.leaves[0];
  CEqnNode* b = m_equation.leaves[1];
  CEqnNode* c = m_equation.leaves[2];
  a->SetColor(RA::TextColor, RGB(1, 2, 3));
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 3)), S_OK);
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0100, 4)), S_OK);
  EXPECT_EQ(a->GetRenderAttr(RA::TextColor).GetColor(), kColors[0]);
  EXPECT_EQ(b->GetRenderAttr(RA::TextColor).GetColor(), kColors[2]);
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 5)), S_OK);
  EXPECT_EQ(a->GetRenderAttr(RA::TextColor).GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(b->GetRenderAttr(RA::TextColor).GetColor(), kColors[2]) << "slot 2 is not touched";
  EXPECT_EQ(c->GetRenderAttr(RA::TextColor).GetColor(), kColors[0]);
  ASSERT_EQ(m_equation.Highlight(FormatCurrentBookmark()), S_OK);
  EXPECT_FALSE(b->CRenderAttrList::Has(RA::TextColor));
  EXPECT_FALSE(c->CRenderAttrList::Has(RA::TextColor));
  EXPECT_EQ(a->GetRenderAttr(RA::TextColor).GetColor(), RGB(1, 2, 3));
}

TEST_F(SpeechHighlighterTest, ACountSelectsAChildOrKeepsTheWholeNode) {
  const struct {
    uint32_t serial, count;
    int painted;  // 0-2 a leaf, 3 the row, 4 the root, -1 nothing
  } cases[] = {{2, 1, 0}, {2, 3, 2}, {2, 4, 3}, {2, 0, 3}, {1, 1, 3}, {1, 0, 4}, {3, 1, 0}, {9, 0, -1}};
  for (const auto& c : cases) {
    ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, c.serial, c.count)), S_OK);
    const CEqnNode* nodes[] = {m_equation.leaves[0], m_equation.leaves[1], m_equation.leaves[2], m_equation.row,
                               m_equation.root.get()};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(nodes[i]->CRenderAttrList::Has(RA::TextColor), i == c.painted) << c.serial << "/" << c.count << " node " << i;
    }
    // The next case starts from nothing coloured; a bookmark of no node changes nothing.
    ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 2, 99)), S_OK);
    ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 0)), S_OK);
    m_equation.row->Remove(RA::TextColor);
  }
}

TEST_F(SpeechHighlighterTest, ChangedNodesAndTheirAncestorsAreLaidOutAgain) {
  m_equation.MarkAllLaidOut();
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 3)), S_OK);
  EXPECT_FALSE(m_equation.leaves[0]->IsLaidOut());
  EXPECT_FALSE(m_equation.row->IsLaidOut());
  EXPECT_FALSE(m_equation.root->IsLaidOut());
  EXPECT_TRUE(m_equation.leaves[1]->IsLaidOut());
  EXPECT_EQ(m_equation.layouts, 1);
}

TEST_F(SpeechHighlighterTest, OnlyTheBoundEquationWithATreeAndATextIsServed) {
  CFakeEquation other;
  EXPECT_EQ(other.Highlight(Bookmark(0b0001, 3)), E_FAIL);
  EXPECT_FALSE(other.leaves[0]->CRenderAttrList::Has(RA::TextColor));
  EXPECT_EQ(other.layouts, 0);
  EXPECT_EQ(m_equation.Highlight(Ulvo::CWString()), E_FAIL);
  EXPECT_EQ(m_equation.Highlight(Ulvo::CWString(u"not a number")), S_OK);
  EXPECT_EQ(m_equation.layouts, 1);
  GetSpeechHighlighter()->ApplyBookmark(other, Bookmark(0b0001, 3).View());
  EXPECT_FALSE(other.leaves[0]->CRenderAttrList::Has(RA::TextColor));
}

TEST_F(SpeechHighlighterTest, DroppingAnyEquationsMathMLRestoresAndEndsTheHighlighter) {
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0010, 3)), S_OK);
  {
    CFakeEquation other;
    other.Drop();
  }
  EXPECT_EQ(GetSpeechHighlighter(), nullptr);
  EXPECT_FALSE(HasBackground(m_equation.leaves[0]));
  EXPECT_EQ(m_equation.layouts, 2);
}

TEST_F(SpeechHighlighterTest, DroppingTheOwnTreeFreesTheHighlighterWithoutTouchingNodes) {
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0010, 3)), S_OK);
  m_equation.Drop();
  EXPECT_EQ(GetSpeechHighlighter(), nullptr);
  EXPECT_EQ(m_equation.layouts, 1);
}

TEST_F(SpeechHighlighterTest, ANewHighlighterRestoresWhatTheOldOneColoured) {
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 4)), S_OK);
  CFakeEquation other;
  CreateSpeechHighlighter(other, Settings());
  EXPECT_FALSE(m_equation.leaves[1]->CRenderAttrList::Has(RA::TextColor));
  EXPECT_EQ(&GetSpeechHighlighter()->GetEquation(), &other);
  EXPECT_EQ(m_equation.Highlight(Bookmark(0b0001, 4)), E_FAIL);
  DestroySpeechHighlighter(false);
}

// A layout tree that goes away without the MathML (new options, a rebuild after a mouse
// event) must not leave the highlighter holding its nodes.
TEST_F(SpeechHighlighterTest, ATreeThatGoesAwayIsForgottenNotRestored) {
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0011, 4)), S_OK);
  ForgetHighlightedNodes(m_equation);
  m_equation.root = std::make_unique<CMainEqnNode>(nullptr, true);
  m_equation.serials.clear();
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(GetSpeechHighlighter()->GetSlot(s).m_nodes.empty());
  EXPECT_EQ(m_equation.Highlight(FormatCurrentBookmark()), S_OK);
  CFakeEquation other;
  ForgetHighlightedNodes(other);  // another equation's tree: nothing to forget here
}

/// An mn of four digits whose characters stand in the four entries of a table below the root;
/// each entry holds a row holding the character.
class DigitRunTest : public SpeechHighlighterTest {
 protected:
  void SetUp() override {
    SpeechHighlighterTest::SetUp();
    auto* table = new CTableEqnNode;
    m_equation.root->AppendChild(table);
    for (CEqnNode*& digit : m_digits) {
      auto* entry = new CEqnNode;
      auto* row = new CEqnNode;
      digit = new CEqnNode;
      table->AppendChild(entry);
      entry->AppendChild(row);
      row->AppendChild(digit);
      m_equation.characters.insert(digit);
    }
    m_equation.serials[6] = {m_digits[0], 4};
  }

  std::vector<bool> Painted() const {
    std::vector<bool> painted;
    for (const CEqnNode* digit : m_digits) painted.push_back(digit->CRenderAttrList::Has(RA::TextColor));
    return painted;
  }

  CEqnNode* m_digits[4] = {};
};

TEST_F(DigitRunTest, TheCountSelectsARunOfDigits) {
  const struct {
    uint32_t count;
    std::vector<bool> painted;
  } cases[] = {
      {5, {false, true, false, false}},  {6, {false, true, true, false}}, {4, {true, true, true, true}},
      {0, {true, true, true, true}},     {1, {true, false, false, false}}, {8, {false, true, true, true}},
      {17, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 6, c.count)), S_OK);
    EXPECT_EQ(Painted(), c.painted) << "count " << c.count;
  }
}

TEST_F(DigitRunTest, WithoutATableOrEnoughEntriesTheWholeTokenIsTaken) {
  m_equation.serials[6] = {m_digits[0], 5};
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 6, 6)), S_OK);
  EXPECT_EQ(Painted(), (std::vector<bool>{true, false, false, false}));

  m_equation.serials[7] = {m_equation.leaves[0], 3};
  ASSERT_EQ(m_equation.Highlight(Bookmark(0b0001, 7, 0)), S_OK);
  EXPECT_TRUE(m_equation.leaves[0]->CRenderAttrList::Has(RA::TextColor));
}

TEST(DigitNodesTest, AnEntryWithoutCharacterFails) {
  CTableEqnNode table;
  auto* entry = new CEqnNode;
  auto* empty = new CEqnNode;
  table.AppendChild(entry);
  table.AppendChild(empty);
  std::vector<CEqnNode*> nodes;
  EXPECT_FALSE(CollectDigitNodes(*entry, 2, [&](const CEqnNode& n) { return &n == entry; }, nodes));
  EXPECT_EQ(nodes, std::vector<CEqnNode*>{entry});
  EXPECT_TRUE(CollectDigitNodes(*entry, 1, [&](const CEqnNode& n) { return &n == entry; }, nodes));
  EXPECT_EQ(nodes, std::vector<CEqnNode*>{entry});
}

}  // namespace

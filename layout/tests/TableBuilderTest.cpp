// Tests of the table builder and the alignment builders, from MathML text: columns counted and
// short rows padded, labels at either side, right-to-left rows, list attributes, huge spans and
// empty lists laid out, and where groups and marks are built.

#include "layout/builders/TableBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"

namespace {

namespace RA = RenderAttr;
using Scope = CTableAttrScope;

template <class T>
void Collect(CEqnNode* node, std::vector<T*>& found) {
  if (auto* hit = dynamic_cast<T*>(node)) found.push_back(hit);
  for (CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) Collect(child, found);
}

/// MathML text built into a layout tree.
struct SBuilt {
  std::unique_ptr<CMainMathMLNode> root;
  std::unique_ptr<CMainEqnNode> layout;

  explicit SBuilt(const char16_t* text) {
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = BuildMathMLFromText(Ulvo::CWString(text), equation, Ulvo::CAttributeCollection());
    root = std::move(built.root);
    if (root != nullptr) layout.reset(BuildRenderTree(*root, true));
  }
  ~SBuilt() { layout.reset(); }

  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    if (layout != nullptr) Collect(layout.get(), found);
    return found;
  }
  /// The first table (outermost).
  CTableEqnNode* Table() const {
    auto tables = All<CTableEqnNode>();
    return tables.empty() ? nullptr : tables.front();
  }
};

TEST(TableBuilderTest, RowsOfTwoThreeAndOneCellsGiveThreeColumnsAndShortRowsArePadded) {
  SBuilt built(u"<math><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
               u"<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd><mtd><mi>e</mi></mtd></mtr>"
               u"<mtr><mtd><mi>f</mi></mtd></mtr></mtable></math>");
  CTableEqnNode* table = built.Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetRowCount(), 3);
  EXPECT_EQ(table->GetColumnCount(), 3);
  EXPECT_EQ(table->GetChildCount(), 6u);
  struct SCase {
    int32_t r, c;
    bool cell;
  };
  for (const SCase& k : std::vector<SCase>{{0, 0, true}, {0, 1, true}, {0, 2, false}, {1, 2, true},
                                           {2, 0, true}, {2, 1, false}, {2, 2, false}}) {
    EXPECT_EQ(table->GetCellNode(k.r, k.c) != nullptr, k.cell) << k.r << ", " << k.c;
  }
}

TEST(TableBuilderTest, LabelsGoToTheSideTheTableNamesInFitColumns) {
  // Left labels take column 0 and the rows end after the content; right labels take the column
  // after the content, and every row gets an empty cell in column 0.
  struct SCase {
    const char16_t* side;
    int32_t labelColumn;
    int32_t columns;
  };
  for (const SCase& k : std::vector<SCase>{{u"left", 0, 3}, {u"leftoverlap", 0, 3}, {u"right", 3, 4}, {nullptr, 3, 4}}) {
    Ulvo::CWString text(u"<math><mtable");
    if (k.side != nullptr) {
      text.Append(u" side=\"");
      text.Append(k.side);
      text.Append(u"\"");
    }
    text.Append(u"><mlabeledtr><mtd><mtext>(1)</mtext></mtd><mtd><mi>x</mi></mtd><mtd><mi>y</mi></mtd></mlabeledtr>"
                u"<mtr><mtd><mi>z</mi></mtd></mtr></mtable></math>");
    SBuilt built(text.GetText());
    CTableEqnNode* table = built.Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumnCount(), k.columns);
    EXPECT_NE(table->GetCellNode(0, k.labelColumn), nullptr);
    EXPECT_NE(table->GetCellNode(0, 1), nullptr);
    EXPECT_NE(table->GetCellNode(0, 2), nullptr);
    if (k.columns == 4) { EXPECT_EQ(table->GetCellNode(0, 0), nullptr); }
    EXPECT_EQ(table->GetCellNode(1, 0), nullptr) << "a plain row has no label";
    EXPECT_NE(table->GetCellNode(1, 1), nullptr);
    EXPECT_EQ(table->GetCellNode(1, 3), nullptr);
    table->Sort();
    EXPECT_EQ(table->GetTableAttr(Scope::Column(0), RA::ColWidth).GetKeyword(), kFitKeyword);
    EXPECT_EQ(table->GetTableAttr(Scope::Column(3), RA::ColWidth).GetKeyword(), kFitKeyword);
    EXPECT_EQ(table->GetTableAttr(Scope::Column(0), RA::ColAlign).GetInt(), 0);
    EXPECT_EQ(table->GetTableAttr(Scope::Column(3), RA::ColAlign).GetInt(), 2);
  }
}

TEST(TableBuilderTest, ARightToLeftTableTakesEachRowsCellsLastToFirst) {
  SBuilt built(u"<math dir=\"rtl\"><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr></mtable></math>");
  CTableEqnNode* table = built.Table();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetMathNode(), nullptr);
  const CMathMLNode* row = table->GetMathNode()->GetFirstChild();
  // The layout node of a cell's content, below any row that gave way to its child.
  const auto contentOf = [](const CMathMLNode* cell) {
    const CMathMLNode* node = cell->GetFirstChild();
    while (node != nullptr && node->GetEqnNode() == nullptr) node = node->GetFirstChild();
    return node;
  };
  const CMathMLNode* a = contentOf(row->GetFirstChild());
  const CMathMLNode* b = contentOf(row->GetLastChild());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(table->GetCellNode(0, 0), table->GetCellChild(b->GetEqnNode()));
  EXPECT_EQ(table->GetCellNode(0, 1), table->GetCellChild(a->GetEqnNode()));
  EXPECT_NE(table->GetCellNode(0, 0), nullptr);
}

TEST(TableBuilderTest, ASpanThatWouldOverlapAnEarlierSpanIsNarrowedToOneColumn) {
  // Row 0: a cell two rows high in column 1. Row 1: a two-column cell that would cover it.
  SBuilt built(u"<math><mtable><mtr><mtd><mi>a</mi></mtd><mtd rowspan=\"2\"><mi>b</mi></mtd></mtr>"
               u"<mtr><mtd columnspan=\"2\"><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable></math>");
  CTableEqnNode* table = built.Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetColumnCount(), 3);
  EXPECT_NE(table->GetCellNode(1, 0), nullptr);
  EXPECT_EQ(table->GetCellNode(1, 1), nullptr) << "under the row span";
  EXPECT_NE(table->GetCellNode(1, 2), nullptr);
  const CTableAttrValue* record = table->FindSpanGap(1, 0);
  EXPECT_EQ(record, nullptr) << "c spans one column";
}

TEST(TableBuilderTest, RowSpacingOfFourRowsAndTheOuterPaddings) {
  SBuilt built(u"<math><mtable rowspacing=\"1ex 2ex\"><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr>"
               u"<mtr><mtd><mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi></mtd></mtr></mtable></math>");
  CTableEqnNode* table = built.Table();
  ASSERT_NE(table, nullptr);
  table->Sort();
  EXPECT_DOUBLE_EQ(table->GetTableAttr(Scope::Row(0), RA::RowBottomPadding).GetNumber(), 0.5);
  EXPECT_DOUBLE_EQ(table->GetTableAttr(Scope::Row(1), RA::RowTopPadding).GetNumber(), 0.5);
  EXPECT_DOUBLE_EQ(table->GetTableAttr(Scope::Row(2), RA::RowTopPadding).GetNumber(), 1);
  EXPECT_DOUBLE_EQ(table->GetTableAttr(Scope::Row(3), RA::RowTopPadding).GetNumber(), 1);
  EXPECT_EQ(table->GetTableAttr(Scope::Row(3), RA::RowBottomPadding).GetUnit(), &Ulvo::CDistanceUnit::kPercentFont);
  // Nothing below the last row (nor above the first) without a frame.
  EXPECT_DOUBLE_EQ(table->GetTableAttr(Scope::Row(3), RA::RowBottomPadding).GetNumber(), 0);
  EXPECT_DOUBLE_EQ(table->GetTableAttr(Scope::Row(0), RA::RowTopPadding).GetNumber(), 0);
}

TEST(TableBuilderTest, ATableIsAsTallAsItsRowsAndTheSpacingBetweenThem) {
  // At 32 px: each row holds its strut of 1 em (24 px above the baseline, 8 below), and the row
  // spacing stands between rows only, half below the upper row and half above the lower (the
  // default 1 ex is 15 px in this font); MathJax's tables of the same rows are 78, 64, 68 and 69
  // px tall. As MathJax sets it, an mtr written without an mtd holds no strut, so only the
  // spacing about it marks it; a written mtd, even an empty one, holds the strut (two empty rows
  // above a table stood its content 32 px too low). Every table is centred on the axis (8 px).
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  struct SCase {
    const char* spacing;
    const char* rows;  ///< N and K stand for a row holding n and one holding k
    int32_t height;
  };
  for (const SCase& c : {SCase{"", "NK", 80}, SCase{" rowspacing='0pt'", "NK", 64},
                         SCase{" rowspacing='3pt'", "NK", 68}, SCase{" rowspacing='4pt'", "NK", 70},
                         SCase{"", "<mtr/>N", 48}, SCase{"", "<mtr/><mtr></mtr>N", 64}, SCase{"", "N<mtr/>K", 96},
                         SCase{" rowspacing='0pt'", "N<mtr/>K", 64}, SCase{"", "N<mtr><mtd/></mtr>K", 128},
                         SCase{"", "N<mtr><mtd><mrow/></mtd></mtr>K", 128}}) {
    SCOPED_TRACE(std::string(c.spacing) + " " + c.rows);
    std::string rows;
    for (const char* at = c.rows; *at != 0; ++at) {
      if (*at == 'N' || *at == 'K') {
        rows += std::string("<mtr><mtd><mi>") + (*at == 'N' ? "n" : "k") + "</mi></mtd></mtr>";
      } else {
        rows += *at;
      }
    }
    const std::string text =
        std::string("<math><mstyle mathsize='32px'><mtable") + c.spacing + ">" + rows + "</mtable></mstyle></math>";
    SBuilt built(std::u16string(text.begin(), text.end()).c_str());
    ASSERT_NE(built.layout, nullptr);
    LayoutRenderTree(*built.layout, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
    const CTableEqnNode* table = built.Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->bottom - table->top, c.height);
    EXPECT_NEAR(table->GetAscent() - table->GetDescent(), 16, 1);
  }
}

TEST(TableBuilderTest, WithoutAFrameNothingStandsBeforeTheFirstColumnOrAfterTheLast) {
  // At 32 px, as TeX sets a matrix and MathJax a table: the table's box begins at its first
  // cell and ends at its last (8 % of the font size either side stood 3 px too far from a fence
  // or a letter beside it); a frame takes its framespacing outside the columns.
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  struct SCase {
    const char* attributes;
    int32_t outside;  ///< from the table's box to its first and last columns, each side
  };
  for (const SCase& c : {SCase{"", 0}, SCase{" columnspacing='0em'", 0},
                         SCase{" frame='solid' framespacing='10px 0px'", 10}}) {
    SCOPED_TRACE(c.attributes);
    const std::string text = std::string("<math><mstyle mathsize='32px'><mtable") + c.attributes +
                             "><mtr><mtd><mi>n</mi></mtd><mtd><mi>m</mi></mtd></mtr></mtable></mstyle></math>";
    SBuilt built(std::u16string(text.begin(), text.end()).c_str());
    ASSERT_NE(built.layout, nullptr);
    LayoutRenderTree(*built.layout, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
    const CTableEqnNode* table = built.Table();
    ASSERT_NE(table, nullptr);
    const CEqnNode* first = table->GetFirstChild();
    ASSERT_NE(first, nullptr);
    const CEqnNode* last = first->GetNext();
    ASSERT_NE(last, nullptr);
    // A cell's column holds its ink and its advance; a frame's rule adds its own thickness.
    const int32_t before = std::min(first->left, first->originX) - table->left;
    const int32_t after = table->right - std::max(last->right, last->originX + last->advance);
    EXPECT_GE(before, c.outside);
    EXPECT_LE(before, c.outside + (c.outside > 0 ? 4 : 0));
    EXPECT_GE(after, c.outside);
    EXPECT_LE(after, c.outside + (c.outside > 0 ? 4 : 0));
  }
}

TEST(TableBuilderTest, ACellBrokenIntoLinesStaysWithinTheBreakWidth) {
  // A textbook's step and its reason: the reason's text is broken to its column, and its lines,
  // which fit from their first ink, stand no further right than the column from its origin (the
  // bearing before the ink took the table a pixel past the line at some widths).
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  const std::string text =
      "<math><mstyle mathsize='32px'><mtable columnalign='left'><mtr><mtd><mrow><msup><mi>b</mi><mn>2</mn></msup>"
      "<mo>=</mo><msup><mn>10</mn><mn>2</mn></msup><mo>+</mo><msup><mn>12</mn><mn>2</mn></msup><mo>&#x2212;</mo>"
      "<mn>2</mn><mo stretchy='false'>(</mo><mn>10</mn><mo stretchy='false'>)</mo><mo stretchy='false'>(</mo>"
      "<mn>12</mn><mo stretchy='false'>)</mo><mi>cos</mi><mo stretchy='false'>(</mo><msup><mn>30</mn><mo>&#x2218;</mo>"
      "</msup><mo stretchy='false'>)</mo></mrow></mtd><mtd><mrow><mtext>Substitute the measurements for the known "
      "quantities</mtext><mo>.</mo></mrow></mtd></mtr></mtable></mstyle></math>";
  // From where its longest word fits beside the step.
  for (int32_t width = 740; width <= 1100; width += 4) {
    SCOPED_TRACE(testing::Message() << "at " << width);
    SBuilt built(std::u16string(text.begin(), text.end()).c_str());
    ASSERT_NE(built.layout, nullptr);
    LayoutRenderTree(*built.layout, Ulvo::CDistance(width, &Ulvo::CDistanceUnit::kPx), 96);
    // The image holds the box's right edge as a column of its own.
    EXPECT_LT(built.layout->right, width);
  }
}

TEST(TableBuilderTest, EmptyListsHugeSpansAndOddTablesLayOutWithoutError) {
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  for (const char16_t* text : {
           u"<math><mtable rowalign=\"\"><mtr><mtd><mi>a</mi></mtd></mtr></mtable></math>",
           u"<math><mtable><mtr><mtd rowspan=\"1000000000\" columnspan=\"1000000000\"><mi>a</mi></mtd></mtr>"
           u"<mtr><mtd><mi>b</mi></mtd></mtr></mtable></math>",
           u"<math><mtable></mtable></math>",
           u"<math><mtable frame=\"solid\" rowlines=\"dashed\" columnlines=\"dotted\" align=\"axis -1\">"
           u"<mtr><mtd rowspan=\"2\"><mo>(</mo></mtd><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr>"
           u"</mtable></math>",
           u"<math><mtable columnwidth=\"fit\" width=\"200px\"><mlabeledtr><mtd><mn>1</mn></mtd>"
           u"<mtd><mtable><mtr><mtd><mi>z</mi></mtd></mtr></mtable></mtd></mlabeledtr></mtable></math>",
       }) {
    SBuilt built(text);
    ASSERT_NE(built.layout, nullptr);
    LayoutRenderTree(*built.layout, Ulvo::CDistance(300, &Ulvo::CDistanceUnit::kPx), 96);
    ASSERT_NE(built.Table(), nullptr);
    EXPECT_GE(built.layout->right - built.layout->left, 0);
  }
  SBuilt spans(u"<math><mtable><mtr><mtd rowspan=\"1000000000\"><mi>a</mi></mtd></mtr>"
               u"<mtr><mtd><mi>b</mi></mtd></mtr></mtable></math>");
  EXPECT_EQ(spans.Table()->GetRowCount(), 2) << "the span is cut to the rows that follow";
}

TEST(TableBuilderTest, ACellTooWideForItsFixedColumnBreaksIntoLinesAndReports4098) {
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  SBuilt built(u"<math><mtable columnwidth=\"60px\"><mtr><mtd><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi>"
               u"<mo>+</mo><mi>d</mi><mo>+</mo><mi>e</mi><mo>+</mo><mi>f</mi></mtd></mtr></mtable></math>");
  ASSERT_NE(built.layout, nullptr);
  LayoutRenderTree(*built.layout, Ulvo::CDistance(), 96);
  CTableEqnNode* table = built.Table();
  ASSERT_NE(table, nullptr);
  auto* broken = dynamic_cast<CLineBreakEqnNode*>(table->GetCellNode(0, 0));
  ASSERT_NE(broken, nullptr);
  EXPECT_GT(broken->GetLineCount(), 1);
  bool reported = false;
  for (size_t i = 0; i < built.layout->GetMessageCount(); ++i) reported |= built.layout->GetMessageCode(i) == 4098;
  EXPECT_TRUE(reported);
}

// A table somewhat wider than its line: a row of several cells keeps every cell whole, where a
// break would put part of a cell below the cells that follow it; a row's one cell, beside a
// label or not, and the right side of an equation aligned at its relation, which no cell
// follows, still break into lines.
TEST(TableBuilderTest, ACellFollowedByAnotherIsNeverBrokenToFitTheTable) {
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  const std::u16string sum = u"<mrow><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi><mo>+</mo><mi>d</mi>"
                             u"<mo>+</mo><mi>e</mi><mo>+</mo><mi>f</mi><mo>+</mo><mi>g</mi><mo>+</mo><mi>h</mi>"
                             u"<mo>+</mo><mi>k</mi><mo>+</mo><mi>m</mi></mrow>";
  const std::u16string span = u"<mrow><mi></mi><mo>=</mo><mi>Span</mi><mo>&#x2061;</mo><mrow><mo>{</mo><mi>u</mi>"
                              u"<mo>,</mo><mi>v</mi><mo>,</mo><mi>w</mi><mo>,</mo><mi>y</mi><mo>,</mo><mi>p</mi>"
                              u"<mo>,</mo><mi>q</mi><mo>,</mo><mi>r</mi><mo>,</mo><mi>s</mi><mo>}</mo></mrow>"
                              u"<mtext>,</mtext></mrow>";
  const struct {
    const char* name;
    std::u16string text;
    bool breaks;
    int32_t narrower;  ///< than the table's own width
  } cases[] = {
      {"two pairs of an alignment",
       u"<math><mtable columnalign='right left right left' columnspacing='0em 2em 0em'><mtr><mtd><mrow>"
       u"<msub><mi>E</mi><mn>0</mn></msub><mo>(</mo><mi>T</mi><mo>)</mo></mrow></mtd><mtd>" + span +
           u"</mtd><mtd><mrow><msub><mi>E</mi><mn>2</mn></msub><mo>(</mo><mi>T</mi><mo>)</mo></mrow></mtd><mtd>" +
           span + u"</mtd></mtr></mtable></math>",
       false, 70},
      {"four columns of text and products",
       u"<math><mtable><mtr><mtd><mtext mathvariant='bold'>of Multiplication</mtext></mtd><mtd><mrow>"
       u"<mtext>If</mtext><mspace width='0.2em'/><mi>a</mi><mo>,</mo><mi>b</mi><mspace width='0.2em'/>"
       u"<mtext>are real numbers, the products of three of them satisfy</mtext></mrow></mtd><mtd><mrow><mi>a</mi>"
       u"<mo>&#xD7;</mo><mi>b</mi><mo>&#xD7;</mo><mi>c</mi></mrow></mtd><mtd><mrow><mo>=</mo><mi>c</mi>"
       u"<mo>&#xD7;</mo><mi>b</mi><mo>&#xD7;</mo><mi>a</mi></mrow></mtd></mtr></mtable></math>",
       false, 70},
      {"one cell a row",
       u"<math><mtable><mtr><mtd>" + sum + u"</mtd></mtr><mtr><mtd><mi>x</mi></mtd></mtr></mtable></math>", true, 20},
      {"an equation aligned at its relation",
       u"<math><mtable columnalign='right left' columnspacing='0em'><mtr><mtd><mi>S</mi></mtd><mtd><mrow><mi></mi>"
       u"<mo>=</mo>" + sum + u"</mrow></mtd></mtr></mtable></math>",
       true, 20},
      {"one cell beside its label",
       u"<math><mtable><mlabeledtr><mtd><mtext>(1)</mtext></mtd><mtd>" + sum + u"</mtd></mlabeledtr></mtable></math>",
       true, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SBuilt natural(c.text.c_str());
    ASSERT_NE(natural.layout, nullptr);
    LayoutRenderTree(*natural.layout, Ulvo::CDistance(), 96);
    const int32_t width = natural.Table()->right - natural.Table()->left;
    SBuilt built(c.text.c_str());
    LayoutRenderTree(*built.layout, Ulvo::CDistance(width - c.narrower, &Ulvo::CDistanceUnit::kPx), 96);
    EXPECT_EQ(!built.All<CLineBreakEqnNode>().empty(), c.breaks);
    bool reported = false;
    for (size_t i = 0; i < built.layout->GetMessageCount(); ++i) reported |= built.layout->GetMessageCode(i) == 4098;
    EXPECT_EQ(reported, c.breaks);
    if (!c.breaks) {
      EXPECT_EQ(built.Table()->right - built.Table()->left, width) << "as wide as its cells";
    }
  }
}

TEST(AlignBuildersTest, GroupsOnlyUnderRowLikeElementsOfACellMarksAnywhereInOne) {
  struct SCase {
    const char16_t* text;
    size_t groups;
    size_t marks;
    bool flag;
  };
  for (const SCase& k : std::vector<SCase>{
           {u"<math><mtable><mtr><mtd><maligngroup/><mi>x</mi><maligngroup/><mo>+</mo></mtd></mtr></mtable></math>",
            2, 0, true},
           {u"<math><mtable><mtr><mtd><mstyle><mrow><maligngroup/><mi>x</mi></mrow></mstyle></mtd></mtr></mtable></math>",
            1, 0, true},
           {u"<math><mtable><mtr><mtd><mfrac><mrow><maligngroup/><malignmark/><mi>x</mi></mrow><mn>2</mn></mfrac>"
            u"</mtd></mtr></mtable></math>",
            0, 1, false},
           {u"<math><mrow><maligngroup/><malignmark/><mi>x</mi></mrow></math>", 0, 0, false},
       }) {
    SBuilt built(k.text);
    ASSERT_NE(built.layout, nullptr);
    EXPECT_EQ(built.All<CAlignGroupEqnNode>().size(), k.groups);
    EXPECT_EQ(built.All<CAlignMarkEqnNode>().size(), k.marks);
    CTableEqnNode* table = built.Table();
    if (table != nullptr) { EXPECT_EQ(table->HasAlignGroups(), k.flag); }
  }
}

TEST(AlignBuildersTest, GroupAlignAndEdgeAttributesAreStored) {
  SBuilt built(u"<math><mtable><mtr><mtd><maligngroup groupalign=\"right\"/><mi>x</mi>"
               u"<malignmark edge=\"right\"/><maligngroup/></mtd></mtr></mtable></math>");
  auto groups = built.All<CAlignGroupEqnNode>();
  auto marks = built.All<CAlignMarkEqnNode>();
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(groups[0]->GetGroupAlign(), 2);
  EXPECT_EQ(groups[1]->GetGroupAlign(), CAlignGroupEqnNode::kAlignFromList);
  EXPECT_EQ(marks[0]->GetEdgeCode(), 2);
  EXPECT_TRUE(groups[0]->GetRenderAttr(RA::AlignIgnore).GetBool());
}

TEST(AlignBuildersTest, DecimalPointGroupsOfNumbersLineUpTheirDots) {
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  SBuilt built(u"<math><mtable groupalign=\"{decimalpoint}\"><mtr><mtd><maligngroup/><mn>3.25</mn></mtd></mtr>"
               u"<mtr><mtd><maligngroup/><mn>12.5</mn></mtd></mtr><mtr><mtd><maligngroup/><mn>7</mn></mtd></mtr>"
               u"</mtable></math>");
  ASSERT_NE(built.layout, nullptr);
  LayoutRenderTree(*built.layout, Ulvo::CDistance(), 96);
  CTableEqnNode* table = built.Table();
  ASSERT_NE(table, nullptr);
  // 3.25: the dot is the second character; 12.5: the third.
  for (int32_t r = 0; r < 3; ++r) ASSERT_NE(table->GetCellNode(r, 0), nullptr);
  const CEqnNode* dotA = table->GetCellNode(0, 0)->GetLastChild()->GetFirstChild()->GetNext();
  const CEqnNode* dotB = table->GetCellNode(1, 0)->GetLastChild()->GetFirstChild()->GetNext()->GetNext();
  const CEqnNode* seven = table->GetCellNode(2, 0)->GetLastChild();
  EXPECT_EQ(dotA->originX, dotB->originX);
  EXPECT_EQ(seven->originX + seven->advance, dotA->originX);
}

}  // namespace

// Tests of the long-division layout from MathML text: the cells and spans of every row in each
// of the ten styles, the inserted rows, lines as wide as the result, a missing divisor, result or
// dividend, and the column paddings around the bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/images/Bitmap.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/StackBuilders.h"
#include "layout/tests/StackTestSupport.h"

namespace {

using namespace BuilderTesting;
using namespace StackTesting;
namespace RA = RenderAttr;
using Scope = CTableAttrScope;

using LongDivBuilderTest = CStackTest;

// The rows come back as strings, so they outlive the local tree that owns the table. Markup that
// yields no table gives the single row "no table", which fails a comparison readably instead of
// dereferencing null.
std::vector<std::string> LongDivRows(const std::u16string& text) {
  STextTree tree(text.c_str());
  CTableEqnNode* table = FirstTable(tree.layout.get());
  return table != nullptr ? AllRows(*table) : std::vector<std::string>{"no table"};
}

/// 84 divided by 7 is 12, with the first step of the working.
std::u16string Division(const char16_t* style) {
  // Children go in the order divisor, result, dividend, then the rows of working. The style is
  // pasted between single quotes unescaped, so it must not contain one.
  return std::u16string(u"<math><mlongdiv longdivstyle='") + style +
         u"'><mn>7</mn><mn>12</mn><mn>84</mn><mn>7</mn><msline/><mn>14</mn></mlongdiv></math>";
}

TEST_F(LongDivBuilderTest, EveryStyleLaysItsRowsOutCellByCell) {
  // In a row string "*n" is one cell spanning n columns, "^n" a cell spanning n rows, a bare "^" a
  // place covered from above and "~" an empty cell. Here ")^2" starts in the inserted third row
  // and covers column 1 of the dividend row, so that row reads "7 ^ 8 4". Each row adds up to four
  // columns.
  const std::vector<std::string> lefttop = {"~*2 1 2", "~ _*3", "~ )^2 ~*2", "7 ^ 8 4", "~*2 ~ 7", "~*2 U+2015*2",
                                            "~*2 1 4"};
  struct SCase {
    const char16_t* style;
    std::vector<std::string> rows;
  };
  // The three stacked right styles differ in how far the bar reaches: all five rows, three or two.
  // Below a shorter bar its column joins the empty cell on the right, so "^ ~*3" becomes "~*4".
  const SCase cases[] = {
      {u"lefttop", lefttop},
      {u"righttop", lefttop},
      {u"stackedrightright",
       {"8 4 U+2223^5 sp 7 ~", "~*2 ^ _*3", "~ 7 ^ sp 1 2", "U+2015*2 ^ ~*3", "1 4 ^ ~*3"}},
      {u"mediumstackedrightright",
       {"8 4 U+2223^3 sp 7 ~", "~*2 ^ _*3", "~ 7 ^ sp 1 2", "U+2015*2 ~*4", "1 4 ~*4"}},
      {u"shortstackedrightright",
       {"8 4 U+2223^2 sp 7 ~", "~*2 ^ _*3", "~ 7 ~ sp 1 2", "U+2015*2 ~*4", "1 4 ~*4"}},
      {u"left/\\right", {"7 / 8 4 \\ 1 2", "~*2 ~ 7 ~*3", "~*2 U+2015*2 ~*3", "~*2 1 4 ~*3"}},
      {u"left)(right", {"7 ) 8 4 ( 1 2", "~*2 ~ 7 ~*3", "~*2 U+2015*2 ~*3", "~*2 1 4 ~*3"}},
      {u":right=right", {"8 4 : 7 = 1 2", "~ 7 ~*5", "U+2015*2 ~*5", "1 4 ~*5"}},
      {u"stackedleftleft",
       {"~ 7 sp U+2223^5 8 4", "_*3 ^ ~*2", "1 2 sp ^ ~ 7", "~*3 ^ U+2015*2", "~*3 ^ 1 4"}},
      {u"stackedleftlinetop",
       {"~*2 1 2", "~ _*3", "~ U+2223^2 ~*2", "7 ^ 8 4", "_*2 ~*2", "~*2 ~ 7", "~*2 U+2015*2", "~*2 1 4"}},
  };
  for (const SCase& c : cases) EXPECT_EQ(LongDivRows(Division(c.style)), c.rows) << Narrow(c.style);
  // A value the attribute does not know is lefttop too.
  EXPECT_EQ(LongDivRows(Division(u"sideways")), lefttop);
}

TEST_F(LongDivBuilderTest, TheLineOverTheDividendIsAsWideAsTheResultPlusOne) {
  const std::vector<std::string> rows =
      LongDivRows(u"<math><mlongdiv><mn>7</mn><mn>1234</mn><mn>56</mn></mlongdiv></math>");
  // The rows are indexed up to 3 below, so a missing table, which gives one row, has to stop the
  // test here.
  ASSERT_GE(rows.size(), 4u);
  // The result has four digits and the dividend two: the line spans 4 + 1 = 5 columns, starting
  // over the bracket, and the dividend is padded with "~*2" to end under the result.
  EXPECT_EQ(rows[0], "~*2 1 2 3 4");
  EXPECT_EQ(rows[1], "~ _*5");
  EXPECT_EQ(rows[3], "7 ^ ~*2 5 6");
}

TEST_F(LongDivBuilderTest, OneStackRowGetsAnEmptyRowForTheResult) {
  for (const char16_t* style : {u"stackedrightright", u"mediumstackedrightright", u"shortstackedrightright"}) {
    const std::u16string text = std::u16string(u"<math><mlongdiv longdivstyle='") + style +
                                u"'><mn>3</mn><mn>41</mn><mn>123</mn></mlongdiv></math>";
    const std::vector<std::string> rows = LongDivRows(text);
    // The dividend is the only stack row, while divisor, line and result need three, so two rows
    // are added.
    ASSERT_EQ(rows.size(), 3u) << Narrow(style);
    EXPECT_EQ(rows[1], "~*3 ^ _*3") << Narrow(style);
    // Only the tail is compared, since the bar's reach, and so the start of this row, depends on
    // the style.
    EXPECT_EQ(rows[2].substr(rows[2].size() - 6), "sp 4 1") << Narrow(style);
  }
}

TEST_F(LongDivBuilderTest, ColonStyleReadsDividendColonDivisorEqualsResult) {
  // The second row is empty: "~*3" lies under the digits of 123 and "~*5" under the colon, 3,
  // equals sign and 41.
  EXPECT_EQ(LongDivRows(u"<math><mlongdiv longdivstyle=':right=right'><mn>3</mn><mn>41</mn><mn>123</mn></mlongdiv>"
                        u"</math>"),
            (std::vector<std::string>{"1 2 3 : 3 = 4 1", "~*3 ~*5"}));
}

TEST_F(LongDivBuilderTest, MissingPartsAreEmptyCellsAndEverythingStillDraws) {
  struct SCase {
    const char16_t* text;
    std::vector<std::string> rows;
  };
  // An absent result still takes one empty cell, so the lefttop line spans 1 + 1 = 2 columns. In
  // the other two styles an absent dividend takes no column, and the row begins with the bar or
  // the colon.
  const SCase cases[] = {
      {u"<math><mlongdiv><mn>3</mn></mlongdiv></math>", {"~*2 ~", "~ _*2", "~ )^2 ~", "3 ^ ~"}},
      {u"<math><mlongdiv longdivstyle='stackedrightright'><mn>3</mn><mn>41</mn></mlongdiv></math>",
       {"U+2223^3 sp 3 ~", "^ _*3", "^ sp 4 1"}},
      {u"<math><mlongdiv longdivstyle=':right=right'><mn>3</mn></mlongdiv></math>", {": 3 = ~", "~*4"}},
  };
  for (const SCase& c : cases) {
    STextTree tree(c.text);
    CTableEqnNode* table = FirstTable(tree.layout.get());
    ASSERT_NE(table, nullptr) << Narrow(c.text);
    EXPECT_EQ(AllRows(*table), c.rows) << Narrow(c.text);
    Ulvo::CRGBBitmap bitmap(64, 48);
    Ulvo::CBitmapCanvas canvas(bitmap);
    // Nothing is asserted about the pixels; drawing only has to complete with empty cells in the
    // table.
    tree.layout->DrawSubtree(canvas, Ulvo::CRect(0, 0, 64, 48), 0);
  }
  for (const char16_t* style : {u"lefttop", u"stackedrightright", u"mediumstackedrightright", u"shortstackedrightright",
                                u"left/\\right", u"left)(right", u":right=right", u"stackedleftleft",
                                u"stackedleftlinetop"}) {
    // The last two sets put a line or carries where the dividend is expected, and empty elements
    // for divisor and result. Only the existence of a table is checked.
    for (const char16_t* children : {u"<mn>3</mn>", u"<mn>3</mn><mn>4</mn>", u"<none/><none/><msline/>",
                                     u"<mn>3</mn><mn>4</mn><mscarries><mn>1</mn></mscarries>"}) {
      const std::u16string text = std::u16string(u"<math><mlongdiv longdivstyle='") + style + u"'>" + children +
                                  u"</mlongdiv></math>";
      STextTree tree(text.c_str());
      ASSERT_NE(FirstTable(tree.layout.get()), nullptr) << Narrow(text);
    }
  }
}

TEST_F(LongDivBuilderTest, TheBarSitsCloseToTheDivisor) {
  STextTree tree(u"<math><mlongdiv longdivstyle='stackedrightright' charspacing='0.2em'><mn>7</mn><mn>12</mn>"
                 u"<mn>84</mn></mlongdiv></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  // Stack columns 0 and 1, the bar in column 2, then space, divisor and padding.
  struct SCase {
    int32_t column;
    const CRenderAttrKey& key;
    double value;
  };
  // Neighbouring columns share the 0.2em spacing, 0.1 on each side. Next to the bar the stack side
  // has 0.1 + 0.2, which in doubles is 0.30000000000000004, and the divisor side has 0.
  for (const SCase& c : {SCase{0, RA::ColRightPadding, 0.1}, SCase{1, RA::ColLeftPadding, 0.1},
                         SCase{1, RA::ColRightPadding, 0.30000000000000004}, SCase{2, RA::ColLeftPadding, 0.30000000000000004},
                         SCase{2, RA::ColRightPadding, 0}, SCase{3, RA::ColLeftPadding, 0},
                         SCase{3, RA::ColRightPadding, 0.1}, SCase{5, RA::ColLeftPadding, 0.1}}) {
    EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Column(c.column), c.key, Ulvo::CDistanceUnit::kEm), c.value)
        << c.column << " " << c.key.GetName();
  }
}

}  // namespace

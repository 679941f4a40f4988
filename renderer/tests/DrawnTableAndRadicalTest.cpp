// Tests of tables and radicals in PNG images of MathML text, measured on the ink of elements in
// their own colour: adjacent table rows never touch whatever spacing they ask for, hold a strut
// and move apart as the spacing grows, a row of dots is as tall as TeX's box of them, cells keep
// the side bearings of their content, a radical ends at its bar, the strokes of a radical sign
// are at least as thick as its bar at 12, 24 and 48 pt, in the small and the tall forms, with and
// without antialiasing, and a labelled row spans the line and no more.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnTableAndRadicalTest : public Ulvo::Testing::DrawnImageTest {
 protected:
  struct SRows {
    SInkBox upper, lower;
  };
  /// The ink of the red row over the blue one in the drawn table; both must have some.
  SRows RedOverBlue(const std::string& table) {
    const ImageTestSupport::SPixels pixels = Draw(table);
    const SRows rows{Ink(pixels, EInk::kRed), Ink(pixels, EInk::kBlue)};
    EXPECT_FALSE(rows.upper.Empty() || rows.lower.Empty()) << table;
    return rows;
  }
};

TEST_F(DrawnTableAndRadicalTest, AdjacentRowsNeverTouchWhateverTheSpacing) {
  const struct {
    const char* upper;
    const char* lower;
  } rows[] = {
      {"<mfrac mathcolor='red'><mn>1</mn><mn>2</mn></mfrac>", "<mfrac mathcolor='blue'><mn>3</mn><mn>4</mn></mfrac>"},
      {"<msub mathcolor='red'><mi>x</mi><mn>1</mn></msub>", "<msup mathcolor='blue'><mi>X</mi><mn>2</mn></msup>"},
  };
  for (const auto& row : rows) {
    for (const char* spacing : {"0pt", "0ex", "1px"}) {
      for (const char* align : {"baseline", "top", "bottom", "center", "axis"}) {
        const std::string table = std::string("<mtable rowspacing='") + spacing + "'><mtr rowalign='" + align +
                                  "'><mtd>" + row.upper + "</mtd></mtr><mtr rowalign='" + align + "'><mtd>" +
                                  row.lower + "</mtd></mtr></mtable>";
        const SRows ink = RedOverBlue(table);
        EXPECT_GE(ink.lower.top - ink.upper.bottom, 1) << "blank pixel rows between the rows' ink in " << table;
      }
    }
  }
}

TEST_F(DrawnTableAndRadicalTest, RowsMoveApartAsTheirSpacingGrows) {
  // The blank pixel rows between the ink of two rows of subscripted letters, for spacings from
  // none upwards: each larger spacing sets the rows further apart.
  const char* const spacings[] = {"0pt", "0.16em", "0.5em", "1em", "2em"};
  int previous = -1;
  for (const char* spacing : spacings) {
    SCOPED_TRACE(spacing);
    const SRows ink = RedOverBlue(std::string("<mtable rowspacing='") + spacing +
                                  "'><mtr><mtd><msub><mi mathcolor='red'>p</mi><mn>1</mn></msub></mtd></mtr>"
                                  "<mtr><mtd><msub><mi mathcolor='blue'>p</mi><mn>2</mn></msub></mtd></mtr></mtable>");
    const int gap = ink.lower.top - ink.upper.bottom;
    EXPECT_GT(gap, previous);
    EXPECT_GE(gap, 1);
    previous = gap;
  }
}

TEST_F(DrawnTableAndRadicalTest, EveryRowHoldsAStrutThatTheRowSpacingAddsTo) {
  // The pixel rows from the red cell's baseline to the blue one's below it, at 32 px per em: a
  // strut of 1 em, 0.75 em above the baseline and 0.25 below, and the spacing on top (4pt is
  // 5.3 px, the default 1 ex). MathJax sets 32 px at 0pt and 46 by default; a row taller than the
  // strut keeps its height.
  const struct {
    const char* spacing;
    const char* upper;
    const char* lower;
    int least, most;
  } cases[] = {
      {"rowspacing='0pt'", "<mi mathcolor='red'>x</mi>", "<mi mathcolor='blue'>x</mi>", 32, 33},
      {"rowspacing='4pt'", "<mn mathcolor='red'>1</mn>", "<mn mathcolor='blue'>3</mn>", 37, 38},
      {"rowspacing='1em'", "<mi mathcolor='red'>x</mi>", "<mi mathcolor='blue'>x</mi>", 64, 65},
      {"", "<mi mathcolor='red'>x</mi>", "<mi mathcolor='blue'>x</mi>", 32 + 12, 32 + 17},
      {"rowspacing='0pt'", "<mi mathcolor='red'>x</mi>", "<mfrac><mn>1</mn><mi mathcolor='blue'>x</mi></mfrac>", 40, 60},
  };
  for (const auto& c : cases) {
    const std::string table = std::string("<mtable ") + c.spacing + "><mtr><mtd>" + c.upper +
                              "</mtd><mtd><mn>2</mn></mtd></mtr><mtr><mtd>" + c.lower +
                              "</mtd><mtd><mn>4</mn></mtd></mtr></mtable>";
    const SRows ink = RedOverBlue(table);
    EXPECT_GE(ink.lower.bottom - ink.upper.bottom, c.least) << table;
    EXPECT_LE(ink.lower.bottom - ink.upper.bottom, c.most) << table;
  }
}

TEST_F(DrawnTableAndRadicalTest, ARowOfVerticalOrDiagonalDotsIsAsTallAsTeXsBoxOfThem) {
  // The pixel rows from the red row's baseline to the blue one's two rows below, past a row of
  // dots, at 32 px per em and no spacing: two struts' depths (8 each) and the blue strut's
  // height (24) with the dots' box of 1.3 em (vertical) or 1.52 em (diagonal), as MathJax sets
  // them; the dots' ink alone, lower than the strut, would give 64.
  const struct {
    const char* dots;
    int least, most;
  } cases[] = {{"&#x22EE;", 81, 83}, {"&#x22F1;", 88, 90}};
  for (const auto& c : cases) {
    const std::string table = std::string("<mtable rowspacing='0pt'><mtr><mtd><mi mathcolor='red'>x</mi></mtd></mtr>") +
                              "<mtr><mtd><mo>" + c.dots + "</mo></mtd></mtr>" +
                              "<mtr><mtd><mi mathcolor='blue'>x</mi></mtd></mtr></mtable>";
    const SRows ink = RedOverBlue(table);
    EXPECT_GE(ink.lower.bottom - ink.upper.bottom, c.least) << table;
    EXPECT_LE(ink.lower.bottom - ink.upper.bottom, c.most) << table;
  }
}

TEST_F(DrawnTableAndRadicalTest, CellsWithoutColumnSpacingKeepTheBearingsOfTheirContent) {
  // The blue cell and the red one of an alignment with no space between its columns, as
  // MathJax writes aligned rows: as wide as a row sets their content, as TeX's alignment sets
  // boxes, they keep the side bearings of their glyphs and a fraction's side space; an empty
  // identifier, TeX's empty group, keeps the relation after it spaced. Blank columns between
  // their inks: as juxtaposed in a row where the row adds nothing of its own.
  const auto gap = [&](const std::string& formula) {
    const ImageTestSupport::SPixels pixels = Draw(formula);
    return Ink(pixels, EInk::kRed).left - Ink(pixels, EInk::kBlue).right;
  };
  const struct {
    const char* left;
    const char* right;
    int least;  ///< -1: as in a row
  } cases[] = {
      {"<mfrac mathcolor='blue'><mi>d</mi><mi>t</mi></mfrac>", "<mtext mathcolor='red'>&lt;</mtext>", -1},
      {"<mn mathcolor='blue'>6</mn>", "<mtext mathcolor='red'>&lt;</mtext>", -1},
      {"<msub mathcolor='blue'><mi>v</mi><mn>1</mn></msub>", "<mtext mathcolor='red'>&lt;</mtext>", 2},
      {"<mfrac mathcolor='blue'><mi>h</mi><mi>a</mi></mfrac>", "<mi/><mo mathcolor='red'>=</mo><mi>x</mi>", -1},
  };
  for (const auto& c : cases) {
    const std::string table = std::string("<mtable columnspacing='0em' columnalign='right left'><mtr><mtd>") + c.left +
                              "</mtd><mtd>" + c.right + "</mtd></mtr></mtable>";
    const int between = gap(table);
    EXPECT_GE(between, c.least < 0 ? 2 : c.least) << table;
    if (c.least < 0) {
      EXPECT_EQ(between, gap(std::string("<mrow>") + c.left + c.right + "</mrow>")) << table;
    }
  }
}

TEST_F(DrawnTableAndRadicalTest, WhatFollowsARadicalStandsAsFarFromItsBarAsFromItsRadicandAlone) {
  // The blank columns between the blue radical (or its radicand alone) and the red operator
  // after it on the line, left to right and right to left. MathJax leaves 8 after the radical and
  // 10 after the number.
  for (const char16_t* dir : {u"", u" dir='rtl'"}) {
    const bool rtl = *dir != 0;
    const auto after = [&](const std::string& blue) {
      const ImageTestSupport::SPixels pixels = Draw(blue + "<mo mathcolor='red'>+</mo><mn>1</mn>", 24, false, dir);
      const SInkBox first = Ink(pixels, EInk::kBlue), next = Ink(pixels, EInk::kRed);
      EXPECT_FALSE(first.Empty() || next.Empty()) << blue;
      return rtl ? first.left - next.right : next.left - first.right;
    };
    const int root = after("<msqrt mathcolor='blue'><mn>3</mn></msqrt>");
    const int number = after("<mn mathcolor='blue'>3</mn>");
    EXPECT_LE(root, number) << (rtl ? "right to left" : "left to right");
    EXPECT_GE(root, number - 3) << (rtl ? "right to left" : "left to right");
  }
}

/// How much of a pixel red ink on white covers: antialiasing keeps the red channel and lightens
/// the others by as much as the pixel is left uncovered.
double RedCover(uint32_t argb) {
  const int r = static_cast<int>(argb >> 16 & 0xFF), g = static_cast<int>(argb >> 8 & 0xFF),
            b = static_cast<int>(argb & 0xFF);
  return std::max(0, r - std::max(g, b)) / 255.0;
}

/// The thickness of a red radical sign's parts, in pixels of ink: the bar down a column at its
/// right end, each stroke across a row (the thinnest row counts).
struct SRadicalStrokes {
  double bar = 0;
  double rising = 1e9;
  double falling = 1e9;
  int risingRows = 0;
  int fallingRows = 0;
};

SRadicalStrokes MeasureRadical(const ImageTestSupport::SPixels& pixels) {
  const auto cover = [&](int x, int y) { return RedCover(pixels.argb[static_cast<size_t>(y) * pixels.width + x]); };
  int left = pixels.width, top = pixels.height, right = -1, bottom = -1;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (cover(x, y) < 0.5) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  SRadicalStrokes strokes;
  if (right < 0) return strokes;
  int barBottom = top;
  for (int y = std::max(top - 1, 0); y < bottom; ++y) {
    const double c = cover(right - 3, y);
    if (c == 0 && y > top) break;
    strokes.bar += c;
    barBottom = y + 1;
  }
  // Runs of red across a row, from the left.
  const auto runs = [&](int y) {
    std::vector<double> found;
    for (int x = left; x < right; ++x) {
      if (cover(x, y) == 0) continue;
      double sum = 0;
      for (; x < right && cover(x, y) > 0; ++x) sum += cover(x, y);
      found.push_back(sum);
    }
    return found;
  };
  const int height = bottom - top;
  // Above the tick only the rising stroke crosses a row; below it the falling stroke comes first
  // until both meet at the bottom.
  for (int y = barBottom + 1; y < top + height / 2; ++y) {
    const std::vector<double> r = runs(y);
    if (r.empty()) continue;
    strokes.rising = std::min(strokes.rising, r.front());
    ++strokes.risingRows;
  }
  for (int y = top + height * 3 / 4; y < bottom; ++y) {
    const std::vector<double> r = runs(y);
    if (r.size() < 2) continue;
    strokes.falling = std::min(strokes.falling, r.front());
    strokes.rising = std::min(strokes.rising, r.back());
    ++strokes.fallingRows;
  }
  return strokes;
}

TEST_F(DrawnTableAndRadicalTest, TheStrokesOfARadicalAreAtLeastAsThickAsItsBar) {
  std::string tall = "<mtable>";
  for (int i = 0; i < 6; ++i) tall += "<mtr><mtd><mn>1</mn></mtd></mtr>";
  tall += "</mtable>";
  const std::string contents[] = {
      "<mn>2</mn>",
      "<mfrac><mn>1</mn><mn>2</mn></mfrac>",
      "<mfrac><mfrac><mn>1</mn><mn>2</mn></mfrac><mfrac><mn>3</mn><mfrac><mn>4</mn><mn>5</mn></mfrac></mfrac></mfrac>",
      tall,
  };
  for (const double points : {12.0, 24.0, 48.0}) {
    for (const bool antialias : {false, true}) {
      for (const std::string& content : contents) {
        for (const bool index : {false, true}) {
          const std::string blue = "<mstyle mathcolor='blue'>" + content + "</mstyle>";
          const std::string radical = index ? "<mroot mathcolor='red'>" + blue + "<mn mathcolor='blue'>3</mn></mroot>"
                                            : "<msqrt mathcolor='red'>" + blue + "</msqrt>";
          SCOPED_TRACE(radical + " at " + std::to_string(points) + (antialias ? " pt, antialiased" : " pt"));
          const SRadicalStrokes strokes = MeasureRadical(Draw(radical, points, antialias));
          ASSERT_GE(strokes.bar, 0.5);
          ASSERT_GE(strokes.risingRows, 2);
          // Antialiased edges share a pixel between two rows of the supersampled image.
          const double slack = antialias ? 0.25 : 0;
          EXPECT_GE(strokes.rising, strokes.bar - slack);
          if (strokes.fallingRows > 0) {
            EXPECT_GE(strokes.falling, strokes.bar - slack);
          }
        }
      }
    }
  }
}

TEST_F(DrawnTableAndRadicalTest, ARootsIndexIsRaisedAboveTheSignsMiddleAndClearOfItsInk) {
  // The blue index over the red sign, around a letter, a fraction and a sum, at 24 pt: the
  // index's ink ends above the middle of the sign's, as TeX raises it, and at least two blank
  // pixels stand between the two inks every way (MathJax leaves 2 or 3).
  for (const char* radicand : {"<mi>x</mi>", "<mfrac><mi>a</mi><mi>b</mi></mfrac>",
                               "<mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow>"}) {
    SCOPED_TRACE(radicand);
    const ImageTestSupport::SPixels pixels = Draw(std::string("<mroot mathcolor='red'><mstyle mathcolor='black'>") +
                                                  radicand + "</mstyle><mn mathcolor='blue'>3</mn></mroot>");
    const SInkBox index = Ink(pixels, EInk::kBlue);
    const SInkBox sign = Ink(pixels, EInk::kRed);
    ASSERT_FALSE(index.Empty() || sign.Empty());
    EXPECT_LE(2 * index.bottom, sign.Middle2());
    int nearest = INT_MAX;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        if (!IsInk(pixels.argb[size_t(y) * pixels.width + x], EInk::kBlue)) continue;
        for (int v = std::max(0, y - 4); v < std::min(pixels.height, y + 5); ++v) {
          for (int u = std::max(0, x - 4); u < std::min(pixels.width, x + 5); ++u) {
            if (IsInk(pixels.argb[size_t(v) * pixels.width + u], EInk::kRed)) {
              nearest = std::min(nearest, std::max(std::abs(u - x), std::abs(v - y)) - 1);
            }
          }
        }
      }
    }
    EXPECT_GE(nearest, 2);
  }
}

TEST_F(DrawnTableAndRadicalTest, ALabelledRowSpansTheBreakWidthAndItsImageNoMore) {
  // The red label at the right margin, the blue equation: the image is as wide as the line.
  for (const int width : {1024, 600, 333}) {
    SCOPED_TRACE(width);
    const std::string px = std::to_string(width) + "px";
    const ImageTestSupport::SPixels pixels =
        Draw("<mtable><mlabeledtr><mtd><mtext mathcolor='red'>(1)</mtext></mtd><mtd><mi mathcolor='blue'>x</mi>"
             "<mo>=</mo><mn>1</mn></mtd></mlabeledtr></mtable>",
             24, false, u"", std::u16string(px.begin(), px.end()).c_str());
    EXPECT_EQ(pixels.width, width);
    const SInkBox label = Ink(pixels, EInk::kRed), equation = Ink(pixels, EInk::kBlue);
    ASSERT_FALSE(label.Empty() || equation.Empty());
    EXPECT_LT(equation.right, label.left);
  }
}

TEST_F(DrawnTableAndRadicalTest, ATableItsRowsAndCellsDrawInTheirOwnColoursAndBackgrounds) {
  // The nearest of cell, row and table gives the colour; a token's own colour wins over all.
  struct SCase {
    const char* table;
    EInk ink;  ///< the colour the letter a is drawn in, or its background
  };
  const SCase cases[] = {
      {"<mtable mathcolor='red'><mtr><mtd><mi>a</mi></mtd></mtr></mtable>", EInk::kRed},
      {"<mtable><mtr mathcolor='red'><mtd><mi>a</mi></mtd></mtr></mtable>", EInk::kRed},
      {"<mtable mathcolor='blue'><mtr mathcolor='green'><mtd mathcolor='red'><mi>a</mi></mtd></mtr></mtable>",
       EInk::kRed},
      {"<mtable mathcolor='blue'><mtr><mtd><mi mathcolor='red'>a</mi></mtd></mtr></mtable>", EInk::kRed},
      {"<mtable><mlabeledtr mathcolor='red'><mtd><mtext>(1)</mtext></mtd><mtd><mi>a</mi></mtd></mlabeledtr></mtable>",
       EInk::kRed},
      {"<mtable mathbackground='blue'><mtr><mtd><mi>a</mi></mtd></mtr></mtable>", EInk::kBlue},
      {"<mtable><mtr mathbackground='blue'><mtd><mi>a</mi></mtd></mtr></mtable>", EInk::kBlue},
      {"<mtable><mtr><mtd mathbackground='blue'><mi>a</mi></mtd></mtr></mtable>", EInk::kBlue},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_FALSE(Ink(Draw(c.table), c.ink).Empty());
  }
  // A row's colour stays in its row.
  const ImageTestSupport::SPixels pixels =
      Draw("<mtable><mtr mathcolor='red'><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>");
  EXPECT_LT(Ink(pixels, EInk::kRed).bottom, Ink(pixels, EInk::kAny).bottom);
}

}  // namespace

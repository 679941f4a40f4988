// Tests of the text picture of a layout tree.

#include "layout/base/LayoutDump.h"

#include <gtest/gtest.h>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/tests/LayoutTestSupport.h"
#include "framework/text/String.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
namespace RA = RenderAttr;

// The picture holds boxes and advances as well as attributes, so the tree has to be laid out
// before it is dumped.
TEST(LayoutDumpTest, OneLinePerNodeWithItsClassBoxAndOwnAttributes) {
  Ulvo::Testing::CFixedSizeMetrics metrics;
  CMainEqnNode root(nullptr, false);
  // Set on the root alone: the expected text shows it there and not on the child, since a node
  // lists its own attributes only.
  root.SetLength(RA::FontSize, 12, CDistanceUnit::kPx);
  auto* space = new CDistSpaceEqnNode(CDistance(10, &CDistanceUnit::kPx));
  space->SetInt(RA::LineBreak, 1);
  // The low byte is red, so 0x0000FF is printed as #ff0000.
  space->SetColor(RA::TextColor, 0x0000FF);
  space->SetChar(RA::LineBreakMultChar, u'\u00D7');
  space->SetDouble(RA::FillPenaltyRatio, 0.5);
  space->SetKeyword(RA::IndentShift, kAutoKeyword);
  space->SetBool(RA::Mrow, true);
  root.AppendChild(space);
  // A break width of 0px sets no line limit, and at 96 dpi the 10-px space is 10 pixels wide.
  LayoutRenderTree(root, CDistance(u"0px"), 96);
  EXPECT_EQ(DumpLayoutTree(root),
            "CMainEqnNode [0 0 10 2] origin (0 1) advance 10 {FontSize=12px}\n"
            "  CDistSpaceEqnNode [0 1 10 1] origin (0 1) advance 10 {LineBreak=1, TextColor=#ff0000, "
            "LineBreakMultChar=U+00D7, FillPenaltyRatio=0.5, IndentShift=auto, Mrow=true}\n");
}

TEST(LayoutDumpTest, PointerValuesShowWhatTheyPointAt) {
  // The table below takes the addresses of these two locals, so they are declared before it and
  // outlive it.
  const Ulvo::CWString id(u"x1");
  const std::vector<int32_t> groups{0, 2};
  struct Case {
    CRenderAttrValue entry;
    const char* text;
  } cases[] = {
      {{&RA::RAttrID, CRenderAttrData::FromPointer(&id)}, "RAttrID=\"x1\""},
      {{&RA::GroupAlignList, CRenderAttrData::FromPointer(&groups)}, "GroupAlignList=[0 2]"},
      {{&RA::MainFont, CRenderAttrData::FromPointer(nullptr)}, "MainFont=none"},
      {{&RA::MinGap, CRenderAttrData::FromLength(8, &CDistanceUnit::kPercentFont)}, "MinGap=8% font"},
      {{&RA::TableMaxShrink, CRenderAttrData::FromLength(2.5, &CDistanceUnit::kTimesNorm)}, "TableMaxShrink=2.5x norm"},
      {{&RA::MinGap, CRenderAttrData::FromKeyword(5)}, "MinGap=thinmathspace"},
      {{&RA::MinGap, CRenderAttrData::FromKeyword(42)}, "MinGap=keyword 42"},
  };
  // The printed form follows the kind of value, not just the key: MinGap appears as a length, as a
  // named keyword (5) and as a bare number for a keyword with no name (42).
  for (const Case& c : cases) EXPECT_EQ(DumpRenderAttr(c.entry), c.text);
}

}  // namespace

// Tests of the enclosure: the room each notation takes around the content, the place and size
// of every part, the room an arrow's head and an angle's rising line take, the long division's
// ")", and parts missing from or foreign to the child list.

#include "layout/nodes/BoxEqnNode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "layout/base/BarEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/tests/LayoutTestFonts.h"
#include "layout/tests/RecordingCanvas.h"
#include "layout/tests/RootedTestTree.h"

namespace {

using Ulvo::CRect;
using Ulvo::Testing::BoxFrom;
using Ulvo::Testing::CRecordingCanvas;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SRootedTree;
using N = CBoxEqnNode;

// At a 100-px font the defaults give bars e = 5, side bearings s = 8 and spacings of 8.
constexpr int32_t kBoxFont = 100;

struct SPart {
  const char* kind;
  CRect box;  ///< relative to the enclosure's origin
};

std::string KindOf(const CEqnNode& node) {
  if (dynamic_cast<const CVertBarEqnNode*>(&node)) return "vert";
  if (dynamic_cast<const CHorizBarEqnNode*>(&node)) return "horiz";
  if (dynamic_cast<const CSlashBarEqnNode*>(&node)) return "slash";
  if (dynamic_cast<const CArrowBarEqnNode*>(&node)) return "arrow";
  if (dynamic_cast<const CEllipseEqnNode*>(&node)) return "ellipse";
  if (dynamic_cast<const CRoundedRectEqnNode*>(&node)) return "rounded";
  if (dynamic_cast<const CCharEqnNode*>(&node)) return "char";
  return "other";
}

std::vector<std::string> PartKinds(const CBoxEqnNode& box) {
  std::vector<std::string> kinds;
  for (const CEqnNode* part = box.GetFirstChild()->GetNext(); part != nullptr; part = part->GetNext()) {
    kinds.push_back(KindOf(*part));
  }
  return kinds;
}

TEST(BoxEqnNodeLayoutTest, EachNotationTakesItsRoomAndPlacesItsParts) {
  // Content 30 wide, 40 above and 10 below its baseline.
  struct Case {
    const char* name;
    uint16_t flags;
    bool circle, rounded;
    CRect box;
    int32_t advance;
    std::vector<SPart> parts;
    /// Where the content starts when not 16, or 21 after a left bar or an outline.
    int32_t contentLeft = -1;
  };
  const std::vector<Case> cases = {
      {"none", 0, false, false, {8, -48, 54, 18}, 62, {}},
      {"box", N::kLeft | N::kTop | N::kRight | N::kBottom, false, false, {8, -53, 64, 23}, 72,
       {{"vert", {8, -53, 13, 23}}, {"horiz", {8, -53, 64, -48}}, {"vert", {59, -53, 64, 23}},
        {"horiz", {8, 18, 64, 23}}}},
      {"left", N::kLeft, false, false, {8, -48, 59, 18}, 67, {{"vert", {8, -48, 13, 18}}}},
      {"top and bottom", N::kTop | N::kBottom, false, false, {8, -53, 54, 23}, 62,
       {{"horiz", {8, -53, 54, -48}}, {"horiz", {8, 18, 54, 23}}}},
      // The strike passes through the middle of the content's box: (10 - 40 - 5) / 2 = -17.
      {"horizontal strike", N::kHorizontalStrike, false, false, {8, -48, 54, 18}, 62,
       {{"horiz", {8, -17, 54, -12}}}},
      {"vertical strike", N::kVerticalStrike, false, false, {8, -48, 54, 18}, 62, {{"vert", {28, -48, 33, 18}}}},
      {"diagonals", N::kDownDiagonal | N::kUpDiagonal, false, false, {8, -48, 54, 18}, 62,
       {{"slash", {8, -48, 54, 18}}, {"slash", {8, -48, 54, 18}}}},
      // An outline takes a bar's room on all four sides, like "box".
      {"circle", 0, true, false, {8, -53, 64, 23}, 72, {{"ellipse", {8, -53, 64, 23}}}},
      {"rounded box", 0, false, true, {8, -53, 64, 23}, 72, {{"rounded", {8, -53, 64, 23}}}},
      {"everything but long division", 0x1EF, true, true, {8, -53, 64, 23}, 72,
       {{"vert", {8, -53, 13, 23}},
        {"horiz", {8, -53, 64, -48}},
        {"vert", {59, -53, 64, 23}},
        {"horiz", {8, 18, 64, 23}},
        {"vert", {33, -53, 38, 23}},
        {"horiz", {8, -17, 64, -12}},
        {"slash", {8, -53, 64, 23}},
        {"slash", {8, -53, 64, 23}},
        {"ellipse", {8, -53, 64, 23}},
        {"rounded", {8, -53, 64, 23}}}},
      // Corner to corner of (8, -48, 54, 18): the lower barb passes the right side and the
      // shaft's square end the bottom left corner.
      {"arrow", N::kUpDiagonalArrow, false, false, {6, -48, 61, 19}, 69, {{"arrow", {6, -48, 61, 19}}}},
      // The bottom takes a bar; the rising line leans (23 + 48) / 2 = 35 to the right and the
      // content starts a spacing past it.
      {"angle", N::kPhasorAngle, false, false, {8, -48, 89, 23}, 97,
       {{"horiz", {8, 18, 89, 23}}, {"slash", {8, -48, 43, 23}}}, 51},
      // The left bar's room is part of the lean, (23 + 53) / 2 = 38.
      {"box and angle", N::kLeft | N::kTop | N::kRight | N::kBottom | N::kPhasorAngle, false, false,
       {8, -53, 97, 23}, 105,
       {{"vert", {8, -53, 13, 23}},
        {"horiz", {8, -53, 97, -48}},
        {"vert", {92, -53, 97, 23}},
        {"horiz", {8, 18, 97, 23}},
        {"horiz", {8, 18, 97, 23}},
        {"slash", {8, -53, 46, 23}}},
       54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* content = new CTestLeaf(30, 40, 10);
    auto* box = new CBoxEqnNode(content, c.flags, c.circle, c.rounded);
    SRootedTree tree(box, kBoxFont);
    EXPECT_FALSE(tree.Lay());
    EXPECT_EQ(BoxFrom(*box, *box), c.box);
    EXPECT_EQ(box->advance, c.advance);
    EXPECT_EQ(content->originY, box->originY) << "the content keeps the baseline";
    const int32_t ruled = c.flags & N::kLeft || c.circle || c.rounded ? 21 : 16;
    const int32_t contentLeft = c.contentLeft >= 0 ? c.contentLeft : ruled;
    EXPECT_EQ(content->left - box->originX, contentLeft);
    ASSERT_EQ(box->GetChildCount(), c.parts.size() + 1);
    const CEqnNode* part = content->GetNext();
    for (const SPart& expected : c.parts) {
      EXPECT_EQ(KindOf(*part), expected.kind);
      EXPECT_EQ(BoxFrom(*box, *part), expected.box) << expected.kind;
      part = part->GetNext();
    }
  }
}

TEST(BoxEqnNodeLayoutTest, TheArrowsTipIsTheUpperRightCornerAndTheBoxGrowsForItsBarbs) {
  // Beside the up diagonal strike, whose box is the corner to corner rectangle.
  struct Case {
    const char* name;
    int32_t width, ascent, descent;
    bool higher, wider;
  };
  const Case cases[] = {
      {"flat", 300, 10, 0, true, false},
      {"tall", 10, 300, 100, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* box = new CBoxEqnNode(new CTestLeaf(c.width, c.ascent, c.descent), N::kUpDiagonal | N::kUpDiagonalArrow,
                                false, false);
    SRootedTree tree(box, kBoxFont);
    tree.Lay();
    const CEqnNode* slash = box->GetContent()->GetNext();
    auto* arrow = dynamic_cast<CArrowBarEqnNode*>(slash->GetNext());
    ASSERT_NE(arrow, nullptr);
    CRecordingCanvas canvas;
    arrow->Draw(canvas, 0);
    ASSERT_EQ(canvas.calls.size(), 2u) << "a shaft and a head";
    const std::string tip = "FillPolygon(" + std::to_string(slash->right) + "," + std::to_string(slash->top) + ")";
    EXPECT_EQ(canvas.calls[1].rfind(tip, 0), 0u) << canvas.calls[1];
    EXPECT_EQ(box->GetBox(), Ulvo::RectUnion(slash->GetBox(), arrow->GetBox()));
    EXPECT_EQ(box->top < slash->top, c.higher);
    EXPECT_EQ(box->right > slash->right, c.wider);
    EXPECT_EQ(box->advance, box->right - box->originX + 8);
  }
}

TEST(BoxEqnNodeLayoutTest, TheBoxIsAsWideAsTheContentAndFortyTwoPixelsAtAHundredPixelFont) {
  for (int32_t width : {0, 1, 30, 333}) {
    auto* box = new CBoxEqnNode(new CTestLeaf(width, 40, 10), N::kLeft | N::kTop | N::kRight | N::kBottom, false,
                                false);
    SRootedTree tree(box, kBoxFont);
    tree.Lay();
    EXPECT_EQ(box->advance, width + 42) << width;
  }
}

TEST(BoxEqnNodeLayoutTest, AStrikeOverFlatOrEmptyContentStillHasRoom) {
  // A horizontal strike reaches e / 2 above and below the baseline; a vertical one makes the
  // inner width at least e, its bar centred on the content: 16 + (0 - 5) / 2 = 14.
  auto* flat = new CBoxEqnNode(new CTestLeaf(30, 0, 0), N::kHorizontalStrike, false, false);
  SRootedTree flatTree(flat, kBoxFont);
  flatTree.Lay();
  EXPECT_EQ(BoxFrom(*flat, *flat), CRect(8, -10, 54, 10));

  auto* empty = new CBoxEqnNode(new CTestLeaf(0, 40, 10), N::kVerticalStrike, false, false);
  SRootedTree emptyTree(empty, kBoxFont);
  emptyTree.Lay();
  EXPECT_EQ(BoxFrom(*empty, *empty), CRect(8, -48, 29, 18));
  EXPECT_EQ(BoxFrom(*empty, *empty->GetContent()->GetNext()), CRect(14, -48, 19, 18));
}

TEST(BoxEqnNodeDrawTest, TheRoundedBoxHasAQuarterOfTheSmallerSideAsRadius) {
  struct Case {
    int32_t width, ascent, descent;
    int32_t radius;
  };
  // Between the side bearings the box is the content plus 13 on each side.
  const Case cases[] = {
      {30, 40, 10, 14},  // 56 x 76: 28 / 2
      {200, 10, 0, 9},   // 226 x 36: 18 / 2
      {0, 0, 0, 6},      // 26 x 26: 13 / 2, truncated
  };
  for (const Case& c : cases) {
    auto* box = new CBoxEqnNode(new CTestLeaf(c.width, c.ascent, c.descent), 0, false, true);
    SRootedTree tree(box, kBoxFont);
    tree.Lay();
    CRecordingCanvas canvas;
    box->GetContent()->GetNext()->Draw(canvas, 0);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_TRUE(canvas.calls[0].ends_with(" " + std::to_string(c.radius) + " 5")) << canvas.calls[0];
  }
}

TEST(BoxEqnNodeDrawTest, TheDiagonalsRunCornerToCorner) {
  auto* box = new CBoxEqnNode(new CTestLeaf(30, 40, 10), N::kDownDiagonal | N::kUpDiagonal, false, false);
  SRootedTree tree(box, kBoxFont);
  tree.Lay();
  auto* down = dynamic_cast<CSlashBarEqnNode*>(box->GetContent()->GetNext());
  auto* up = dynamic_cast<CSlashBarEqnNode*>(down->GetNext());
  ASSERT_TRUE(down && up);
  EXPECT_EQ(down->GetThickness(), 5);
  // Each is drawn as a band whose first corner is where it starts at the top.
  const std::string topLeft = "FillPolygon(" + std::to_string(box->left) + "," + std::to_string(box->top) + ")";
  const std::string topRight = "FillPolygon(" + std::to_string(box->right) + "," + std::to_string(box->top) + ")";
  CRecordingCanvas canvas;
  down->Draw(canvas, 0);
  up->Draw(canvas, 0);
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].rfind(topLeft, 0), 0u) << canvas.calls[0];
  EXPECT_EQ(canvas.calls[1].rfind(topRight, 0), 0u) << canvas.calls[1];
}

TEST(BoxEqnNodeLongDivisionTest, TheParenthesisTakesTheLeftSideAtTheTopAndIsNotABar) {
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  // Flat content: the character's own top is higher than the top bar would be.
  auto* content = new CTestLeaf(30, 5, 0);
  auto* box = new CBoxEqnNode(content, N::kLeft | N::kLongDivision | N::kTop, false, false);
  EXPECT_EQ(PartKinds(*box), (std::vector<std::string>{"char", "horiz"}));
  SRootedTree tree(box, kBoxFont);
  tree.Lay();
  const CEqnNode* sign = box->GetLongDivisionSign();
  ASSERT_NE(sign, nullptr);
  ASSERT_GT(sign->right - sign->left, 0) << "the shipped fonts have a \")\"";
  const CRect signBox = BoxFrom(*box, *sign);
  EXPECT_EQ(signBox.left, 8);
  EXPECT_EQ(signBox.top, box->top - box->originY);
  EXPECT_EQ(box->top - box->originY, std::min(-5 - 8 - 5, -sign->GetAscent()));
  EXPECT_GE(box->bottom, sign->bottom);
  EXPECT_EQ(content->left - box->originX, 8 + (sign->right - sign->left) + 8);
  EXPECT_EQ(BoxFrom(*box, *sign->GetNext()).top, box->top - box->originY) << "the top bar";

  // The sign is laid out at the box's font size, not stretched to the content.
  const int32_t height = sign->bottom - sign->top;
  auto* tall = new CBoxEqnNode(new CTestLeaf(30, 300, 100), N::kLeft | N::kLongDivision | N::kTop, false, false);
  SRootedTree tallTree(tall, kBoxFont);
  tallTree.Lay();
  EXPECT_EQ(tall->GetLongDivisionSign()->bottom - tall->GetLongDivisionSign()->top, height);
}

TEST(BoxEqnNodeLongDivisionTest, WithoutTheLeftSideThereIsNoParenthesis) {
  CBoxEqnNode box(new CTestLeaf(30, 40, 10), N::kLongDivision | N::kTop, false, false);
  EXPECT_EQ(PartKinds(box), (std::vector<std::string>{"horiz"}));
  EXPECT_EQ(box.GetLongDivisionSign(), nullptr);
}

TEST(BoxEqnNodePartsTest, SettingTheNotationAgainReplacesTheParts) {
  auto* box = new CBoxEqnNode(new CTestLeaf(30, 40, 10), N::kLeft | N::kRight, true, false);
  SRootedTree tree(box, kBoxFont);
  tree.Lay();
  box->SetNotation(N::kTop, false, true);
  EXPECT_FALSE(box->IsLaidOut());
  EXPECT_EQ(PartKinds(*box), (std::vector<std::string>{"horiz", "rounded"}));
  tree.Lay();
  EXPECT_EQ(BoxFrom(*box, *box), CRect(8, -53, 64, 23));
}

TEST(BoxEqnNodePartsTest, MissingOrForeignPartsAreSkippedAndTheBoxIsStillComputed) {
  // A foreign node where the left bar belongs: the left bar is skipped, the rest move on in
  // order and meet the wrong kinds; a list that ends early leaves the remaining parts out.
  auto* foreign = new CBoxEqnNode(new CTestLeaf(30, 40, 10), N::kLeft | N::kTop, false, false);
  auto* leftBar = foreign->GetContent()->GetNext();
  foreign->InsertChildBefore(new CTestLeaf(3, 3, 3), leftBar);
  SRootedTree tree(foreign, kBoxFont);
  tree.Lay();
  EXPECT_EQ(BoxFrom(*foreign, *foreign), CRect(8, -53, 59, 18));

  auto* shortList = new CBoxEqnNode(new CTestLeaf(30, 40, 10), N::kLeft | N::kTop | N::kRight, false, false);
  delete shortList->RemoveLastChild();
  delete shortList->RemoveLastChild();
  SRootedTree shortTree(shortList, kBoxFont);
  shortTree.Lay();
  EXPECT_EQ(BoxFrom(*shortList, *shortList), CRect(8, -53, 64, 18));
  EXPECT_EQ(BoxFrom(*shortList, *shortList->GetContent()->GetNext()), CRect(8, -53, 13, 18));

  auto* empty = new CBoxEqnNode(nullptr, N::kLeft, false, false);
  SRootedTree emptyTree(empty, kBoxFont);
  emptyTree.Lay();
  EXPECT_EQ(empty->advance, 8 + 5 + 8 + 8 + 8);
}

}  // namespace

// Tests of the colour value list and the colour pointer list.

#include "graphics/images/ColorList.h"

#include <stdexcept>
#include <gtest/gtest.h>

#include "platform/SysColor.h"

namespace {

using Ulvo::CColorList;
using Ulvo::CColorPtrList;
using Ulvo::CRGBColor;

// Exercises the free functions that look up and add colours in a value list, then the pointer
// list, which holds objects of different colour classes. The results are read back as indices,
// counts and colour references. Grey supplies colours with three equal components, so a list can
// be described by a few small numbers. Each test builds its own lists, so the tests do not depend
// on their order.
CRGBColor Grey(int v) {
  return CRGBColor(RGB(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)));
}

TEST(ColorListTest, FindAndAddCompareByValue) {
  CColorList list;
  EXPECT_TRUE(Ulvo::AddColorIfNew(list, Ulvo::WhiteColor()));
  EXPECT_TRUE(Ulvo::AddColorIfNew(list, Ulvo::CWinSysColor(COLOR_HIGHLIGHT)));
  // A new object equal to the shared white is refused, so equality goes by value and not by
  // object.
  EXPECT_FALSE(Ulvo::AddColorIfNew(list, CRGBColor(RGB(255, 255, 255))));
  EXPECT_EQ(list.size(), 2u);
  // The system colour is found by its RGB value, so the test relies on a platform highlight colour
  // of RGB(0, 0, 128).
  EXPECT_EQ(Ulvo::FindColor(list, CRGBColor(RGB(0, 0, 128))), 1);
  EXPECT_EQ(Ulvo::FindColor(list, Ulvo::BlackColor()), -1);
  EXPECT_EQ(Ulvo::FindColor(list, Ulvo::NoColor()), -1);
}

TEST(ColorListTest, AddUnusedGreyTakesTheLightestMissingGrey) {
  CColorList list = {Grey(255), Grey(254)};
  // The second argument is the position of insertion. 255 and 254 are taken, so 253 goes to the
  // front.
  EXPECT_EQ(Ulvo::AddUnusedGrey(list, 0), 0);
  EXPECT_EQ(list.front().GetColorRef(), Grey(253).GetColorRef());
  // With -1 the grey is appended: 253 is taken by now, so 252 lands at index 3.
  EXPECT_EQ(Ulvo::AddUnusedGrey(list, -1), 3);
  EXPECT_EQ(list.back().GetColorRef(), Grey(252).GetColorRef());

  CColorList all;
  for (int v = 0; v < 256; ++v) all.push_back(Grey(v));
  // With all 256 greys present nothing is added and the answer is 0, which is also a valid index;
  // only the size tells the two cases apart.
  EXPECT_EQ(Ulvo::AddUnusedGrey(all, -1), 0);
  EXPECT_EQ(all.size(), 256u);
}

TEST(ColorListTest, PointerListsOwnClonesOfAnyColourClass) {
  CColorPtrList list;
  // The arguments are black, cyan, magenta, yellow and then the scale, so this is pure cyan, found
  // below as RGB(0, 255, 255).
  EXPECT_EQ(list.AddColor(Ulvo::CCMYKColor(0, 1000, 0, 0, 0, 1000)), 0);
  EXPECT_TRUE(list.AddColorIfNew(CRGBColor(RGB(10, 10, 10)), false));
  EXPECT_FALSE(list.AddColorIfNew(CRGBColor(RGB(12, 12, 12)), true));  // near enough
  EXPECT_TRUE(list.AddColorIfNew(CRGBColor(RGB(12, 12, 12)), false));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_TRUE(list[0].IsCMYK());
  EXPECT_EQ(list.FindColor(CRGBColor(RGB(0, 255, 255)), false), 0);

  CColorPtrList copy = list;
  // Clearing the source must leave the copy's three colours intact, because a copy has its own
  // clones.
  list.Clear();
  EXPECT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy[2].GetColorRef(), RGB(12, 12, 12));

  copy.InsertColor(1, Ulvo::WhiteColor());
  EXPECT_EQ(copy[1].GetColorRef(), RGB(255, 255, 255));
  // The copy went from cyan, 10, 12 to cyan, white, 10, 12; removing index 0 leaves white, 10, 12.
  copy.RemoveColor(0);
  EXPECT_EQ(copy[0].GetColorRef(), RGB(255, 255, 255));
  list.InsertColor(5, Ulvo::BlackColor());  // an empty list appends
  EXPECT_EQ(list.GetCount(), 1);

  const CColorList values = copy.ToValueList();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[1].GetColorRef(), RGB(10, 10, 10));
}

TEST(ColorListTest, RemoveColorsDeletesOneMatchPerColour) {
  CColorPtrList list, remove;
  for (int v : {1, 2, 1, 3}) list.AddColor(Grey(v));
  remove.AddColor(Grey(1));
  remove.AddColor(Grey(3));
  remove.AddColor(Grey(9));
  // The first 1 and the 3 go, the second 1 stays, and 9 has no match and is ignored. That leaves
  // 2, 1.
  list.RemoveColors(remove);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[0].GetColorRef(), Grey(2).GetColorRef());
  EXPECT_EQ(list[1].GetColorRef(), Grey(1).GetColorRef());
}

TEST(ColorListTest, IndicesPastTheEndAreRefused) {
  CColorPtrList list;
  list.AddColor(Ulvo::WhiteColor());
  EXPECT_THROW(list.RemoveColor(1), std::out_of_range);
  // An index equal to the count is refused too, unless the list is empty.
  EXPECT_THROW(list.InsertColor(1, Ulvo::BlackColor()), std::out_of_range);
  EXPECT_THROW((void)list[-1], std::out_of_range);
  EXPECT_EQ(list.GetCount(), 1);
}

}  // namespace

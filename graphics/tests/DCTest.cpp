// Tests of the device-context wrapper and the GDI object caches: one cached object per
// description, use counts, detaching and flushing.

#include "graphics/canvas/DC.h"

#include <cstring>
#include <gtest/gtest.h>

#include "platform/tests/TestFonts.h"

namespace {

using namespace Ulvo;

// Checks how device contexts share cached pens, brushes and fonts. Selecting a description finds
// or creates one cached object and raises its use count; selecting another one or detaching lowers
// it. A flush drops the objects whose count is zero. The caches outlive the single test, so the
// fixture empties them around each one, and the counts depend on that.
LOGPEN Pen(uint32_t style, int width, COLORREF colour) { return LOGPEN{style, {width, 0}, colour}; }

class DCTest : public ::testing::Test {
 protected:
  // The test fonts are set up first, and then whatever an earlier user left in the caches is
  // dropped.
  void SetUp() override {
    Platform::Testing::UseTestFonts();
    FlushGDICaches();
  }
  void TearDown() override { FlushGDICaches(); }
};

TEST_F(DCTest, SelectingTheSamePenTwiceMakesOnePenUsedOnce) {
  int before = GetCachedPenCount();
  CMemDC dc;
  dc.SelectPen(Pen(PS_SOLID, 1, RGB(255, 0, 0)));
  dc.SelectPen(Pen(PS_SOLID, 1, RGB(255, 0, 0)));
  EXPECT_EQ(GetCachedPenCount(), before + 1);
  ASSERT_NE(dc.GetSelectedPen(), nullptr);
  // The count is the number of contexts that hold the pen, not the number of selections, so the
  // second call must not raise it.
  EXPECT_EQ(dc.GetSelectedPen()->useCount, 1);
  // A second device context shares the pen.
  CMemDC other;
  other.SelectPen(Pen(PS_SOLID, 1, RGB(255, 0, 0)));
  EXPECT_EQ(other.GetSelectedPen(), dc.GetSelectedPen());
  EXPECT_EQ(dc.GetSelectedPen()->useCount, 2);
}

TEST_F(DCTest, NullPensMatchWhateverTheirColour) {
  EXPECT_TRUE(PensMatch(Pen(PS_NULL, 0, RGB(1, 2, 3)), Pen(PS_NULL, 5, RGB(4, 5, 6))));
  EXPECT_FALSE(PensMatch(Pen(PS_SOLID, 1, 0), Pen(PS_SOLID, 2, 0)));
  // Since null pens match, both descriptions lead to one cached pen.
  EXPECT_EQ(FindOrCreatePen(Pen(PS_NULL, 0, RGB(1, 2, 3))), FindOrCreatePen(Pen(PS_NULL, 0, RGB(9, 9, 9))));
  EXPECT_TRUE(BrushesMatch(LOGBRUSH{BS_NULL, 1, 0}, LOGBRUSH{BS_NULL, 2, 0}));
  // For a solid brush the colour counts, unlike for the null brushes above.
  EXPECT_FALSE(BrushesMatch(LOGBRUSH{BS_SOLID, 1, 0}, LOGBRUSH{BS_SOLID, 2, 0}));
}

TEST_F(DCTest, DetachingPutsTheOriginalObjectsBack) {
  // The context is made by the test and not by the wrapper, so it stays valid after the wrapper's
  // scope and is deleted at the end.
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ pen = GetStockObject(BLACK_PEN), brush = GetStockObject(WHITE_BRUSH), font = GetStockObject(SYSTEM_FONT);
  {
    CPortDC dc(hdc);
    dc.SelectPen(Pen(PS_SOLID, 3, RGB(0, 0, 255)));
    dc.SelectBrush(LOGBRUSH{BS_SOLID, RGB(0, 255, 0), 0});
    LOGFONTA lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Liberation Serif");
    dc.SelectLogFont(lf);
    CCachedFont* selected = dc.GetSelectedFont();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->useCount, 1);
    dc.SelectLogFont(lf);  // the same font: nothing happens
    EXPECT_EQ(dc.GetSelectedFont(), selected);
    EXPECT_EQ(selected->useCount, 1);
    EXPECT_EQ(dc.Detach(), hdc);
    // Detaching gives up the use but leaves the record in the cache until a flush, so the pointer
    // can still be read here.
    EXPECT_EQ(selected->useCount, 0);
  }
  // Selecting the stock objects again hands back what the wrapper had put in.
  EXPECT_EQ(SelectObject(hdc, pen), pen);
  EXPECT_EQ(SelectObject(hdc, brush), brush);
  EXPECT_EQ(SelectObject(hdc, font), font);
  DeleteDC(hdc);
}

TEST_F(DCTest, FlushingKeepsWhatIsSelected) {
  CMemDC dc;
  dc.SelectBrush(LOGBRUSH{BS_SOLID, RGB(1, 1, 1), 0});
  // This brush is created but not selected, so its use count stays at zero and the flush removes
  // it.
  FindOrCreateBrush(LOGBRUSH{BS_SOLID, RGB(2, 2, 2), 0});
  int before = GetCachedBrushCount();
  FlushGDICaches();
  EXPECT_EQ(GetCachedBrushCount(), before - 1);
  EXPECT_EQ(dc.GetSelectedBrush()->description.lbColor, RGB(1, 1, 1));
  // Selecting a third brush releases the first, so after the next flush only the new one is left.
  dc.SelectBrush(LOGBRUSH{BS_SOLID, RGB(3, 3, 3), 0});
  FlushGDICaches();
  EXPECT_EQ(GetCachedBrushCount(), 1);
}

TEST_F(DCTest, EachFontDescriptionHasOneRecordBeforeAndAfterAFlush) {
  // The description starts zeroed because the cache compares several of its fields; stray values
  // would make equal fonts look different.
  auto font = [](LONG height, const char* face, BYTE italic = 0, BYTE pitch = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfItalic = italic;
    lf.lfPitchAndFamily = pitch;
    std::strcpy(lf.lfFaceName, face);
    return lf;
  };
  const LOGFONTA kept = font(-20, "Liberation Serif");
  CMemDC dc;
  dc.SelectLogFont(kept);
  CCachedFont* selected = dc.GetSelectedFont();
  struct {
    LOGFONTA description;
    bool same;  // the selected record serves it
  } cases[] = {{font(-20, "Liberation Serif"), true},
               {font(-20, "Liberation Serif", 0, VARIABLE_PITCH | FF_ROMAN), true},  // not compared
               {font(-21, "Liberation Serif"), false},
               {font(-20, "Liberation Sans"), false},
               {font(-20, "Liberation Serif", 1), false}};
  for (const auto& c : cases) {
    CCachedFont* record = GetCachedFont(c.description);
    EXPECT_EQ(record == selected, c.same);
    // Asking again must return the same record, so the cache never holds a second one for a
    // description.
    EXPECT_EQ(GetCachedFont(c.description), record);
  }
  int count = GetCachedFontCount();
  FlushGDICaches();  // all but the selected one go
  // The five cases make four records: the selected one serves two of them, and the other three are
  // unused and go.
  EXPECT_EQ(GetCachedFontCount(), count - 3);
  EXPECT_EQ(GetCachedFont(kept), selected);
  CCachedFont* again = GetCachedFont(font(-21, "Liberation Serif"));
  EXPECT_EQ(again->description.lfHeight, -21);
  EXPECT_EQ(GetCachedFont(font(-21, "Liberation Serif")), again);
  // The description asked for again gets one new record, hence two fewer than before the flush
  // instead of three.
  EXPECT_EQ(GetCachedFontCount(), count - 2);
}

TEST_F(DCTest, TheFlushTaskRunsOncePerIdlePeriod) {
  FindOrCreatePen(Pen(PS_SOLID, 7, RGB(7, 7, 7)));
  CFlushIdleTask task(nullptr);
  // False tells the caller that no further pass is wanted in this idle period.
  EXPECT_FALSE(task.RunPass(0, 0));
  EXPECT_EQ(GetCachedPenCount(), 0);
}

}  // namespace

// Tests of the drawing half of the GDI stand-in: GDI's pixel rules for rectangles, lines,
// polygons, ellipses and arcs, regions and clipping, blits, saved states and text.

#include "platform/GdiDraw.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/tests/TestFonts.h"

namespace {

// Draws small shapes, blits and text through GDI calls into memory the tests own, then compares
// the result pixel by pixel with pictures written as text. A CTestDC holds the pixels, a bitmap
// laid over them and the device context they are selected into. Its Picture reads the raw bytes,
// so a drawing call is checked without going through GetPixel, and Rows spells the expected
// picture in the same form. GdiDrawTest lends a black pen and brush to the shape tests, while
// GdiTextTest installs the test fonts and measures the ink that text leaves behind.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory device context over pixels of the test's own, cleared to white.
class CTestDC {
 public:
  // Lays a bitmap over m_pixels, whose buffer must therefore neither move nor be freed while the
  // bitmap exists. Depths other than 24 start as zero bytes, since in a 1-bit picture 0 selects
  // table entry 0, which is white here.
  CTestDC(int width, int height, int bits = 24) : m_width(width), m_height(height), m_bits(bits) {
    // Rows are padded to whole 32-bit units. Six pixels of 24 bits are 144 bits, (144 + 31) / 32 =
    // 5 units, so 20 bytes of which 18 hold pixels; twelve pixels of 1 bit take 4 bytes.
    int stride = m_stride = ((width * bits + 31) / 32) * 4;
    m_pixels.assign(static_cast<size_t>(stride) * height, bits == 24 ? 0xFF : 0x00);
    COLORREF table[2] = {kWhite, kBlack};
    m_bitmap = Platform::CreateBitmapOverMemory(width, height, bits, stride, m_pixels.data(), table, 2);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~CTestDC() {
    // The order matters: a bitmap cannot be deleted while a context holds it, so the original one
    // goes back first. The pixel vector is a member and is freed only after this body has run,
    // when nothing points into it any more.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }
  HBITMAP bitmap() const { return m_bitmap; }

  /// The picture as rows of '.' (white) and '#' (anything else), read from the memory itself.
  std::string Picture() const {
    std::string out;
    for (int y = 0; y < m_height; ++y) {
      // Row 0 of the memory is the top row of the picture, and the stride, not the width, leads
      // from one row to the next.
      const uint8_t* row = m_pixels.data() + static_cast<size_t>(y) * m_stride;
      for (int x = 0; x < m_width; ++x) {
        // All three bytes must be 255, so their order within the pixel does not matter. In 1-bit
        // rows the leftmost pixel is the highest bit: x = 10 is read from byte 1, shifted right by
        // 5.
        bool white = m_bits == 24 ? row[3 * x] == 255 && row[3 * x + 1] == 255 && row[3 * x + 2] == 255
                                  : ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
        out += white ? '.' : '#';
      }
      out += '\n';
    }
    return out;
  }

  // The objects that were selected before are not returned. A test's contexts are locals and are
  // gone before TearDown runs, so the fixture's pen and brush are no longer held when they are
  // deleted.
  void Use(HGDIOBJ pen, HGDIOBJ brush) {
    SelectObject(m_dc, pen);
    SelectObject(m_dc, brush);
  }

 private:
  int m_width, m_height, m_bits, m_stride;
  std::vector<uint8_t> m_pixels;
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_old;
};

// Ends every row with a line feed, the last one too, just as Picture does, so that the two strings
// can be compared whole.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) out += std::string(r) + "\n";
  return out;
}

class GdiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pen = CreatePenIndirect(&m_penDescription);
    m_brush = CreateBrushIndirect(&m_brushDescription);
  }
  void TearDown() override {
    DeleteObject(m_pen);
    DeleteObject(m_brush);
  }
  // A width of 0 gives a line one pixel wide, which the exact pictures below depend on.
  LOGPEN m_penDescription{PS_SOLID, {0, 0}, kBlack};
  LOGBRUSH m_brushDescription{BS_SOLID, kBlack, 0};
  HPEN m_pen = nullptr;
  HBRUSH m_brush = nullptr;
};

TEST_F(GdiDrawTest, AFilledRectangleLeavesOutItsRightColumnAndBottomRow) {
  CTestDC t(6, 5);
  // The right and bottom edges are exclusive: {1, 1, 4, 3} covers columns 1 to 3 and rows 1 and 2.
  RECT r{1, 1, 4, 3};
  FillRect(t.dc(), &r, m_brush);
  EXPECT_EQ(t.Picture(), Rows({"......", ".###..", ".###..", "......", "......"}));
  // Without a pen, Rectangle fills one pixel less at the right and bottom; with one it frames.
  CTestDC u(6, 5);
  u.Use(GetStockObject(NULL_PEN), m_brush);
  Rectangle(u.dc(), 0, 0, 4, 4);
  EXPECT_EQ(u.Picture(), Rows({"###...", "###...", "###...", "......", "......"}));
  CTestDC v(6, 5);
  v.Use(m_pen, GetStockObject(NULL_BRUSH));
  // The frame lies inside the box, on columns 0 and 4 and rows 0 and 3, so the exclusive edges at
  // 5 and 4 stay unpainted. The null brush leaves the inside white.
  Rectangle(v.dc(), 0, 0, 5, 4);
  EXPECT_EQ(v.Picture(), Rows({"#####.", "#...#.", "#...#.", "#####.", "......"}));
}

TEST_F(GdiDrawTest, OnePixelLinesLeaveOutTheirEndPoint) {
  CTestDC t(8, 4);
  SelectObject(t.dc(), m_pen);
  MoveToEx(t.dc(), 0, 0, nullptr);
  // The line climbs one row per three columns and each column takes the nearest row: x = 1 gives
  // 0.33 and stays in row 0, x = 2 gives 0.67 and goes to row 1, x = 5 gives 1.67 and goes to row
  // 2. The end point (6, 2) is not painted.
  LineTo(t.dc(), 6, 2);
  EXPECT_EQ(t.Picture(), Rows({"##......", "..###...", ".....#..", "........"}));
  CTestDC u(5, 5);
  SelectObject(u.dc(), m_pen);
  POINT corner[] = {{0, 4}, {0, 0}, {4, 4}};
  // Each segment leaves out its own end. The corner (0, 0) is still painted because the second
  // segment starts there, whereas (4, 4), where nothing starts, stays white.
  Polyline(u.dc(), corner, 3);
  EXPECT_EQ(u.Picture(), Rows({"#....", "##...", "#.#..", "#..#.", "#...."}));
}

TEST_F(GdiDrawTest, WideLinesAreAsWideAsThePen) {
  LOGPEN wide{PS_SOLID, {3, 0}, kBlack};
  HPEN pen = CreatePenIndirect(&wide);
  CTestDC t(10, 7);
  SelectObject(t.dc(), pen);
  MoveToEx(t.dc(), 2, 3, nullptr);
  LineTo(t.dc(), 7, 3);
  // Round ends: the stroke reaches one pixel (the pen's half width) past both ends.
  EXPECT_EQ(t.Picture(), Rows({"..........", "..........", "..######..", ".########.", "..######..", "..........",
                               ".........."}));
  // The context outlives this line and a selected pen cannot be deleted, so a stock pen takes its
  // place first.
  SelectObject(t.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST_F(GdiDrawTest, PolygonsFillByTheAlternateOrTheWindingRule) {
  // A square drawn twice round: alternate leaves it empty where the turns overlap.
  POINT twice[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}, {5, 1}, {5, 5}, {1, 5}};
  CTestDC a(6, 6);
  a.Use(GetStockObject(NULL_PEN), m_brush);
  Polygon(a.dc(), twice, 8);
  EXPECT_EQ(a.Picture(), Rows({"......", "......", "......", "......", "......", "......"}));
  CTestDC w(6, 6);
  w.Use(GetStockObject(NULL_PEN), m_brush);
  // A new context fills by the alternate rule, which is why the first case sets no mode. Inside
  // the square the winding number is 2: even, so alternate leaves it out, but not zero, so winding
  // fills it.
  SetPolyFillMode(w.dc(), WINDING);
  Polygon(w.dc(), twice, 8);
  EXPECT_EQ(w.Picture(), Rows({"......", ".####.", ".####.", ".####.", ".####.", "......"}));
  // A triangle by pixel centres.
  POINT triangle[] = {{0, 0}, {6, 0}, {0, 6}};
  CTestDC t(6, 6);
  t.Use(GetStockObject(NULL_PEN), m_brush);
  // The long side is the line x + y = 6. Pixel (4, 0) has its centre at (4.5, 0.5), sum 5, and is
  // filled; the centre of (5, 0) sums to exactly 6, lies on the side and is left out. So row 0 has
  // five pixels and each further row one less.
  Polygon(t.dc(), triangle, 3);
  EXPECT_EQ(t.Picture(), Rows({"#####.", "####..", "###...", "##....", "#.....", "......"}));
}

TEST_F(GdiDrawTest, AnEllipseTouchesEveryEdgeOfItsBox) {
  CTestDC t(10, 8);
  t.Use(m_pen, m_brush);
  Ellipse(t.dc(), 0, 0, 10, 8);
  std::string p = t.Picture();
  // A row of the picture string takes 11 characters, ten pixels and the line feed.
  auto at = [&](int x, int y) { return p[static_cast<size_t>(y * 11 + x)]; };
  bool top = false, bottom = false, left = false, right = false;
  // Touching an edge means at least one inked pixel in the outermost column or row that the box
  // includes, 9 and 7 for the exclusive edges 10 and 8. The two corners checked below must stay
  // white, or a filled rectangle would pass as well.
  for (int x = 0; x < 10; ++x) top |= at(x, 0) == '#', bottom |= at(x, 7) == '#';
  for (int y = 0; y < 8; ++y) left |= at(0, y) == '#', right |= at(9, y) == '#';
  EXPECT_TRUE(top && bottom && left && right);
  EXPECT_EQ(at(0, 0), '.');
  EXPECT_EQ(at(9, 7), '.');
  EXPECT_EQ(at(5, 4), '#');
}

TEST_F(GdiDrawTest, ArcsRunCounterClockwiseFromTheStartRadial) {
  CTestDC t(20, 20);
  t.Use(m_pen, GetStockObject(NULL_BRUSH));
  // The last two points only give directions from the centre (10, 10): (20, 10) points right and
  // starts the arc, (10, 0) points up and ends it. Run clockwise, the same points would give the
  // other three quarters.
  Arc(t.dc(), 0, 0, 20, 20, 20, 10, 10, 0);  // the top right quarter
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      if (GetPixel(t.dc(), x, y) == kWhite) continue;
      ++inked;
      EXPECT_GE(x, 10) << x << "," << y;
      EXPECT_LT(y, 10) << x << "," << y;
    }
  // The loop accepts a blank picture, so the ink is counted, and the pixels next to both ends of
  // the quarter are checked by themselves.
  EXPECT_GT(inked, 10);
  EXPECT_NE(GetPixel(t.dc(), 19, 9), kWhite);
  EXPECT_NE(GetPixel(t.dc(), 10, 0), kWhite);
}

TEST_F(GdiDrawTest, OneBitTargetsTakeTheNearestTableColour) {
  CTestDC t(12, 2, 1);
  // Columns 2 to 10 start and end in the middle of a byte and cross the byte boundary at column 8,
  // so neighbouring bits in both bytes must survive.
  RECT r{2, 0, 11, 1};
  FillRect(t.dc(), &r, m_brush);
  EXPECT_EQ(t.Picture(), Rows({"..#########.", "............"}));
  // Each channel is 100 away from black and 155 away from white, so the nearest table entry is
  // black.
  LOGBRUSH grey{BS_SOLID, RGB(100, 100, 100), 0};
  HBRUSH brush = CreateBrushIndirect(&grey);
  RECT row{0, 1, 12, 2};
  FillRect(t.dc(), &row, brush);
  EXPECT_EQ(GetPixel(t.dc(), 5, 1), kBlack);
  DeleteObject(brush);
}

TEST_F(GdiDrawTest, ClippingAndTheViewportOrigin) {
  CTestDC t(6, 4);
  HRGN clip = CreateRectRgn(2, 0, 4, 4);
  SelectClipRgn(t.dc(), clip);
  RECT all{0, 0, 6, 4};
  FillRect(t.dc(), &all, m_brush);
  EXPECT_EQ(t.Picture(), Rows({"..##..", "..##..", "..##..", "..##.."}));
  EXPECT_TRUE(PtVisible(t.dc(), 2, 1));
  EXPECT_FALSE(PtVisible(t.dc(), 1, 1));
  // GetClipRgn writes into a region that already exists, so an empty one is made to receive the
  // copy. It returns 1 when a clip is set and 0 when there is none.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(t.dc(), copy), 1);
  SelectClipRgn(t.dc(), nullptr);
  EXPECT_EQ(GetClipRgn(t.dc(), copy), 0);
  CTestDC u(6, 4);
  // Logical (0, 0) now falls on device pixel (2, 1), so the one-pixel rectangle lands there.
  SetViewportOrgEx(u.dc(), 2, 1, nullptr);
  RECT one{0, 0, 1, 1};
  FillRect(u.dc(), &one, m_brush);
  EXPECT_EQ(u.Picture(), Rows({"......", "..#...", "......", "......"}));
  DeleteObject(clip);
  DeleteObject(copy);
}

TEST_F(GdiDrawTest, RegionsCombineIntoDisjointRectangles) {
  // The squares overlap in columns and rows 2 and 3. CombineRgn needs an existing region for its
  // result and replaces what that holds, so r serves all four operations.
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), r = CreateRectRgn(0, 0, 0, 0);
  // The union needs three bands, columns 0 to 3, then 0 to 5, then 2 to 5, and so is complex; the
  // intersection is a single rectangle and so is simple.
  EXPECT_EQ(CombineRgn(r, a, b, RGN_OR), COMPLEXREGION);
  CTestDC t(7, 7);
  FillRgn(t.dc(), r, m_brush);
  EXPECT_EQ(t.Picture(), Rows({"####...", "####...", "######.", "######.", "..####.", "..####.", "......."}));
  EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 4);
  CombineRgn(r, a, b, RGN_DIFF);
  // (1, 3) lies in a alone and (3, 3) in both, so the difference keeps only the first. Exclusive
  // or likewise keeps (5, 5), which lies in b alone, and drops the shared (2, 2).
  EXPECT_TRUE(PtInRegion(r, 1, 3));
  EXPECT_FALSE(PtInRegion(r, 3, 3));
  CombineRgn(r, a, b, RGN_XOR);
  EXPECT_TRUE(PtInRegion(r, 5, 5));
  EXPECT_FALSE(PtInRegion(r, 2, 2));
  CTestDC f(6, 6);
  HRGN square = CreateRectRgn(0, 0, 5, 5);
  FrameRgn(f.dc(), square, m_brush, 1, 1);
  EXPECT_EQ(f.Picture(), Rows({"#####.", "#...#.", "#...#.", "#...#.", "#####.", "......"}));
  for (HRGN h : {a, b, r, square}) DeleteObject(h);
}

TEST_F(GdiDrawTest, BlitsCopyAndCombinePixels) {
  CTestDC source(4, 1), target(4, 1);
  SetPixel(source.dc(), 1, 0, kRed);
  SetPixel(source.dc(), 2, 0, kBlack);
  BitBlt(target.dc(), 0, 0, 4, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(target.dc(), 1, 0), kRed);
  EXPECT_EQ(GetPixel(target.dc(), 2, 0), kBlack);
  // The source is white in column 3, and white under SRCAND changes nothing, so the green put here
  // must come through.
  SetPixel(target.dc(), 3, 0, RGB(0, 255, 0));
  BitBlt(target.dc(), 0, 0, 4, 1, source.dc(), 0, 0, SRCAND);
  EXPECT_EQ(GetPixel(target.dc(), 3, 0), RGB(0, 255, 0));
  // Inverting each channel of red, (255, 0, 0), gives (0, 255, 255).
  BitBlt(target.dc(), 0, 0, 4, 1, source.dc(), 0, 0, NOTSRCCOPY);
  EXPECT_EQ(GetPixel(target.dc(), 1, 0), RGB(0, 255, 255));
  // A 1-bit source draws its bits in the target's text and background colours.
  CTestDC mono(4, 1, 1);
  SetPixel(mono.dc(), 0, 0, kBlack);
  SetTextColor(target.dc(), kRed);
  SetBkColor(target.dc(), RGB(0, 0, 255));
  // By its own table the source would arrive as black followed by white. The blue and red read
  // back show that the target's colours were used instead: bit 1 takes the background colour and
  // bit 0 the text colour.
  BitBlt(target.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(0, 0, 255));  // bit 1 (black in its table)
  EXPECT_EQ(GetPixel(target.dc(), 1, 0), kRed);
  // Stretching doubles pixels.
  CTestDC wide(8, 1);
  // Source column x fills target columns 2x and 2x + 1, so red from column 1 lands in 2 and 3, and
  // black from column 2 begins at 4.
  StretchBlt(wide.dc(), 0, 0, 8, 1, source.dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(wide.dc(), 2, 0), kRed);
  EXPECT_EQ(GetPixel(wide.dc(), 3, 0), kRed);
  EXPECT_EQ(GetPixel(wide.dc(), 4, 0), kBlack);
}

TEST_F(GdiDrawTest, ScrollingWithinOneBitmapMovesTheOldPixels) {
  // Each move overlaps its own source and must read the pixels as they were; what it uncovers
  // keeps its old pixels.
  struct {
    // Positive values move right and down. The cases go down, up, right, and left with down,
    // because a copy that ran in one fixed order would overwrite pixels it had yet to read in some
    // of them.
    int dx, dy;
    const char* picture;
    // The box around everything uncovered. The move by (-1, 1) uncovers row 0 and column 5, an L
    // shape whose box is the whole 6 x 6 area.
    RECT uncovered;
  } cases[] = {
      {0, 2, "......\n.#....\n......\n.#....\n.##...\n.###..\n", {0, 0, 6, 2}},
      {0, -2, ".##...\n.###..\n......\n......\n......\n......\n", {0, 4, 6, 6}},
      {2, 0, "......\n.#.#..\n.#.##.\n.#.###\n......\n......\n", {0, 0, 2, 6}},
      {-1, 1, "......\n......\n#.....\n##....\n###...\n......\n", {0, 0, 6, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    CTestDC t(6, 6);
    // Draws a small triangle of one, two and three pixels in rows 1 to 3. It has no symmetry that
    // could hide a move in the wrong direction.
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= y; ++x) SetPixel(t.dc(), x, y, kBlack);
    RECT area{0, 0, 6, 6};
    RECT uncovered;
    EXPECT_TRUE(ScrollDC(t.dc(), c.dx, c.dy, &area, &area, nullptr, &uncovered));
    EXPECT_EQ(t.Picture(), c.picture);
    EXPECT_EQ(std::vector<LONG>({uncovered.left, uncovered.top, uncovered.right, uncovered.bottom}),
              std::vector<LONG>({c.uncovered.left, c.uncovered.top, c.uncovered.right, c.uncovered.bottom}));
  }
}

TEST_F(GdiDrawTest, SavedStatesComeBackAndKeepTheirObjects) {
  CTestDC t(2, 2);
  SetTextColor(t.dc(), kRed);
  SelectObject(t.dc(), m_pen);
  EXPECT_EQ(SaveDC(t.dc()), 1);
  SetTextColor(t.dc(), kBlack);
  SelectObject(t.dc(), GetStockObject(NULL_PEN));
  EXPECT_FALSE(DeleteObject(m_pen));  // still held by the saved state
  EXPECT_EQ(SaveDC(t.dc()), 2);
  // Going back to state 1 also discards state 2, which was saved after it. Nothing is left on the
  // stack, so the relative RestoreDC(-1) below has to fail.
  EXPECT_TRUE(RestoreDC(t.dc(), 1));
  EXPECT_EQ(GetTextColor(t.dc()), kRed);
  EXPECT_EQ(GetCurrentObject(t.dc(), OBJ_PEN), m_pen);
  EXPECT_FALSE(RestoreDC(t.dc(), -1));
  SelectObject(t.dc(), GetStockObject(BLACK_PEN));
}

class GdiTextTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Testing::UseTestFonts(); }
  // A negative height asks for that many pixels to the em, not for the height of the cell. The
  // face name must fit lfFaceName with its terminator, as strcpy does not check. The caller owns
  // the font and must select another before deleting it.
  static HFONT Font(const char* face, LONG height, BYTE quality = DEFAULT_QUALITY) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = quality;
    std::strcpy(lf.lfFaceName, face);
    return CreateFontIndirectA(&lf);
  }
  // The ink box of the picture: left, top, right, bottom (exclusive), or all 0.
  static RECT Ink(HDC dc, int width, int height, int* levels = nullptr) {
    // The box starts inside out, so the first inked pixel sets all four sides. Without any ink it
    // stays that way, with left greater than right, which is what a test for ink can look at.
    RECT box{width, height, 0, 0};
    std::vector<bool> seen(256);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        COLORREF c = GetPixel(dc, x, y);
        if (c == kWhite) continue;
        // Shades are told apart by their red value alone, which is enough for black text, whose
        // smoothed edges are greys. White is skipped above and never counted.
        seen[GetRValue(c)] = true;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
               std::max<LONG>(box.bottom, y + 1)};
      }
    if (levels) *levels = static_cast<int>(std::count(seen.begin(), seen.end(), true));
    return box;
  }
};

TEST_F(GdiTextTest, GlyphsSitOnTheBaselineAtThePenPosition) {
  CTestDC t(100, 60);
  HFONT font = Font("Liberation Serif", -40);
  SelectObject(t.dc(), font);
  SetBkMode(t.dc(), TRANSPARENT);
  SetTextAlign(t.dc(), TA_BASELINE);
  TextOutW(t.dc(), 10, 45, u"H", 1);
  int levels = 0;
  RECT ink = Ink(t.dc(), 100, 60, &levels);
  // The bottom is exclusive, so the last inked row is 44, just above the baseline.
  EXPECT_EQ(ink.bottom, 45);  // the H stands on the baseline
  EXPECT_NEAR(ink.left, 11, 1);
  // 1341 * 40 / 2048 is 26.2, hence 26 rows give or take one.
  EXPECT_NEAR(45 - ink.top, 26, 1);  // cap height 1341 of 2048 units at 40 pixels
  EXPECT_GT(levels, 2);  // grey antialiasing
  SIZE one, two;
  GetTextExtentPoint32W(t.dc(), u"H", 1, &one);
  GetTextExtentPoint32W(t.dc(), u"HH", 2, &two);
  // Holds because each advance is rounded to whole pixels before it is added: 1479 * 40 / 2048 is
  // 28.9, so one H takes 29 and two take 58.
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(one.cx, 29);  // advance 1479 of 2048 units
  TEXTMETRICA tm;
  GetTextMetricsA(t.dc(), &tm);
  EXPECT_EQ(one.cy, tm.tmHeight);
  SelectObject(t.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(GdiTextTest, OneBitTargetsAndNonAntialiasedFontsDrawWithoutGreys) {
  CTestDC mono(60, 50, 1);
  HFONT font = Font("STIXGeneral", -32);
  SelectObject(mono.dc(), font);
  SetBkMode(mono.dc(), TRANSPARENT);
  SetTextAlign(mono.dc(), TA_BASELINE);
  TextOutW(mono.dc(), 5, 40, u"\u2211", 1);
  RECT ink = Ink(mono.dc(), 60, 50);
  EXPECT_LT(ink.left, ink.right);
  SelectObject(mono.dc(), GetStockObject(SYSTEM_FONT));
  CTestDC colour(60, 50);
  HFONT aliased = Font("STIXGeneral", -32, NONANTIALIASED_QUALITY);
  SelectObject(colour.dc(), aliased);
  SetBkMode(colour.dc(), TRANSPARENT);
  SetTextAlign(colour.dc(), TA_BASELINE);
  TextOutW(colour.dc(), 5, 40, u"\u2211", 1);
  int levels = 0;
  // The font without antialiasing must leave a single shade on the 24-bit target, and its ink must
  // begin and end where the 1-bit target's does, as both were drawn from the same pen position.
  RECT same = Ink(colour.dc(), 60, 50, &levels);
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(same.left, ink.left);
  EXPECT_EQ(same.bottom, ink.bottom);
  SelectObject(colour.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DeleteObject(aliased);
}

TEST_F(GdiTextTest, OpaqueTextFillsItsCellAndAlignmentMovesIt) {
  CTestDC t(80, 40);
  HFONT font = Font("Liberation Sans", -20);
  SelectObject(t.dc(), font);
  SetBkMode(t.dc(), OPAQUE);
  SetBkColor(t.dc(), kRed);
  SetTextAlign(t.dc(), TA_TOP | TA_LEFT);
  TextOutA(t.dc(), 4, 2, "ab", 2);
  SIZE size;
  GetTextExtentPoint32A(t.dc(), "ab", 2, &size);
  EXPECT_EQ(GetPixel(t.dc(), 4, 2), kRed);
  // The cell starts at (4, 2) and is as large as the measured extent, so this is its last pixel
  // and the column at 4 + size.cx is the first one outside.
  EXPECT_EQ(GetPixel(t.dc(), 4 + size.cx - 1, 2 + size.cy - 1), kRed);
  EXPECT_EQ(GetPixel(t.dc(), 4 + size.cx, 2), kWhite);
  ABC abc;
  ASSERT_TRUE(GetCharABCWidthsW(t.dc(), 'a', 'a', &abc));
  SIZE a;
  GetTextExtentPoint32W(t.dc(), u"a", 1, &a);
  // The two side bearings may be negative while abcB is unsigned; the cast keeps the sum signed.
  // Together the three make up the advance.
  EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, a.cx);
  GLYPHMETRICS gm;
  EXPECT_EQ(GetGlyphOutlineW(t.dc(), 'a', GGO_METRICS, &gm, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(gm.gmCellIncX, a.cx);
  // Without a buffer the call only reports the bytes needed. Rows of the 1-bit glyph are padded to
  // 32 bits, so a box 10 pixels wide takes 4 bytes a row and one of 33 takes 8.
  DWORD needed = GetGlyphOutlineW(t.dc(), 'a', GGO_BITMAP, &gm, 0, nullptr, nullptr);
  EXPECT_EQ(needed, ((gm.gmBlackBoxX + 31) / 32) * 4 * gm.gmBlackBoxY);
  std::vector<uint8_t> bits(needed);
  EXPECT_EQ(GetGlyphOutlineW(t.dc(), 'a', GGO_BITMAP, &gm, needed, bits.data(), nullptr), needed);
  EXPECT_NE(std::count(bits.begin(), bits.end(), 0), static_cast<long>(bits.size()));
  SelectObject(t.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(GdiTextTest, ClippedGlyphsKeepTheUnclippedPixelsInsideTheClip) {
  // The same glyph drawn a second time at one place: through no clip, through a clip that
  // holds it, one that cuts it, two rectangles, and half off the bitmap; the pixels inside the
  // clip and the bitmap are those of the glyph drawn alone, the rest stay white.
  HFONT font = Font("Liberation Serif", -36);
  const int width = 60, height = 50, penX = 12, baseline = 38;
  const COLORREF colours[] = {kBlack, RGB(200, 30, 60)};
  struct {
    const char* name;
    std::vector<RECT> clip;  // none: no clip region
    int shift;               // pen moved left, so that part of the glyph falls off the bitmap
  } cases[] = {{"no clip", {}, 0},
               {"clip around the glyph", {{2, 2, 58, 48}}, 0},
               {"clip through the glyph", {{0, 20, 60, 30}}, 0},
               {"two rectangles", {{0, 0, 20, 25}, {25, 28, 60, 50}}, 0},
               {"off the left edge", {}, 20}};
  for (COLORREF colour : colours) {
    CTestDC alone(width, height);
    SelectObject(alone.dc(), font);
    SetBkMode(alone.dc(), TRANSPARENT);
    SetTextAlign(alone.dc(), TA_BASELINE);
    SetTextColor(alone.dc(), colour);
    TextOutW(alone.dc(), penX, baseline, u"W", 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      CTestDC t(width, height);
      SelectObject(t.dc(), font);
      SetBkMode(t.dc(), TRANSPARENT);
      SetTextAlign(t.dc(), TA_BASELINE);
      SetTextColor(t.dc(), colour);
      HRGN region = nullptr;
      for (const RECT& r : c.clip) {
        HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        // The first rectangle becomes the region itself; later ones are merged into it and
        // deleted, so one handle is left to free.
        if (region) {
          CombineRgn(region, region, part, RGN_OR);
          DeleteObject(part);
        } else {
          region = part;
        }
      }
      if (region) SelectClipRgn(t.dc(), region);
      TextOutW(t.dc(), penX - c.shift, baseline, u"W", 1);
      SelectClipRgn(t.dc(), nullptr);  // pixels outside a clip do not read back
      int differing = 0, inked = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          bool visible = c.clip.empty();
          for (const RECT& r : c.clip) visible = visible || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
          // Moving the pen left by shift puts pixel x + shift of the lone glyph at x. With a shift
          // of 20, x = 0 is compared with 20, and from x = 40 on there is no counterpart, so white
          // is expected.
          int from = x + c.shift;
          COLORREF expected = visible && from < width ? GetPixel(alone.dc(), from, y) : kWhite;
          COLORREF got = GetPixel(t.dc(), x, y);
          differing += got != expected;
          inked += got != kWhite;
        }
      EXPECT_EQ(differing, 0);
      // Two blank pictures would agree as well, so some ink is required.
      EXPECT_GT(inked, 0);
      SelectObject(t.dc(), GetStockObject(SYSTEM_FONT));
      if (region) DeleteObject(region);
    }
    SelectObject(alone.dc(), GetStockObject(SYSTEM_FONT));
  }
  DeleteObject(font);
}

TEST_F(GdiTextTest, HugeTextIsClippedNotAllocated) {
  // A 16000-pixel "W" seen through a 50 x 50 window: inside one of its strokes the window is
  // all ink; 100 pixels further left the stroke's edge crosses the window.
  HFONT font = Font("Liberation Serif", -16000);
  // The x is where the pen starts, so the window shows columns 3000 to 3049 of the glyph, or 3100
  // to 3149, at rows about 8000 pixels above the baseline. A bitmap of the whole em square would
  // hold 256 million pixels.
  struct {
    int x;
    bool edgeInView;
  } cases[] = {{-3000, false}, {-3100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    CTestDC t(50, 50);
    SelectObject(t.dc(), font);
    SetBkMode(t.dc(), TRANSPARENT);
    SetTextAlign(t.dc(), TA_BASELINE);
    EXPECT_TRUE(TextOutW(t.dc(), c.x, 8000, u"W", 1));
    RECT ink = Ink(t.dc(), 50, 50);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.top, 0);
    EXPECT_EQ(ink.bottom, 50);
    if (c.edgeInView) {
      EXPECT_GT(ink.right, 0);
      EXPECT_LT(ink.right, 50);
    } else {
      EXPECT_EQ(ink.right, 50);
    }
    SelectObject(t.dc(), GetStockObject(SYSTEM_FONT));
  }
  DeleteObject(font);
}

}  // namespace

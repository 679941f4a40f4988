// bench/DrawingBench.cpp: times one drawing pass of the renderer's kind onto a 4x supersampled
// 24-bit bitmap of 2000 x 400 pixels: a 60-glyph line of Liberation Serif text and 20 shapes
// (bars, rectangles, ovals, polygons, a radical, a long division, lines) through the bitmap
// canvas. The goal is under 1 ms a pass, so that drawing is never the slow step of an image.

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace Ulvo;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void DrawShapes(CBitmapCanvas& canvas, const CColor& ink) {
  for (int i = 0; i < 4; ++i) canvas.FillHorizBar(40 + 480 * i, 200, 440 + 480 * i, 208, ink, 8);
  for (int i = 0; i < 4; ++i) canvas.FrameRect(CRect(40 + 480 * i, 230, 200 + 480 * i, 300), ink, 4);
  for (int i = 0; i < 3; ++i) canvas.FillOval(CRect(260 + 480 * i, 230, 330 + 480 * i, 300), ink);
  for (int i = 0; i < 3; ++i) {
    CPoint triangle[3] = {{360 + 480 * i, 300}, {440 + 480 * i, 230}, {440 + 480 * i, 300}};
    canvas.FillPolygon(triangle, 3, ink);
  }
  canvas.DrawRadical(CRect(40, 310, 600, 390), 40, 6, ink, false, true);
  canvas.DrawLongDivision(48, CRect(700, 310, 1300, 390), 6, ink);
  canvas.DrawLine(CPoint(1400, 320), CPoint(1900, 380), ink, 5, nullptr);
  canvas.FrameQuarterArc(CRect(1900, 300, 1980, 380), 0, 5, ink);
}

}  // namespace

int main() {
  CSystemFontVector fonts;
  std::vector<CString> faces = {"Liberation Serif"};
  BuildSystemFontList(fonts, 15, true, 2, &faces);
  if (fonts.empty()) {
    std::printf("Liberation Serif is not installed\n");
    return 1;
  }
  CFontSpec spec(fonts.front().get(), 56, 0, 0, 0);
  // 60 characters of running text and mathematics.
  const char16_t* text = u"The quick brown fox jumps over 3 lazy dogs: f(x) = a + b / c";
  CEncodedString run(text, GetEncodingList().FindByName("ZRCode"));
  CRGBColor ink(RGB(0, 0, 0));

  CRGBBitmap bitmap(2000, 400);
  std::vector<double> text_ms, shapes_ms, pass_ms, fill_ms;
  for (int round = 0; round < 200; ++round) {
    CBitmapCanvas canvas(bitmap);
    auto a = Clock::now();
    canvas.FillRect(CRect(0, 0, 2000, 400), WhiteColor());
    auto b = Clock::now();
    canvas.DrawText(CPoint(20, 120), run, spec, ink);
    auto c = Clock::now();
    DrawShapes(canvas, ink);
    auto d = Clock::now();
    if (round < 10) continue;  // the first passes fill the glyph and object caches
    fill_ms.push_back(Ms(b - a));
    text_ms.push_back(Ms(c - b));
    shapes_ms.push_back(Ms(d - c));
    pass_ms.push_back(Ms(d - b));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  CBitmapCanvas measure(bitmap);
  std::printf("Drawing on a 2000 x 400 24-bit bitmap (4x supersampled), median of %zu passes:\n", pass_ms.size());
  std::printf("  text, %d glyphs of %d px: %.3f ms (line width %d px)\n", run.GetText().GetLength(), spec.size,
              median(text_ms), measure.GetTextWidth(run, spec));
  std::printf("  20 shapes: %.3f ms\n", median(shapes_ms));
  std::printf("  text and shapes: %.3f ms (goal: under 1 ms)\n", median(pass_ms));
  std::printf("  white background fill, for comparison: %.3f ms\n", median(fill_ms));
  return 0;
}

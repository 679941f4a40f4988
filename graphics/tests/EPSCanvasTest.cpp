// Tests of the EPS canvas: the header and prologue of an empty document, the body written by
// shapes and colours, procedure definitions at first use, escaping, options, a failing stream,
// and documents that Ghostscript accepts and renders with ink where the canvas drew.

#include "graphics/canvas/EPSCanvas.h"

#include "ImageTestSupport.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/images/Color.h"
#include "graphics/internal/EPSProcedures.h"

#include "framework/config/VarList.h"
#include "framework/tests/TestFolder.h"
#include "framework/text/StringStream.h"

#include "platform/tests/TestFonts.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Ulvo::CCanvas;
using Ulvo::CEPSCanvas;
using Ulvo::CPoint;
using Ulvo::CRect;
using Ulvo::CRGBColor;

// Draws on a canvas that writes PostScript into a string and compares the text line by line. The
// fixture opens the canvas, a test draws, and closing completes the document, which must happen
// before the text is read. Procedures, colours and line widths appear where they are first needed,
// so the expected lines depend on the order of the drawing calls. Text is grouped by font instead.
// Some documents are also run through Ghostscript and checked for dark pixels, which shows that
// the PostScript really works.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The expected text comes from the same source as the canvas's output, so a changed procedure does
// not break the comparisons.
std::vector<std::string> ProcedureLines(int n) {
  return Lines(Ulvo::Internal::GetEPSProcedure(n));
}

// A canvas over a string; Finish closes it and answers the document.
class EPSCanvasTest : public testing::Test {
 protected:
  // The stream refers to the string, so m_text has to be declared before m_stream. The canvas is
  // declared last and is therefore destroyed while its stream still exists.
  explicit EPSCanvasTest() : m_stream(m_text) {}
  CEPSCanvas& Canvas(const CRect& bounds = {0, 0, 100, 50}, CEPSCanvas::SOptions options = {}) {
    m_canvas = std::make_unique<CEPSCanvas>(m_stream, 96, bounds, "QXI Equation Image", 40, options);
    return *m_canvas;
  }
  std::string Finish() {
    // Closing writes the end of the document; the text is incomplete until then.
    EXPECT_TRUE(m_canvas->Close());
    return m_text.GetText();
  }
  // The lines between the prologue's transformation and the trailer.
  std::vector<std::string> Body() {
    // Needs a canvas that is not embedded, because only its prologue ends in a line with "scale
    // translate". The last line, the trailer, is cut off.
    const auto lines = Lines(Finish());
    size_t start = 0;
    while (start < lines.size() && lines[start].find("scale translate") == std::string::npos) ++start;
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start) + 1, lines.end() - 1);
  }

  Ulvo::CString m_text;
  Ulvo::CStringStream m_stream;
  std::unique_ptr<CEPSCanvas> m_canvas;
};

TEST_F(EPSCanvasTest, AnEmptyCanvasWritesHeaderPrologueAndTrailer) {
  Canvas();
  std::vector<std::string> lines = Lines(Finish());
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[3].rfind("%%Creator: ", 0), 0u);
  EXPECT_EQ(lines[3].find('<'), std::string::npos);  // the program, not the placeholder
  EXPECT_GT(lines[3].size(), std::string("%%Creator: ").size());
  EXPECT_EQ(lines[5].rfind("%%CreationDate: ", 0), 0u);
  // The program's name and the time differ between runs, so they are replaced once their prefixes
  // have been checked.
  lines[3] = "CREATOR";
  lines[5] = "DATE";
  // At 96 pixels per inch a pixel is 0.75 points: 100 by 50 pixels are 75 by 37.5 points, and the
  // whole-number box rounds up to 38. The baseline 40 becomes 30, and the dimensions are in
  // inches, 50 / 96 and 100 / 96.
  std::vector<std::string> expected = {"%!PS-Adobe-3.0 EPSF-3.0",
                                       "%%BoundingBox: 0 0 75 38",
                                       "%%HiResBoundingBox: 0 0 75 37.5",
                                       "CREATOR",
                                       "%%Title: QXI Equation Image",
                                       "DATE",
                                       "%%DocumentFonts: ",
                                       "%%DocumentNeededFonts: ",
                                       "%%Baseline: 30",
                                       "%%Dimensions: H=0.520833, W=1.04167",
                                       "%%EndComments",
                                       "/ZRsave save def 50 dict begin"};
  for (const auto& line : ProcedureLines(0)) expected.push_back(line);
  // The scale takes the top two numbers and the translation the other two. Canvas y grows
  // downwards, PostScript y upwards: y = 50 maps to (50 - 50) * -0.75 = 0, and y = 0 to 37.5.
  expected.push_back("0 -50 0.75 -0.75 scale translate");
  expected.push_back("end ZRsave restore");
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(m_text.GetText()[m_text.GetLength() - 1], '\n');
}

TEST_F(EPSCanvasTest, TheCreatorComesFromTheGlobalVariable) {
  Ulvo::GetGlobalVariables().Set("PostScriptCreator", "Equation Tool 9\n/showpage");
  Canvas();
  const auto lines = Lines(Finish());
  // The variable is global and is removed before the checks, so later tests do not see it.
  Ulvo::GetGlobalVariables().Remove("PostScriptCreator");
  EXPECT_EQ(lines[3], "%%Creator: Equation Tool 9");
  EXPECT_EQ(lines[4], "%%+ /showpage");  // a line break in a value stays inside the comments
}

TEST_F(EPSCanvasTest, BackgroundThenFramedOval) {
  CEPSCanvas& c = Canvas();
  c.FillRect({0, 0, 100, 50}, Ulvo::WhiteColor());
  c.FrameOval({10, 10, 90, 40}, Ulvo::BlackColor(), 2);
  // The colour comes before the path. White is written as a grey level because its components are
  // equal.
  std::vector<std::string> expected = {"1 setgray",       "newpath 0 0 rndmvto", "100 0 rndlnto",
                                       "100 50 rndlnto",  "0 50 rndlnto",        "closepath fill"};
  for (const auto& line : ProcedureLines(1)) expected.push_back(line);
  auto ellipse = ProcedureLines(3);
  // The width command is written without a line break before the procedure is defined, so it
  // shares the definition's first line.
  ellipse[0] = "2 th " + ellipse[0];
  for (const auto& line : ellipse) expected.push_back(line);
  expected.push_back("0 setgray");
  // The oval is 80 by 30 with its centre at 50, 25. Half the pen width comes off each radius, so
  // the stroke stays inside the rectangle: 40 - 1 = 39 and 15 - 1 = 14.
  expected.push_back("39 14 50 25 ellipse closepath stroke");
  EXPECT_EQ(Body(), expected);
}

TEST_F(EPSCanvasTest, ColoursAndWidthsAreWrittenOnlyWhenTheyChange) {
  CEPSCanvas& c = Canvas();
  const CRGBColor red(RGB(255, 0, 0));
  c.FrameRect({0, 0, 10, 10}, red, 3);
  c.FrameRect({20, 0, 30, 10}, red, 3);
  c.FillOval({0, 20, 10, 30}, CRGBColor(RGB(128, 128, 128)));
  // Red becomes full magenta and yellow, written in the order cyan, magenta, yellow, black.
  std::vector<std::string> expected = {"0 1 1 0 setcmykcolor"};
  expected.insert(expected.end(), {ProcedureLines(1)[0], ProcedureLines(1)[1]});
  // The second rectangle has neither a colour nor a width line, because both are still in force.
  // The path is inset by 3 / 2 = 1.
  expected.insert(expected.end(), {"3 th newpath 1 1 rndmvto", "9 1 rndlnto", "9 9 rndlnto", "1 9 rndlnto",
                                   "closepath stroke", "newpath 21 1 rndmvto", "29 1 rndlnto", "29 9 rndlnto",
                                   "21 9 rndlnto", "closepath stroke"});
  for (const auto& line : ProcedureLines(3)) expected.push_back(line);
  // 128 / 255 is 0.50196, cut to three digits and written without the leading zero. A filled oval
  // keeps its full radius of 5.
  expected.insert(expected.end(), {".501 setgray", "5 5 5 25 ellipse closepath fill"});
  EXPECT_EQ(Body(), expected);
}

TEST_F(EPSCanvasTest, CustomColoursAreNamedInTheHeader) {
  CEPSCanvas& c = Canvas();
  CRGBColor spot(RGB(0, 0, 255));
  // A colour that is not a process colour is written as a custom colour. This one has no name, so
  // the canvas makes one up.
  spot.SetProcessColor(false);
  c.FillDeviceRect({0, 0, 5, 5}, spot);
  // Black comes first in the constructor but last in the file, so cyan 500 and magenta 5 appear as
  // .500 .005 0 0.
  Ulvo::CCMYKColor named(0, 500, 5, 0, 0, 1000, "Gold (Pantone)");
  named.SetProcessColor(false);
  c.FillDeviceRect({5, 0, 10, 5}, named);
  c.FillDeviceRect({10, 0, 15, 5}, Ulvo::BlackColor());
  const std::string text = Finish();
  const auto lines = Lines(text);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("%%CMYKCustomColor: 1 1 0 0 (ZRColor0)"));
  // The second entry continues the header comment with %%+, and the parentheses in its name are
  // escaped because the name is a PostScript string.
  EXPECT_TRUE(has("%%+ .500 .005 0 0 (Gold \\(Pantone\\))"));
  EXPECT_TRUE(has("%%DocumentCustomColors: (ZRColor0)"));
  EXPECT_TRUE(has("%%+ (Gold \\(Pantone\\))"));
  // Black is the only ordinary colour drawn, so it alone is listed as a process colour.
  EXPECT_TRUE(has("%%DocumentProcessColors: Black"));
  EXPECT_TRUE(has("1 1 0 0 (ZRColor0) findcmykcustomcolor 1 setcustomcolor"));
  EXPECT_TRUE(has(ProcedureLines(11)[0]));
  EXPECT_TRUE(has("0 setgray"));
}

TEST_F(EPSCanvasTest, BarsRadicalsAndLongDivisions) {
  CEPSCanvas& c = Canvas({0, 0, 200, 100});
  c.FillHorizBar(0, 10, 50, 20, Ulvo::BlackColor(), 4);
  c.FillVertBar(60, 0, 70, 40, Ulvo::BlackColor(), 4);
  c.FillHorizBar(0, 50, 40, 50, Ulvo::BlackColor(), 3);  // level: a filled rectangle
  c.DrawRadical({80, 10, 150, 60}, 12, 2, Ulvo::BlackColor(), false, true);
  c.DrawLongDivision(10, {160, 10, 190, 40}, 2, Ulvo::BlackColor());
  c.FrameQuarterArc({0, 60, 20, 80}, 1, 2, Ulvo::BlackColor());
  const auto body = Body();
  // A line, or the end of a line after a width command.
  auto has = [&](const std::string& text) {
    for (const auto& line : body)
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  };
  // The bar is 50 wide. Its ends differ by 10 in height, and 10 less the thickness of 4 gives 6.
  EXPECT_TRUE(has("50 6 0 10 hb"));
  EXPECT_TRUE(has("4 th 6 40 60 0 vb"));  // the bar left the PostScript width at 0
  EXPECT_TRUE(has("newpath 0 51 rndmvto"));
  EXPECT_TRUE(has("80 10 150 60 12 sqr"));
  // The operands are the width and height, the left and bottom edges, then the first argument of
  // the call and the thickness.
  EXPECT_TRUE(has("30 30 160 40 10 2 ldiv"));
  // The pen of 2 shifts the path by 1. It runs from 11, 61 towards the corner 1, 61 and turns with
  // radius 10 towards 1, 71, which is the upper left quarter.
  EXPECT_TRUE(has("11 61 rndmvto 1 61 1 71 10 arct stroke"));
  // Each kind of shape must have brought its own procedure into the document.
  for (int n : {2, 4, 5, 10}) EXPECT_TRUE(has(ProcedureLines(n)[0])) << n;
}

TEST_F(EPSCanvasTest, NoColourDrawsNothing) {
  CEPSCanvas& c = Canvas();
  c.FillRect({0, 0, 10, 10}, Ulvo::NoColor());
  c.FrameOval({0, 0, 10, 10}, Ulvo::NoColor(), 1);
  c.DrawLine({0, 0}, {10, 10}, Ulvo::NoColor(), 1, nullptr);
  // Not even a colour or a procedure definition may be left behind by a call that draws nothing.
  EXPECT_TRUE(Body().empty());
}

TEST_F(EPSCanvasTest, OptionsChangeThePrologue) {
  CEPSCanvas::SOptions options;
  options.overprint = true;
  options.overprintMode = true;
  Canvas({0, 0, 10, 10}, options);
  const auto lines = Lines(Finish());
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("true setoverprint"));
  EXPECT_TRUE(has("true setoverprintmode"));
  // setoverprintmode is an operator of language level 3, so the header has to announce that level.
  EXPECT_TRUE(has("%%LanguageLevel: 3"));
}

TEST_F(EPSCanvasTest, AnEmbeddedDocumentHasNoHeader) {
  CEPSCanvas::SOptions options;
  options.embedded = true;
  Canvas({5, 6, 105, 56}, options);
  const auto lines = Lines(Finish());
  // An embedded document starts directly with the save, without the header comments.
  EXPECT_EQ(lines[0], "/ZRsave save def 50 dict begin");
  const size_t n = ProcedureLines(0).size();
  // The surrounding program leaves the x and y of the opposite corner on the stack and the current
  // point at the first corner. This line turns them into the height and width between the two
  // corners.
  EXPECT_EQ(lines[1 + n], "currentpoint 3 -1 roll sub neg 3 1 roll sub");
  // The width is divided by 100 and the height by 50, the canvas size, so the drawing fills the
  // space between the corners.
  EXPECT_EQ(lines[2 + n], "100 div 50 3 -1 roll exch div scale");
  // After the scaling the origin moves to the current point, then the bounds' top left corner, 5,
  // 6, is moved onto it.
  EXPECT_EQ(lines[3 + n], "currentpoint translate -5 -6 translate");
}

TEST(EPSCanvasEscapeTest, StringsAndNamesAreEscaped) {
  std::string s;
  for (int c : {40, 97, 41, 92, 32, 10, 200}) CEPSCanvas::AppendEscapedChar(s, static_cast<uint8_t>(c));
  // Parentheses and the backslash get a backslash; bytes that cannot be printed become three octal
  // digits, so 10 is \012 and 200 is \310.
  EXPECT_EQ(s, "\\(a\\)\\\\ \\012\\310");
  EXPECT_EQ(CEPSCanvas::NameToken("Times-Roman"), "/Times-Roman");
  // A space would end a literal name, so such a name is written as a string and converted with
  // cvn.
  EXPECT_EQ(CEPSCanvas::NameToken("No_PS_Liberation Serif"), "(No_PS_Liberation Serif) cvn");
  EXPECT_EQ(CEPSCanvas::NameToken("a/b)"), "(a/b\\)) cvn");
  EXPECT_EQ(CEPSCanvas::NameToken(""), "() cvn");
}

TEST(EPSCanvasStreamTest, AFailingStreamMakesCloseFail) {
  // The stream's limit is too small for the document, so writing fails part of the way through.
  ImageTestSupport::CFullStream full(200);
  CEPSCanvas c(full, 96, {0, 0, 10, 10}, "t", 5, {});
  EXPECT_FALSE(c.Close());
  // The failure is remembered: a second call may not report success.
  EXPECT_FALSE(c.Close());
}

// Runs Ghostscript on the document; the output of a grey rendering at 96 dots per inch (one
// pixel per canvas pixel), or an empty picture and the error text.
struct SRendering {
  int width = 0, height = 0;
  // One byte per pixel, row after row from the top, where 0 is black and 255 is white.
  std::vector<uint8_t> grey;
  std::string error;
  // Set when Ghostscript is not installed; the other members then mean nothing, so callers test
  // this first.
  bool skipped = false;
};

SRendering RenderWithGhostscript(const std::string& document) {
  SRendering r;
  if (access("/usr/bin/gs", X_OK) != 0) {
    r.skipped = true;
    return r;
  }
  Ulvo::Test::CTestFolder folder;
  folder.WriteFile("doc.eps", document);
  const std::string eps = folder.Native("doc.eps"), pgm = folder.Native("doc.pgm");
  // The first pass only interprets the document, so errors show without a picture. The second
  // renders it, cropped to its bounding box, at one pixel per point.
  for (const std::string& device : {std::string("-sDEVICE=nullpage"), "-sDEVICE=pgmraw -r72 -dEPSCrop -sOutputFile=" + pgm}) {
    // Error output is merged into the pipe, because anything that Ghostscript prints counts as a
    // failure.
    const std::string command = "/usr/bin/gs -q -dSAFER -dNOPAUSE -dBATCH " + device + " " + eps + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
      r.error = "cannot run gs";
      return r;
    }
    char line[512];
    while (std::fgets(line, sizeof line, p)) r.error += line;
    // A failing exit without any message still has to leave an error text, since an empty one
    // means success.
    if (pclose(p) != 0 && r.error.empty()) r.error = "gs failed";
    if (!r.error.empty()) return r;
  }
  const std::string image = folder.ReadFile("doc.pgm");
  // "P5", width, height, maximum value, each after white space or comment lines.
  int fields[3] = {};
  // Skips the two characters of the "P5" mark.
  size_t at = 2;
  for (int& field : fields) {
    // Blanks and comments can alternate, so the loop goes on until something else follows. A
    // comment without a line end sets the position past the text, which ends the loop too.
    for (;;) {
      while (at < image.size() && std::isspace(static_cast<unsigned char>(image[at]))) ++at;
      if (at >= image.size() || image[at] != '#') break;
      at = image.find('\n', at);
    }
    for (; at < image.size() && std::isdigit(static_cast<unsigned char>(image[at])); ++at) field = field * 10 + (image[at] - '0');
  }
  const size_t used = at;
  r.width = fields[0];
  r.height = fields[1];
  // A maximum of 255 means one byte per pixel, which the size check and the callers' indexing rely
  // on.
  if (image.rfind("P5", 0) != 0 || r.width <= 0 || r.height <= 0 || fields[2] != 255) {
    r.error = "no picture";
    return r;
  }
  // Exactly one white-space byte separates the maximum from the pixels. Skipping more could
  // swallow pixels whose value looks like a blank.
  r.grey.assign(image.begin() + used + 1, image.end());
  if (r.grey.size() < static_cast<size_t>(r.width) * static_cast<size_t>(r.height))     r.error = "short picture";
  return r;
}

TEST_F(EPSCanvasTest, GhostscriptAcceptsTheShapesAndShowsInkWhereTheyAre) {
  CEPSCanvas& c = Canvas({0, 0, 200, 100});
  // The white background makes each dark pixel the work of a later call.
  c.FillRect({0, 0, 200, 100}, Ulvo::WhiteColor());
  c.DrawLine({10, 10}, {60, 10}, Ulvo::BlackColor(), 4, nullptr);                 // level line
  c.DrawLine({10, 30}, {60, 80}, Ulvo::BlackColor(), 3, nullptr);                 // slanted line
  // The pattern is passed by address and has to live until the line is drawn. Scaled by 2 it is 12
  // on and 6 off.
  const Ulvo::CDashPattern dashes(Ulvo::CDashPattern::kDash, 2);
  c.DrawLine({70, 90}, {190, 90}, Ulvo::BlackColor(), 2, &dashes);
  const CPoint triangle[] = {{120, 10}, {150, 10}, {135, 40}};
  c.FillPolygon(triangle, 3, CRGBColor(RGB(0, 0, 200)));
  c.DrawRadical({70, 40, 110, 80}, 10, 2, Ulvo::BlackColor(), false, true);
  c.FillHorizBar(160, 10, 195, 30, Ulvo::BlackColor(), 5);
  c.FrameRoundRect({150, 45, 195, 75}, Ulvo::BlackColor(), 6, 2);
  c.FrameOval({10, 85, 40, 98}, Ulvo::BlackColor(), 1);
  c.DrawLongDivision(8, {160, 78, 195, 88}, 1, Ulvo::BlackColor());
  const SRendering r = RenderWithGhostscript(Finish());
  if (r.skipped) GTEST_SKIP() << "Ghostscript is not installed";
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.width, 150);  // 200 pixels at 96 per inch are 150 points, one pixel each at 72
  auto ink = [&](int px, int py) {
    // Canvas pixels map onto 0.75 rendered pixels.
    const int x = px * 3 / 4, y = py * 3 / 4;
    // Below half brightness counts as ink. Canvas point 30, 12 becomes pixel 22, 9.
    return r.grey[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)] < 128;
  };
  EXPECT_TRUE(ink(30, 12));    // the level line
  EXPECT_TRUE(ink(35, 56));    // the slanted line
  EXPECT_TRUE(ink(135, 15));   // the triangle
  EXPECT_TRUE(ink(175, 22));   // the bar
  // These two points check for white, so a page filled with black would not pass.
  EXPECT_FALSE(ink(100, 20));  // nothing drawn there
  EXPECT_FALSE(ink(30, 40));
}

// Text: installed fonts through the private test configuration.
class EPSCanvasTextTest : public EPSCanvasTest {
 protected:
  // The test fonts must be in place before the system font list is built from them.
  void SetUp() override {
    Platform::Testing::UseTestFonts();
    Ulvo::BuildSystemFontList(m_fonts, 15, true, 3, nullptr);
    m_zrcode = Ulvo::GetEncodingList().FindByName("ZRCode");
    ASSERT_NE(m_zrcode, nullptr);
  }
  // The pointer belongs to m_fonts and is valid only as long as the fixture. For an unknown face
  // the test is marked as failed and gets null, so callers still have to check it.
  Ulvo::CSystemFont* Font(const char* face) {
    for (const auto& f : m_fonts)
      if (f->GetFaceName() == face) return f.get();
    ADD_FAILURE() << "no font " << face;
    return nullptr;
  }
  Ulvo::CEncodedString Text(const char16_t* text) { return Ulvo::CEncodedString(text, m_zrcode); }

  Ulvo::CSystemFontVector m_fonts;
  const Ulvo::CEncoding* m_zrcode = nullptr;
};

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part) {
  std::vector<std::string> found;
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

TEST_F(EPSCanvasTextTest, TextIsGroupedByFontInDrawingOrderAndNamesItsGlyphs) {
  Ulvo::CSystemFont* serif = Font("Liberation Serif");
  Ulvo::CSystemFont* stix = Font("STIXGeneral");
  ASSERT_TRUE(serif && stix);
  CEPSCanvas& c = Canvas({0, 0, 200, 60});
  const Ulvo::CFontSpec serif12(serif, 12, 0, 0, 0), stix16(stix, 16, 0, 0, 0);
  // The four runs alternate between the two fonts, so grouping by font has to change their order
  // in the file.
  c.DrawText({10, 30}, Text(u"ab"), serif12, Ulvo::BlackColor());
  c.DrawText({40, 30}, Text(u"\u03B1\u03B2"), stix16, Ulvo::BlackColor());
  c.DrawText({70, 30}, Text(u"c("), serif12, CRGBColor(RGB(255, 0, 0)));
  c.DrawText({100, 30}, Text(u"x"), stix16, Ulvo::BlackColor());
  const std::string document = Finish();
  const auto lines = Lines(document);
  auto at = [&](const std::string& line) {
    // A line that does not occur gets the index just past the last line.
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_EQ(Matching(lines, "%%DocumentFonts: "), (std::vector<std::string>{"%%DocumentFonts: LiberationSerif"}));
  EXPECT_LT(at("%%DocumentFonts: LiberationSerif"), at("%%+ STIXGeneral-Regular"));
  EXPECT_EQ(Matching(lines, "%%LanguageLevel: "), (std::vector<std::string>{"%%LanguageLevel: 2"}));
  // Each font is selected once; its runs follow in drawing order.
  ASSERT_EQ(Matching(lines, " f1").size(), 2u);
  const auto serifAt = at("12 /LiberationSerif f1"), stixAt = at("16 /STIXGeneral-Regular f1");
  EXPECT_LT(serifAt, at("10 30 rndmvto"));
  EXPECT_LT(at("10 30 rndmvto"), at("70 30 rndmvto"));
  EXPECT_LT(stixAt, at("40 30 rndmvto"));
  EXPECT_LT(at("40 30 rndmvto"), at("100 30 rndmvto"));
  // The order of the two fonts is left open. Either way the second serif run must lie on the same
  // side of the STIX selection as the serif selection itself, so the groups do not mix.
  EXPECT_TRUE((serifAt < stixAt) == (at("70 30 rndmvto") < stixAt));
  // The glyph-show procedure may stand between the first run's move and its glyphs.
  EXPECT_LT(at("10 30 rndmvto"), at("[/a/b] gs"));
  EXPECT_LT(at("[/a/b] gs"), at("70 30 rndmvto"));
  // The procedure for showing glyphs is defined once, although several runs use it.
  EXPECT_EQ(Matching(lines, "/gs {").size(), 1u);
  EXPECT_EQ(Matching(lines, "[/c/parenleft] gs").size(), 1u);

  const SRendering r = RenderWithGhostscript(document);
  if (r.skipped) GTEST_SKIP() << "Ghostscript is not installed";
  ASSERT_EQ(r.error, "");
  auto inkNear = [&](int px, int py) {
    // Searches a 12 by 12 square above the baseline, because the exact place of the ink depends on
    // the glyph. The threshold of 160 is looser than for shapes, as thin strokes come out grey.
    for (int dy = -12; dy <= 0; ++dy)
      for (int dx = 0; dx < 12; ++dx) {
        const int x = (px + dx) * 3 / 4, y = (py + dy) * 3 / 4;
        // Points outside the picture are skipped instead of being read past the end of the data.
        if (x >= 0 && y >= 0 && x < r.width && y < r.height &&
            r.grey[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)] < 160)
          return true;
      }
    return false;
  };
  EXPECT_TRUE(inkNear(10, 30));
  EXPECT_TRUE(inkNear(40, 30));
  EXPECT_TRUE(inkNear(100, 30));
  EXPECT_FALSE(inkNear(150, 30));
}

TEST_F(EPSCanvasTextTest, TheSameTextWritesTheSameDocumentWhereverTheFontRecordsLie) {
  // A second font list holds records of the same faces at other addresses: one document takes
  // its serif face from each list and its STIX face from the other, as two runs of a program
  // would find them.
  Ulvo::CSystemFontVector others;
  // The first list stays alive, so the new records cannot have the same addresses.
  Ulvo::BuildSystemFontList(others, 15, true, 3, nullptr);
  // Font searches only the fixture's list, so a second search that takes the list as an argument
  // is needed.
  const auto find = [](const Ulvo::CSystemFontVector& list, const char* face) -> Ulvo::CSystemFont* {
    for (const auto& f : list)
      if (f->GetFaceName() == face) return f.get();
    return nullptr;
  };
  const auto draw = [&](Ulvo::CSystemFont* serif, Ulvo::CSystemFont* stix) {
    Ulvo::CString text;
    Ulvo::CStringStream stream(text);
    CEPSCanvas canvas(stream, 96, {0, 0, 200, 60}, "QXI Equation Image", 40, {});
    canvas.DrawText({10, 30}, Text(u"ab"), Ulvo::CFontSpec(stix, 16, 0, 0, 0), Ulvo::BlackColor());
    canvas.DrawText({40, 30}, Text(u"c"), Ulvo::CFontSpec(serif, 16, 0, 0, 0), Ulvo::BlackColor());
    canvas.FillHorizBar(10, 40, 90, 40, Ulvo::BlackColor(), 1);
    EXPECT_TRUE(canvas.Close());
    std::vector<std::string> lines = Lines(text.GetText());
    // The time of creation may change between two drawings and would make equal documents differ.
    std::erase_if(lines, [](const std::string& line) { return line.rfind("%%CreationDate: ", 0) == 0; });
    return lines;
  };
  Ulvo::CSystemFont* const serifs[] = {Font("Liberation Serif"), find(others, "Liberation Serif")};
  Ulvo::CSystemFont* const stixes[] = {Font("STIXGeneral"), find(others, "STIXGeneral")};
  // The drawing below needs all four records, so the test stops if a face was not found.
  ASSERT_TRUE(serifs[0] && serifs[1] && stixes[0] && stixes[1]);
  // Every pairing of the records, so that the records lie in both orders among them.
  const std::vector<std::string> first = draw(serifs[0], stixes[0]);
  for (Ulvo::CSystemFont* serif : serifs) {
    // If output were ordered by address, at least one pairing could swap the fonts and differ from
    // the first document.
    for (Ulvo::CSystemFont* stix : stixes) EXPECT_EQ(draw(serif, stix), first);
  }
}

TEST_F(EPSCanvasTextTest, StylesStretchesAndFontsWithoutPostScriptNames) {
  Ulvo::CSystemFont* serif = Font("Liberation Serif");
  ASSERT_NE(serif, nullptr);
  CEPSCanvas& c = Canvas({0, 0, 200, 60});
  // The style is not drawn by a command of its own; it selects the PostScript name of the bold
  // face.
  c.DrawText({10, 20}, Text(u"a"), Ulvo::CFontSpec(serif, 12, Ulvo::CFontSpec::kBold, 0, 0), Ulvo::BlackColor());
  c.DrawText({10, 40}, Text(u"a"), Ulvo::CFontSpec(serif, 12, 0, 150, 0), Ulvo::BlackColor());
  c.DrawText({10, 50}, Text(u"a"), Ulvo::CFontSpec(serif, 12, 0, -80, 0), Ulvo::BlackColor());
  c.DrawText({50, 20}, Text(u"ab"), Ulvo::CFontSpec(nullptr, 10, 0, 0, 0), Ulvo::BlackColor());
  c.DrawText({50, 40}, Text(u"z"), Ulvo::CFontSpec(serif, 12, 0, 0, 0), Ulvo::NoColor());
  const auto lines = Lines(Finish());
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("12 /LiberationSerif-Bold f1"));
  // A positive stretch goes into the second percentage and leaves the first at 100.
  EXPECT_TRUE(has("12 100 150 /LiberationSerif f3"));
  // A negative stretch goes into the first percentage without its sign: -80 gives 80 and 100.
  EXPECT_TRUE(has("12 80 100 /LiberationSerif f3"));
  // Without a font record the name is the fixed prefix followed by an empty face name.
  EXPECT_TRUE(has("10 /No_PS_ f1"));
  // Each of the two characters becomes a question mark. The literal is split because two question
  // marks and a closing parenthesis form a trigraph, which some language modes replace with a
  // bracket.
  EXPECT_TRUE(has("(?" "?) show"));
  EXPECT_FALSE(has("50 40 rndmvto"));  // no colour, no text
  // The substitute name is listed in the header like that of a real font.
  EXPECT_TRUE(has("%%+ No_PS_"));
}

}  // namespace

// Tests of the renderer's exports on real formulas, read back by libpng, giflib and Ghostscript:
// image size against the metrics, ink, the metadata chunks and extensions, supersampling in its
// three modes, the EPS text and the metrics after it, image bytes in a variant, drawing on a
// device context, a refused oversized image, and a mouse toggle that makes the next output
// rebuild the layout tree.

#include "renderer/equation/MathMLRender.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "renderer/equation/EquationMetrics.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/tests/RendererTestSupport.h"
#include "layout/base/MainEqnNode.h"
#include "mathml/tree/IEqnLibMouseHost.h"
#include "graphics/tests/ImageTestSupport.h"
#include "platform/GdiDraw.h"

namespace {

using Ulvo::Testing::GetImageBytes;
using Ulvo::Testing::ReadStatus;
using Ulvo::Testing::RendererTest;
using Ulvo::Testing::Text;

// Loads small formulas through the fixture, exports them, and decodes the bytes again to compare
// them with the metrics the same call returned. The expected sizes and records are thus computed
// from those metrics and not written down as numbers, because the installed fonts decide them. The
// helpers build the byte sequences the records should hold, and the fixture sets the options
// before it loads the text. Later tests follow the state the renderer keeps between calls: the
// scale after an EPS, the status entries after a refusal, and the layout tree after a click.
constexpr const char16_t* kSum = u"<math><mi>x</mi><mo>+</mo><mn>1</mn></math>";

// A message for the failure's report.
std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Binary mode keeps line-end bytes as they are, which a comparison of image bytes needs. A file
// that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts the low byte first whatever the machine's own order: '<' becomes 3C 00. No terminator is
// added, so the caller appends the two zero bytes where a record has them.
std::vector<uint8_t> Utf16Bytes(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

// Keeps the low 16 bits of each value, low byte first: 300 becomes 2C 01 and -1 becomes FF FF.
std::vector<uint8_t> Int16Bytes(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> bytes;
  for (int32_t v : values) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

// Leaves the alpha byte out and takes any colour but pure white as ink, so the answer means
// something only for an image on the default white background.
bool HasInk(const ImageTestSupport::SPixels& pixels) {
  for (uint32_t argb : pixels.argb) {
    if ((argb & 0xFFFFFF) != 0xFFFFFF) return true;
  }
  return false;
}

class ImageExportTest : public RendererTest {
 protected:
  /// Loads the text into a renderer with the options at `points`.
  IEqnLibEquation& Loaded(const char16_t* mathml, double points = 12, int32_t dpi = 96) {
    IEqnLibEquation& renderer = Renderer(false);
    CRenderOptions options(u"serif", points, dpi, u"0px");
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and so cannot stand
    // in a function that returns a reference. A failed load is reported here, and the test goes
    // on.
    EXPECT_EQ(renderer.SetOptions(&options), S_OK);
    EXPECT_EQ(Load(mathml), S_OK);
    return renderer;
  }

  /// The "Dimensions" record's three values of a PNG image.
  static std::vector<int32_t> Dimensions(const std::vector<uint8_t>& png) {
    for (const auto& chunk : ImageTestSupport::ReadChunks(png)) {
      const std::string prefix = "Dimensions";
      // The data is the 10 letters of the key, a NUL and three 16-bit values: 10 + 7 = 17 bytes.
      // The size is tested first, so taking 10 bytes in the next test cannot run past the end.
      if (chunk.type != "tEXt" || chunk.data.size() != prefix.size() + 7) continue;
      if (std::string(chunk.data.begin(), chunk.data.begin() + 10) != prefix) continue;
      std::vector<int32_t> values;
      // Index 11 is the first byte after the key's NUL. The cast to 16 bits brings the sign back:
      // FF FF is 65535 when joined and -1 after it.
      for (size_t i = 11; i + 1 < chunk.data.size(); i += 2) {
        values.push_back(static_cast<int16_t>(chunk.data[i] | chunk.data[i + 1] << 8));
      }
      return values;
    }
    return {};
  }
};

TEST_F(ImageExportTest, APNGFileHasTheMetricsSizeInkAndTheRecords) {
  IEqnLibEquation& renderer = Loaded(kSum);
  const std::filesystem::path path = Scratch() / "sum.png";
  CComBSTR png(u"PNG");
  CComBSTR target(path.u16string().c_str());
  CEquationMetrics m;
  ASSERT_EQ(renderer.SaveImage(png, target, &m, 2), S_OK);
  EXPECT_EQ(Text(m.text).size() > 0, true);
  // The text is a BSTR the caller owns, and it is freed before the metrics are used further; the
  // numbers stay valid.
  SysFreeString(m.text);

  const std::vector<uint8_t> file = ReadBytes(path);
  const ImageTestSupport::SPixels pixels = ImageTestSupport::DecodePNG(file);
  ASSERT_TRUE(pixels.error.empty()) << pixels.error;
  // The box's right and bottom are the last pixels inside it, hence the + 1: left 0 and right 29
  // make 30 pixels.
  EXPECT_EQ(pixels.width, m.right - m.left + 1);
  EXPECT_EQ(pixels.height, m.bottom - m.top + 1);
  EXPECT_TRUE(HasInk(pixels));
  EXPECT_GT(m.descent, 0);
  EXPECT_GT(m.smallestFontSize, 0);

  const auto chunks = ImageTestSupport::ReadChunks(file);
  // The three text chunks and the end chunk alone make four; the check also keeps back() off an
  // empty list.
  ASSERT_GE(chunks.size(), 4u);
  EXPECT_EQ(chunks.back().type, "IEND");
  std::vector<std::vector<uint8_t>> texts;
  for (const auto& chunk : chunks) {
    if (chunk.type == "tEXt") texts.push_back(chunk.data);
  }
  ASSERT_EQ(texts.size(), 3u);
  // The length is given because the literal has a NUL inside, where the constructor from a plain
  // pointer would stop: 10 letters, the NUL and 3 letters are 14.
  const std::string createdBy("Created By\0QXI", 14);
  EXPECT_EQ(std::string(texts[0].begin(), texts[0].end()), createdBy);
  std::vector<uint8_t> mathml = {'M', 'a', 't', 'h', 'M', 'L', 0};
  const std::vector<uint8_t> text = Utf16Bytes(u"<math><mi>x</mi><mo>+</mo><mn>1</mn></math>");
  mathml.insert(mathml.end(), text.begin(), text.end());
  // The text's own NUL is a UTF-16 one, so it takes two bytes, unlike the single one after the
  // key.
  mathml.insert(mathml.end(), {0, 0});
  EXPECT_EQ(texts[1], mathml);
  std::vector<uint8_t> dimensions = {'D', 'i', 'm', 'e', 'n', 's', 'i', 'o', 'n', 's', 0};
  const std::vector<uint8_t> values = Int16Bytes({m.descent, m.leftExtent, m.rightExtent});
  dimensions.insert(dimensions.end(), values.begin(), values.end());
  EXPECT_EQ(texts[2], dimensions);
}

TEST_F(ImageExportTest, AGIFCarriesTheRecordsAsApplicationExtensions) {
  IEqnLibEquation& renderer = Loaded(kSum);
  CEquationMetrics m;
  const std::vector<uint8_t> file = GetImageBytes(renderer, u"gif", 2, m);
  const ImageTestSupport::SGIF gif = ImageTestSupport::DecodeGIF(file);
  ASSERT_TRUE(gif.error.empty()) << gif.error;
  EXPECT_EQ(gif.width, m.right - m.left + 1);
  EXPECT_EQ(gif.height, m.bottom - m.top + 1);
  ASSERT_EQ(gif.applications.size(), 2u);
  // A GIF application extension is named by 8 bytes of identifier and 3 of authentication code.
  // The three letters are filled up with five NULs, and the record's number follows as the code.
  const std::string application = std::string("QXI") + std::string(5, '\0');
  EXPECT_EQ(gif.applications[0].first, application + "001");
  EXPECT_EQ(gif.applications[1].first, application + "002");
  EXPECT_EQ(gif.applications[1].second, Int16Bytes({m.descent, m.leftExtent, m.rightExtent}));
  // The raw bytes an application extension starts with: the introducer, the label and the block
  // size 11, which is 8 + 3. The escape \x0B ends at Q because Q is not a hexadecimal digit.
  const std::string header = "\x21\xFF\x0BQXI";
  EXPECT_NE(std::string(file.begin(), file.end()).find(header), std::string::npos);
  // The trailer byte that ends a GIF stream, so nothing may follow it.
  EXPECT_EQ(file.back(), 0x3B);
}

TEST_F(ImageExportTest, TheFileAndTheVariantHoldTheSameImage) {
  IEqnLibEquation& renderer = Loaded(kSum);
  const std::filesystem::path path = Scratch() / "sum.png";
  CComBSTR png(u"png");
  CComBSTR target(path.u16string().c_str());
  // A null metrics pointer is accepted: the caller may want the file alone.
  ASSERT_EQ(renderer.SaveImage(png, target, nullptr, 4), S_OK) << "letter case is ignored";
  CEquationMetrics m;
  // Whole files are compared, so an export must give the same bytes each time; anything that
  // varies between runs, such as a time in a chunk, would break this.
  EXPECT_EQ(GetImageBytes(renderer, u"PNG", 4, m), ReadBytes(path));

  // A failure afterwards leaves the image as it was.
  EXPECT_EQ(Load(u"<mtext>no math</mtext>"), E_FAIL);
  EXPECT_EQ(renderer.SaveImage(png, target, nullptr, 4), E_FAIL);
  EXPECT_EQ(ImageTestSupport::DecodePNG(ReadBytes(path)).error, "");
}

/// An image export at a size, resolution and antialias mode.
struct SExportCase {
  double points;
  int32_t dpi;
  // How to antialias: in the cases below 1 supersamples at any size, 2 does not, and 4 lets the
  // font size decide.
  uint16_t flags;
  bool supersampled;
};

TEST_F(ImageExportTest, SupersamplingFollowsTheModeAndTheFontSize) {
  // The cases for mode 4 lie on both sides of a limit of 14 pt at 96 dpi that grows with the
  // resolution: at 300 dpi it is 14 * 300 / 96 = 43.75 pt, so 43.75 is supersampled and 43.5 is
  // not.
  const SExportCase cases[] = {
      {12, 96, 2, false}, {12, 96, 1, true},     {14, 96, 4, true},
      {13.9, 96, 4, false}, {43.75, 300, 4, true}, {43.5, 300, 4, false},
  };
  for (const auto& c : cases) {
    IEqnLibEquation& renderer = Loaded(u"<math><mi>y</mi><mo>=</mo><msup><mi>g</mi><mn>2</mn></msup></math>", c.points,
                                       c.dpi);
    CEquationMetrics m;
    const std::vector<uint8_t> png = GetImageBytes(renderer, u"PNG", c.flags, m);
    const ImageTestSupport::SPixels pixels = ImageTestSupport::DecodePNG(png);
    ASSERT_TRUE(pixels.error.empty()) << pixels.error;
    const std::vector<int32_t> dimensions = Dimensions(png);
    ASSERT_EQ(dimensions.size(), 3u);
    SCOPED_TRACE(std::to_string(c.points) + " pt, flags " + std::to_string(c.flags));
    ASSERT_GT(m.descent, 0);
    if (c.supersampled) {
      // The record keeps the drawing's scale; the metrics are the reduced image's.
      EXPECT_GE(dimensions[0], 4 * m.descent);
      // The two bounds together say that the metrics' descent is a quarter of the recorded one,
      // rounded down: a recorded 26 gives 6, and 6 allows 24 to 27.
      EXPECT_LT(dimensions[0], 4 * m.descent + 4);
      EXPECT_EQ(m.left, 0);
      EXPECT_EQ(m.top, 0);
      // After the reduction the box starts at 0 and its right and bottom are the size itself,
      // without the + 1 of the other branch.
      EXPECT_EQ(pixels.width, m.right);
      EXPECT_EQ(pixels.height, m.bottom);
    } else {
      EXPECT_EQ(dimensions[0], m.descent);
      EXPECT_EQ(pixels.width, m.right - m.left + 1);
      EXPECT_EQ(pixels.height, m.bottom - m.top + 1);
    }
    EXPECT_TRUE(HasInk(pixels));
  }
}

TEST_F(ImageExportTest, TheMetricsGiveTheWrittenImagesSizeAndBaseline) {
  // The x stands on the baseline; the fraction reaches below it.
  constexpr const char16_t* kFormula = u"<math><mi>x</mi><mo>+</mo><mfrac><mn>1</mn><mi>y</mi></mfrac></math>";
  const SExportCase cases[] = {
      {12, 96, 2, false}, {12, 96, 1, true}, {24, 96, 4, true}, {24, 96, 2, false}, {9, 300, 1, true}, {13, 150, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " pt, " + std::to_string(c.dpi) + " dpi, flags " + std::to_string(c.flags));
    IEqnLibEquation& renderer = Loaded(kFormula, c.points, c.dpi);
    CEquationMetrics m;
    const ImageTestSupport::SPixels pixels = ImageTestSupport::DecodePNG(GetImageBytes(renderer, u"PNG", c.flags, m));
    ASSERT_TRUE(pixels.error.empty()) << pixels.error;
    EXPECT_EQ(m.imageWidth, pixels.width);
    EXPECT_EQ(m.imageHeight, pixels.height);
    // The first glyph is the x, whose lowest ink marks the baseline, so the rows under it are the
    // depth as the picture shows it, measured apart from the metrics. A formula that starts with a
    // letter reaching lower, such as y, would spoil the measure.
    const int below = ImageTestSupport::RowsBelowFirstGlyph(pixels.argb, pixels.width, pixels.height);
    ASSERT_GT(below, 1);
    // A reduced image's baseline may fall inside a row, which its ink then covers in part.
    EXPECT_NEAR(m.imageDepth, below, c.supersampled ? 1 : 0);

    CEquationMetrics plain;
    // Asked right after an image was made, so the zeros show that the image's size does not carry
    // over into metrics taken without one.
    ASSERT_EQ(renderer.GetMetrics(&plain), S_OK);
    SysFreeString(plain.text);
    EXPECT_EQ(plain.imageWidth, 0) << "no image";
    EXPECT_EQ(plain.imageDepth, 0);
  }
}

TEST_F(ImageExportTest, EPSTwiceIsTheSameTextAndTheMetricsStayAtTheNormalScale) {
  IEqnLibEquation& renderer = Loaded(kSum);
  CEquationMetrics before;
  ASSERT_EQ(renderer.GetMetrics(&before), S_OK);
  CComBSTR first;
  CComBSTR second;
  ASSERT_EQ(renderer.GetEPS(&first, 1), S_OK);
  // The second call starts from what the first left behind: had the EPS scale stayed in the
  // layout, this text or the metrics read below would differ.
  ASSERT_EQ(renderer.GetEPS(&second, 1), S_OK);
  EXPECT_EQ(Text(first), Text(second));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(Text(first).rfind(u"%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  CEquationMetrics after;
  ASSERT_EQ(renderer.GetMetrics(&after), S_OK);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(after.descent, before.descent);
  EXPECT_EQ(Text(after.text), Text(before.text));
  SysFreeString(before.text);
  SysFreeString(after.text);

  const std::filesystem::path path = Scratch() / "sum.eps";
  {
    // The inner block closes the stream, and so flushes it, before Ghostscript opens the file.
    // Each UTF-16 unit is cut to one byte, which is enough for ASCII text.
    std::ofstream out(path, std::ios::binary);
    for (char16_t c : Text(first)) out.put(static_cast<char>(c));
  }
  std::string output;
  EXPECT_TRUE(ImageTestSupport::CheckWithGhostscript(path.string(), output)) << output;
}

TEST_F(ImageExportTest, TheMetricsTextIsOneLineOfTheBox) {
  IEqnLibEquation& renderer = Loaded(kSum);
  CEquationMetrics m;
  ASSERT_EQ(renderer.GetMetrics(&m), S_OK);
  char expected[64];
  // The first number is the baseline's row: a bottom of 20 and a descent of 6 give 14. The box
  // follows as left, top, right and bottom, each padded to at least three places.
  std::snprintf(expected, sizeof expected, "%3d  %3d %3d  %3d %3d  %5d\n", m.bottom - m.descent, m.left, m.top,
                m.right, m.bottom, 0);
  const std::u16string text = Text(m.text);
  EXPECT_EQ(std::string(text.begin(), text.end()), expected);
  CComBSTR alone;
  ASSERT_EQ(renderer.GetMetricsText(&alone), S_OK);
  EXPECT_EQ(Text(alone), text);
  SysFreeString(m.text);
  // The call fills two values through the pointer, so the array must have room for both.
  int32_t font[2] = {0, 0};
  ASSERT_EQ(renderer.GetFontMetrics(font), S_OK);
  EXPECT_GT(font[0], 0);
  EXPECT_GT(font[1], 0);
}

TEST_F(ImageExportTest, AnOversizedImageIsRefusedBeforeItIsMade) {
  IEqnLibEquation& renderer =
      Loaded(u"<math><mtext mathsize=\"800pt\">an expression far too wide for any image</mtext></math>");
  CComBSTR png(u"PNG");
  CComVariant data;
  EXPECT_EQ(renderer.GetImageData(png, &data, nullptr, 2), E_FAIL);
  // The variant stays as it was constructed: a refused export hands out no partial data.
  EXPECT_EQ(data.vt, VT_EMPTY);
  const auto entries = ReadStatus(renderer);
  // Stops the test here if there is no entry, since back() on an empty list is undefined.
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().code, kStatusInternalError);
  // Its size, which the fonts decide, and the largest image's.
  EXPECT_TRUE(entries.back().message.starts_with(u"image too large: ")) << Ascii(entries.back().message);
  EXPECT_TRUE(entries.back().message.ends_with(u" pixels, beyond the largest image of 16384 pixels a side and 67108864 in all")) << Ascii(entries.back().message);
}

TEST_F(ImageExportTest, ATokenThatNoBitmapCouldHoldIsRefusedForImagesOnly) {
  IEqnLibEquation& renderer = Renderer(false);
  CRenderOptions options(u"serif", 12, 96, u"6in");
  ASSERT_EQ(renderer.SetOptions(&options), S_OK);
  // 200 pt at 96 dpi is about 267 pixels to the em. Even at half an em each, 3000 letters would
  // run to some 400000 pixels, far beyond the 16384 a side may have.
  const std::u16string text = u"<math><mtext mathsize=\"200pt\">" + std::u16string(3000, u'm') + u"</mtext></math>";
  ASSERT_EQ(Load(text.c_str()), S_OK);
  CComBSTR png(u"PNG");
  CComVariant data;
  EXPECT_EQ(renderer.GetImageData(png, &data, nullptr, 2), E_FAIL);
  const auto entries = ReadStatus(renderer);
  ASSERT_FALSE(entries.empty());
  // Refused as its characters are laid out, with the least they cover.
  EXPECT_TRUE(entries.back().message.starts_with(u"image too large: the characters laid out so far cover at least ")) << Ascii(entries.back().message);
  EXPECT_TRUE(entries.back().message.ends_with(u" pixels, beyond the 67108864 of the largest image")) << Ascii(entries.back().message);
  // An EPS has no pixels to run out of.
  CComBSTR eps;
  // The same loaded equation is used after the refusal, so the failed image must not leave the
  // renderer unable to give other output.
  EXPECT_EQ(renderer.GetEPS(&eps, 2), S_OK);
  EXPECT_GT(SysStringLen(eps), 3000u);
}

TEST_F(ImageExportTest, DrawingReachesTheDeviceContext) {
  IEqnLibEquation& renderer = Loaded(kSum);
  ASSERT_EQ(renderer.Layout(), S_OK);
  CEquationMetrics m;
  ASSERT_EQ(renderer.GetMetrics(&m), S_OK);
  SysFreeString(m.text);
  HDC dc = CreateCompatibleDC(nullptr);
  // One more than right and bottom, as these are the last pixels inside the box; the rectangle to
  // fill and the loops below cover the same area.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, m.right + 1, m.bottom + 1);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, m.right + 1, m.bottom + 1};
  // A new bitmap's content is not defined, so it is painted white first; otherwise leftover pixels
  // could be counted as ink.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_EQ(renderer.Draw(dc, &all, 2), S_OK);
  int dark = 0;
  for (int y = 0; y <= m.bottom; ++y) {
    for (int x = 0; x <= m.right; ++x) dark += GetPixel(dc, x, y) != RGB(255, 255, 255) ? 1 : 0;
  }
  EXPECT_GT(dark, 0);
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a device context.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(ImageExportTest, AToggleMakesTheNextOutputRebuildTheLayoutTree) {
  // Records the update codes it is sent and answers the other calls with fixed values. It lives on
  // the stack, so AddRef and Release count nothing, and it must outlive the mouse calls it is
  // passed to.
  class CRecordingHost final : public IEqnLibMouseHost {
   public:
    HRESULT QueryInterface(REFIID, void** object) override {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Update(LONG code) override {
      updates.push_back(code);
      return S_OK;
    }
    HRESULT Navigate(BSTR, LONG) override { return S_OK; }
    HRESULT SetPressed(LONG) override { return S_OK; }
    HRESULT ShowTip(BSTR) override { return S_OK; }
    HRESULT QueryTip(LONG* answer) override {
      *answer = 1;
      return S_OK;
    }
    HRESULT ShowStatus(BSTR) override { return S_OK; }
    HRESULT QueryStatus(LONG* answer) override {
      *answer = 1;
      return S_OK;
    }
    std::vector<LONG> updates;
  } host;

  IEqnLibEquation& renderer =
      Loaded(u"<math><maction actiontype=\"toggle\"><mi>a</mi><mtext>a much wider second</mtext></maction></math>");
  CEquationMetrics narrow;
  ASSERT_EQ(renderer.GetMetrics(&narrow), S_OK);
  SysFreeString(narrow.text);
  const CMathMLEquation& equation = Render().GetEquation();
  const CMainEqnNode* tree = equation.GetLayoutTree();
  ASSERT_NE(tree, nullptr);
  // The middle of the box, where the only content is the toggle, so the press hits it whatever
  // size the fonts give.
  EXPECT_EQ(renderer.MouseDown((narrow.left + narrow.right) / 2, (narrow.top + narrow.bottom) / 2, &host, 0), S_OK);
  // Exactly one update, with the toggle's code; a second notice would fail the comparison too.
  ASSERT_EQ(host.updates, std::vector<LONG>{IEqnLibMouseHost::kUpdateToggle});
  EXPECT_EQ(equation.GetLayoutTree(), nullptr) << "dropped, to be rebuilt";
  CEquationMetrics wide;
  // Asking for metrics is what rebuilds the tree here: no explicit Layout comes between the click
  // and this call.
  ASSERT_EQ(renderer.GetMetrics(&wide), S_OK);
  SysFreeString(wide.text);
  EXPECT_GT(wide.right, narrow.right) << "the second child is shown";
  EXPECT_EQ(renderer.MouseUp(0, 0, &host, 0), S_OK);
  EXPECT_NE(equation.GetLayoutTree(), nullptr) << "a button-up outside changes nothing";
}

TEST_F(ImageExportTest, LayoutTwiceLaysOutOnce) {
  IEqnLibEquation& renderer = Loaded(kSum);
  ASSERT_EQ(renderer.Layout(), S_OK);
  ASSERT_EQ(renderer.Layout(), S_OK);
  // The count belongs to the equation, so the second Layout must have found the finished tree and
  // kept it.
  EXPECT_EQ(Render().GetEquation().GetLayoutCount(), 1);
  int32_t nodes = 0;
  ASSERT_EQ(renderer.GetNodeCount(&nodes), S_OK);
  // The three tokens and the element around them make four; the tree may hold further nodes of its
  // own, hence no exact number.
  EXPECT_GE(nodes, 4);
  // Starts as a value the call should not give, so the S_OK below proves that it was set.
  HRESULT countAnswer = S_FALSE;
  EXPECT_TRUE(ReadStatus(renderer, &countAnswer).empty());
  EXPECT_EQ(countAnswer, S_OK) << "the layout tree's collection answers";
}

}  // namespace

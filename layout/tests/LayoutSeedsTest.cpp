// The layout fuzz target's seeds as a test: every seed is parsed, built, laid out at the three
// widths the target uses and drawn, so that the sanitizer build checks them on every run; input
// nested too deeply for the parser ends with its status.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"

namespace {

using namespace Ulvo;

// Runs MathML through the whole chain: bytes are read, converted from UTF-8, built into a math
// tree, turned into a render tree, laid out and, for the stored seeds, drawn into a small bitmap.
// Generated texts probe both sides of the parser's depth limit, 5000 levels refused and 500
// accepted. The seed folder hangs off the ULVO_SOURCE_DIR environment variable and, when that is
// unset, off the parent of the working directory.
std::filesystem::path SeedFolder() {
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : "..") / "fuzz" / "corpus" / "fuzz_layout" / "seeds";
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CMathMLBuildResult Parse(const std::string& utf8) {
  CWString text;
  text.AssignMultiByte(utf8.data(), static_cast<int>(utf8.size()), CWString::kUtf8);
  CMathTreeEquationRecord equation;
  return BuildMathMLFromText(text, equation, CAttributeCollection());
}

class LayoutSeedsTest : public ::testing::Test {
 protected:
  // Once for the suite is enough, because the font list is process-wide.
  static void SetUpTestSuite() { Testing::UseShippedFonts(); }
};

TEST_F(LayoutSeedsTest, EverySeedBuildsLaysOutAndDrawsAtTheThreeWidths) {
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(SeedFolder())) seeds.push_back(entry.path());
  // Directory order is unspecified; sorting makes every run take the seeds in the same order.
  std::sort(seeds.begin(), seeds.end());
  // Guards against a nearly empty folder, with which the loop below would pass without checking
  // anything.
  ASSERT_GE(seeds.size(), 60u);
  for (const auto& seed : seeds) {
    CMathMLBuildResult built = Parse(ReadFile(seed));
    // A seed may be invalid MathML. That is accepted as long as the missing root comes with a
    // failure code.
    if (built.root == nullptr) {
      EXPECT_TRUE(FAILED(built.result)) << seed.filename();
      continue;
    }
    std::unique_ptr<CMainEqnNode> root(BuildRenderTree(*built.root, true));
    ASSERT_NE(root, nullptr) << seed.filename();
    // One tree serves all three widths, so the second and third passes also exercise a layout over
    // an earlier one.
    for (const int32_t width : {0, 300, 20}) {
      LayoutRenderTree(*root, CDistance(width, &CDistanceUnit::kPx), 96);
      CRGBBitmap bitmap(64, 48);
      CBitmapCanvas canvas(bitmap);
      const CRect clip(0, 0, 64, 48);
      canvas.FillRect(clip, WhiteColor());
      root->DrawBackgrounds(canvas, clip);
      root->DrawSubtree(canvas, clip, 0);
      EXPECT_GT(root->bottom - root->top, 0) << seed.filename() << " at " << width;
    }
    // The render tree goes before `built`, whose math tree it was made from.
    root.reset();
  }
}

TEST_F(LayoutSeedsTest, InputNestedThousandsDeepEndsWithAStatus) {
  std::string text = "<math>";
  for (int i = 0; i < 5000; ++i) text += "<mrow>";
  text += "<mi>x</mi>";
  for (int i = 0; i < 5000; ++i) text += "</mrow>";
  text += "</math>";
  CMathMLBuildResult built = Parse(text);
  EXPECT_EQ(built.root, nullptr);
  EXPECT_NE(built.status, 0);
  EXPECT_FALSE(built.message.IsEmpty());
}

TEST_F(LayoutSeedsTest, TheDeepestInputTheParserTakesIsBuiltAndLaidOut) {
  for (const char* open : {"<mrow><mi>a</mi>", "<msqrt>", "<mstyle>", "<msup><mi>x</mi>"}) {
    const std::string tag(open);
    // Cuts the element name out of the opening text for the closing tags: in "<mrow><mi>a</mi>"
    // the first '>' is at 5, so four characters from index 1 give "mrow".
    const std::string name = tag.substr(1, tag.find('>') - 1);
    std::string text = "<math>";
    for (int i = 0; i < 500; ++i) text += open;
    text += "<mi>x</mi>";
    for (int i = 0; i < 500; ++i) text += "</" + name + ">";
    text += "</math>";
    CMathMLBuildResult built = Parse(text);
    ASSERT_NE(built.root, nullptr) << name;
    std::unique_ptr<CMainEqnNode> root(BuildRenderTree(*built.root, true));
    ASSERT_NE(root, nullptr) << name;
    LayoutRenderTree(*root, CDistance(300, &CDistanceUnit::kPx), 96);
    EXPECT_GT(root->right - root->left, 0) << name;
  }
}

}  // namespace

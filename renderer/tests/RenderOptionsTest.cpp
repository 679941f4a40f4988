// Tests of the render options: the two constructors' defaults, deep copies, completeness and
// which fields equality compares.

#include "renderer/records/RenderOptions.h"

#include "graphics/canvas/ScreenResolution.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Prints a null string as "(null)" so that it can be told from an empty one, a difference that
// completeness and equality depend on.
std::u16string Text(const CComBSTR& bstr) { return bstr ? std::u16string(bstr, bstr.Length()) : u"(null)"; }

// Family and colours start as null and the size as 0, so a plainly constructed object is
// incomplete until a caller fills these in.
TEST(RenderOptionsTest, ThePlainConstructorGivesTheDocumentProgramsStart) {
  CRenderOptions options;
  EXPECT_EQ(Text(options.fontFamily), u"(null)");
  EXPECT_FALSE(options.italic || options.bold || options.displayStyle || options.scriptsAtSameHeight);
  EXPECT_EQ(options.pointSize, 0);
  EXPECT_EQ(options.resolution, 96);
  // The default follows the screen's resolution; together with the line above, the test expects
  // that to be 96 where it runs.
  EXPECT_EQ(options.resolution, static_cast<int32_t>(Ulvo::GetScreenDpi()));
  EXPECT_EQ(Text(options.foreground), u"(null)");
  EXPECT_EQ(Text(options.background), u"(null)");
  EXPECT_EQ(Text(options.lineBreakWidth), u"0px");
  EXPECT_EQ(Text(options.opDictPath), u"0");
  EXPECT_FALSE(options.IsComplete());
}

// A resolution of 0 is replaced by 96, while 300 is kept. The dictionary path is an empty string
// here, where the plain constructor sets "0".
TEST(RenderOptionsTest, TheSpeechConstructorGivesBlackOnWhite) {
  CRenderOptions options(u"Liberation Serif", 14.5, 0, u"300px");
  EXPECT_EQ(Text(options.fontFamily), u"Liberation Serif");
  EXPECT_EQ(options.pointSize, 14.5);
  EXPECT_EQ(options.resolution, 96);
  EXPECT_EQ(Text(options.lineBreakWidth), u"300px");
  EXPECT_EQ(Text(options.foreground), u"Black");
  EXPECT_EQ(Text(options.background), u"White");
  EXPECT_EQ(Text(options.opDictPath), u"");
  EXPECT_TRUE(options.IsComplete());
  EXPECT_EQ(CRenderOptions(u"x", 10, 300, u"0px").resolution, 300);
}

TEST(RenderOptionsTest, CopiesOwnTheirTexts) {
  CRenderOptions original(u"serif", 12, 96, u"0px");
  CRenderOptions copy(original);
  // Different pointers mean separate allocations; with a shared one, both destructors would free
  // the same string.
  EXPECT_NE(static_cast<BSTR>(copy.fontFamily), static_cast<BSTR>(original.fontFamily));
  copy.fontFamily = u"monospace";
  EXPECT_EQ(Text(original.fontFamily), u"serif");

  CRenderOptions assigned;
  assigned = original;
  // Empty frees the original's string, so an assignment that had copied only the pointer would
  // leave assigned with a dangling one.
  original.foreground.Empty();
  EXPECT_EQ(Text(assigned.foreground), u"Black");
  EXPECT_EQ(Text(assigned.fontFamily), u"serif");
}

// Each change is made to options that are otherwise complete, so that one field alone must account
// for the result.
TEST(RenderOptionsTest, CompletenessNeedsFamilyColoursSizeAndResolution) {
  struct {
    const char* what;
    std::function<void(CRenderOptions&)> change;
  } cases[] = {
      {"no family", [](CRenderOptions& o) { o.fontFamily.Empty(); }},
      {"no foreground", [](CRenderOptions& o) { o.foreground.Empty(); }},
      {"no background", [](CRenderOptions& o) { o.background.Empty(); }},
      {"size 0", [](CRenderOptions& o) { o.pointSize = 0; }},
      {"resolution 0", [](CRenderOptions& o) { o.resolution = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRenderOptions options(u"serif", 12, 96, u"0px");
    c.change(options);
    EXPECT_FALSE(options.IsComplete());
    // Equality demands completeness, so incomplete options don't even equal themselves. Code that
    // compares options to detect a change will see one every time.
    EXPECT_FALSE(options == options);
  }
  // Only a null string counts as missing: an empty family or foreground still passes.
  CRenderOptions emptyTexts(u"", 12, 96, u"0px");
  emptyTexts.foreground = u"";
  EXPECT_TRUE(emptyTexts.IsComplete());
}

// Texts are compared exactly, so "Serif" differs from "serif" and "0px " from "0px". Two options
// that differ only in scriptsAtSameHeight are equal, and == can't be used to notice a change of
// that flag.
TEST(RenderOptionsTest, EqualityComparesEveryFieldButTheScriptsFlag) {
  struct {
    const char* what;
    std::function<void(CRenderOptions&)> change;
    bool equal;
  } cases[] = {
      {"nothing", [](CRenderOptions&) {}, true},
      {"scripts flag", [](CRenderOptions& o) { o.scriptsAtSameHeight = true; }, true},
      {"family case", [](CRenderOptions& o) { o.fontFamily = u"Serif"; }, false},
      {"italic", [](CRenderOptions& o) { o.italic = true; }, false},
      {"bold", [](CRenderOptions& o) { o.bold = true; }, false},
      {"display style", [](CRenderOptions& o) { o.displayStyle = true; }, false},
      {"size", [](CRenderOptions& o) { o.pointSize = 12.5; }, false},
      {"resolution", [](CRenderOptions& o) { o.resolution = 300; }, false},
      {"foreground", [](CRenderOptions& o) { o.foreground = u"black"; }, false},
      {"background", [](CRenderOptions& o) { o.background = u"transparent"; }, false},
      {"line-break width", [](CRenderOptions& o) { o.lineBreakWidth = u"0px "; }, false},
      {"null line-break width", [](CRenderOptions& o) { o.lineBreakWidth.Empty(); }, false},
      {"dictionary path", [](CRenderOptions& o) { o.opDictPath = u"a.txt"; }, false},
      {"null dictionary path", [](CRenderOptions& o) { o.opDictPath.Empty(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRenderOptions a(u"serif", 12, 96, u"0px");
    CRenderOptions b(a);
    c.change(b);
    EXPECT_EQ(a == b, c.equal);
    // Checked in both directions, because the operator might test only one side for a null string
    // or for completeness.
    EXPECT_EQ(b == a, c.equal);
  }
  CRenderOptions a(u"serif", 12, 96, u"0px"), b(a);
  // A null path differs from an empty one, as the table shows, but two null paths are equal, and a
  // missing path doesn't make the options incomplete.
  a.opDictPath.Empty();
  b.opDictPath.Empty();
  EXPECT_TRUE(a == b);
}

}  // namespace

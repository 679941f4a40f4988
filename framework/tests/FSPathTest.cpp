// Tests of path values: normalisation, appending, extensions, parts, display texts, file URLs.

#include "framework/files/FSPath.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

TEST(FSPathTest, NativeTextIsNormalisedOnlyAtItsEnd) {
  struct { const char* native; const char* text; } cases[] = {
      {"/", "[]/"},         {"/docs/", "[]/docs"},   {"/docs//", "[]/docs"}, {"docs/", "[]docs"},
      {"a//b", "[]a//b"},   {"", "[]"},              {"a/../b", "[]a/../b"}, {"//", "[]/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.native);
    EXPECT_EQ(CFSPath(c.native).GetText(), c.text);
  }
  CFSPath null(nullptr);
  EXPECT_EQ(null.GetText(), "[]");
  EXPECT_TRUE(null.IsBracketForm());
}

TEST(FSPathTest, AnUnsetPathRefusesEveryOperation) {
  CFSPath unset;
  CString text("kept");
  EXPECT_FALSE(unset.IsBracketForm());
  EXPECT_EQ(unset.CopyTextAfterPrefix(text), Failure);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(unset.AppendComponent("a"), E_BadArgument);
  EXPECT_EQ(unset.AppendRelative("a/b"), E_BadArgument);
  CFSPath part(CFSPath("/x"));
  EXPECT_EQ(unset.GetPart(kPartFolder, part), E_BadArgument);
  EXPECT_FALSE(part.IsSet());
  EXPECT_FALSE(unset.HasExtension());
  EXPECT_EQ(unset.GetFileURL(text), E_BadArgument);
}

TEST(FSPathTest, PathsAreEqualByTextAndDefinition) {
  EXPECT_EQ(CFSPath("/a/b"), CFSPath("/a/b/"));
  EXPECT_FALSE(CFSPath("/a/B") == CFSPath("/a/b"));
  EXPECT_FALSE(CFSPath() == CFSPath(""));
  EXPECT_TRUE(CFSPath("/").IsRoot());
  EXPECT_TRUE(CFSPath("/a").IsAbsolute());
  EXPECT_FALSE(CFSPath("a").IsAbsolute());
}

TEST(FSPathTest, AppendComponentRefusesSeparatorsAndEmptyNames) {
  CFSPath path("/base");
  EXPECT_EQ(path.AppendComponent("a/b"), E_BadArgument);
  EXPECT_EQ(path.AppendComponent("/a"), E_BadArgument);
  EXPECT_EQ(path.AppendComponent(""), E_BadArgument);
  EXPECT_EQ(path.AppendComponent(nullptr), E_BadArgument);
  EXPECT_EQ(path.GetText(), "[]/base");
  // Backslashes and colons are ordinary name characters here.
  EXPECT_EQ(path.AppendComponent("a:b\\c"), Ok);
  EXPECT_EQ(path.GetText(), "[]/base/a:b\\c");
  CFSPath root("/");
  EXPECT_EQ(root.AppendComponent("x"), Ok);
  EXPECT_EQ(root.GetText(), "[]/x");
  CFSPath empty("");
  EXPECT_EQ(empty.AppendComponent("x"), Ok);
  EXPECT_EQ(empty.GetText(), "[]x");
}

TEST(FSPathTest, AppendRelativeSkipsEmptyPiecesAndStopsAtTheFirstFailure) {
  CFSPath path("/base");
  EXPECT_EQ(path.AppendRelative("//a///b/"), Ok);
  EXPECT_EQ(path.GetText(), "[]/base/a/b");
  EXPECT_EQ(path.AppendRelative("../c"), Ok);
  EXPECT_EQ(path.GetText(), "[]/base/a/b/../c");
  CFSPath made(CFSPath("/r"), "x/y");
  EXPECT_EQ(made.GetText(), "[]/r/x/y");
}

TEST(FSPathTest, AppendPathTakesOnlyRelativePaths) {
  CFSPath path("/base");
  EXPECT_EQ(path.AppendPath(CFSPath("a//b")), Ok);
  EXPECT_EQ(path.GetText(), "[]/base/a/b");
  EXPECT_EQ(path.AppendPath(CFSPath("/etc")), E_BadArgument);
  EXPECT_EQ(path.AppendPath(CFSPath()), E_BadArgument);
  EXPECT_EQ(path.GetText(), "[]/base/a/b");
}

TEST(FSPathTest, ExtensionsAreLookedForInTheLastComponentOnly) {
  struct { const char* native; const char* extension; } cases[] = {
      {"/d/pic.v2.png", "png"}, {"/d.x/file", nullptr}, {"/d/file.", nullptr},
      {"/d/.profile", nullptr}, {".profile", nullptr},   {"a.b", "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.native);
    CFSPath path(c.native);
    CString extension("stale");
    EXPECT_EQ(path.HasExtension(), c.extension != nullptr);
    EXPECT_EQ(path.GetExtension(extension), c.extension ? Ok : Failure);
    EXPECT_EQ(extension, c.extension ? c.extension : "");
  }
}

TEST(FSPathTest, SetExtensionReplacesOrAppends) {
  CFSPath path("/d/eq.gif");
  path.SetExtension("png");
  EXPECT_EQ(path.GetText(), "[]/d/eq.png");
  path.SetExtension(nullptr);
  EXPECT_EQ(path.GetText(), "[]/d/eq");
  path.SetExtension("");
  EXPECT_EQ(path.GetText(), "[]/d/eq.");
  CFSPath dotted("/d.x/file");
  dotted.SetExtension("txt");
  EXPECT_EQ(dotted.GetText(), "[]/d.x/file.txt");
}

TEST(FSPathTest, GetPartSplitsRootFolderNameAndExtension) {
  struct { const char* native; int kind; const char* part; } cases[] = {
      {"/a/b/pic.v2.png", kPartRoot, "[]/"},
      {"/a/b/pic.v2.png", kPartDirectory, "[]/a/b"},
      {"/a/b/pic.v2.png", kPartWithoutRoot, "[]/a/b/pic.v2.png"},
      {"/a/b/pic.v2.png", kPartFolder, "[]/a/b"},
      {"/a/b/pic.v2.png", kPartFileName, "[]pic.v2.png"},
      {"/a/b/pic.v2.png", kPartBaseName, "[]pic"},
      {"/a/b/pic.v2.png", kPartExtension, "[]v2.png"},
      {"/name.txt", kPartFolder, "[]/"},
      {"/name.txt", kPartDirectory, "[]/"},
      {"name.txt", kPartFolder, "[]"},
      {"name.txt", kPartRoot, "[]"},
      {"name.txt", kPartDirectory, "[]"},
      {"out/img.png", kPartFolder, "[]out"},
      {"/d/.profile", kPartBaseName, "[].profile"},
      {"/", kPartFileName, "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.native << " kind " << c.kind);
    CFSPath part;
    EXPECT_EQ(CFSPath(c.native).GetPart(c.kind, part), Ok);
    EXPECT_EQ(part.GetText(), c.part);
  }
  CFSPath part;
  EXPECT_EQ(CFSPath("").GetPart(kPartFolder, part), E_BadArgument);
  EXPECT_EQ(CFSPath("/a").GetPart(7, part), E_BadArgument);
}

TEST(FSPathTest, GetPartTextTakesOnlyNameKinds) {
  CString text;
  EXPECT_EQ(CFSPath("/a/pic.v2.png").GetPartText(kPartBaseName, text), Ok);
  EXPECT_EQ(text, "pic");
  EXPECT_EQ(CFSPath("/a/pic.v2.png").GetPartText(kPartFolder, text), E_BadArgument);
}

TEST(FSPathTest, PrefixNameCanBeReadAndReplaced) {
  CFSPath path("/x");
  CString name("stale");
  EXPECT_EQ(path.GetPrefixName(name), Ok);
  EXPECT_EQ(name, "");
  path.SetPrefixName("remote");
  EXPECT_EQ(path.GetText(), "[remote]/x");
  EXPECT_STREQ(path.GetTextAfterPrefix(), "/x");
}

TEST(FSPathTest, DisplayTextElidesFoldersBehindTheRoot) {
  CFSPath path("/alpha/beta/gamma/name.txt");
  CString text;
  struct { int maximum; const char* display; } cases[] = {
      {0, "/alpha/beta/gamma/name.txt"}, {-1, "/alpha/beta/gamma/name.txt"},
      {25, "/.../beta/gamma/name.txt"},  {20, "/.../gamma/name.txt"},
      {13, "/.../name.txt"},             {12, "name.txt"},
      {7, "nam ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    EXPECT_EQ(path.GetDisplayText(text, c.maximum, nullptr), Ok);
    EXPECT_EQ(text, c.display);
  }
  CFSPath sibling("/alpha/beta/gamma/other.txt");
  EXPECT_EQ(path.GetDisplayText(text, 0, &sibling), Ok);
  EXPECT_EQ(text, "name.txt");
  CWString wide;
  EXPECT_EQ(CFSPath("/d/é.txt").GetDisplayTextW(wide, 0, nullptr), Ok);
  EXPECT_EQ(wide, u"/d/é.txt");
}

TEST(FSPathTest, FileURLsArePercentEncodedAndComeBack) {
  CFSPath path("/tmp/My Docs/#1 100%/Ärger ü.png");
  CString url;
  EXPECT_EQ(path.GetFileURL(url), Ok);
  EXPECT_EQ(url, "file:///tmp/My%20Docs/%231%20100%25/%C3%84rger%20%C3%BC.png");
  CFSPath back;
  EXPECT_EQ(back.SetFromFileURL(url), Ok);
  EXPECT_EQ(back, path);
  EXPECT_EQ(CFSPath("/a/(x)+y=z;k@v").GetFileURL(url), Ok);
  EXPECT_EQ(url, "file:///a/(x)+y=z;k@v");
}

TEST(FSPathTest, FileURLsOfOtherFormsAreReadOrRefused) {
  struct { const char* url; const char* native; } cases[] = {
      {"file:///a/b", "/a/b"},        {"FILE://localhost/a%2Fb", "/a/b"}, {"file:/a", "/a"},
      {"file:///a/b?query#frag", "/a/b"}, {"file://host/a", nullptr},     {"http://x/a", nullptr},
      {"file:a/b", nullptr},           {"file:///a%00b", nullptr},         {"file:///a%4", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    CFSPath path("/unchanged");
    EXPECT_EQ(path.SetFromFileURL(c.url), c.native ? Ok : E_BadArgument);
    EXPECT_STREQ(path.GetTextAfterPrefix(), c.native ? c.native : "/unchanged");
  }
}

}  // namespace
}  // namespace Ulvo

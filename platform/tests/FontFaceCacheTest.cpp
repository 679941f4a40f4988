// Tests of the face-description cache: a face described in an earlier run comes from the cache
// while its file is unchanged, is described again when the file changes, and a cache file that
// does not read costs only the description it would have spared.

#include "platform/internal/FontFaceCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/tests/ScopedEnvironment.h"
#include "platform/tests/TestFonts.h"

namespace {

namespace fs = std::filesystem;
using Platform::Gdi::CFontFaceCache;
using Platform::Gdi::SFaceInfo;

// Describe, the face copied out: false when there is none.
template <class TCache>
bool DescribeInto(TCache&& cache, const std::string& file, int index, bool type1, SFaceInfo& out) {
  std::shared_ptr<const SFaceInfo> face = cache.Describe(file, index, type1);
  if (face) out = *face;
  return face != nullptr;
}

void ExpectSameFace(const SFaceInfo& a, const SFaceInfo& b) {
  EXPECT_EQ(a.file, b.file);
  EXPECT_EQ(a.index, b.index);
  EXPECT_EQ(a.fileSize, b.fileSize);
  ASSERT_EQ(a.tables.size(), b.tables.size());
  for (size_t i = 0; i < a.tables.size(); ++i) {
    EXPECT_EQ(a.tables[i].tag, b.tables[i].tag);
    EXPECT_EQ(a.tables[i].offset, b.tables[i].offset);
    EXPECT_EQ(a.tables[i].length, b.tables[i].length);
  }
  EXPECT_EQ(a.family, b.family);
  EXPECT_EQ(a.style, b.style);
  EXPECT_EQ(a.fullName, b.fullName);
  EXPECT_EQ(a.sfnt, b.sfnt);
  EXPECT_EQ(a.hasGlyf, b.hasGlyf);
  EXPECT_EQ(a.hasCff, b.hasCff);
  EXPECT_EQ(a.hasDsig, b.hasDsig);
  EXPECT_EQ(a.symbolEncoded, b.symbolEncoded);
  EXPECT_EQ(a.weight, b.weight);
  EXPECT_EQ(a.italic, b.italic);
  EXPECT_EQ(a.codePages, b.codePages);
  EXPECT_EQ(a.pitchAndFamily, b.pitchAndFamily);
  EXPECT_EQ(a.unitsPerEm, b.unitsPerEm);
  EXPECT_EQ(a.ascent, b.ascent);
  EXPECT_EQ(a.descent, b.descent);
  EXPECT_EQ(a.externalLeading, b.externalLeading);
  EXPECT_EQ(a.avgWidth, b.avgWidth);
  EXPECT_EQ(a.maxWidth, b.maxWidth);
}

class FontFaceCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    root = fs::temp_directory_path() / ("ulvo-face-cache-" + std::to_string(seed()));
    fs::create_directory(root);
    // Copies, so that a test may change a file; names with a tab and a line feed in them too.
    for (const char* name : {"LiberationSerif-Regular.ttf", "STIXGeneral-Regular.otf"})
      fs::copy_file(Platform::Testing::TestFontPath(name), root / name);
    fs::copy_file(Platform::Testing::TestFontPath("StandardSymbolsPS.t1"), root / "odd\tname\n.t1");
    cachePath = (root / "cache" / "fontfaces.txt").string();
  }
  void TearDown() override { fs::remove_all(root); }

  std::string At(const char* name) const { return (root / name).string(); }
  std::string CacheText() const {
    std::ifstream in(cachePath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteCache(const std::string& text) const { std::ofstream(cachePath, std::ios::trunc) << text; }

  fs::path root;
  std::string cachePath;
};

TEST_F(FontFaceCacheTest, AFaceComesFromTheCacheWhileItsFileIsUnchanged) {
  const struct {
    std::string file;
    bool type1;
  } faces[] = {{At("LiberationSerif-Regular.ttf"), false}, {At("STIXGeneral-Regular.otf"), false}, {At("odd\tname\n.t1"), true}};
  {
    CFontFaceCache cache(cachePath);
    for (const auto& f : faces) {
      SFaceInfo scanned, described;
      ASSERT_TRUE(Platform::Gdi::ScanFontFile(f.file, 0, f.type1, scanned)) << f.file;
      ASSERT_TRUE(DescribeInto(cache, f.file, 0, f.type1, described));
      ExpectSameFace(described, scanned);
    }
    ASSERT_TRUE(cache.Save());
  }
  // Read back: every field as the scan gave it.
  CFontFaceCache again(cachePath);
  for (const auto& f : faces) {
    SFaceInfo scanned, described;
    ASSERT_TRUE(Platform::Gdi::ScanFontFile(f.file, 0, f.type1, scanned));
    ASSERT_TRUE(DescribeInto(again, f.file, 0, f.type1, described));
    ExpectSameFace(described, scanned);
  }

  // The cache is what answers: a family name changed in it is what a later run sees.
  std::string text = CacheText();
  const size_t at = text.find("\tLiberation Serif\t");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 18, "\tFrom The Cache\t");
  WriteCache(text);
  SFaceInfo face;
  ASSERT_TRUE(DescribeInto(CFontFaceCache(cachePath), faces[0].file, 0, false, face));
  EXPECT_EQ(face.family, "From The Cache");

  // A file with another time is described again, and the cache rewritten.
  fs::last_write_time(faces[0].file, fs::last_write_time(faces[0].file) + std::chrono::seconds(5));
  CFontFaceCache changed(cachePath);
  ASSERT_TRUE(DescribeInto(changed, faces[0].file, 0, false, face));
  EXPECT_EQ(face.family, "Liberation Serif");
  ASSERT_TRUE(changed.Save());
  EXPECT_EQ(CacheText().find("From The Cache"), std::string::npos);
}

TEST_F(FontFaceCacheTest, AFileThatIsNoFontIsRememberedAsNone) {
  std::ofstream(At("broken.ttf")) << "not a font at all";
  SFaceInfo face;
  CFontFaceCache cache(cachePath);
  EXPECT_FALSE(DescribeInto(cache, At("broken.ttf"), 0, false, face));
  ASSERT_TRUE(cache.Save());
  EXPECT_NE(CacheText().find("broken.ttf\t0\t0\t17\t"), std::string::npos);
  EXPECT_FALSE(DescribeInto(CFontFaceCache(cachePath), At("broken.ttf"), 0, false, face));
  // A missing file is no face and leaves no entry.
  EXPECT_FALSE(DescribeInto(cache, At("missing.ttf"), 0, false, face));
}

TEST_F(FontFaceCacheTest, WhatDoesNotReadIsDescribedAgain) {
  const std::string file = At("LiberationSerif-Regular.ttf");
  SFaceInfo scanned;
  ASSERT_TRUE(Platform::Gdi::ScanFontFile(file, 0, false, scanned));
  {
    CFontFaceCache cache(cachePath);
    SFaceInfo face;
    ASSERT_TRUE(DescribeInto(cache, file, 0, false, face));
    ASSERT_TRUE(cache.Save());
  }
  const std::string good = CacheText();
  const size_t lineStart = good.find('\n') + 1;
  const std::string line = good.substr(lineStart, good.find('\n', lineStart) - lineStart);
  const std::string header = good.substr(0, lineStart);
  const std::string sized = std::to_string(scanned.fileSize);
  std::string outOfBounds = line;
  // A table said to lie past the end of the file.
  outOfBounds.replace(outOfBounds.rfind(':') + 1, std::string::npos, "ffffffff");
  std::string badFamily = line;
  badFamily.replace(badFamily.find("Liberation Serif"), 16, "Liberation\\qSerif");  // an unknown escape
  const std::string cases[] = {
      "",                                                  // empty
      "Corvanta font faces 0\n" + line + "\n",            // another version
      header + line,                                       // the line cut short
      header + outOfBounds + "\n",
      header + badFamily + "\n",
      header + line.substr(0, line.rfind('\t')) + "\n",   // a field missing
      header + "\t\t\t\n\\\n" + std::string(300, '\t') + "\n",
      header + line + ",\n",                              // a table entry left empty
      header + line + ",,1:0:0\n",
      header + line + ":0\n",                             // a table of four numbers
      header + line + "\t\n",                            // a field more
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    WriteCache(text);
    SFaceInfo face;
    ASSERT_TRUE(DescribeInto(CFontFaceCache(cachePath), file, 0, false, face));
    ExpectSameFace(face, scanned);
  }
}

TEST_F(FontFaceCacheTest, TheCacheFolderIsTheUsersOwn) {
  using Platform::Testing::CScopedEnvironment;
  {
    CScopedEnvironment chosen("ULVO_CACHE_DIR", "/chosen");
    EXPECT_EQ(CFontFaceCache::DefaultPath(), "/chosen/fontfaces.txt");
  }
  {
    CScopedEnvironment none("ULVO_CACHE_DIR", "");
    EXPECT_EQ(CFontFaceCache::DefaultPath(), "");
  }
  CScopedEnvironment unset("ULVO_CACHE_DIR", nullptr);
  const std::string existing = root.string();
  const std::string missing = At("missing");
  {
    CScopedEnvironment xdg("XDG_CACHE_HOME", existing.c_str());
    EXPECT_EQ(CFontFaceCache::DefaultPath(), existing + "/Corvanta/fontfaces.txt");
  }
  CScopedEnvironment noXdg("XDG_CACHE_HOME", "relative");
  {
    CScopedEnvironment home("HOME", existing.c_str());
    EXPECT_EQ(CFontFaceCache::DefaultPath(), existing + "/.cache/Corvanta/fontfaces.txt");
  }
  // A home or cache folder that does not exist is not made, and no cache is kept.
  for (const char* variable : {"HOME", "XDG_CACHE_HOME"}) {
    SCOPED_TRACE(variable);
    CScopedEnvironment home("HOME", existing.c_str());
    CScopedEnvironment gone(variable, missing.c_str());
    EXPECT_EQ(CFontFaceCache::DefaultPath(), "");
  }
  CScopedEnvironment noHome("HOME", nullptr);
  EXPECT_EQ(CFontFaceCache::DefaultPath(), "");

  // The folders made for the cache and the file are readable by the user only.
  CFontFaceCache cache((root / "made" / "deeper" / "fontfaces.txt").string());
  SFaceInfo face;
  ASSERT_TRUE(DescribeInto(cache, At("STIXGeneral-Regular.otf"), 0, false, face));
  ASSERT_TRUE(cache.Save());
  EXPECT_EQ(fs::status(root / "made" / "deeper").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(root / "made" / "deeper" / "fontfaces.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FontFaceCacheTest, ACacheFolderThatIsALinkIsNeitherReadNorWritten) {
  // Someone else's folder, reached through a link where the cache folder would be.
  fs::create_directory(At("elsewhere"));
  fs::create_directory_symlink(At("elsewhere"), At("Corvanta"));
  const std::string linked = At("Corvanta/fontfaces.txt");
  {
    CFontFaceCache cache(linked);
    SFaceInfo face;
    ASSERT_TRUE(DescribeInto(cache, At("STIXGeneral-Regular.otf"), 0, false, face));
    EXPECT_FALSE(cache.Save());
  }
  EXPECT_TRUE(fs::is_empty(At("elsewhere")));

  // A cache file planted there is not read: the face is described from its file.
  {
    CFontFaceCache real(cachePath);
    SFaceInfo face;
    ASSERT_TRUE(DescribeInto(real, At("STIXGeneral-Regular.otf"), 0, false, face));
    ASSERT_TRUE(real.Save());
  }
  std::string text = CacheText();
  const size_t at = text.find("\tSTIXGeneral\t");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 13, "\tPlanted\t");
  std::ofstream(At("elsewhere/fontfaces.txt")) << text;
  SFaceInfo face;
  ASSERT_TRUE(DescribeInto(CFontFaceCache(linked), At("STIXGeneral-Regular.otf"), 0, false, face));
  EXPECT_EQ(face.family, "STIXGeneral");
}

}  // namespace

// Tests of the registry tree: paths, names, modified marks, the "!QXREG 1.0" and INI text
// forms, the file store and the store factory.

#include "framework/config/RegDir.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/tests/TestFolder.h"
#include "framework/text/MemStream.h"
#include "framework/text/StringStream.h"

namespace Ulvo {
namespace {

// Reads on top of what the directory already holds, which the INI test uses to put a value in the
// way of a section.
RStatus ReadInto(CRegDir& dir, const std::string& text, int* line = nullptr) {
  CMemStream stream(text.c_str());
  return dir.ReadText(stream, line);
}

// A failed write marks the test as failed but still returns the text written so far.
std::string TextOf(const CRegDir& dir) {
  CString text;
  CStringStream stream(text);
  EXPECT_EQ(dir.WriteText(stream), Ok);
  return text.GetText();
}

TEST(RegDirTest, QxregTextReadsAndWritesBackInOrder) {
  CMemRegistry tree;
  // Reading ends at the brace that closes the header's block, so "not read" causes no error.
  ASSERT_EQ(ReadInto(tree, "!QXREG 1.0 {\na=1\nb {\n; about c\nc=x y \n}\nname = v\n}\nnot read"), Ok);
  EXPECT_STREQ(tree.GetValueText("a"), "1");
  EXPECT_STREQ(tree.GetValueText("b/c"), "x y ");
  // Blanks before '=' are dropped from the name, while those after it belong to the value, as does
  // the one trailing "x y ".
  EXPECT_STREQ(tree.GetValueText("name"), " v");
  EXPECT_EQ(TextOf(tree), "!QXREG 1.0 {\n\ta=1\n\tb {\n\t\t; about c\n\t\tc=x y \n\t}\n\tname= v\n}\n");
  CMemRegistry again;
  ASSERT_EQ(ReadInto(again, TextOf(tree)), Ok);
  // Writing and reading again must change nothing: the tabs added for each level do not become
  // part of names or comments.
  EXPECT_EQ(TextOf(again), TextOf(tree));
}

TEST(RegDirTest, MalformedTextKeepsWhatWasRead) {
  struct {
    const char* text;
    RStatus status;
    int line;
  } cases[] = {
      {"!QXREG 1.0 {\na=1\nb {\nc=2\n", E_BadSyntax, 5},
      {"!QXREG 1.0 {\na=1\na {\n}\n}", Failure, 3},
      {"!QXREG 1.0 {\na=1\n= 2\n}", E_BadSyntax, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CMemRegistry tree;
    int line = 0;
    EXPECT_EQ(ReadInto(tree, c.text, &line), c.status);
    EXPECT_EQ(line, c.line);
    EXPECT_STREQ(tree.GetValueText("a"), "1");
  }
}

TEST(RegDirTest, DeeplyNestedTextIsRefusedBeforeItCanExhaustTheStack) {
  // Far deeper than any stack holds when the tree is cleared or destroyed level by level.
  std::string text = "!QXREG 1.0 {\n";
  // Opens 200,000 levels and closes none, far beyond the depth that the reader accepts.
  for (int i = 0; i < 200000; ++i) text += "d {\n";
  CMemRegistry tree;
  int line = 0;
  EXPECT_EQ(ReadInto(tree, text, &line), E_BadSyntax);
  EXPECT_EQ(line, 514);
  std::string path = "d";
  // Builds a path of 512 names. That level was still created, and the one below it was not.
  for (int i = 1; i < 512; ++i) path += "/d";
  EXPECT_EQ(tree.GetEntryKind(path.c_str()), S_RegIsDirectory);
  EXPECT_EQ(tree.GetEntryKind((path + "/d").c_str()), E_NotFound);
}

TEST(RegDirTest, NamesUpTo64CharactersSurviveASave) {
  CMemRegistry tree;
  std::string name64(64, 'n');
  // The limit applies when a value is set, not first when the text is read back: 64 characters
  // pass and 65 are refused.
  ASSERT_TRUE(tree.SetValue(name64.c_str(), "1"));
  EXPECT_FALSE(tree.SetValue(std::string(65, 'n').c_str(), "1"));
  CMemRegistry back;
  EXPECT_EQ(ReadInto(back, TextOf(tree)), Ok);
  EXPECT_STREQ(back.GetValueText(name64.c_str()), "1");
}

TEST(RegDirTest, PathsCreateMatchAndRefuse) {
  CMemRegistry tree;
  // Setting a value creates the directories on its path.
  ASSERT_TRUE(tree.SetValue("a/b/c", "1"));
  EXPECT_EQ(tree.GetEntryKind("a/b"), S_RegIsDirectory);
  EXPECT_EQ(tree.GetEntryKind("a/b/c"), S_RegIsValue);
  ASSERT_TRUE(tree.SetValue("abc/x", "2"));
  // Names are compared whole, so "ab" does not match the directory "abc".
  EXPECT_EQ(tree.GetEntryKind("ab/x"), E_NotFound);
  // Empty path parts match nothing, whether in front, at the end or in the middle, and neither
  // does a name that differs in case.
  for (const char* bad : {"/a", "a/", "a//b", "", "A/b"}) EXPECT_EQ(tree.GetEntryKind(bad), E_NotFound) << bad;
  // An entry is either a directory or a value: "a/b" cannot become a value, and "a/b/c" cannot
  // take an entry below it.
  EXPECT_FALSE(tree.SetValue("a/b", "dir"));
  EXPECT_FALSE(tree.SetValue("a/b/c/d", "value in the way"));
  EXPECT_FALSE(tree.SetValue("9x", "1"));
  // The text form keeps a value on one line, so a line break inside a value is refused when it is
  // set.
  EXPECT_FALSE(tree.SetValue("line", "two\nlines"));
  CRegDir handle;
  EXPECT_FALSE(tree.CreateSubDir("a/b/c", handle));
  EXPECT_FALSE(handle.IsOpen());
  // The directory exists already, so the handle opens it. Handle and tree share its entries: "n"
  // set through one is read through the other.
  EXPECT_TRUE(tree.CreateSubDir("a/b", handle));
  EXPECT_STREQ(handle.GetName(), "b");
  EXPECT_TRUE(handle.SetInt("n", -5));
  int32_t n = 0;
  EXPECT_TRUE(tree.GetInt("a/b/n", n));
  EXPECT_EQ(n, -5);
  uint32_t u = 0;
  // 4,000,000,000 is above the largest signed 32-bit number, 2,147,483,647, so a signed conversion
  // on the way would spoil it.
  EXPECT_TRUE(handle.SetUInt("u", 4000000000u));
  EXPECT_TRUE(handle.GetUInt("u", u));
  EXPECT_EQ(u, 4000000000u);
  CString name;
  // Entries are counted from 0 in the order they were created, so "a" is 0 and "abc" is 1.
  EXPECT_TRUE(tree.GetEntryName(1, name));
  EXPECT_EQ(name, "abc");
  EXPECT_FALSE(tree.GetEntryName(2, name));
}

TEST(RegDirTest, ModifiedMarksAndFlushOnAFileStore) {
  Ulvo::Test::CTestFolder folder;
  folder.WriteFile("fonts.reg", "!QXREG 1.0 {\r\na=1\r\n}\r\n");
  CFileRegistry store(folder.Path("fonts.reg"));
  ASSERT_EQ(store.Load(), Ok);
  EXPECT_TRUE(store.IsLoaded());
  EXPECT_FALSE(store.IsModified());
  // Plants a foreign text so that a write by Flush would show. Neither an unmodified tree nor
  // setting "a" to the value it already has may cause one.
  folder.WriteFile("fonts.reg", "changed behind the store");
  EXPECT_EQ(store.Flush(), Ok);
  EXPECT_TRUE(store.SetValue("a", "1"));
  EXPECT_EQ(store.Flush(), Ok);
  EXPECT_EQ(folder.ReadFile("fonts.reg"), "changed behind the store");

  // A change below the top marks the store as modified too, so Flush now replaces the planted text
  // and then clears the marks.
  EXPECT_TRUE(store.SetValue("sub/b", "2"));
  CRegDir sub;
  ASSERT_TRUE(store.OpenSubDir("sub", sub));
  EXPECT_TRUE(sub.IsModified());
  ASSERT_EQ(store.Flush(), Ok);
  EXPECT_FALSE(store.IsModified());
  // The file store writes CR LF, where WriteText to a string stream gives LF.
  EXPECT_EQ(folder.ReadFile("fonts.reg"), "!QXREG 1.0 {\r\n\ta=1\r\n\tsub {\r\n\t\tb=2\r\n\t}\r\n}\r\n");
  EXPECT_TRUE(store.DeleteEntry("sub"));
  EXPECT_TRUE(store.IsModified());
  // The handle on the deleted directory stays usable.
  EXPECT_STREQ(sub.GetValueText("b"), "2");
  EXPECT_FALSE(store.DeleteEntry("sub"));
}

TEST(RegDirTest, CorruptFileIsNeverOverwritten) {
  Ulvo::Test::CTestFolder folder;
  const std::string damaged = "!QXREG 1.0 {\na=1\nb {\n";
  folder.WriteFile("x.reg", damaged);
  CFileRegistry store(folder.Path("x.reg"));
  EXPECT_EQ(store.Load(), E_BadSyntax);
  EXPECT_EQ(store.GetErrorLine(), 4);
  EXPECT_STREQ(store.GetValueText("a"), "1");
  EXPECT_TRUE(store.SetValue("c", "3"));
  // After the failed load the tree can be changed in memory, but Flush repeats the load's error
  // and leaves the damaged file as it is.
  EXPECT_EQ(store.Flush(), E_BadSyntax);
  EXPECT_EQ(folder.ReadFile("x.reg"), damaged);

  CFileRegistry fresh(folder.Path("new/y.reg"));
  // A missing file is no obstacle to saving, unlike a damaged one: Flush creates it along with its
  // folder.
  EXPECT_EQ(fresh.Load(), E_NotFound);
  EXPECT_TRUE(fresh.SetValue("k", "v"));
  EXPECT_EQ(fresh.Flush(), Ok);
  EXPECT_TRUE(folder.Exists("new/y.reg"));
}

TEST(RegDirTest, IniTextMakesSections) {
  CMemRegistry tree;
  // Without the "!QXREG" header the text is taken as INI. Lines before the first section are
  // dropped, as is a line without '='.
  ASSERT_EQ(ReadInto(tree, "x=1\n; top comment\n[Fonts]\nmain = Liberation Serif\n\n  [ fonts/Symbol ]\n"
                           "encoding=Symbol\nno equals here\n[]\ne=1\n[9lives]\n[a b]\nk\t =v\n[open\nz=1\n"),
            Ok);
  EXPECT_EQ(tree.GetEntryKind("x"), E_NotFound);
  EXPECT_STREQ(tree.GetValueText("Fonts/main"), " Liberation Serif");
  // The section name is trimmed, and its slash makes a nested directory. Since case counts,
  // "fonts" is a different directory from "Fonts".
  EXPECT_STREQ(tree.GetValueText("fonts/Symbol/encoding"), "Symbol");
  // Section names are turned into valid ones: an empty name becomes "X", the leading 9 of "9lives"
  // becomes 'X', and the blank in "a b" becomes '_'.
  EXPECT_STREQ(tree.GetValueText("X/e"), "1");
  EXPECT_EQ(tree.GetEntryKind("Xlives"), S_RegIsDirectory);
  EXPECT_STREQ(tree.GetValueText("a_b/k"), "v");
  // The '[' line without ']' is ignored: its key goes to the section before.
  EXPECT_STREQ(tree.GetValueText("a_b/z"), "1");

  CMemRegistry blocked;
  ASSERT_TRUE(blocked.SetValue("v", "value"));
  // "v" is already a value, so section [v] cannot be made. Its keys are dropped and not moved to
  // the top level, and reading goes on with [w].
  ASSERT_EQ(ReadInto(blocked, "[v]\nk=1\n[w]\nk=2\n"), Ok);
  EXPECT_EQ(blocked.GetEntryKind("k"), E_NotFound);
  EXPECT_STREQ(blocked.GetValueText("w/k"), "2");
}

TEST(RegDirTest, CopyTreeAndSettings) {
  CMemRegistry from;
  from.SetValue("a", "1");
  from.SetValue("d/e", "2");
  from.AddComment("not copied");
  CMemRegistry to;
  // Values and directories are copied, comments are not.
  ASSERT_TRUE(to.CopyTree(from));
  EXPECT_EQ(TextOf(to), "!QXREG 1.0 {\n\ta=1\n\td {\n\t\te=2\n\t}\n}\n");

  CRegStringSetting name(to, "name", "default");
  EXPECT_STREQ(name.Get(), "default");
  CRegStringSetting kept(to, "a", "other");
  EXPECT_STREQ(kept.Get(), "1");
  // The stored text "1" wins over the default 7, which serves only the name that is absent.
  CRegIntSetting number(to, "a", 7), missing(to, "none", 7);
  EXPECT_EQ(number.Get(), 1);
  EXPECT_EQ(missing.Get(), 7);
  CRegUIntSetting unsignedNumber(to, "none", 9);
  // Gives 9, not the 7 that "missing" returned for the same name, so getting a default does not
  // store it in the tree.
  EXPECT_EQ(unsignedNumber.Get(), 9u);
  // Set writes straight through to the tree, in decimal text.
  EXPECT_TRUE(unsignedNumber.Set(10));
  EXPECT_STREQ(to.GetValueText("none"), "10");
}

TEST(RegDirTest, FactoryPrefixesAreCaseSensitive) {
  EXPECT_NE(CreateRegistry("FILE:/tmp/x.reg"), nullptr);
  // The returned owner is a temporary that lives until the end of the expression, long enough for
  // the cast and the comparison.
  EXPECT_NE(dynamic_cast<CFileRegistry*>(CreateRegistry("FILE:/tmp/x.reg").get()), nullptr);
  EXPECT_NE(CreateRegistry("REG:HKEY_CURRENT_USER\\Software\\X"), nullptr);
  // A prefix in lower case, an unknown folder name and a missing prefix each give a null store.
  EXPECT_EQ(CreateRegistry("file:x"), nullptr);
  EXPECT_EQ(CreateRegistry("FILE:[NoSuchDir]x.reg"), nullptr);
  EXPECT_EQ(CreateRegistry("x.reg"), nullptr);
  EXPECT_TRUE(CRegDir::IsValidName("a/b"));
  CString name = "9 lives";
  CRegDir::SanitizeName(name);
  // The leading digit is replaced by 'X' and the blank by '_'.
  EXPECT_EQ(name, "X_lives");
}

}  // namespace
}  // namespace Ulvo

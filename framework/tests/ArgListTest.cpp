// Tests of the argument list and its option helpers.

#include "framework/app/ArgList.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

// Argument lists are built from literals or from a raw command line, then checked for how they
// split, index, search for options and turn back into text. Make appends the texts in the order
// given, so index 0 in a test is the first literal, whether it is a program name or an option.
CArgList Make(std::initializer_list<const char*> args) {
  CArgList list;
  for (const char* a : args) list.Append(a);
  return list;
}

TEST(ArgListTest, CommandLineSplitsAtBlanksAndQuotes) {
  CArgList list;
  list.AppendCommandLine("a \"b c\"  d");
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1], "b c");
  EXPECT_EQ(list[2], "d");
  CArgList blanks;
  blanks.AppendCommandLine("   \t ");
  EXPECT_EQ(blanks.GetCount(), 0);
  // A quote that is never closed runs to the end of the text, so the blanks inside it do not split
  // the argument.
  CArgList open;
  open.AppendCommandLine("x \"rest of it");
  ASSERT_EQ(open.GetCount(), 2);
  EXPECT_EQ(open[1], "rest of it");
}

TEST(ArgListTest, GetArgChecksTheIndex) {
  CArgList list = Make({"one"});
  // The old text shows that a failed GetArg empties the output instead of leaving it alone.
  CString text("old");
  EXPECT_TRUE(list.GetArg(0, text));
  EXPECT_EQ(text, "one");
  EXPECT_FALSE(list.GetArg(5, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(list.GetArg(-1, text));
}

TEST(ArgListTest, OptionsMatchByPrefixAndName) {
  CArgList list = Make({"prog", "-Out", "/x", "-dpi"});
  EXPECT_TRUE(list.IsOptionAt(1, "Out"));
  // IsOptionAt heeds case, while FindOption below finds "-Out" when asked for "OUT".
  EXPECT_FALSE(list.IsOptionAt(1, "out"));
  EXPECT_TRUE(list.IsOptionAt(2, "x"));
  EXPECT_FALSE(list.IsOptionAt(9, "x"));
  int index = 0;
  EXPECT_TRUE(list.FindOption("OUT", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.FindOption("none", index));
  // A failed search overwrites the index with -1, so an earlier hit is lost.
  EXPECT_EQ(index, -1);
}

TEST(ArgListTest, TakeOptionValueRemovesOptionAndValue) {
  CArgList list = Make({"-out", "file.txt", "-x"});
  CString value;
  EXPECT_TRUE(list.TakeOptionValue("out", value, 0));
  EXPECT_EQ(value, "file.txt");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list[0], "-x");

  // "-x" looks like an option and is not taken as the value, yet "-out" is removed all the same,
  // which leaves one argument.
  CArgList missing = Make({"-out", "-x"});
  EXPECT_FALSE(missing.TakeOptionValue("out", value, 0));
  ASSERT_EQ(missing.GetCount(), 1);
  EXPECT_EQ(missing[0], "-x");

  // An absolute path is a value, not an option.
  CArgList path = Make({"-out", "/tmp/file.txt"});
  EXPECT_TRUE(path.TakeOptionValue("out", value, 0));
  EXPECT_EQ(value, "/tmp/file.txt");

  CArgList last = Make({"-out"});
  EXPECT_FALSE(last.TakeOptionValue("out", value, 0));
  EXPECT_EQ(last.GetCount(), 0);
}

TEST(ArgListTest, CommandLineTextQuotesEachArgument) {
  CArgList list = Make({"a", "b c"});
  CString text;
  list.GetCommandLine(text);
  EXPECT_EQ(text, "\"a\" \"b c\"");
  CArgList empty;
  empty.GetCommandLine(text);
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
}  // namespace Ulvo

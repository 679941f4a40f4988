// Tests of text templates: field formats, placeholder syntax, global variables and the bound on
// self-repeating values.

#include "framework/config/TextTemplate.h"

#include <gtest/gtest.h>

#include "framework/config/VarList.h"
#include "framework/files/FSPath.h"

namespace Ulvo {
namespace {

// Builds templates from literal text, replaces placeholders by name and compares the resulting
// text. A placeholder is a name between two delimiter characters, with an optional format after a
// colon, and each Replace call rewrites the text held by the template, so later calls work on the
// result of earlier ones. Most templates switch off global variables, which keeps the outcome
// independent of process-wide state. The narrow and the wide class are held to the same rules.
TEST(TextTemplateTest, NumberFields) {
  // <N> prints -1 as signed, but a width without a type letter prints it as unsigned, giving
  // 4294967295. The c type keeps the low byte: 0x141 gives 0x41, an A padded to three places. With
  // 05q the zeros go before the sign.
  struct {
    const char* text;
    int32_t value;
    const char* expected;
  } cases[] = {
      {"Line <N:04d>", 7, "Line 0007"},   {"Line <N:4>", 7, "Line    7"},     {"Line <N:x>", 255, "Line ff"},
      {"Line <N:X>", 255, "Line FF"},     {"<N:d>", -1, "-1"},                 {"<N:u>", -1, "4294967295"},
      {"<N>", -1, "-1"},                  {"<N:4>", -1, "4294967295"},         {"<N:o>", 8, "10"},
      {"<N:3c>", 0x141, "  A"},           {"<N:05q>", -12, "00-12"},           {"<N:x>", 0, "0"},
      {"<N:1>", 123, "123"},              {"<N:d>", INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CTextTemplate text(c.text, nullptr, kTemplateNoGlobals);
    EXPECT_TRUE(text.ReplaceInt("N", c.value));
    EXPECT_STREQ(text.GetText(), c.expected);
  }
}

TEST(TextTemplateTest, PlaceholderSyntax) {
  // Ten format digits are accepted and eleven are not, so the first placeholder stays. The leading
  // zero of the second asks for zero padding to width 4.
  CTextTemplate tooLong("<N:00000000004> <N:0000000004>", nullptr, kTemplateNoGlobals);
  EXPECT_TRUE(tooLong.ReplaceInt("N", 5));
  EXPECT_STREQ(tooLong.GetText(), "<N:00000000004> 0005");

  CTextTemplate other("<Nx> <N <xN> N>", nullptr, kTemplateNoGlobals);
  EXPECT_FALSE(other.ReplaceInt("N", 1));
  EXPECT_STREQ(other.GetText(), "<Nx> <N <xN> N>");

  // The width is a minimum: six characters stay whole at width 3 and get two blanks in front at
  // width 8.
  CTextTemplate file("<File:3>|<File:8>", nullptr, kTemplateNoGlobals);
  EXPECT_TRUE(file.ReplaceText("File", "abcdef"));
  EXPECT_STREQ(file.GetText(), "abcdef|  abcdef");

  // The second argument replaces the delimiters, so <N> is plain text here.
  CTextTemplate brackets("[N] <N>", "[]", kTemplateNoGlobals);
  brackets.ReplaceUInt("N", 3000000000u);
  EXPECT_STREQ(brackets.GetText(), "3000000000 <N>");
  CTextTemplate huge("<N:0999999999>", nullptr, kTemplateNoGlobals);
  huge.ReplaceInt("N", 1);
  // The requested width of 999999999 is cut to 4096 characters.
  EXPECT_EQ(huge.GetString().GetLength(), 4096);
}

TEST(TextTemplateTest, GlobalVariablesUnlessAskedNot) {
  GetGlobalVariables().Set("AppName", "Lumidrax");
  EXPECT_STREQ(CTextTemplate("<AppName> log").GetText(), "Lumidrax log");
  EXPECT_STREQ(CTextTemplate("<AppName> log", nullptr, kTemplateNoGlobals).GetText(), "<AppName> log");
  EXPECT_EQ(CWTextTemplate(u"<AppName>!").GetString(), u"Lumidrax!");
  // The variable list is shared by the whole process, so the name must be removed before other
  // tests run.
  GetGlobalVariables().Remove("AppName");
}

TEST(TextTemplateTest, ValueHoldingItsOwnPlaceholderStops) {
  CTextTemplate text("<A>", nullptr, kTemplateNoGlobals);
  EXPECT_TRUE(text.ReplaceText("A", "x<A>"));
  // Each replacement puts one more x before the placeholder, so its position, 1000, is the number
  // of replacements made before the bound stopped them.
  EXPECT_EQ(text.GetString().Find("<A>"), 1000);
}

TEST(TextTemplateTest, NumbersPathsAndResources) {
  CTextTemplate number("v=<V>", nullptr, kTemplateNoGlobals);
  number.ReplaceNumber("V", 2.5);
  EXPECT_STREQ(number.GetText(), "v=2.5");
  CTextTemplate path("<P>|<Q>", nullptr, kTemplateNoGlobals);
  path.ReplacePath("P", CFSPath("/tmp/a b.txt"));
  // An empty path still replaces its placeholder, with a fixed text.
  path.ReplacePath("Q", CFSPath());
  EXPECT_STREQ(path.GetText(), "/tmp/a b.txt|(bad path)");
  CTextTemplate message = CTextTemplate::FromResource(1004, nullptr, kTemplateNoGlobals);
  message.ReplaceInt("ErrLine", 3);
  // Placeholders that were given no value stay in the message.
  EXPECT_STREQ(message.GetText(), "Error in <ErrFile>, line 3:\n  <msg>");
}

TEST(TextTemplateTest, WideTemplates) {
  CWTextTemplate text(u"<N:04x>|<T:3>|<N:c>", nullptr, kTemplateNoGlobals);
  // One call fills both N placeholders, each in its own format: 0x41 is 0041 in hex and A as a
  // character.
  EXPECT_TRUE(text.ReplaceInt(u"N", 0x41));
  EXPECT_TRUE(text.ReplaceText(u"T", u"\u00e9"));
  EXPECT_EQ(text.GetString(), u"0041|  \u00e9|A");
  EXPECT_FALSE(text.ReplaceInt(u"Missing", 1));
  CWTextTemplate path(u"<P>", nullptr, kTemplateNoGlobals);
  path.ReplacePath(u"P", CFSPath());
  EXPECT_EQ(path.GetString(), u"(bad path)");
  CWTextTemplate message = CWTextTemplate::FromResource(1003, nullptr, kTemplateNoGlobals);
  EXPECT_EQ(message.GetString(), u"Error in <ErrFile>:\n  <msg>");
}

}  // namespace
}  // namespace Ulvo

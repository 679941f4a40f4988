// Tests of entity marks: which mark characters form a mark, and the raw and markup forms.

#include "mathml/input/EntityMark.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/text/String.h"

namespace {

using namespace Ulvo;

// U+FDD0 and U+FDD1 are Unicode noncharacters, reserved for internal use, so ordinary text
// shouldn't contain them.
constexpr char16_t kStart = 0xFDD0;
constexpr char16_t kEnd = 0xFDD1;

TEST(EntityMarkTest, OnlyANonEmptyNameBetweenStartAndEndIsAMark) {
  const struct {
    const char* name;
    std::u16string text;
    const char16_t* raw;
  } cases[] = {
      {"one mark", std::u16string(u"a") + kStart + u"alpha" + kEnd + u"b", u"a&alpha;b"},
      {"two marks", std::u16string(1, kStart) + u"x" + kEnd + kStart + u"y" + kEnd, u"&x;&y;"},
      {"an empty name", std::u16string(u"a") + kStart + kEnd, u"a\uFDD0\uFDD1"},
      {"a start without end", std::u16string(u"a") + kStart + u"b", u"a\uFDD0b"},
      {"a start inside a mark restarts it", std::u16string(1, kStart) + u"x" + kStart + u"y" + kEnd,
       u"\uFDD0x&y;"},
      {"an end alone", std::u16string(u"a") + kEnd, u"a\uFDD1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts empty for each case because AppendUnmarkedText adds to what is there. Characters that
    // form no mark are copied through unchanged: in start, x, start, y, end only the second start
    // opens a mark.
    std::u16string raw;
    AppendUnmarkedText(raw, c.text);
    EXPECT_EQ(raw, c.raw);
  }
}

TEST(EntityMarkTest, MarkupEscapesEverythingButMarks) {
  std::u16string text = u"<&\">'";
  AppendEntityMark(text, u"ne");
  std::u16string markup;
  AppendEscapedMarkup(markup, text);
  EXPECT_EQ(markup, u"&lt;&amp;&quot;&gt;'&ne;");

  SEntityMark mark;
  ASSERT_TRUE(FindEntityMark(text, 0, &mark));
  // The five characters before the mark put it at index 5. Its length of 4 counts the two mark
  // characters as well as the name.
  EXPECT_EQ(mark.start, 5u);
  EXPECT_EQ(mark.length, 4u);
  EXPECT_EQ(mark.name, u"ne");
  // Searching from 6 begins after the start character, and the rest alone is no mark.
  EXPECT_FALSE(FindEntityMark(text, 6, &mark));
}

}  // namespace

// Tests of the XML name tests.

#include "mathml/input/XmlName.h"

#include <gtest/gtest.h>

namespace {

using namespace Ulvo;

// Checks the XML name predicates against tables of expected answers, from single characters up to
// whole names. The first test covers one UTF-16 unit at a time, the second applies the character
// rules to strings, and the third sets the general name test beside the reader's own. Each row is
// independent, so a new case needs only a new line.
TEST(XmlNameTest, StartAndNameCharactersFollowTheRanges) {
  // Rows sit on both sides of range edges: 0x02FF may start a name, 0x0300 to 0x036F may only
  // continue one, and 0x0370 may start one again. A row with start true needs name true as well.
  const struct {
    char16_t c;
    bool start;
    bool name;
  } cases[] = {
      {u'a', true, true},      {u'Z', true, true},      {u'_', true, true},      {u'-', false, true},
      {u'.', false, true},     {u'7', false, true},     {u':', false, false},    {u' ', false, false},
      {0x00C0, true, true},    {0x00D7, false, false},  {0x00F7, false, false},  {0x02FF, true, true},
      {0x0300, false, true},   {0x036F, false, true},   {0x0370, true, true},    {0x037E, false, false},
      {0x03B1, true, true},    {0x1FFF, true, true},    {0x203F, false, true},   {0x2040, false, true},
      {0x4E00, true, true},    {0xD800, false, false},  {0x00B7, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(IsXmlNameStartChar(c.c), c.start);
    EXPECT_EQ(IsXmlNameChar(c.c), c.name);
  }
}

TEST(XmlNameTest, ANameStartsWithAStartCharacterAndHasNoColon) {
  const struct {
    const char16_t* text;
    bool name;
  } cases[] = {
      {u"qxi", true}, {u"xmlns", true}, {u"_a-1.b", true}, {u"", false},
      {u"1a", false}, {u"a:b", false},  {u"<m", false},    {u"a b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsXmlName(c.text), c.name) << static_cast<const void*>(c.text);
  }
}

// The reader's tables beyond ASCII are older than the ranges: a name the ranges allow may be
// none to it.
TEST(XmlNameTest, TheReaderTakesOnlyItsOwnNames) {
  const struct {
    const char16_t* text;
    bool xmlName;
    bool readerName;
  } cases[] = {
      {u"qxi", true, true},           {u"_a-1.b", true, true},       {u"1a", false, false},
      {u"", false, false},            {u"\u00E9t\u00E9", true, true}, {u"\u03B1\u03B2", true, true},
      {u"\u4E00", true, true},         {u"\uFFFD", true, false},       {u"a\uFFFD", true, false},
      {u"\u02FF", true, false},        {u"\u0370", true, false},       {u"\u1FFF", true, false},
      {u"\u3400", true, false},        {u"a\u00B7b", false, true},     {u"a:b", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.text[0]));
    EXPECT_EQ(IsXmlName(c.text), c.xmlName);
    EXPECT_EQ(IsReaderXmlName(c.text), c.readerName);
  }
}

}  // namespace

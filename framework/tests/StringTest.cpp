// Tests of the framework strings: capacity steps, assignment, editing, search, formatting,
// conversions between the widths.

#include "framework/text/String.h"

#include <gtest/gtest.h>
#include <vector>

#include "framework/text/ErrorMessage.h"

namespace Ulvo {
namespace {

TEST(StringTest, EmptyStringsShareOneBufferAndAllocateNothing) {
  CString a, b;
  CWString w;
  EXPECT_EQ(a.GetCapacity(), 0);
  // Compares pointers, not contents: both empty strings must point at the same shared buffer.
  EXPECT_EQ(a.GetText(), b.GetText());
  EXPECT_STREQ(a.GetText(), "");
  EXPECT_EQ(w.GetCapacity(), 0);
  CString copy(a);
  EXPECT_EQ(copy.GetCapacity(), 0);
  a.Append("");
  EXPECT_EQ(a.GetCapacity(), 0);
}

TEST(StringTest, CapacityGrowsInStepsOfHundred) {
  // Requests round up to the next multiple of 100, so 101 gives 200. The steps run on one string,
  // so the request for 50 after 101 shows that Reserve never shrinks the buffer.
  struct { int reserve; int capacity; } steps[] = {{0, 0}, {1, 100}, {4, 100}, {100, 100}, {101, 200}, {50, 200}, {201, 300}};
  CString s;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.reserve);
    s.Reserve(step.reserve);
    EXPECT_EQ(s.GetCapacity(), step.capacity);
  }
}

TEST(StringTest, ACompactCopyTakesTheRoomOfItsTextAloneAndGrowsAsAnyOther) {
  CWString source(u"x");
  source.Reserve(300);
  CWString kept(u"some longer text");
  kept.AssignCompact(source);
  EXPECT_EQ(kept, CWString(u"x"));
  // One character plus its terminator. The next append needs room for 4 and returns to the usual
  // steps, which gives 100.
  EXPECT_EQ(kept.GetCapacity(), 2);
  kept.Append(u"yz");
  EXPECT_EQ(kept, CWString(u"xyz"));
  EXPECT_EQ(kept.GetCapacity(), 100);
  kept.AssignCompact(CWString());
  EXPECT_TRUE(kept.IsEmpty());
  EXPECT_EQ(kept.GetCapacity(), 0);
  // Assigning a string to itself must also work when it is empty and has no buffer of its own.
  kept.AssignCompact(kept);
  EXPECT_TRUE(kept.IsEmpty());
}

TEST(StringTest, AppendingOneCharacterAtATimeAllocatesAtHundredBoundaries) {
  CString s;
  std::vector<int> lengthsAtAllocation;
  for (int i = 0; i < 350; ++i) {
    int before = s.GetCapacity();
    int length = s.GetLength();
    s.AppendChar('x');
    if (s.GetCapacity() != before) lengthsAtAllocation.push_back(length);
  }
  // The capacity includes the terminator. At length 99 a further character needs 101 places, so
  // the buffer grows one character before the round number; the first allocation comes at length
  // 0.
  EXPECT_EQ(lengthsAtAllocation, (std::vector<int>{0, 99, 199, 299}));
  EXPECT_EQ(s.GetCapacity(), 400);
}

TEST(StringTest, ALongTextGrowsByHalfItsCapacitySoThatAppendingStaysLinear) {
  // Counted allocations, not time: a million characters one at a time, and in lines.
  CWString one;
  CString lines;
  int oneGrowths = 0;
  int lineGrowths = 0;
  for (int i = 0; i < 1000000; ++i) {
    const int before = one.GetCapacity();
    one.AppendChar(u'x');
    if (one.GetCapacity() != before) ++oneGrowths;
    // Only even rounds append to lines, two characters each, so both strings end at a million
    // characters.
    if (i % 2 != 0) continue;
    const int linesBefore = lines.GetCapacity();
    lines.Append(" \n");
    if (lines.GetCapacity() != linesBefore) ++lineGrowths;
  }
  EXPECT_EQ(one.GetLength(), 1000000);
  // 655 steps of 100 up to 64K characters, then a few dozen growths by half.
  EXPECT_LE(oneGrowths, 700);
  EXPECT_LE(lineGrowths, 700);
  EXPECT_EQ(one.GetCapacity() % 100, 0);
}

TEST(StringTest, AssigningKeepsTheBufferAndHandlesItsOwnText) {
  CString s;
  s.Reserve(200);
  s = "hello";
  s.Assign(s.GetText());
  EXPECT_EQ(s, "hello");
  // The source lies inside the destination buffer, so the assignment has to cope with overlapping
  // memory.
  s.Assign(s.GetText() + 2);
  EXPECT_EQ(s, "llo");
  // The cast selects the pointer overload. A null pointer empties the string but keeps its 200
  // places, as the empty text below does.
  s = static_cast<const char*>(nullptr);
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetCapacity(), 200);
  s = "";
  EXPECT_EQ(s.GetCapacity(), 200);
  CString t("abc");
  t = t;
  EXPECT_EQ(t, "abc");
}

TEST(StringTest, AppendTakesAtMostNCharacters) {
  CString s("x");
  s.Append("abcdef", 3);
  EXPECT_EQ(s, "xabc");
  // A count of -1 takes the whole text.
  s.Append("abcdef", -1);
  EXPECT_EQ(s, "xabcabcdef");
  // The source is the string's own buffer, which must stay readable while the string is extended.
  s.Append(s.GetText(), 2);  // its own text
  EXPECT_EQ(s, "xabcabcdefxa");
}

TEST(StringTest, InsertAtEndAndAtStart) {
  CString a("ab");
  // Position -1 means the end, so the caller need not know the length.
  a.Insert("xy", -1);
  EXPECT_EQ(a, "abxy");
  CString b("ab");
  b.Insert("xy", 0);
  EXPECT_EQ(b, "xyab");
}

TEST(StringTest, ReplaceNeverSearchesItsReplacement) {
  CString s("aaa");
  // The search goes on behind each inserted text. If it looked at the replacement again, "a" to
  // "aa" would never finish.
  EXPECT_EQ(s.Replace("a", "aa"), 3);
  EXPECT_EQ(s, "aaaaaa");
  // An empty or null search text matches nothing and returns 0, leaving the string as it is.
  EXPECT_EQ(s.Replace("", "b"), 0);
  EXPECT_EQ(s.Replace(nullptr, "b"), 0);
  CString t("one two one");
  EXPECT_EQ(t.Replace("one", ""), 2);
  EXPECT_EQ(t, " two ");
  CWString w(u"a-b-c");
  EXPECT_EQ(w.Replace(u"-", u"--"), 2);
  EXPECT_EQ(w, u"a--b--c");
}

TEST(StringTest, ReplaceCharCountsAndIgnoresZero) {
  CString s("a.b.c");
  EXPECT_EQ(s.ReplaceChar('.', '/'), 2);
  EXPECT_EQ(s, "a/b/c");
  // A zero is refused as the character to search for, so the terminator can't be replaced.
  EXPECT_EQ(s.ReplaceChar('\0', 'x'), 0);
}

TEST(StringTest, AssignMidClampsStartAndCount) {
  struct { int start, count; const char* expected; } cases[] = {
      {1, 3, "ell"}, {1, -1, "ello"}, {1, 10, "ello"}, {9, 2, ""}, {0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    CString s("keep");
    s.AssignMid("hello", c.start, c.count);
    EXPECT_EQ(s, c.expected);
  }
  CString s("keep");
  // A null source leaves the old text in place, unlike assigning a null pointer, which empties the
  // string.
  s.AssignMid(nullptr, 0, 1);
  EXPECT_EQ(s, "keep");
}

TEST(StringTest, FindWithAndWithoutCase) {
  CString s("Hello World");
  EXPECT_EQ(s.Find("World"), 6);
  EXPECT_EQ(s.Find("world"), -1);
  EXPECT_EQ(s.Find("world", 0, false), 6);
  EXPECT_EQ(s.Find("o", 5), 7);
  // The text has 11 characters. Start 12 is past the end and finds nothing, while start 11,
  // exactly the end, still matches the empty text below.
  EXPECT_EQ(s.Find("o", 12), -1);
  EXPECT_EQ(s.Find(nullptr), -1);
  EXPECT_EQ(s.FindChar('w', 0, false), 6);
  EXPECT_EQ(s.Find("", 11), 11);
}

TEST(StringTest, TrimAndCase) {
  CString s(" \t\r\n ab c \v\f");
  s.Trim();
  EXPECT_EQ(s, "ab c");
  s.MakeUpper();
  EXPECT_EQ(s, "AB C");
  s.MakeLower();
  EXPECT_EQ(s, "ab c");
  // The wide version also trims Unicode blanks, here the ideographic space and the no-break space.
  CWString w(u"\u3000 x\u00A0");
  w.Trim();
  EXPECT_EQ(w, u"x");
  CString e;
  e.MakeUpper();
  // Changing the case gives even an empty string a buffer of its own, so the capacity is no longer
  // 0.
  EXPECT_EQ(e.GetCapacity(), 100);
  CString u("ÄbÇ");
  u.MakeUpper();
  EXPECT_EQ(u, "ÄBÇ");  // only ASCII letters change
}

TEST(StringTest, BufferGuardRecomputesTheLength) {
  CString s("abc");
  {
    // The guard lends the raw buffer for this scope. When it ends, the length is measured anew up
    // to the first zero, so "x" has length 1 although "c" still followed it in memory.
    CString::CBuffer buffer(s, 10);
    EXPECT_TRUE(s.IsBufferLent());
    buffer.Get()[0] = 'x';
    buffer.Get()[1] = 0;
  }
  EXPECT_FALSE(s.IsBufferLent());
  EXPECT_EQ(s.GetLength(), 1);
  EXPECT_EQ(s, "x");
}

TEST(StringTest, FormatCutsLongResultsInsteadOfOverflowing) {
  CString s;
  s.Format("%d-%s", 42, "x");
  EXPECT_EQ(s, "42-x");
  std::string big(9000, 'a');
  s.Format("%s", big.c_str());
  // The result is limited to 5000 places including the terminator, so 9000 characters are cut to
  // 4999 without an error.
  EXPECT_EQ(s.GetLength(), 4999);
  CWString w;
  // In a wide format %s takes narrow text and %S takes wide text; swapping the arguments would
  // read them with the wrong character width.
  w.Format(u"%s and %S", "narrow", u"wide");
  EXPECT_EQ(w, u"narrow and wide");
}

TEST(StringTest, ListItemsAreSeparatedAndWrapAtColumnEighty) {
  CWString w;
  // The first item goes into an empty string and gets no separator.
  w.AppendListItemFormat(u"a");
  w.AppendListItemFormat(u"b");
  EXPECT_EQ(w, u"a, b");
  // With 79 characters on the line the next item no longer fits, so the separator is followed by a
  // line feed and two blanks.
  CWString m(std::u16string(79, u'x'));
  m.AppendListItemFormat(u"%s", "y");
  EXPECT_EQ(m, CWString(std::u16string(79, u'x') + u", \n  y"));
  CErrorMessage e(u"first %d", 1);
  e.AppendListItemFormat(u"second");
  EXPECT_EQ(e.GetMessage(), u"first 1, second");
  // A worded list is taken as it is: no second wrap, no formatting.
  CWString worded(u"\n  " + std::u16string(90, u'x') + u" 100%");
  EXPECT_EQ(CErrorMessage::FromText(worded).GetMessage(), worded);
}

TEST(StringTest, Utf8DecodingOfTheCharacterForms) {
  struct { const char* bytes; std::u16string expected; } cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"a\xC3", u"a"},                      // a sequence cut short by the end is dropped
      {"\xF0\x9D\x90\x80", u"\U0001D400"},   // plane 1: a surrogate pair
      {"\xF0\x9D", u""},
      {"\x80x", u"\uFFFDx"},                // stray continuation byte
      {"\xC3(", u"\uFFFD("},                // missing continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},        // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xE2\x82x", u"\uFFFDx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    CWString w;
    w.AssignMultiByte(c.bytes, CWString::kUtf8);
    EXPECT_EQ(std::u16string(w.View()), c.expected);
  }
  CWString none;
  // With 7 in place of kUtf8 nothing is converted and the result is empty.
  none.AssignMultiByte("abc", 7);
  EXPECT_TRUE(none.IsEmpty());
}

TEST(StringTest, WideToNarrowWritesOneFourByteSequencePerSurrogatePair) {
  CString s;
  // U+1D400 is stored as the units D835 and DC00. They must be joined before encoding, since
  // separate encoding would give two three-byte sequences, which the decoder above rejects.
  s.AssignWide(u"x\U0001D400\u00E9");
  EXPECT_EQ(s, "x\xF0\x9D\x90\x80\xC3\xA9");
  s.AssignWide(u"\xD800z");  // lone surrogate
  EXPECT_EQ(s, "\xEF\xBF\xBDz");
  // The round trip through the wide form must return the same bytes, here with a character outside
  // the basic plane.
  EXPECT_EQ(ToCString(ToWString("\xF0\x9F\x98\x80 ok").GetText()), "\xF0\x9F\x98\x80 ok");
}

TEST(StringTest, ComparisonsAreByContent) {
  CString a("abc"), b("abd");
  EXPECT_TRUE(a == "abc");
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a < b);
  EXPECT_EQ(a + "d", CString("abcd"));
  EXPECT_EQ("x" + a, CString("xabc"));
}

}  // namespace
}  // namespace Ulvo

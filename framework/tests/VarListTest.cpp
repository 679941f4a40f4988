// Tests of the variable list: fixed variables, typed reads, placeholder substitution, the query
// form and the global list.

#include "framework/config/VarList.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

// Sets variables in a CVarList and reads them back as text, numbers and booleans, through a
// visitor, and by substitution into other text. A variable may be fixed, after which ordinary Set
// calls leave it alone. Substitution repeats over its own output, so values may name other
// variables, and bounds on the number of replacements and on the growth end any loop. The tests on
// the global list share it with the whole process and remove what they add.
TEST(VarListTest, FixedVariablesKeepTheirValue) {
  CVarList list;
  // A leading percent sign marks the variable as fixed and is not part of its name, so the later
  // value b is ignored.
  list.Set("%Mode", "a");
  list.Set("Mode", "b");
  bool fixed = false;
  CString value;
  ASSERT_TRUE(list.GetString("Mode", value, &fixed));
  EXPECT_EQ(value, "a");
  EXPECT_TRUE(fixed);
  EXPECT_EQ(list.GetValueText("%Mode"), nullptr);
  list.Set("Other", "1");
  // The third argument fixes the variable while setting it: 2 replaces 1, and the 3 that follows
  // is ignored.
  list.Set("Other", "2", true);
  list.Set("Other", "3");
  EXPECT_STREQ(list.GetValueText("Other"), "2");
  // Being fixed protects against Set but not against Remove.
  EXPECT_TRUE(list.Remove("Mode"));
  EXPECT_FALSE(list.Remove("Mode"));
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(VarListTest, BooleanReadsAndUnknownWords) {
  CVarList list;
  // An unknown word leaves the caller's value as it was, which is why maybe appears with both
  // starts. The read still returns true because the variable exists. Only the exact text 1 counts,
  // so 01 is unknown.
  struct {
    const char* text;
    bool start;
    bool expected;
  } cases[] = {
      {"maybe", true, true}, {"maybe", false, false}, {"yes", false, true}, {"TRUE", false, true},
      {"1", false, true},    {"No", true, false},     {"false", true, false}, {"0", true, false},
      {"01", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    list.Set("Flag", c.text);
    bool value = c.start;
    EXPECT_TRUE(list.GetBool("Flag", value));
    EXPECT_EQ(value, c.expected);
  }
  bool untouched = true;
  EXPECT_FALSE(list.GetBool("Absent", untouched));
}

TEST(VarListTest, NumbersAreStoredAsDecimalText) {
  CVarList list;
  list.SetInt("N", -42);
  list.SetBool("B", true);
  EXPECT_STREQ(list.GetValueText("N"), "-42");
  EXPECT_STREQ(list.GetValueText("B"), "1");
  list.Set("T", "12abc");
  int32_t n = 0;
  EXPECT_TRUE(list.GetInt("T", n));
  // The leading digits are taken and the rest is dropped, still with a true result.
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(list.GetInt("Absent", n));
}

TEST(VarListTest, SubstitutionCountsReplacementsOverPasses) {
  CVarList list;
  list.Set("App", "Kit");
  CString text = "Run <App>!";
  EXPECT_EQ(list.Substitute(text), 1);
  EXPECT_EQ(text, "Run Kit!");

  CVarList chain;
  chain.Set("A", "<B>");
  chain.Set("B", "x");
  text = "<A>";
  // The first replacement turns <A> into <B> and the second turns that into x, so the count is 2.
  EXPECT_EQ(chain.Substitute(text), 2);
  EXPECT_EQ(text, "x");

  // A longer name, a missing opener and a missing closer are each left as plain text.
  text = "App <Apps> App> <App";
  EXPECT_EQ(list.Substitute(text), 0);
  EXPECT_EQ(text, "App <Apps> App> <App");

  text = "[App] <App>";
  EXPECT_EQ(list.Substitute(text, "[]"), 1);
  EXPECT_EQ(text, "Kit <App>");
}

TEST(VarListTest, SelfReferenceStopsAtTheBound) {
  CVarList list;
  list.Set("A", "x<A>");
  CString text = "<A>";
  EXPECT_EQ(list.Substitute(text), CVarList::kMaxSubstitutions);
  // Each replacement adds one x, and the three characters of the placeholder remain at the end.
  EXPECT_EQ(text.GetLength(), CVarList::kMaxSubstitutions + 3);

  CVarList loop;
  loop.Set("P", "<Q>");
  loop.Set("Q", "<P>");
  CWString wide = u"<P>";
  // Neither value makes the text longer, so only the number of replacements can end this loop.
  EXPECT_EQ(loop.SubstituteWide(wide), CVarList::kMaxSubstitutions);

  // Two placeholders in the value double the text with every pass: the length bounds it first.
  CVarList doubling;
  std::string padding(1000, 'x');
  // The value has 1006 characters and takes the place of 3, so each replacement adds 1003.
  doubling.Set("D", ("<D>" + padding + "<D>").c_str());
  text = "<D>";
  int replaced = doubling.Substitute(text);
  EXPECT_LT(replaced, CVarList::kMaxSubstitutions);
  EXPECT_LE(text.GetLength(), 3 + CVarList::kMaxSubstitutedGrowth);
  // One more replacement would have passed the limit, so the work stopped at the last one that
  // fitted.
  EXPECT_GT(text.GetLength() + 1003, 3 + CVarList::kMaxSubstitutedGrowth);
}

TEST(VarListTest, WideSubstitution) {
  CVarList list;
  // The list holds UTF-8: the bytes C3 A9 come out as the single character U+00E9 in wide text.
  list.Set("Name", "caf\xC3\xA9");
  CWString text = u"<Name> (<Name>)";
  EXPECT_EQ(list.SubstituteWide(text), 2);
  EXPECT_EQ(text, u"caf\u00e9 (caf\u00e9)");
}

TEST(VarListTest, QueryTextsInFormAndBlankForm) {
  CVarList list;
  // The part without a name is skipped and not counted, while c without an equals sign gets an
  // empty value.
  EXPECT_EQ(list.ParseQuery("a=1&b=x+y&=z&c", true), 3);
  EXPECT_STREQ(list.GetValueText("a"), "1");
  EXPECT_STREQ(list.GetValueText("b"), "x y");
  EXPECT_STREQ(list.GetValueText("c"), "");
  EXPECT_EQ(list.GetCount(), 3);

  CVarList blanks;
  // In the blank-separated form the second equals sign is dropped, giving vw, and %41 is not
  // decoded.
  EXPECT_EQ(blanks.ParseQuery("k=v=w  m=%41", false), 2);
  EXPECT_STREQ(blanks.GetValueText("k"), "vw");
  EXPECT_STREQ(blanks.GetValueText("m"), "%41");

  CVarList encoded;
  // The blank and the ampersand have a meaning in a query, so they must be encoded for the text to
  // parse back.
  encoded.Set("a b", "1&2");
  encoded.Set("c", "");
  CString query;
  EXPECT_EQ(encoded.FormatQuery(query), 2);
  CVarList back;
  EXPECT_EQ(back.ParseQuery(query.GetText(), true), 2);
  EXPECT_STREQ(back.GetValueText("a b"), "1&2");
}

// Writes each variable as name=value with a semicolon, and an exclamation mark if it is fixed. It
// answers false on call number m_stopAfter, which ends the visit.
class CCollector : public CVarList::CVisitor {
 public:
  bool Visit(const char* name, const char* value, bool fixed) override {
    m_seen += std::string(name) + "=" + value + (fixed ? "!" : "") + ";";
    return ++m_calls < m_stopAfter;
  }
  std::string m_seen;
  int m_calls = 0;
  int m_stopAfter = 100;
};

TEST(VarListTest, VisitsInOrderAndCopiesKeepFlags) {
  CVarList list;
  list.Set("b", "2");
  list.Set("%a", "1");
  // Setting an existing variable again keeps its place, so b still comes first.
  list.Set("b", "3");
  CCollector all;
  EXPECT_TRUE(list.Visit(all));
  EXPECT_EQ(all.m_seen, "b=3;a=1!;");
  CCollector first;
  first.m_stopAfter = 1;
  EXPECT_FALSE(list.Visit(first));
  EXPECT_EQ(first.m_seen, "b=3;");

  CVarList copy = list;
  // The copy took over the fixed flag, so this value is ignored.
  copy.Set("a", "changed");
  EXPECT_STREQ(copy.GetValueText("a"), "1");
  CVarList assigned;
  assigned.Set("x", "y");
  // Assignment replaces the old contents, so x is gone.
  assigned = list;
  EXPECT_EQ(assigned.GetCount(), 2);
  EXPECT_EQ(assigned.GetValueText("x"), nullptr);
  CCollector empty;
  // Visiting an empty list counts as complete.
  EXPECT_TRUE(CVarList().Visit(empty));
}

TEST(VarListTest, GlobalVariablesAreSubstituted) {
  CVarList& globals = GetGlobalVariables();
  globals.Set("TestVarA", "<TestVarB>");
  globals.Set("TestVarB", "1");
  CString value;
  EXPECT_TRUE(GetGlobalVariable("TestVarA", value));
  // The lookup substitutes placeholders in the value, so A gives the value of B.
  EXPECT_EQ(value, "1");
  EXPECT_TRUE(IsGlobalVariableTrue("TestVarA"));
  globals.Set("TestVarB", "yes");
  // The text 1 is true here but yes is not, unlike in GetBool.
  EXPECT_FALSE(IsGlobalVariableTrue("TestVarA"));
  EXPECT_FALSE(GetGlobalVariable("TestVarMissing", value));
  globals.Remove("TestVarA");
  globals.Remove("TestVarB");
}

TEST(VarListTest, DaysFromTodayIsMidnightUtc) {
  // The clock is read before and after the calls to bracket the moment at which they ran.
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  int64_t inTwoDays = DaysFromToday(2);
  int64_t today = DaysFromToday(0);
  int64_t later = static_cast<int64_t>(std::time(nullptr));
  EXPECT_EQ(inTwoDays % 86400, 0);
  // At 23:00 the midnight two days on is 25 hours away, and just after midnight nearly 48, so the
  // distance is above one day and at most two.
  EXPECT_GT(inTwoDays, now + 86400);
  EXPECT_LE(inTwoDays, later + 2 * 86400);
  // Midnight may pass between the readings of the clock.
  EXPECT_TRUE(today == now / 86400 * 86400 || today == later / 86400 * 86400) << today;
}

}  // namespace
}  // namespace Ulvo

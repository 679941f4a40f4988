// Tests of the preference manager: level order in both halves, typed values and preference
// strings.

#include "framework/files/PreferenceManager.h"

#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

// The levels of the speech managers: added Default, Document, User, each at the front.
class PreferenceManagerTest : public ::testing::Test {
 protected:
  // Each level goes in front of the ones before it, so the order is User, Document, Default.
  // Ordinary values are searched in that order and important ones in reverse.
  void SetUp() override {
    for (const char* level : {"Default", "Document", "User"}) ASSERT_TRUE(m_prefs.AddGroup(level, true));
  }
  CPreferenceManager m_prefs;
};

TEST_F(PreferenceManagerTest, OrdinaryValuesFromTheHighestLevelImportantFromTheLowest) {
  m_prefs.SetValue("Default", "Rate", "180");
  m_prefs.SetValue("User", "Rate", "200");
  CString value;
  EXPECT_TRUE(m_prefs.GetString("Rate", value));
  EXPECT_EQ(value, "200");
  m_prefs.SetValue("Default", "Voice", "a", true);
  m_prefs.SetValue("User", "Voice", "b", true);
  m_prefs.SetValue("User", "Voice", "c");
  // FindValue looks at the important values first, lowest level first, so "a" of Default beats
  // both the important "b" and the ordinary "c" of User.
  EXPECT_STREQ(m_prefs.FindValue("Voice"), "a");
  // GetString returns the ordinary "c" for the same name, so the two calls can't be swapped for
  // one another.
  EXPECT_TRUE(m_prefs.GetString("Voice", value));
  EXPECT_EQ(value, "c");
  // With no important Rate anywhere, FindValue falls back to the ordinary values.
  EXPECT_STREQ(m_prefs.FindValue("Rate"), "200");
  EXPECT_EQ(m_prefs.FindValue("Missing"), nullptr);
  // A miss also empties the string, which still held "c" from the call before.
  EXPECT_FALSE(m_prefs.GetString("Missing", value));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_TRUE(m_prefs.IsGroupBefore("User", "Default"));
  EXPECT_FALSE(m_prefs.IsGroupBefore("Default", "Document"));
  EXPECT_FALSE(m_prefs.IsGroupBefore("Nowhere", "Default"));
}

TEST_F(PreferenceManagerTest, GroupsInsertAroundAReference) {
  // An unknown reference level adds nothing; the group isn't put at either end instead.
  EXPECT_FALSE(m_prefs.AddGroup("Extra", false, "Absent"));
  EXPECT_EQ(m_prefs.FindGroup("Extra", false), nullptr);
  // With a reference, true means in front of it and false behind it. The two calls give User,
  // Session, Document, Late, Default.
  ASSERT_TRUE(m_prefs.AddGroup("Session", true, "Document"));
  ASSERT_TRUE(m_prefs.AddGroup("Late", false, "Document"));
  EXPECT_TRUE(m_prefs.IsGroupBefore("Session", "Document"));
  EXPECT_TRUE(m_prefs.IsGroupBefore("Document", "Late"));
  EXPECT_TRUE(m_prefs.IsGroupBefore("Late", "Default"));
  // Mirrored: important values of Late beat Document's, Session's lose to them.
  m_prefs.SetValue("Session", "k", "session", true);
  m_prefs.SetValue("Document", "k", "document", true);
  m_prefs.SetValue("Late", "k", "late", true);
  EXPECT_STREQ(m_prefs.FindValue("k"), "late");
}

TEST_F(PreferenceManagerTest, TypedValues) {
  EXPECT_TRUE(m_prefs.SetBool("User", "Flag", true));
  EXPECT_TRUE(m_prefs.SetInt("Default", "Count", -3));
  EXPECT_FALSE(m_prefs.SetInt("Nowhere", "Count", 1));
  // Typed values are stored as text, a true flag as "1".
  EXPECT_STREQ(m_prefs.GetValue("User", "Flag"), "1");
  bool flag = false;
  EXPECT_TRUE(m_prefs.GetBool("Flag", flag));
  EXPECT_TRUE(flag);
  int32_t count = 0;
  EXPECT_TRUE(m_prefs.GetInt("Count", count));
  EXPECT_EQ(count, -3);
  EXPECT_TRUE(m_prefs.GetLevelInt("Default", "Count", count));
  // GetLevelInt asks one level only: Count is in Default, and User doesn't fall back to it.
  EXPECT_FALSE(m_prefs.GetLevelInt("User", "Count", count));

  m_prefs.SetValue("User", "Mode", "maybe");
  m_prefs.SetValue("Default", "Mode", "yes");
  flag = false;
  // The highest level that has the name decides. "maybe" is found in User and reads as false, and
  // the "yes" in Default isn't consulted; the result true only says that a value was found.
  EXPECT_TRUE(m_prefs.GetBool("Mode", flag));
  EXPECT_FALSE(flag);

  CVarList values;
  values.Set("x", "1");
  values.Set("y", "2");
  // The last argument stores the whole list as important, which GetString then reports through its
  // third parameter.
  EXPECT_TRUE(m_prefs.AddValues("Document", values, true));
  bool fixed = false;
  CString text;
  EXPECT_TRUE(m_prefs.FindGroup("Document", true)->GetValues().GetString("y", text, &fixed));
  EXPECT_TRUE(fixed);
  EXPECT_FALSE(m_prefs.AddValues("Nowhere", values));
}

TEST_F(PreferenceManagerTest, PreferenceStrings) {
  // The exclamation mark puts name2 into the important half, so the plain lookup below finds
  // nothing. Quotes let the value contain a blank and aren't stored.
  EXPECT_TRUE(m_prefs.ParsePreferences("Document", u"  name1=abc; !name2 = \"two words\" ;"));
  EXPECT_STREQ(m_prefs.GetValue("Document", "name1"), "abc");
  EXPECT_STREQ(m_prefs.GetValue("Document", "name2", true), "two words");
  EXPECT_EQ(m_prefs.GetValue("Document", "name2"), nullptr);

  struct {
    const char16_t* text;
    bool result;
    const char* stored;
  } cases[] = {
      {u"a=1.5;", false, nullptr},  {u"a=1; b=2", true, "a"},     {u"a=1 ;", false, nullptr},
      {u"=1;", false, nullptr},     {u"a-b=1;", false, nullptr},  {u"a=\"open;", false, nullptr},
      {u"a=;", true, "a"},          {u"a=\"x\" b;", false, nullptr}, {u"", true, nullptr},
      {u"a=1; b=x.y; c=2;", false, "a"},
  };
  // A point or a blank before the semicolon spoils an unquoted value. Entries are stored as they
  // are read, without undoing: in the last row a stays although b fails, and c is never reached.
  // In "a=1; b=2" the result is true, yet only a, which has its semicolon, is stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    CPreferenceManager prefs;
    prefs.AddGroup("L", false);
    EXPECT_EQ(prefs.ParsePreferences("L", c.text), c.result);
    EXPECT_EQ(prefs.FindGroup("L", false)->GetValues().GetCount(), c.stored ? 1 : 0);
    if (c.stored) {
      EXPECT_NE(prefs.GetValue("L", c.stored), nullptr);
    }
  }
  // A level that does not exist takes nothing but the text is still checked.
  EXPECT_TRUE(m_prefs.ParsePreferences("Nowhere", u"a=1;"));
  EXPECT_FALSE(m_prefs.ParsePreferences("Nowhere", u"a=1.5;"));
}

}  // namespace
}  // namespace Ulvo

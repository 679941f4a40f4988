// Tests of the ambient environment: which attributes the options give and in what order, the
// script-size multipliers, colours, the shared operator dictionary table and the base font's
// metrics under the test font configuration.

#include "renderer/records/AmbientEnvironment.h"

#include "renderer/records/RenderOptions.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"
#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/tests/TestFolder.h"
#include "platform/tests/TestFonts.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ulvo::AttrKw;

// Builds environments from one complete set of options, changes the fields a case is about and
// reads back what the environment made of them. The starting set is a 12 point serif at 96 dpi,
// black on white, without an operator dictionary, so a difference in the result comes from the
// changed fields. Entries are read either as a list of names, which shows order and absence, or
// one at a time as a typed value. The later tests look past the entries, at the shared dictionary
// table and at the font metrics.
CRenderOptions Options() { return CRenderOptions(u"serif", 12, 96, u"0px"); }

// Keeps the order of the entries, so comparing the result with a list checks order, absence and
// duplicates at once.
std::vector<std::u16string> KeywordNames(const CAmbientEnvironment& environment) {
  std::vector<std::u16string> names;
  for (const Ulvo::CAttributeEntry& entry : environment.GetEntries()) names.emplace_back(entry.keyword->GetName());
  return names;
}

template <class Value>
const Value* Get(const CAmbientEnvironment& environment, const Ulvo::CAttrKeyword& keyword) {
  // Null both when the entry is missing and when its value has another type, so a non-null result
  // also proves the type.
  return dynamic_cast<const Value*>(environment.Find(&keyword));
}

TEST(AmbientEnvironmentTest, AttributesComeInTheirOrderAndOnlyWhenGiven) {
  CRenderOptions options = Options();
  // The scripts flag stays false here, yet its entry is expected at the end of the list with the
  // value false.
  options.italic = options.bold = options.displayStyle = true;
  CAmbientEnvironment all(options);
  EXPECT_EQ(KeywordNames(all),
            (std::vector<std::u16string>{u"fontfamily", u"fontsize", u"qxi:scriptsizemultiplier1",
                                         u"qxi:scriptsizemultiplier2", u"fontstyle", u"fontweight", u"color",
                                         u"background", u"displaystyle", u"qxi:scriptsatsameheight"}));
  EXPECT_EQ(Get<Ulvo::TEnumAttrVal<Ulvo::CFontStyle>>(all, Fontstyle)->GetValue(), 1u);
  EXPECT_EQ(Get<Ulvo::TEnumAttrVal<Ulvo::CFontWeight>>(all, Fontweight)->GetValue(), 2u);
  EXPECT_TRUE(Get<Ulvo::CBoolAttrVal>(all, Displaystyle)->GetValue());
  EXPECT_FALSE(Get<Ulvo::CBoolAttrVal>(all, QxiScriptsatsameheight)->GetValue());
  const auto* size = Get<Ulvo::CReqNamedspaceAttrVal>(all, Fontsize);
  ASSERT_NE(size, nullptr);
  EXPECT_TRUE(size->IsDistance());
  EXPECT_EQ(size->GetNumber(), 12);
  EXPECT_EQ(size->GetUnit(), &Ulvo::CDistanceUnit::kPt);

  CRenderOptions plain = Options();
  // Empty colour texts drop both colour entries, and italic and bold, left false, give none
  // either. The two boolean layout attributes remain: displaystyle is listed although it is false.
  plain.foreground = u"";
  plain.background = u"";
  plain.scriptsAtSameHeight = true;
  CAmbientEnvironment few(plain);
  EXPECT_EQ(KeywordNames(few),
            (std::vector<std::u16string>{u"fontfamily", u"fontsize", u"qxi:scriptsizemultiplier1",
                                         u"qxi:scriptsizemultiplier2", u"displaystyle", u"qxi:scriptsatsameheight"}));
  EXPECT_FALSE(Get<Ulvo::CBoolAttrVal>(few, Displaystyle)->GetValue());
  EXPECT_TRUE(Get<Ulvo::CBoolAttrVal>(few, QxiScriptsatsameheight)->GetValue());
}

TEST(AmbientEnvironmentTest, ScriptSizeMultipliersFollowThePointSize) {
  struct {
    double points, multiplier;
  } cases[] = {{24, 0.71}, {18.5, 0.71}, {18, 0.8}, {12, 0.8}, {10.01, 0.8}, {10, 0.9}, {0, 0.9}, {-3, 0.9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    CRenderOptions options = Options();
    options.pointSize = c.points;
    CAmbientEnvironment environment(options);
    const auto* first = Get<Ulvo::CDoubleAttrVal>(environment, QxiScriptsizemultiplier1);
    const auto* second = Get<Ulvo::CDoubleAttrVal>(environment, QxiScriptsizemultiplier2);
    ASSERT_TRUE(first && second);
    // The two entries must hold separate value objects, although their numbers are equal.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetValue(), c.multiplier);
    EXPECT_EQ(second->GetValue(), c.multiplier);
  }
}

TEST(AmbientEnvironmentTest, ColoursAreAddedOnlyWhenTheyParse) {
  struct {
    const char16_t* foreground;
    const char16_t* background;
    bool hasColor, hasBackground;
  } cases[] = {
      {u"Black", u"White", true, true},        {u"", u"", false, false},
      {nullptr, nullptr, false, false},        {u"#12", u"transparent", false, true},
      {u"#ff0000", u"no colour", true, false},
  };
  for (const auto& c : cases) {
    // Packs the two expectations into one number for the failure message: 3 for both colours, 2
    // for the foreground alone, 1 for the background alone, 0 for neither.
    SCOPED_TRACE(c.hasColor * 2 + c.hasBackground);
    CRenderOptions options = Options();
    options.foreground = c.foreground;
    options.background = c.background;
    CAmbientEnvironment environment(options);
    EXPECT_EQ(environment.Find(&Color) != nullptr, c.hasColor);
    EXPECT_EQ(environment.Find(&Background) != nullptr, c.hasBackground);
  }
  CRenderOptions options = Options();
  options.foreground = u"#ff0000";
  options.background = u"transparent";
  CAmbientEnvironment environment(options);
  // The stored colour has red in its lowest byte, so the text #ff0000 reads back as 0x0000FF.
  EXPECT_EQ(Get<Ulvo::COSColorAttrVal>(environment, Color)->GetColor(), 0x0000FFu);
  // The background accepts the word transparent and keeps it as a state of its value.
  EXPECT_TRUE(Get<Ulvo::CTransOSColorAttrVal>(environment, Background)->IsTransparent());
}

TEST(AmbientEnvironmentTest, AnAbsentOrEmptyFamilyStillGivesAFamilyEntry) {
  // The cast gives the null the same pointer type as the literal, which the braced list needs to
  // deduce one element type.
  for (const char16_t* family : {u"", static_cast<const char16_t*>(nullptr)}) {
    CRenderOptions options = Options();
    options.fontFamily = family;
    CAmbientEnvironment environment(options);
    const auto* value = Get<Ulvo::CStringAttrVal>(environment, Fontfamily);
    ASSERT_NE(value, nullptr);
    // Null and empty end alike, as an entry with empty text, where an empty colour would leave no
    // entry.
    EXPECT_TRUE(value->GetText().IsEmpty());
  }
}

TEST(AmbientEnvironmentTest, TheTableOutlivesTheEnvironmentsThatShareIt) {
  Ulvo::Test::CTestFolder folder;
  folder.WriteFile("a.txt", "PREFIX\n+, 22, 22\n");
  folder.WriteFile("b.txt", "b, 1, 1\n");
  std::string a = folder.Native("a.txt"), b = folder.Native("b.txt");

  CRenderOptions options = Options();
  // Widens the path character by character, which is right only for ASCII paths. The wide string
  // is a temporary, but the option keeps its own copy.
  options.opDictPath = std::u16string(a.begin(), a.end()).c_str();
  auto first = std::make_unique<CAmbientEnvironment>(options);
  ASSERT_NE(first->GetOpDictTable(), nullptr);
  // What a tree root keeps of the environment it was built under.
  COpDictFileTablePtr rootTable = first->GetOpDictTable();
  // From here the table is held through rootTable, no longer through the environment that supplied
  // it.
  first.reset();
  // The kept table serves the next environment of the path.
  CAmbientEnvironment same(options);
  // Compares the table pointers: the same path must give the same table, not an equal one read
  // again.
  EXPECT_EQ(same.GetOpDictTable(), rootTable);

  options.opDictPath = std::u16string(b.begin(), b.end()).c_str();
  auto second = std::make_unique<CAmbientEnvironment>(options);
  // A different path must get a table of its own and leave the first one usable, which the lookup
  // below checks.
  EXPECT_NE(second->GetOpDictTable(), rootTable);
  second.reset();
  // The key joins the form and the operator: the + listed under PREFIX is found as _pre_+.
  const COpDictFileEntry* plus = rootTable->Find(u"_pre_+");
  ASSERT_NE(plus, nullptr);
  // The file's 22 is stored as 0.22, so spacing there is written in hundredths.
  EXPECT_EQ(plus->lspace.GetNumber(), 0.22);

  options.opDictPath = u"";
  EXPECT_EQ(CAmbientEnvironment(options).GetOpDictTable(), nullptr);
}

TEST(AmbientEnvironmentTest, FontMetricsComeFromTheFamilyOrTheSerifFont) {
  Platform::Testing::UseTestFonts();
  Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
  // The fonts must be set up before the lookups below, which fetch the faces the cases compare
  // with.
  Ulvo::InitFontsDefault(list, 0x18);
  Ulvo::CSystemFont* mono = list.FindByName("Liberation Mono");
  Ulvo::CSystemFont* serif = list.GetFontForClass(Ulvo::kFontClassSerif);
  ASSERT_TRUE(mono && serif);
  struct {
    const char16_t* family;
    Ulvo::CSystemFont* font;
  } cases[] = {{u"Liberation Mono", mono}, {u"No Such Face", serif}, {u"", serif}};
  for (const auto& c : cases) {
    // The length of the family name tells the cases apart in a failure: 15, 12 and 0.
    SCOPED_TRACE(std::u16string(c.family).size());
    CRenderOptions options = Options();
    options.fontFamily = c.family;
    CAmbientEnvironment environment(options);
    Ulvo::SScaledMetrics expected;
    Ulvo::GetScaledMetrics(*c.font, 40, expected);
    // Starting at -1 makes a call that leaves them untouched fail the checks below.
    int32_t ascent = -1, descent = -1;
    environment.GetFontMetrics(40, ascent, descent);
    EXPECT_EQ(ascent, expected.ascent);
    EXPECT_EQ(descent, expected.descent);
    EXPECT_GT(ascent, 0);
  }
}

}  // namespace

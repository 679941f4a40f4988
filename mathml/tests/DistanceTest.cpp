// Tests of the unit records and their list, distances read from text and converted, and the
// padding named-space table.

#include "mathml/values/Distance.h"

#include "mathml/tests/ValueTestSupport.h"

#include "framework/text/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Ulvo;

// Checks the unit records, the distances that pair a number with a pointer to such a record, and
// the table of padding named spaces. Records are compared by address throughout, so two units with
// the same name or size remain different. Text lookup finds a record, its factor in points drives
// the conversions, and a null unit stands for a number without one. The last tests map named-space
// names to table indexes and back, and check the starting state of a pad value.
TEST(DistanceTest, TheUnitListRunsFromTheLastRecordToTheFirst) {
  std::string names;
  for (const CDistanceUnit* unit = CDistanceUnit::GetListHead(); unit; unit = unit->GetNext()) {
    if (!names.empty()) names += ", ";
    names += unit->GetDisplayName();
  }
  // The hpt record is not in this list, and looking up "hpt" by name finds nothing either; code
  // that needs it must name the record directly.
  EXPECT_EQ(names, "absolute, x norm, % norm, % font, pc, pi, mm, in, ex, em, cm, px, pt");
}

// The name must match in full and in case, without blanks. "%" has to give the norm record, not
// the font record that is spelled the same.
TEST(DistanceTest, UnitsAreFoundByTheirExactWholeName) {
  struct SCase {
    const char16_t* text;
    const CDistanceUnit* unit;
  };
  const SCase cases[] = {
      {u"pt", &CDistanceUnit::kPt},         {u"px", &CDistanceUnit::kPx},
      {u"pc", &CDistanceUnit::kPc},         {u"pi", &CDistanceUnit::kPi},
      {u"%", &CDistanceUnit::kPercentNorm}, {u"em", &CDistanceUnit::kEm},
      {u"", nullptr},                       {u"PT", nullptr},
      {u"pt ", nullptr},                    {u"hpt", nullptr},
      {u"x norm", nullptr},                 {u"ptx", nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Testing::Utf8(c.text));
    // The start value -1 shows that a failed lookup leaves the length alone, while a hit writes
    // the length of the name, 2 for "pt" and 1 for "%".
    int length = -1;
    EXPECT_EQ(CDistanceUnit::FindByName(c.text, &length), c.unit);
    EXPECT_EQ(length, c.unit ? static_cast<int>(std::char_traits<char16_t>::length(c.text)) : -1);
  }
  // This lookup skips blanks and tabs on both sides; text of blanks alone finds no unit.
  EXPECT_EQ(CDistanceUnit::FindByPaddedName(u" \tin "), &CDistanceUnit::kIn);
  EXPECT_EQ(CDistanceUnit::FindByPaddedName(u"   "), nullptr);
}

// A factor of 0 marks a relative unit, which has no fixed size in points. IsRelative must agree
// with that for every row, so an absolute unit may not have factor 0.
TEST(DistanceTest, UnitFactorsArePointsPerUnit) {
  struct SCase {
    const CDistanceUnit& unit;
    double factor;
  };
  const SCase cases[] = {
      {CDistanceUnit::kPt, 1},          {CDistanceUnit::kPx, 0.75},       {CDistanceUnit::kCm, 72 / 2.54},
      {CDistanceUnit::kIn, 72},         {CDistanceUnit::kMm, 72 / 25.4},  {CDistanceUnit::kPi, 12},
      {CDistanceUnit::kPc, 12},         {CDistanceUnit::kAbsolute, 1},    {CDistanceUnit::kHpt, 0.03125},
      {CDistanceUnit::kEm, 0},          {CDistanceUnit::kEx, 0},          {CDistanceUnit::kPercentFont, 0},
      {CDistanceUnit::kPercentNorm, 0}, {CDistanceUnit::kTimesNorm, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.unit.GetDisplayName());
    EXPECT_DOUBLE_EQ(c.unit.GetFactor(), c.factor);
    EXPECT_EQ(c.unit.IsRelative(), c.factor == 0);
  }
  EXPECT_EQ(CDistanceUnit::kHpt.GetParseName(), nullptr);
}

// The number is multiplied by its own factor and divided by the target's: 1 in is 72 points, and
// 72 / 0.03125 gives 2304 hpt. A relative target has factor 0, so without a special case the
// division would give infinity instead of 0.
TEST(DistanceTest, ConversionsGoThroughPointsAndGiveZeroForRelativeOrMissingUnits) {
  EXPECT_DOUBLE_EQ(CDistance(1, &CDistanceUnit::kIn).ValueIn(CDistanceUnit::kPt), 72);
  EXPECT_DOUBLE_EQ(CDistance(1, &CDistanceUnit::kIn).ValueIn(CDistanceUnit::kHpt), 2304);
  EXPECT_DOUBLE_EQ(CDistance(12, &CDistanceUnit::kPt).ValueIn(CDistanceUnit::kPx), 16);
  EXPECT_DOUBLE_EQ(CDistance(2.54, &CDistanceUnit::kCm).ValueIn(CDistanceUnit::kIn), 1);
  EXPECT_EQ(CDistance(3, &CDistanceUnit::kEm).ValueIn(CDistanceUnit::kPt), 0);
  EXPECT_EQ(CDistance(3, &CDistanceUnit::kPt).ValueIn(CDistanceUnit::kEm), 0);
  EXPECT_EQ(CDistance(500, nullptr).ValueIn(CDistanceUnit::kPt), 0);
  EXPECT_DOUBLE_EQ(CDistanceUnit::kIn.FromPoints(36), 0.5);
  EXPECT_EQ(CDistanceUnit::kEm.FromPoints(36), 0);
}

// Both the number and the record address must match. 12 pi and 12 pc are each 144 points and still
// differ, so convert first when sizes are to be compared.
TEST(DistanceTest, DistancesAreEqualOnlyInTheSameUnitRecord) {
  EXPECT_TRUE(CDistance(1, &CDistanceUnit::kPt).IsEqual(CDistance(1, &CDistanceUnit::kPt)));
  EXPECT_FALSE(CDistance(1, &CDistanceUnit::kPt).IsEqual(CDistance(2, &CDistanceUnit::kPt)));
  // Same spelling, different meaning.
  EXPECT_FALSE(CDistance(1, &CDistanceUnit::kPercentNorm).IsEqual(CDistance(1, &CDistanceUnit::kPercentFont)));
  // Same size in points, different records.
  EXPECT_FALSE(CDistance(12, &CDistanceUnit::kPi).IsEqual(CDistance(12, &CDistanceUnit::kPc)));
  EXPECT_TRUE(CDistance().IsEqual(CDistance(0, nullptr)));
}

// An unknown or overlong unit name keeps the number and leaves the unit null, as in "12PT" and
// "12pt x". A number that overflows or is not decimal gives 0 without a unit, even with "pt"
// behind it. A unit alone keeps its record with the number 0.
TEST(DistanceTest, TextGivesANumberAndAUnitNameWhenOneFollows) {
  struct SCase {
    const char16_t* text;
    double value;
    const CDistanceUnit* unit;
  };
  const SCase cases[] = {
      {u"6.5in", 6.5, &CDistanceUnit::kIn},   {u"1e1pt", 10, &CDistanceUnit::kPt},
      {u"6", 6, nullptr},                     {u"500", 500, nullptr},
      {u"500px", 500, &CDistanceUnit::kPx},   {u" -2 em", -2, &CDistanceUnit::kEm},
      {u"12pt ", 12, &CDistanceUnit::kPt},    {u"50%", 50, &CDistanceUnit::kPercentNorm},
      {u"12PT", 12, nullptr},                 {u"12pt x", 12, nullptr},
      {u"pt", 0, &CDistanceUnit::kPt},        {u"", 0, nullptr},
      {u"1e999pt", 0, nullptr},               {u"infpt", 0, nullptr},
      {u"0x10pt", 0, nullptr},                {u".5cm", 0.5, &CDistanceUnit::kCm},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Testing::Utf8(c.text));
    // The constructor reports no error: "" and "1e999pt" both end as 0 with a null unit.
    CDistance distance(c.text);
    EXPECT_EQ(distance.GetValue(), c.value);
    EXPECT_EQ(distance.GetUnit(), c.unit);
  }
  // Without a unit a number stays apart from the same number of pixels.
  EXPECT_FALSE(CDistance(u"500").IsEqual(CDistance(u"500px")));
  EXPECT_FALSE(CDistance(u"0").IsEqual(CDistance(u"0px")));
}

// Only the start of the text has to match, so "fitx" gives 2 and "thinmathspacex" gives 5. No name
// in the table begins another, so the search order cannot change the answer. Case and leading
// blanks do count.
TEST(DistanceTest, NamedSpacesAreFoundByTheFirstNameThatBeginsTheText) {
  struct SCase {
    const char16_t* text;
    bool found;
    uint32_t value;
  };
  const SCase cases[] = {
      {u"explicit", true, 0},          {u"auto", true, 1},
      {u"fitx", true, 2},              {u"veryverythinmathspace", true, 3},
      {u"verythinmathspace", true, 4}, {u"thinmathspacex", true, 5},
      {u"veryverythickmathspace", true, 9}, {u"Thinmathspace", false, 0},
      {u"", false, 0},                 {u" thinmathspace", false, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Testing::Utf8(c.text));
    // 77 is no table index, so it shows that a failed search does not write to the output.
    uint32_t value = 77;
    EXPECT_EQ(FindNamedSpaceByPrefix(c.text, value), c.found);
    EXPECT_EQ(value, c.found ? c.value : 77u);
  }
}

TEST(DistanceTest, NamedSpaceNamesCoverTheTableOnly) {
  const char* names[] = {"explicit",        "auto",           "fit",
                         "veryverythinmathspace", "verythinmathspace", "thinmathspace",
                         "mediummathspace", "thickmathspace", "verythickmathspace",
                         "veryverythickmathspace"};
  // Adding a named space to the table breaks the build here until its name is listed at the
  // matching index.
  static_assert(std::size(names) == kPadNamedSpaceCount);
  CWString name;
  for (uint32_t i = 0; i < kPadNamedSpaceCount; ++i) {
    ASSERT_TRUE(GetNamedSpaceName(i, name));
    EXPECT_EQ(Testing::Utf8(name.GetText()), names[i]);
  }
  // An index past the end must empty the output, unlike the failed prefix search, which leaves its
  // output as it was.
  name = u"stale";
  EXPECT_FALSE(GetNamedSpaceName(kPadNamedSpaceCount, name));
  EXPECT_TRUE(name.IsEmpty());
}

// The default amount is 0 in points, which is not equal to a 0 with a null unit. The reference
// dimension starts at -1 because 0 is a value that callers can pass.
TEST(DistanceTest, APadValueStartsAsTheChildsOwnDimension) {
  CPadValue pad;
  EXPECT_EQ(pad.namedSpace, 0u);
  EXPECT_TRUE(pad.amount.IsEqual(CDistance(0, &CDistanceUnit::kPt)));
  EXPECT_FALSE(pad.increment);
  EXPECT_EQ(pad.referenceDimension, -1);
  CPadValue given(CDistance(2, &CDistanceUnit::kTimesNorm), 5, true, 0);
  EXPECT_EQ(given.namedSpace, 5u);
  EXPECT_TRUE(given.increment);
  EXPECT_EQ(given.referenceDimension, 0);
}

}  // namespace

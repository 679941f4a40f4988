// Tests of the character-set and script-element tables: the ranges in order and apart, the
// quick look-up answering as a scan of the table would, the names the rules spell, and each
// script element found by tag and by name with the places of its children.

#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/ScriptElements.h"

#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

using Set = ECharacterSet;
using Place = EScriptPlace;

// The plain reference that the quick look-up is compared with: the first range holding the code
// wins, both ends included, and a code outside every range gives kNone.
ECharacterSet ScanFor(char32_t code) {
  for (const SCharacterRange& range : GetCharacterRanges()) {
    if (code >= range.first && code <= range.last) return range.set;
  }
  return Set::kNone;
}

TEST(CharacterSetsTest, RangesAreInOrderApartAndInASet) {
  char32_t after = 0;
  // The first range has no predecessor. Without this flag a table starting at code 0 would fail
  // the strict comparison with the initial 0.
  bool first = true;
  for (const SCharacterRange& range : GetCharacterRanges()) {
    SCOPED_TRACE(static_cast<uint32_t>(range.first));
    EXPECT_LE(range.first, range.last);
    if (!first) {
      // Strictly greater, as the last code belongs to its range: after a range ending at 0x2F the
      // next may start at 0x30 but not at 0x2F.
      EXPECT_GT(range.first, after);
    }
    // kNone is the answer for codes outside the table, so a range carrying it could not be told
    // from a gap.
    EXPECT_NE(range.set, Set::kNone);
    after = range.last;
    first = false;
  }
}

TEST(CharacterSetsTest, TheLookUpAnswersAsTheTable) {
  // Covers the first two planes, 131,072 codes, so that each edge of a range and each gap below
  // 0x20000 is compared and not just samples.
  for (char32_t code = 0; code < 0x20000; ++code) {
    if (FindCharacterSet(code) != ScanFor(code)) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(code);
      // Stops at the first difference; one misplaced range could otherwise report thousands of
      // codes.
      break;
    }
  }
}

TEST(CharacterSetsTest, EachSetHasItsOwnName) {
  std::set<std::u16string_view> names;
  for (Set set : {Set::kSpace, Set::kInvisible, Set::kPrime, Set::kStar, Set::kSign, Set::kDagger, Set::kPerpendicular,
                  Set::kHorizontalLine, Set::kDifferential, Set::kBrace, Set::kColon,
                  Set::kInvisibleOperator, Set::kParallel, Set::kDegree, Set::kSlash}) {
    const std::u16string_view name = GetCharacterSetName(set);
    EXPECT_FALSE(name.empty());
    // insert reports false in second when the name is already present, which is how two sets
    // sharing a name show up.
    EXPECT_TRUE(names.insert(name).second);
  }
  // kNone is left out of the list above because its name is empty.
  EXPECT_EQ(std::u16string_view(GetCharacterSetName(Set::kNone)), u"");
}

TEST(CharacterSetsTest, CharactersAreInTheirSets) {
  // Many cases are near neighbours that must fall apart: 0x2061 is in no set while 0x2062 is an
  // invisible operator, and 0x2215 is a slash while 0x2216 is not. 0xEF01 and 0xEF29 are spaces,
  // but 0xEF0B between them is not.
  const std::pair<char32_t, Set> cases[] = {
      {' ', Set::kSpace},       {0x3000, Set::kSpace},          {0x1680, Set::kSpace},
      {0x2009, Set::kSpace},    {0x200B, Set::kInvisible},      {0x200D, Set::kInvisible},
      {0xAD, Set::kInvisible},  {0xFEFF, Set::kInvisible},      {0x180E, Set::kInvisible},
      {0x34F, Set::kInvisible}, {'\'', Set::kPrime},            {0x2032, Set::kPrime},
      {0x2035, Set::kPrime},    {0x2057, Set::kPrime},          {'*', Set::kStar},
      {0x2212, Set::kSign},     {0x2020, Set::kDagger},         {0x27C2, Set::kPerpendicular},
      {0x2015, Set::kHorizontalLine}, {0xAF, Set::kHorizontalLine}, {0x2207, Set::kDifferential},
      {'{', Set::kBrace},       {'}', Set::kBrace},             {':', Set::kColon},
      {0x2062, Set::kInvisibleOperator}, {0x2064, Set::kInvisibleOperator}, {0x2061, Set::kNone},
      {0x2225, Set::kParallel}, {0x2226, Set::kParallel},       {0x2016, Set::kNone},
      {0xB0, Set::kDegree},     {0x2218, Set::kDegree},         {0xEF01, Set::kSpace},
      {0xEF29, Set::kSpace},    {0xEF0B, Set::kNone},           {0xE000, Set::kNone},
      {'a', Set::kNone},        {'.', Set::kNone},              {0x2216, Set::kNone},
      {'(', Set::kNone},        {'|', Set::kNone},              {'Z', Set::kNone},
      {0x2038, Set::kNone},     {0x1D400, Set::kNone},          {'/', Set::kSlash},
      {0x2044, Set::kSlash},    {0x2215, Set::kSlash},          {'\\', Set::kNone},
  };
  for (const auto& [code, set] : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(code));
    EXPECT_EQ(FindCharacterSet(code), set);
  }
}

TEST(CharacterSetsTest, ATextShowsAllButTheInvisibleCharactersAtItsEnd) {
  // Trimming works from the end and stops at one character, so two U+200B still give 1. An
  // invisible character inside the text counts, as in the case of 3, and so do a trailing space
  // and U+2062, which belongs to a different set.
  const std::pair<std::u16string_view, size_t> cases[] = {
      {u"", 0},          {u"|", 1},          {u"|\uFE00", 1},        {u"|\u200B", 1},
      {u"|\u200E\uFE0F", 1}, {u"\u200B", 1},    {u"\u200B\u200B", 1},    {u"a\u200Bb", 3},
      {u"ab\u00AD", 2},   {u"a ", 2},         {u"\u2062\u2062", 2},
  };
  for (const auto& [text, length] : cases) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(ShownLength(text), length);
  }
}

TEST(ScriptElementsTest, EachIsFoundByItsTagAndItsName) {
  for (const SScriptElement& element : GetScriptElements()) {
    const std::string name(element.name.begin(), element.name.end());
    SCOPED_TRACE(name);
    // Addresses are compared, so both look-ups must lead to the table's own row and not to an
    // equal copy.
    EXPECT_EQ(FindScriptElement(element.tag), &element);
    EXPECT_EQ(FindScriptElement(element.name), &element);
    // The name is held twice, in the row and in its tag; if they drifted apart, the look-up by
    // name would disagree with the one by tag.
    EXPECT_EQ(std::u16string_view(element.tag->name), element.name);
  }
  // Mprescripts is among these because it only divides the children of an mmultiscripts and takes
  // no scripts itself.
  for (const CTagKeyword* tag : {&TagKw::Mi, &TagKw::Mrow, &TagKw::Mfrac, &TagKw::Mprescripts, &TagKw::Mtd}) {
    EXPECT_EQ(FindScriptElement(tag), nullptr);
    EXPECT_EQ(FindScriptElement(std::u16string_view(tag->name)), nullptr);
  }
  // A name must match as a whole: msubs begins with msub and is still not found.
  EXPECT_EQ(FindScriptElement(std::u16string_view(u"msubs")), nullptr);
  EXPECT_EQ(FindScriptElement(std::u16string_view(u"")), nullptr);
}

TEST(ScriptElementsTest, ChildrenStandInTheirPlaces) {
  struct SPlaceCase {
    const CTagKeyword* tag;
    int position;
    Place place;
  };
  // Positions count from 0, which is the base and has no place. In mmultiscripts the places
  // alternate without an end, odd ones sub and even ones super, so 5 is sub and 6 super; the fixed
  // elements give kNone past their last script, as msubsup does at 3.
  const SPlaceCase cases[] = {
      {&TagKw::Msub, 1, Place::kSub},         {&TagKw::Msub, 2, Place::kNone},
      {&TagKw::Msup, 1, Place::kSuper},       {&TagKw::Msubsup, 1, Place::kSub},
      {&TagKw::Msubsup, 2, Place::kSuper},    {&TagKw::Msubsup, 3, Place::kNone},
      {&TagKw::Munder, 1, Place::kUnder},     {&TagKw::Mover, 1, Place::kOver},
      {&TagKw::Munderover, 1, Place::kUnder}, {&TagKw::Munderover, 2, Place::kOver},
      {&TagKw::Mmultiscripts, 1, Place::kSub}, {&TagKw::Mmultiscripts, 2, Place::kSuper},
      {&TagKw::Mmultiscripts, 5, Place::kSub}, {&TagKw::Mmultiscripts, 6, Place::kSuper},
      {&TagKw::Msub, 0, Place::kNone},
  };
  for (const SPlaceCase& c : cases) {
    // The name is a bare pointer to 16-bit characters, so a view measures it to find the end for
    // the narrow copy.
    SCOPED_TRACE(std::string(c.tag->name, c.tag->name + std::u16string_view(c.tag->name).size()) + " " +
                 std::to_string(c.position));
    // The result is followed without a null check, so a tag added to the cases must be one that
    // the script table holds.
    EXPECT_EQ(FindScriptElement(c.tag)->PlaceAt(c.position), c.place);
  }
  EXPECT_TRUE(FindScriptElement(&TagKw::Msubsup)->IsSubSup());
  // Holding both subscripts and superscripts is not enough: mmultiscripts has them but is not
  // counted among the sub and sup elements.
  EXPECT_FALSE(FindScriptElement(&TagKw::Mmultiscripts)->IsSubSup());
  EXPECT_FALSE(FindScriptElement(&TagKw::Mover)->IsSubSup());
  EXPECT_TRUE(FindScriptElement(&TagKw::Munder)->limits);
}

TEST(ScriptElementsTest, KindsAnswerByTagAndByName) {
  using Kind = EScriptKind;
  struct SKindCase {
    const CTagKeyword* tag;
    bool any;
    bool fixed;
    bool subSup;
  };
  // The kinds nest: whatever is kSubSup is also kFixed, and whatever is kFixed is also kAny. The
  // rows show each step, from msub with all three through munder with two and mmultiscripts with
  // one to mrow with none.
  const SKindCase cases[] = {
      {&TagKw::Msub, true, true, true},         {&TagKw::Msup, true, true, true},
      {&TagKw::Msubsup, true, true, true},      {&TagKw::Munder, true, true, false},
      {&TagKw::Mover, true, true, false},       {&TagKw::Munderover, true, true, false},
      {&TagKw::Mmultiscripts, true, false, false}, {&TagKw::Mprescripts, false, false, false},
      {&TagKw::Mrow, false, false, false},      {&TagKw::Mfrac, false, false, false},
  };
  for (const SKindCase& c : cases) {
    const std::u16string_view name(c.tag->name);
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    // Each kind is paired with its expected answer, and both overloads are asked, so tag and name
    // cannot come to differ for any row.
    for (const auto& [kind, expected] : {std::pair{Kind::kAny, c.any}, std::pair{Kind::kFixed, c.fixed},
                                         std::pair{Kind::kSubSup, c.subSup}}) {
      EXPECT_EQ(IsScriptElement(c.tag, kind), expected);
      EXPECT_EQ(IsScriptElement(name, kind), expected);
    }
  }
  // The cast names the tag overload. A null tag is simply no script element, which spares callers
  // a check of their own.
  EXPECT_FALSE(IsScriptElement(static_cast<const CTagKeyword*>(nullptr)));
}

}  // namespace

// Tests of the sorted-record search and the built-in operator dictionary: the table's order and
// contents, exact look-ups, and the form fallbacks an mo relies on; and of the supplement beside
// it, with its names of two words in every spelling.

#include "mathml/dictionaries/OpDictionary.h"
#include "graphics/fonts/CharClass.h"
#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/dictionaries/OpSupplement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Show(const char16_t* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) {
    if (*text >= 0x20 && *text < 0x7F) {
      out += static_cast<char>(*text);
    } else {
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "<U+%04X>", static_cast<unsigned>(*text));
      out += buffer;
    }
  }
  return out;
}

std::vector<const COpKeyword*> Records() {
  const COpKeyword* const* table = kMathMLOpDictionary.GetTable();
  return {table, table + kMathMLOpDictionary.GetCount()};
}

// Read by a static initialiser of this file, which may run before the library's own: the table
// must be constant data, not built at start-up.
const COpKeyword* const kPlusAtStartup = kMathMLOpDictionary.Find(u"+");

// ---------------------------------------------------------------------------------------------
// FindNamedEntry over a small table of another record type.

struct SNamed {
  const char16_t* name;
  int value;
};

const SNamed kNamedRecords[] = {{u"a", 1}, {u"ab", 2}, {u"abd", 3}, {u"b", 4}, {u"m", 5},
                                {u"z", 6}, {u"\u00E9", 7}, {u"\uFFFE", 8}};
const SNamed* const kNamedTable[] = {&kNamedRecords[0], &kNamedRecords[1], &kNamedRecords[2],
                                     &kNamedRecords[3], &kNamedRecords[4], &kNamedRecords[5],
                                     &kNamedRecords[6], &kNamedRecords[7]};
constexpr int kNamedCount = 8;

class CNamedDictionary final : public TDictionary<SNamed> {
 public:
  const SNamed* const* GetTable() const override { return kNamedTable; }
  int GetCount() const override { return kNamedCount; }
};

TEST(FindNamedEntryTest, FindsEveryNameAndOnlyExactNames) {
  struct SCase {
    const char16_t* key;
    int value;  // 0: not found
  };
  const SCase cases[] = {
      {u"a", 1},       {u"ab", 2},     {u"abd", 3},    {u"b", 4},   {u"m", 5},
      {u"z", 6},       {u"\u00E9", 7}, {u"\uFFFE", 8},
      {u"abc", 0},   // between two names sharing their first units
      {u"abde", 0},  // a name is a prefix of the key
      {u"aa", 0},      {u"A", 0},      {u"0", 0},      // sorts before the first name
      {u"\uFFFF", 0},  // sorts after the last: units compare unsigned
      {u"c", 0},       {u"ma", 0},     {u"", 0},       {nullptr, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Show(c.key));
    const SNamed* found = FindNamedEntry(c.key, kNamedTable, kNamedCount);
    if (c.value == 0) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->value, c.value);
    }
    EXPECT_EQ(CNamedDictionary().Find(c.key), found);
  }
}

TEST(FindNamedEntryTest, EmptyAndOneRecordTablesAreSearchedSafely) {
  EXPECT_EQ(FindNamedEntry(u"a", kNamedTable, 0), nullptr);
  EXPECT_EQ(FindNamedEntry<SNamed>(u"a", nullptr, 0), nullptr);
  EXPECT_EQ(FindNamedEntry(u"a", kNamedTable, 1), &kNamedRecords[0]);
  EXPECT_EQ(FindNamedEntry(u"b", kNamedTable, 1), nullptr);
  EXPECT_EQ(FindNamedEntry(u"0", kNamedTable, 1), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The table.

TEST(OpDictionaryTableTest, HoldsEveryRecordOnceInCodeUnitOrder) {
  ASSERT_EQ(kMathMLOpDictionary.GetCount(), 413);
  const std::vector<const COpKeyword*> records = Records();
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_NE(records[i], nullptr) << i;
    ASSERT_NE(records[i]->name, nullptr) << i;
    ASSERT_NE(records[i]->name[0], 0) << i;
    EXPECT_LE(std::u16string_view(records[i]->name).size(), CMathMLOpDictionary::kMaxKeyLength) << i;
    if (i > 0) {
      // Strict order also rules out a repeated key.
      EXPECT_LT(std::u16string_view(records[i - 1]->name), std::u16string_view(records[i]->name))
          << Show(records[i - 1]->name) << " before " << Show(records[i]->name);
    }
    EXPECT_EQ(kMathMLOpDictionary.Find(records[i]->name), records[i]) << Show(records[i]->name);
  }
  EXPECT_EQ(std::set<const COpKeyword*>(records.begin(), records.end()).size(), records.size());
  EXPECT_EQ(kPlusAtStartup, kMathMLOpDictionary.Find(u"+"));
  ASSERT_NE(kPlusAtStartup, nullptr);
  EXPECT_EQ(kPlusAtStartup->priority, 28000u);
}

TEST(OpDictionaryTableTest, FormsAndTheirTextsAreWellMade) {
  std::map<EOpForm, int> forms;
  for (const COpKeyword* record : Records()) {
    const EOpForm form = CMathMLOpDictionary::GetForm(*record);
    const std::u16string_view text = CMathMLOpDictionary::GetText(*record);
    ++forms[form];
    EXPECT_FALSE(text.empty()) << Show(record->name);
    // The key is made of the two as every look-up makes it.
    EXPECT_EQ(CMathMLOpDictionary::MakeKey(form, text), std::u16string_view(record->name));
    // The supplement completes a few: they keep the record's key.
    const COpKeyword& found = kMathMLOpDictionary.Find(form, text);
    if (OpSupplement::Find(text) == nullptr) {
      EXPECT_EQ(&found, record) << Show(record->name);
    } else {
      EXPECT_EQ(found.name, record->name);
    }
  }
  EXPECT_EQ(forms, (std::map<EOpForm, int>{{EOpForm::kInfix, 310}, {EOpForm::kPostfix, 8}, {EOpForm::kPrefix, 95}}));
}

TEST(OpDictionaryTableTest, OnlyTheContourIntegralsScaleBy85) {
  const std::set<std::u16string> contour = {
      u"_pre_\u222E", u"_pre_\u2232", u"_pre_\u2233", u"_pre_\u2A10", u"_pre_\u2A12",
      u"_pre_\u2A13", u"_pre_\u2A14", u"_pre_\u2A15", u"_pre_\u2A16"};
  std::set<std::u16string> found;
  for (const COpKeyword* record : Records()) {
    if (record->scaleRatioPct == 85) {
      found.insert(record->name);
      EXPECT_EQ(record->flags, 0x419) << Show(record->name);
      EXPECT_EQ(record->priority, 31000u) << Show(record->name);
    } else {
      EXPECT_EQ(record->scaleRatioPct, 70u) << Show(record->name);
    }
  }
  EXPECT_EQ(found, contour);
}

TEST(OpDictionaryTableTest, UnassignedBitsSitOnTheirFewRecordsAndNoRecordStretchesInLevels) {
  const std::set<std::u16string> bit100 = {u"<", u">", u"\u2208", u"\u220B", u"\u2214", u"\u22C9",
                                           u"\u22CA"};
  const std::set<std::u16string> bit200 = {u"_pre_\u2207\u22C5", u"_pre_\u2207\u00D7",
                                           u"_pre_\uED10", u"_pre_\uED16"};
  std::set<std::u16string> found100;
  std::set<std::u16string> found200;
  for (const COpKeyword* record : Records()) {
    if (record->flags & 0x100) found100.insert(record->name);
    if (record->flags & 0x200) found200.insert(record->name);
    EXPECT_FALSE(record->StretchesInLevels()) << Show(record->name);
    EXPECT_EQ(record->flags & ~0x3FFF, 0) << Show(record->name);
  }
  EXPECT_EQ(found100, bit100);
  EXPECT_EQ(found200, bit200);
}

TEST(OpDictionaryTableTest, EveryFencePairHasBothEnds) {
  std::map<uint32_t, int> opening;
  std::map<uint32_t, int> closing;
  for (const COpKeyword* record : Records()) {
    const bool open = record->flags & COpKeyword::kOpeningFence;
    const bool close = record->flags & COpKeyword::kClosingFence;
    if (open && !close) ++opening[record->fencePair];
    if (close && !open) ++closing[record->fencePair];
    if (open || close) {
      EXPECT_NE(record->fencePair, 0u) << Show(record->name);
    }
  }
  EXPECT_EQ(opening, closing);
  EXPECT_EQ(opening.size(), 8u);
}

// ---------------------------------------------------------------------------------------------
// Records and look-ups.

TEST(OpDictionaryRecordTest, KnownOperatorsCarryTheirProperties) {
  struct SCase {
    const char16_t* key;
    uint16_t flags;
    uint32_t priority;
    uint32_t pair;
    uint32_t scale;
  };
  const SCase cases[] = {
      {u"+", 0, 28000, 0, 70},
      {u"_pre_+", 0, 47000, 0, 70},
      {u"(", 0x52, 0, 1, 70},
      {u")", 0x92, 0, 1, 70},
      {u"|", 0xD2, 0, 10, 70},
      {u"\u2016", 0xD2, 0, 11, 70},
      {u"_pre_\u2211", 0x9, 29000, 0, 70},
      {u"_pre_\u222E", 0x419, 31000, 0, 85},
      {u"_pre_\u2295", 0x9, 30000, 0, 70},
      {u"\u2295", 0x0, 30000, 0, 70},
      {u"_pre_\u2299", 0x9, 35000, 0, 70},
      {u"\u00AF", 0x24, 68000, 0, 70},
      {u"_pre_lim", 0x8, 28800, 0, 70},
      {u"_pre_max", 0x8, 64500, 0, 70},
      {u"_pre_sin", 0, 64500, 0, 70},
      {u"_pre_\u22C3", 0x19, 0, 0, 70},
      {u"_pre_\u2A01", 0x19, 0, 0, 70},
      {u"_pre_\u2207\u22C5", 0x200, 53500, 0, 70},
      {u"\u27F6", 0x4, 27000, 1, 70},
      {u"_post_!", COpKeyword::kSetsTight, 61000, 0, 70},
      {u"\u2061", 0, 65000, 0, 70},
      {u"\uFE38", 0x24, 68000, 0, 70},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Show(c.key));
    const COpKeyword* record = kMathMLOpDictionary.Find(c.key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->flags, c.flags);
    EXPECT_EQ(record->priority, c.priority);
    EXPECT_EQ(record->fencePair, c.pair);
    EXPECT_EQ(record->scaleRatioPct, c.scale);
  }
}

TEST(OpDictionaryRecordTest, FindMatchesWholeKeysExactly) {
  const char16_t* misses[] = {u"lim",   u"Lim",     u"_pre_Lim", u"+ ",    u" +",      u"_pre_",
                              u"_post_", u"\uFFFF", u"sin",      u"_pre_s", u"_pre_sinx", u""};
  for (const char16_t* key : misses) EXPECT_EQ(kMathMLOpDictionary.Find(key), nullptr) << Show(key);
  EXPECT_NE(kMathMLOpDictionary.Find(u"_pre_sin"), nullptr);
  EXPECT_NE(kMathMLOpDictionary.Find(u"_pre_sinh"), nullptr);
}

TEST(OpDictionaryRecordTest, PropertiesFollowFromTheFlags) {
  struct SCase {
    const char16_t* key;
    bool largeOp, stretchy, movableLimits, symmetric, accent, fence, scaling;
  };
  const SCase cases[] = {
      {u"\u00AF", false, true, false, false, true, false, false},       // horizontal stretch only
      {u"\u2191", false, true, false, false, false, false, false},      // vertical stretch only
      {u")", false, true, false, true, false, true, false},             // closing fence only
      {u"\u231C", false, false, false, false, false, true, false},      // opening fence only
      {u"_pre_\u2211", true, false, true, false, false, false, false},  //
      {u"_pre_\u222E", true, false, true, true, false, false, true},    //
      {u"+", false, false, false, false, false, false, false},          //
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Show(c.key));
    const COpKeyword* record = kMathMLOpDictionary.Find(c.key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->IsLargeOp(), c.largeOp);
    EXPECT_EQ(record->IsStretchy(), c.stretchy);
    EXPECT_EQ(record->HasMovableLimits(), c.movableLimits);
    EXPECT_EQ(record->IsSymmetric(), c.symmetric);
    EXPECT_EQ(record->IsAccent(), c.accent);
    EXPECT_EQ(record->IsFence(), c.fence);
    EXPECT_EQ(record->StretchesByScaling(), c.scaling);
  }
}

TEST(OpDictionaryRecordTest, TheDefaultRecordIsSymmetricOnlyAndOutsideTheTable) {
  const COpKeyword& record = CMathMLOpDictionary::GetDefaultRecord();
  EXPECT_EQ(std::u16string_view(record.name), std::u16string_view(u"\uFFFF"));
  EXPECT_EQ(record.flags, COpKeyword::kSymmetric);
  EXPECT_TRUE(record.IsSymmetric());
  EXPECT_FALSE(record.IsStretchy());
  EXPECT_FALSE(record.IsFence());
  EXPECT_FALSE(record.IsLargeOp());
  EXPECT_FALSE(record.IsAccent());
  EXPECT_FALSE(record.StretchesByScaling());  // stretches by segments
  EXPECT_EQ(record.priority, 0u);
  EXPECT_EQ(record.fencePair, 0u);
  EXPECT_EQ(record.scaleRatioPct, 70u);
  for (const COpKeyword* entry : Records()) EXPECT_NE(entry, &record);
}

TEST(OpDictionaryLookupTest, FallsBackToInfixThenPostfixThenPrefixThenTheDefault) {
  struct SCase {
    EOpForm form;
    const char16_t* text;
    const char16_t* found;  // key of the record expected; null: the default record
  };
  constexpr EOpForm pre = EOpForm::kPrefix, in = EOpForm::kInfix, post = EOpForm::kPostfix;
  const SCase cases[] = {
      {in, u"+", u"+"},
      {pre, u"+", u"_pre_+"},           // an exact match wins over the infix record
      {in, u"'", u"'"},                 // the infix record exists, the postfix one is not needed
      {post, u"'", u"_post_'"},         //
      {pre, u"(", u"("},                // form missing: the infix record
      {post, u")", u")"},               //
      {post, u"+", u"+"},               //
      {in, u"lim", u"_pre_lim"},        // neither infix nor postfix: the prefix record
      {post, u"lim", u"_pre_lim"},      //
      {in, u"\u2211", u"_pre_\u2211"},  //
      {in, u"!", u"_post_!"},           // no infix record: the postfix one
      {pre, u"!", u"_post_!"},          //
      {pre, u"\u266D", u"_post_\u266D"},  //
      {pre, u"\u2032", u"\u2032"},       // the infix record comes before the postfix one
      {post, u".", u"_post_."},         // a full stop at the end has a record of its own
      {in, u".", u"."},                 // a point between numbers, the infix one
      {in, u"\u226A\u0338", u"\u226A"},  // a negation without a record of its own: what it negates
      {in, u"qqq", nullptr},            //
      {pre, u"qqq", nullptr},           //
      {in, u"", nullptr},               //
      {in, u"_pre_", nullptr},          // a prefix alone is a text, not a form
      {pre, u"_post_", nullptr},        //
      {in, u"\uFFFF", nullptr},         // the default record's own key is not in the table
      {in, u"a very long text that no key of the table is as long as", nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Show(c.text));
    const COpKeyword& record = kMathMLOpDictionary.Find(c.form, c.text);
    if (c.found == nullptr) {
      EXPECT_EQ(&record, &CMathMLOpDictionary::GetDefaultRecord());
    } else {
      EXPECT_EQ(&record, kMathMLOpDictionary.Find(c.found)) << Show(record.name);
    }
  }
  EXPECT_EQ(kMathMLOpDictionary.Find(EOpForm::kInfix, u"lim").priority, 28800u);
  EXPECT_TRUE(kMathMLOpDictionary.Find(EOpForm::kInfix, u"qqq").IsSymmetric());
  EXPECT_FALSE(kMathMLOpDictionary.Find(EOpForm::kInfix, u"qqq").StretchesByScaling());
}

// ---------------------------------------------------------------------------------------------
// The supplement beside the records.

TEST(OpSupplementTest, NamesOfTwoWordsAreFoundInEverySpelling) {
  const struct {
    std::u16string text;
    const char16_t* name;  // null: none
  } cases[] = {
      {u"limsup", u"limsup"},       {u"lim sup", u"limsup"},        {u"lim\u00A0inf", u"liminf"},
      {u"inj\u2006lim", u"injlim"}, {u"proj\u202Flim", u"projlim"}, {u"lim\u205Fsup", u"limsup"},
      {u"lim  sup", nullptr},       {u"li msup", nullptr},          {u"lim\u2212sup", nullptr},
      {u"limsu", nullptr},          {u"", nullptr},                 {u"lim", nullptr},
      // Any blank of the character sets parts the words; what shows nothing or is no blank does
      // not.
      {u"lim\u3000sup", u"limsup"}, {u"lim\u1680inf", u"liminf"},  {u"lim\u200Bsup", nullptr},
      {u"lim\u2061sup", nullptr},   {u"lim\u2062inf", nullptr},    {u"lim\tsup", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const SOpSupplementRecord* record = OpSupplement::Find(c.text);
    if (c.name == nullptr) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, c.name);
    EXPECT_NE(record->split, 0);
    EXPECT_TRUE(record->flags & COpKeyword::kMovableLimits);
  }
}

TEST(OpSupplementTest, TheLookUpAnswersWithTheRecordsItCompletes) {
  for (const SOpSupplementRecord& extra : OpSupplement::GetRecords()) {
    const std::u16string name(extra.name);
    SCOPED_TRACE(Show(name.c_str()));
    ASSERT_EQ(OpSupplement::Find(extra.name), &extra);
    // The record keeps the supplement's form; every other form without a built-in record of its
    // own has it too, and a name of two words is found in its other spelling.
    const COpKeyword& record = kMathMLOpDictionary.Find(extra.form, extra.name);
    EXPECT_EQ(CMathMLOpDictionary::GetForm(record), extra.form);
    EXPECT_EQ(CMathMLOpDictionary::GetText(record), extra.name);
    for (EOpForm form : {EOpForm::kPrefix, EOpForm::kInfix, EOpForm::kPostfix}) {
      const COpKeyword* own = kMathMLOpDictionary.Find(CMathMLOpDictionary::MakeKey(form, extra.name).c_str());
      const COpKeyword& found = kMathMLOpDictionary.Find(form, extra.name);
      EXPECT_EQ(&found, form == extra.form || own == nullptr ? &record : own);
    }
    if (extra.split != 0) {
      const std::u16string spaced = name.substr(0, extra.split) + u" " + name.substr(extra.split);
      EXPECT_EQ(&kMathMLOpDictionary.Find(extra.form, spaced), &record);
    }
    EXPECT_EQ(record.flags & extra.flags, extra.flags);
    // The built-in record keeps its own properties; a text without one has only the
    // supplement's, not the default record's symmetry.
    const COpKeyword* builtIn = nullptr;
    for (EOpForm form : {EOpForm::kPrefix, EOpForm::kInfix, EOpForm::kPostfix}) {
      if (const COpKeyword* found = kMathMLOpDictionary.Find(CMathMLOpDictionary::MakeKey(form, extra.name).c_str())) {
        EXPECT_TRUE(builtIn == nullptr) << "one built-in record at most";
        builtIn = found;
      }
    }
    if (builtIn != nullptr) {
      // A name of two words may be there for its spelling with a space alone.
      if (extra.split == 0) {
        EXPECT_NE(builtIn->flags & extra.flags, extra.flags) << "the supplement adds something";
      }
      EXPECT_EQ(record.flags, builtIn->flags | extra.flags);
      EXPECT_EQ(record.priority, builtIn->priority);
      if (CMathMLOpDictionary::GetForm(*builtIn) == extra.form) {
        EXPECT_EQ(std::u16string_view(record.name), std::u16string_view(builtIn->name));
      }
    } else {
      EXPECT_EQ(record.flags, extra.flags);
      EXPECT_EQ(record.priority, 0u);
    }
  }
  EXPECT_EQ(OpSupplement::Find(u"+"), nullptr);
  EXPECT_EQ(OpSupplement::Find(u"sin"), nullptr);
  EXPECT_TRUE(kMathMLOpDictionary.Find(EOpForm::kInfix, u"\u23B4").flags & COpKeyword::kStretchyHorizontal);
  EXPECT_FALSE(kMathMLOpDictionary.Find(EOpForm::kInfix, u"\u23B4").IsSymmetric());
  EXPECT_TRUE(kMathMLOpDictionary.Find(EOpForm::kPrefix, u"det").HasMovableLimits());
  // A name before its operand is a prefix operator in whichever form it is asked.
  EXPECT_EQ(CMathMLOpDictionary::GetForm(kMathMLOpDictionary.Find(EOpForm::kInfix, u"det")), EOpForm::kPrefix);
  EXPECT_EQ(CMathMLOpDictionary::GetForm(kMathMLOpDictionary.Find(EOpForm::kInfix, u"\u23B4")), EOpForm::kInfix);
}

// TeX's classes of the characters: a comma and a semicolon are punctuation, a slash, a nabla
// and a factorial sign ordinary symbols set tight; a bar is a fence or a relation by its place.
TEST(OpDictionarySpacingTest, TheClassFollowsTheRecordTheStopAndTheBarsPlace) {
  using Place = EBarPlace;
  struct SCase {
    EOpForm form;
    const char16_t* text;
    int32_t drawn;
    bool beginsOperand;
    bool stop;
    Place bar;
    int32_t spaced;
  };
  const SCase cases[] = {
      {EOpForm::kInfix, u",", Ulvo::kTokenPunct, false, false, Place::kOwn, Ulvo::kTokenPunct},
      {EOpForm::kInfix, u";", Ulvo::kTokenVar, false, false, Place::kOwn, Ulvo::kTokenPunct},
      {EOpForm::kPostfix, u"?", Ulvo::kTokenVar, false, false, Place::kOwn, Ulvo::kTokenPunct},
      {EOpForm::kPostfix, u".", Ulvo::kTokenVar, false, true, Place::kOwn, Ulvo::kTokenPunct},
      {EOpForm::kInfix, u".", Ulvo::kTokenVar, false, false, Place::kOwn, Ulvo::kTokenInner},
      {EOpForm::kInfix, u"/", Ulvo::kTokenVar, false, false, Place::kOwn, Ulvo::kTokenVar},
      {EOpForm::kPrefix, u"\u2207", Ulvo::kTokenVar, false, false, Place::kOwn, Ulvo::kTokenVar},
      {EOpForm::kPostfix, u"!", Ulvo::kTokenVar, false, false, Place::kOwn, Ulvo::kTokenVar},
      {EOpForm::kInfix, u"#", Ulvo::kTokenVar, false, false, Place::kOwn, Ulvo::kTokenInner},
      {EOpForm::kPrefix, u"\u2212", Ulvo::kTokenBinop, true, false, Place::kOwn, Ulvo::kTokenNum},
      {EOpForm::kInfix, u"\u2212", Ulvo::kTokenBinop, false, false, Place::kOwn, Ulvo::kTokenBinop},
      {EOpForm::kPrefix, u"|", Ulvo::kTokenRelop, false, false, Place::kOpening, Ulvo::kTokenOpen},
      {EOpForm::kPostfix, u"|", Ulvo::kTokenRelop, false, false, Place::kClosing, Ulvo::kTokenClose},
      {EOpForm::kInfix, u"|", Ulvo::kTokenRelop, false, false, Place::kInfix, Ulvo::kTokenOper},
      {EOpForm::kInfix, u"|", Ulvo::kTokenRelop, false, false, Place::kOrdinary, Ulvo::kTokenVar},
      {EOpForm::kInfix, u"|", Ulvo::kTokenRelop, false, false, Place::kOwn, Ulvo::kTokenRelop},
      // The place of a bar comes before a stop's and a sign's.
      {EOpForm::kInfix, u"|", Ulvo::kTokenBinop, true, true, Place::kClosing, Ulvo::kTokenClose},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Show(c.text));
    const COpKeyword& record = kMathMLOpDictionary.Find(c.form, c.text);
    EXPECT_EQ(CMathMLOpDictionary::GetSpacingClass(record, c.text, c.drawn, c.beginsOperand, c.stop, c.bar), c.spaced);
  }
  EXPECT_EQ(CMathMLOpDictionary::GetBarSpacingClass(Place::kOwn), Ulvo::kTokenNone);
}

}  // namespace

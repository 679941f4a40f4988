// Tests of the tag dictionary: the table's order and contents, exact look-ups, the attribute
// walk's lists and order, and which keyword object a tag accepts under a name.

#include "mathml/dictionaries/TagDictionary.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Ulvo;

// Checks a constant dictionary of tag records against expected tables: its size and order, look-up
// by exact name, the flags, child counts and precedence of records, and the attribute keywords a
// tag accepts. Rules for the whole table walk it through TagRecords(), while single tags are
// fetched by name with Tag() or taken from TagKw. Accepted() gathers a tag's keywords in walk
// order, and its lists serve to check counts, order and the answers of FindAttribute(). Records
// and keywords are compared by address, because several keyword objects share a name such as
// "width" and only the object tells which is meant. Narrow() serves the failure messages and keeps
// ASCII text intact.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A reference cannot be null, so an unknown name is reported as a failure and the placeholder
// record stands in. The test then runs on and may report further mismatches that stem from the
// missing tag.
const CTagKeyword& Tag(const char16_t* name) {
  const CTagKeyword* tag = kMathMLTagDictionary.Find(name);
  if (tag == nullptr) {
    ADD_FAILURE() << "no tag " << Narrow(name);
    return TagKw::Placeholder;
  }
  return *tag;
}

// Copies the table's pointers, not the records, so an element can be compared with the address of
// a TagKw object.
std::vector<const CTagKeyword*> TagRecords() {
  const CTagKeyword* const* table = kMathMLTagDictionary.GetTable();
  return {table, table + kMathMLTagDictionary.GetCount()};
}

// Returning false from Visit() ends the walk. The keyword that brings the count to the limit is
// still recorded: with a limit of 3 the answers are true, true, false and `seen` holds three
// entries. The default limit is never reached, so the walk runs to its end.
class CCollector final : public CTagKeyword::CAttributeVisitor {
 public:
  explicit CCollector(size_t stopAfter = SIZE_MAX) : m_stopAfter(stopAfter) {}
  bool Visit(const CTagKeyword&, const CAttrKeyword& keyword) override {
    seen.push_back(&keyword);
    return seen.size() < m_stopAfter;
  }
  std::vector<const CAttrKeyword*> seen;

 private:
  size_t m_stopAfter;
};

// VisitAttributes() answers true only when no visit stopped it, so the expectation confirms that
// the list is complete. A keyword found in two of the tag's lists appears twice.
std::vector<const CAttrKeyword*> Accepted(const CTagKeyword& tag) {
  CCollector collector;
  EXPECT_TRUE(tag.VisitAttributes(collector));
  return collector.seen;
}

// Read by a static initialiser of this file, which may run before the library's own: the table
// must be constant data.
const CTagKeyword* const kMrowAtStartup = kMathMLTagDictionary.Find(u"mrow");

// ---------------------------------------------------------------------------------------------
// The table.

TEST(TagDictionaryTest, HoldsTheRecordsInCodeUnitOrderFromAbsToXor) {
  std::vector<const CTagKeyword*> records = TagRecords();
  // Asserted, not merely expected, because front() and back() below are undefined on an empty
  // vector.
  ASSERT_EQ(records.size(), 196u);
  EXPECT_EQ(records.front(), &TagKw::Abs);
  EXPECT_EQ(std::u16string_view(records.front()->name), u"abs");
  EXPECT_EQ(std::u16string_view(records.back()->name), u"xor");
  // The string views make this a comparison of code units; comparing the bare name pointers would
  // compare addresses.
  for (size_t i = 1; i < records.size(); ++i) {
    // Strictly ascending also means no name twice.
    EXPECT_LT(std::u16string_view(records[i - 1]->name), std::u16string_view(records[i]->name))
        << Narrow(records[i]->name);
  }
  for (const CTagKeyword* record : records) {
    SCOPED_TRACE(Narrow(record->name));
    // Each record must be found under its own name and be the very same object, which covers the
    // first and last entries as well as the middle.
    EXPECT_EQ(kMathMLTagDictionary.Find(record->name), record);
  }
  // The pointer was fetched during static initialisation. Had the table been filled by code that
  // ran later, it could be null here.
  EXPECT_EQ(kMrowAtStartup, &TagKw::Mrow);
}

// Part of a name is not enough in either direction: "mro" does not find "mrow", and "annotation"
// and "annotation-xml" each find their own record. A namespace prefix is not stripped, and null is
// answered with null just as empty text is.
TEST(TagDictionaryTest, FindsOnlyTheExactLowerCaseName) {
  struct SCase {
    const char16_t* name;
    const CTagKeyword* found;
  };
  const SCase cases[] = {
      {u"mrow", &TagKw::Mrow},
      {u"annotation", &TagKw::Annotation},
      {u"annotation-xml", &TagKw::AnnotationXml},
      {u"MROW", nullptr},
      {u"m:mrow", nullptr},
      {u"mrow ", nullptr},
      {u"mro", nullptr},
      {u"aaa", nullptr},  // before the first name
      {u"zzz", nullptr},  // after the last
      {u"placeholder", nullptr},
      {u"", nullptr},
      {nullptr, nullptr},
  };
  for (const SCase& c : cases) {
    // Narrow() takes a string view, which must not be built from a null pointer.
    SCOPED_TRACE(c.name ? Narrow(c.name) : "(null)");
    EXPECT_EQ(kMathMLTagDictionary.Find(c.name), c.found);
  }
}

// The two counts add up to the 196 records of the table, so a new tag changes one of them as well
// as the total.
TEST(TagDictionaryTest, SeparatesFortyOnePresentationAndOneHundredFiftyFiveContentTags) {
  int presentation = 0;
  int content = 0;
  for (const CTagKeyword* record : TagRecords()) {
    (record->IsContent() ? content : presentation) += 1;
  }
  EXPECT_EQ(presentation, 41);
  EXPECT_EQ(content, 155);
}

// The flags are compared as a whole, so one bit too many fails just like one missing. They combine
// freely: 0x3 of "mspace" is 0x1 of "mo" with 0x2 of "none", and 0x5 of "csymbol" is 0x1 with 0x4
// of "apply". maxChildren is signed because -1 marks tags without an upper limit, such as "mrow".
TEST(TagDictionaryTest, RecordsCarryTheirClassBitsChildCountsAndPrecedence) {
  struct SCase {
    const char16_t* name;
    uint32_t flags;
    uint32_t minChildren;
    int32_t maxChildren;
    uint32_t precedence;
  };
  const SCase cases[] = {
      {u"mrow", 0, 0, -1, 0},          {u"maction", 0, 1, -1, 0},
      {u"mfrac", 0, 2, 2, 0},          {u"munderover", 0, 3, 3, 0},
      {u"mo", 0x1, 0, 0, 0},           {u"none", 0x2, 0, 0, 0},
      {u"mspace", 0x3, 0, 0, 0},       {u"mtd", 0x4000, 0, 1, 0},
      {u"merror", 0x4000, 1, 1, 0},    {u"mstyle", 0x14000, 0, 1, 0},
      {u"math", 0x14000, 1, 1, 0},     {u"apply", 0x4, 0, -1, 0},
      {u"reln", 0x4, 0, -1, 2},        {u"declare", 0x4, 0, 1, 0},
      {u"uplimit", 0x4, 0, 1, 8192},   {u"csymbol", 0x5, 0, 0, 0},
      {u"ci", 0x5, 0, 1, 0},           {u"pi", 0x6, 0, 0, 0},
      {u"int", 0x6, 0, 0, 31000},      {u"not", 0xe, 0, 0, 23000},
      {u"transpose", 0x16, 0, 0, 70500}, {u"power", 0x26, 0, 0, 64500},
      {u"sdev", 0x86, 0, 0, 54000},    {u"times", 0x106, 0, 0, 39000},
      {u"floor", 0x406, 0, 0, 0},      {u"arccoth", 0x80e, 0, 0, 64500},
      {u"limit", 0x1006, 0, 0, 2},     {u"rem", 0x8026, 0, 0, 38000},
      {u"neq", 0x8046, 0, 0, 25995},   {u"compose", 0x8106, 0, 0, 70000},
      {u"lt", 0x8206, 0, 0, 25970},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    const CTagKeyword& tag = Tag(c.name);
    EXPECT_EQ(tag.flags, c.flags);
    EXPECT_EQ(tag.minChildren, c.minChildren);
    EXPECT_EQ(tag.maxChildren, c.maxChildren);
    EXPECT_EQ(tag.precedence, c.precedence);
  }
}

// The two dictionaries hold these numbers separately, so a change to one has to be made in the
// other. With the table above, "times" ties the infix priority of the multiplication sign to 39000
// and "lt" that of "<" to 25970.
TEST(TagDictionaryTest, ContentPrecedencesMatchTheOperatorPriorities) {
  struct SCase {
    const char16_t* tag;
    const char16_t* op;
  };
  const SCase cases[] = {{u"plus", u"+"}, {u"times", u"\u00D7"}, {u"eq", u"="}, {u"gt", u">"}, {u"lt", u"<"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.tag));
    // The infix form is asked for because these content tags stand for operators written between
    // their operands.
    EXPECT_EQ(Tag(c.tag).precedence, kMathMLOpDictionary.Find(EOpForm::kInfix, c.op).priority);
  }
}

TEST(TagDictionaryTest, PlaceholderStandsOutsideTheTable) {
  EXPECT_EQ(std::u16string_view(TagKw::Placeholder.name), u"placeholder");
  EXPECT_EQ(TagKw::Placeholder.flags, 0u);
  EXPECT_EQ(TagKw::Placeholder.precedence, 0u);
  // Compared by address; that its name cannot be looked up either is checked with the exact names
  // above.
  for (const CTagKeyword* record : TagRecords()) EXPECT_NE(record, &TagKw::Placeholder);
  // Only the common list.
  EXPECT_EQ(Accepted(TagKw::Placeholder).size(), 8u);
}

// ---------------------------------------------------------------------------------------------
// Attribute lists.

TEST(TagAttributeTest, WalksCommonTokenContentPresentationThenOwnLists) {
  struct SCase {
    const char16_t* tag;
    size_t count;
  };
  const SCase cases[] = {
      {u"mrow", 8 + 1},         // common, own "dir"
      {u"mi", 8 + 9},           // common, token
      {u"mo", 8 + 9 + 29},      // common, token, own
      {u"ci", 8 + 4 + 1},       // common, content (not token), own "type"
      {u"csymbol", 8 + 4},      // common, content
      {u"declare", 8 + 4 + 4},  // common, content, own
      {u"mstyle", 8 + 88 + 14}, // common, presentation, own
      {u"math", 8 + 88 + 12},
      {u"mfrac", 8 + 4},
      {u"mglyph", 8 + 9 + 7},   // "fontfamily" twice: token and own list
      {u"mtable", 8 + 19},
      {u"msqrt", 8},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.tag));
    EXPECT_EQ(Accepted(Tag(c.tag)).size(), c.count);
  }

  // The whole sequence is compared, which fixes the order inside the common list and puts the
  // tag's own "dir" after it.
  const std::vector<const CAttrKeyword*> mrow = Accepted(TagKw::Mrow);
  const std::vector<const CAttrKeyword*> expectedMrow = {
      &AttrKw::Mathbackground, &AttrKw::Mathcolor, &AttrKw::Href, &AttrKw::Style, &AttrKw::Other,
      &AttrKw::Id, &AttrKw::Xref, &AttrKw::Class, &AttrKw::Dir};
  EXPECT_EQ(mrow, expectedMrow);

  const std::vector<const CAttrKeyword*> ci = Accepted(TagKw::Ci);
  // The size is asserted first so that the indexes below exist. Common entries take 0 to 7,
  // content entries 8 to 11, and the own "type" is 12.
  ASSERT_EQ(ci.size(), 13u);
  EXPECT_EQ(ci[8], &AttrKw::Cd);
  EXPECT_EQ(ci[11], &AttrKw::DefinitionURL);
  EXPECT_EQ(ci[12], &AttrKw::TypeCi);

  const std::vector<const CAttrKeyword*> mstyle = Accepted(TagKw::Mstyle);
  // Common entries take 0 to 7, the 88 presentation entries 8 to 95 and the 14 own entries 96 to
  // 109. The four indexes below are the first and last of the two later lists, so a shifted
  // boundary shows up.
  ASSERT_EQ(mstyle.size(), 110u);
  EXPECT_EQ(mstyle[8], &AttrKw::Accent);
  EXPECT_EQ(mstyle[95], &AttrKw::QxiUseprecomposed);
  EXPECT_EQ(mstyle[96], &AttrKw::Background);
  EXPECT_EQ(mstyle[109], &AttrKw::QxiScriptsatsameheight);
}

TEST(TagAttributeTest, ThirtyEightTagsHaveOwnLists) {
  int withOwn = 0;
  // A null pointer means the tag has no list of its own; it still accepts the shared lists.
  for (const CTagKeyword* record : TagRecords()) withOwn += record->attributes != nullptr ? 1 : 0;
  EXPECT_EQ(withOwn, 38);
}

// The walk must answer false when stopped, whichever list it is in.
TEST(TagAttributeTest, StopsWhenTheVisitorSaysSo) {
  CCollector collector(3);
  EXPECT_FALSE(TagKw::Mstyle.VisitAttributes(collector));
  EXPECT_EQ(collector.seen.size(), 3u);
  // Stopping on the last entry of a list ends the whole walk.
  CCollector atListEnd(8);
  // "mrow" has eight common entries and then "dir". If the stop ended only the current list, "dir"
  // would be visited as a ninth.
  EXPECT_FALSE(TagKw::Mrow.VisitAttributes(atListEnd));
  EXPECT_EQ(atListEnd.seen.size(), 8u);
}

// One name leads to different objects by tag: "width" has separate ones for "mspace", "mpadded"
// and "mtable", while "mglyph" and "mstyle" share that of "mspace". Conversely, "occurrence" and
// "occurrance" lead to one object. Names must match exactly, so another case or a trailing space
// finds nothing, and neither does null.
TEST(TagAttributeTest, FindsTheKeywordObjectMeantForTheTag) {
  struct SCase {
    const char16_t* tag;
    const char16_t* attribute;
    const CAttrKeyword* found;
  };
  const SCase cases[] = {
      {u"mspace", u"width", &AttrKw::WidthMspace},
      {u"mpadded", u"width", &AttrKw::WidthMpadded},
      {u"mtable", u"width", &AttrKw::WidthMtable},
      {u"mglyph", u"width", &AttrKw::WidthMspace},
      {u"mstyle", u"width", &AttrKw::WidthMspace},
      {u"mo", u"lspace", &AttrKw::LspaceMo},
      {u"mpadded", u"lspace", &AttrKw::LspaceMpadded},
      {u"mpadded", u"depth", &AttrKw::DepthMpadded},
      {u"ci", u"type", &AttrKw::TypeCi},
      {u"cn", u"type", &AttrKw::TypeCn},
      {u"declare", u"type", &AttrKw::TypeDeclare},
      {u"set", u"type", &AttrKw::TypeSet},
      {u"tendsto", u"type", &AttrKw::TypeTendsto},
      {u"maligngroup", u"groupalign", &AttrKw::GroupalignMaligngroup},
      {u"mtd", u"groupalign", &AttrKw::GroupalignMtd},
      {u"mtr", u"groupalign", &AttrKw::GroupalignMtable},
      {u"mstyle", u"groupalign", &AttrKw::GroupalignMtable},
      {u"declare", u"occurrence", &AttrKw::Occurrence},
      {u"declare", u"occurrance", &AttrKw::Occurrence},
      {u"mi", u"mathvariant", &AttrKw::Mathvariant},
      {u"ci", u"mathvariant", nullptr},
      {u"mstyle", u"qxi:useprecomposed", &AttrKw::QxiUseprecomposed},
      {u"math", u"scriptlevel", &AttrKw::Scriptlevel},
      {u"mstyle", u"displaystyle", &AttrKw::Displaystyle},
      {u"mrow", u"dir", &AttrKw::Dir},
      {u"mmultiscripts", u"subscriptshift", &AttrKw::Subscriptshift},
      {u"mmultiscripts", u"superscriptshift", &AttrKw::Superscriptshift},
      {u"mrow", u"mathvariant", nullptr},
      {u"mglyph", u"fontfamily", &AttrKw::Fontfamily},
      {u"mi", u"mathcolor", &AttrKw::Mathcolor},
      {u"mi", u"MathColor", nullptr},
      {u"mi", u"mathcolor ", nullptr},
      {u"mi", u"", nullptr},
      {u"mi", nullptr, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.tag) + " " + (c.attribute ? Narrow(c.attribute) : "(null)"));
    EXPECT_EQ(Tag(c.tag).FindAttribute(c.attribute), c.found);
  }
}

// Both routes are checked because they answer different questions: FindAttribute() would notice
// any keyword object bearing the name, HasAttribute() only that particular object.
TEST(TagAttributeTest, NoTagAcceptsTheProgramsOwnKeywords) {
  const char16_t* const names[] = {u"fontcolor", u"error", u"name", u"qxi:scriptsizemultiplier1",
                                   u"qxi:scriptsizemultiplier2"};
  for (const CTagKeyword* record : TagRecords()) {
    for (const char16_t* name : names) {
      EXPECT_EQ(record->FindAttribute(name), nullptr) << Narrow(record->name) << " " << Narrow(name);
    }
    EXPECT_FALSE(record->HasAttribute(&AttrKw::Fontcolor));
    EXPECT_FALSE(record->HasAttribute(&AttrKw::Error));
  }
}

// FindAttribute() is given a name alone, so with two objects under one name it could return only
// one of them and the other would be out of reach. The same object listed twice is harmless, as
// with "fontfamily" on "mglyph".
TEST(TagAttributeTest, NoTagAcceptsTwoKeywordObjectsOfOneName) {
  for (const CTagKeyword* record : TagRecords()) {
    std::map<std::u16string, const CAttrKeyword*> byName;
    for (const CAttrKeyword* keyword : Accepted(*record)) {
      // Both names go into one map, so an alternate name that clashes with another keyword's main
      // name is noticed too. A keyword without an alternate name gives null.
      for (const char16_t* name : {keyword->GetName(), keyword->GetAlternateName()}) {
        if (name == nullptr) continue;
        // emplace() keeps an existing entry and returns it, so on a repeated name `it` still
        // points at the first keyword, ready to be compared with this one.
        auto [it, inserted] = byName.emplace(name, keyword);
        EXPECT_TRUE(inserted || it->second == keyword) << Narrow(record->name) << " " << Narrow(name);
      }
    }
    // Every accepted keyword is found again under its name.
    for (const auto& [name, keyword] : byName) {
      EXPECT_EQ(record->FindAttribute(name.c_str()), keyword) << Narrow(record->name) << " " << Narrow(name);
    }
  }
}

// Having an attribute of the same name is not enough: "mo" and "mpadded" both know "lspace" but
// through different objects, and each refuses the other's. "mstyle" takes the one of "mo", and
// null is never accepted.
TEST(TagAttributeTest, HasAttributeComparesKeywordObjects) {
  EXPECT_TRUE(TagKw::Mo.HasAttribute(&AttrKw::LspaceMo));
  EXPECT_FALSE(TagKw::Mo.HasAttribute(&AttrKw::LspaceMpadded));
  EXPECT_TRUE(TagKw::Mpadded.HasAttribute(&AttrKw::LspaceMpadded));
  EXPECT_FALSE(TagKw::Mpadded.HasAttribute(&AttrKw::LspaceMo));
  EXPECT_TRUE(TagKw::Mstyle.HasAttribute(&AttrKw::LspaceMo));
  EXPECT_FALSE(TagKw::Mrow.HasAttribute(nullptr));
}

// "ci" is a token and content at once, with flags 0x5, and so does not count as a presentation
// token. A caller that means both sorts of token has to ask IsToken().
TEST(TagAttributeTest, ClassQueriesFollowTheBits) {
  EXPECT_TRUE(TagKw::Mi.IsPresentationToken());
  EXPECT_TRUE(TagKw::Ci.IsToken());
  EXPECT_FALSE(TagKw::Ci.IsPresentationToken());
  EXPECT_TRUE(TagKw::Ci.IsContent());
  EXPECT_TRUE(TagKw::Mspace.IsEmpty());
  EXPECT_TRUE(TagKw::Math.AcceptsAllPresentationAttributes());
  EXPECT_FALSE(TagKw::Mrow.AcceptsAllPresentationAttributes());
  EXPECT_TRUE(TagKw::Msqrt.HasInferredRow());
}

}  // namespace

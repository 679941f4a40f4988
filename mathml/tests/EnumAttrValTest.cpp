// Tests of the enumerated attribute values: exact keyword matching, printing of the first record
// of a number, and every keyword table record for record.

#include "mathml/values/EnumAttrVal.h"

#include "mathml/tests/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;
using Ulvo::Testing::Utf8;

struct SParseCase {
  const char16_t* text;
  EAttrParse result;
  // Compared only when the parse is expected to succeed; the 0 in invalid cases is a filler.
  uint32_t value;
};

// E is the keyword class and can't be deduced from the list, so callers name it.
template <class E>
void CheckParses(std::initializer_list<SParseCase> cases) {
  for (const SParseCase& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    // A new value for each case, so IsSet() reflects this parse alone and not an earlier success.
    TEnumAttrVal<E> value;
    EXPECT_EQ(value.Parse(c.text), c.result);
    EXPECT_EQ(value.IsSet(), c.result == kAttrValid);
    if (c.result == kAttrValid) {
      EXPECT_EQ(value.GetValue(), c.value);
    }
  }
}

TEST(EnumAttrValTest, KeywordsMatchExactly) {
  // Matching neither folds case nor trims: Bold and bold with a space on either side are refused.
  // The empty string is refused too, because this table has no empty keyword.
  CheckParses<CFontWeight>({{u"bold", kAttrValid, 2}, {u"normal", kAttrValid, 1}, {u"Bold", kAttrInvalid, 0},
                            {u"bold ", kAttrInvalid, 0}, {u" bold", kAttrInvalid, 0}, {u"", kAttrInvalid, 0}});
  CheckParses<CClosure>({{u"open-closed", kAttrValid, 3}, {u"closed-open", kAttrValid, 2}});
  CheckParses<CNumType>({{u"e-notation", kAttrValid, 0}, {u"integer", kAttrValid, 1}});
  // Here the empty string is valid, since the table has a record with an empty keyword and the
  // number 0. Whether empty input is accepted is thus up to each table.
  CheckParses<CActionType>({{u"", kAttrValid, 0}, {u"toggle", kAttrValid, 1}, {u"Toggle", kAttrInvalid, 0}});
  CheckParses<CLongDivStyle>({{u":right=right", kAttrValid, 7}, {u"left/\\right", kAttrValid, 5},
                              {u"left)(right", kAttrValid, 6}, {u"left/right", kAttrInvalid, 0}});
  // The word exact belongs to CStretchSizing and not to CStretchBy, so the two lines together show
  // that a keyword is looked up in its own class's table only.
  CheckParses<CStretchBy>({{u"exact", kAttrInvalid, 0}, {u"scaling", kAttrValid, 2}});
  CheckParses<CStretchSizing>({{u"exact", kAttrValid, 1}, {u"lax", kAttrInvalid, 0}});
  CheckParses<CNamedspace>({{u"longdiv", kAttrInvalid, 0}, {u"thinmathspace", kAttrValid, 3}});
  // Two spellings share the number 1, so the number alone can't tell which one was read.
  CheckParses<CListOrder>({{u"lexicographic", kAttrValid, 1}, {u"lexographic", kAttrValid, 1},
                           {u"", kAttrValid, 0}, {u"numeric", kAttrValid, 2}});
}

TEST(EnumAttrValTest, NumbersPrintTheirFirstKeywordOrNothing) {
  struct SCase {
    std::string printed;
    const char* expected;
  };
  // The # shows whether anything was printed: it is what comes back when the number has no record,
  // as with 0 for CFontWeight, whose numbers start at 1, or 99 for CVAlign. CActionType 0 gives an
  // empty string instead, because it does have a record and its keyword is empty. For CListOrder 1
  // the first of the two matching records wins.
  const SCase cases[] = {
      {Printed(TEnumAttrVal<CFontWeight>(2), u"#"), "bold"},
      {Printed(TEnumAttrVal<CFontWeight>(0), u"#"), "#"},
      {Printed(TEnumAttrVal<CNamedspace>(0), u"#"), "#"},
      {Printed(TEnumAttrVal<CClosure>(3), u"#"), "open-closed"},
      {Printed(TEnumAttrVal<CNumType>(0), u"#"), "e-notation"},
      {Printed(TEnumAttrVal<CActionType>(0), u"#"), ""},
      {Printed(TEnumAttrVal<CListOrder>(1), u"#"), "lexicographic"},
      {Printed(TEnumAttrVal<CVAlign>(99), u"#"), "#"},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.printed, c.expected);
}

TEST(EnumAttrValTest, AnUnknownKeywordChangesNothing) {
  // Parsing starts once from a set value and once from an unset one, since a failed parse must
  // keep both states: the first stays kAxis, the second stays unset.
  TEnumAttrVal<CVAlign> value(CVAlign::kAxis);
  EXPECT_EQ(value.Parse(u"middle"), kAttrInvalid);
  EXPECT_TRUE(value.IsSet());
  EXPECT_EQ(value.GetValue(), CVAlign::kAxis);
  TEnumAttrVal<CVAlign> empty;
  EXPECT_EQ(empty.Parse(u"middle"), kAttrInvalid);
  EXPECT_FALSE(empty.IsSet());
  // The clone carries the value along and prints the same keyword.
  EXPECT_EQ(Printed(*value.Clone()), "axis");
}

TEST(EnumAttrValTest, EveryTableHoldsItsRecordsInOrder) {
  struct STable {
    const char* name;
    TEnumRecords records;
    // The records as keyword=number, joined by spaces in table order. An empty keyword leaves just
    // the equals sign and the number, so CColWidth begins with =0.
    const char* expected;
  };
  // Table order is not always number order: CClosure lists 3 before 2, and CNumType has its 0
  // last. Sorting a table by number would fail here, and where a number occurs twice the order
  // also decides what is printed.
  const STable tables[] = {
      {"CActionType", CActionType::GetRecords(), "=0 toggle=1 statusline=2 tooltip=3 highlight=4 menu=5 link=6"},
      {"CCharSpacing", CCharSpacing::GetRecords(), "tight=0 medium=1 loose=2"},
      {"CClosure", CClosure::GetRecords(), "open=0 closed=1 open-closed=3 closed-open=2"},
      {"CColWidth", CColWidth::GetRecords(), "=0 fit=1 auto=2"},
      {"CCrossout", CCrossout::GetRecords(),
       "none=0 updiagonalstrike=1 downdiagonalstrike=2 verticalstrike=3 "
       "horizontalstrike=4"},
      {"CDir", CDir::GetRecords(), "ltr=0 rtl=1"},
      {"CDisplay", CDisplay::GetRecords(), "block=0 inline=1"},
      {"CEdge", CEdge::GetRecords(), "left=0 right=1"},
      {"CFontStyle", CFontStyle::GetRecords(), "normal=0 italic=1"},
      {"CFontVariant", CFontVariant::GetRecords(),
       "normal=0 bold=1 italic=2 bold-italic=3 fraktur=4 bold-fraktur=5 script=6 "
       "bold-script=7 double-struck=8 sans-serif=9 bold-sans-serif=10 "
       "sans-serif-italic=11 sans-serif-bold-italic=12 monospace=13"},
      {"CFontWeight", CFontWeight::GetRecords(), "normal=1 bold=2"},
      {"CForm", CForm::GetRecords(), "prefix=0 infix=1 postfix=2"},
      {"CGroupAlign", CGroupAlign::GetRecords(), "left=0 center=1 right=2 decimalpoint=3"},
      {"CHAlign", CHAlign::GetRecords(), "left=0 center=1 right=2"},
      {"CHighlight", CHighlight::GetRecords(), "fill=0 frame=1"},
      {"CIndentAlign", CIndentAlign::GetRecords(),
       "auto=0 left=1 center=2 right=3 id=4 qxi-linebreakop=5 indentstyle=6"},
      {"CIndentShift", CIndentShift::GetRecords(), "indentoffset=0"},
      {"CInfinity", CInfinity::GetRecords(), "infinity=0"},
      {"CInfixLineBreakStyle", CInfixLineBreakStyle::GetRecords(), "before=0 after=1 duplicate=2"},
      {"CLineBreak", CLineBreak::GetRecords(),
       "auto=0 newline=1 indentingnewline=2 nobreak=3 goodbreak=4 badbreak=5 "
       "qxi-linebreakop=6"},
      {"CLineBreakStyle", CLineBreakStyle::GetRecords(), "infixlinebreakstyle=0 before=1 after=2 duplicate=3"},
      {"CLineStyle", CLineStyle::GetRecords(), "none=0 solid=1 dashed=2 dotted=3"},
      {"CLineThick", CLineThick::GetRecords(), "thin=0 medium=1 thick=2"},
      // "lexicographic" comes first, so that it is what number 1 prints as.
      {"CListOrder", CListOrder::GetRecords(), "=0 lexicographic=1 lexographic=1 numeric=2"},
      {"CLocation", CLocation::GetRecords(), "w=0 nw=1 n=2 ne=3 e=4 se=5 s=6 sw=7"},
      {"CLongDivStyle", CLongDivStyle::GetRecords(),
       "lefttop=0 stackedrightright=1 mediumstackedrightright=2 "
       "shortstackedrightright=3 righttop=4 left/\\right=5 left)(right=6 :right=right=7 "
       "stackedleftleft=8 stackedleftlinetop=9"},
      {"CMathSize", CMathSize::GetRecords(), "small=0 normal=1 big=2"},
      {"CMode", CMode::GetRecords(), "display=0 inline=1"},
      {"CNamedspace", CNamedspace::GetRecords(),
       "veryverythinmathspace=1 verythinmathspace=2 thinmathspace=3 mediummathspace=4 "
       "thickmathspace=5 verythickmathspace=6 veryverythickmathspace=7"},
      {"CNotation", CNotation::GetRecords(),
       "longdiv=0 actuarial=1 radical=2 box=3 roundedbox=4 circle=5 left=6 right=7 "
       "top=8 bottom=9 updiagonalstrike=10 downdiagonalstrike=11 verticalstrike=12 "
       "horizontalstrike=13 madruwb=14 updiagonalarrow=15 phasorangle=16 northeastarrow=17"},
      {"CNumType", CNumType::GetRecords(),
       "integer=1 rational=2 real=3 float=4 complex=5 complex-polar=6 "
       "complex-cartesian=7 constant=8 e-notation=0"},
      {"COverflow", COverflow::GetRecords(), "scroll=0 elide=1 truncate=2 scale=3 linebreak=4"},
      {"CSetType", CSetType::GetRecords(), "normal=0 multiset=1"},
      {"CSide", CSide::GetRecords(), "left=0 right=1 leftoverlap=2 rightoverlap=3"},
      {"CStretchBy", CStretchBy::GetRecords(), "segments=1 scaling=2"},
      {"CStretchSizing", CStretchSizing::GetRecords(), "exact=1 levels=2"},
      {"CTableWidth", CTableWidth::GetRecords(), "auto=0"},
      {"CTendsType", CTendsType::GetRecords(), "above=0 below=1 two-sided=2"},
      {"CVAlign", CVAlign::GetRecords(), "top=0 bottom=1 center=2 baseline=3 axis=4"},
      {"CVAlignment", CVAlignment::GetRecords(), "top=0 bottom=1 middle=2"},
  };
  // A new keyword class needs a row above and a higher count both here and at the end of the test.
  ASSERT_EQ(std::size(tables), 40u);
  // Collects the address of each table's first record, to tell apart tables that might read alike.
  std::set<const SEnumRecord*> distinct;
  for (const STable& t : tables) {
    SCOPED_TRACE(t.name);
    std::string text;
    for (const SEnumRecord& record : t.records) {
      // No space goes before the first record. The test on text works even after an empty keyword,
      // because such a record still adds =0.
      if (!text.empty()) text += ' ';
      text += Utf8(record.keyword) + "=" + std::to_string(record.value);
    }
    EXPECT_EQ(text, t.expected);
    distinct.insert(t.records.data());
  }
  // Fewer than 40 addresses would mean that two classes hand out the same table.
  EXPECT_EQ(distinct.size(), 40u);
}

}  // namespace

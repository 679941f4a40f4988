// Tests of the list values: splitting at white space and commas, separator characters, groups
// of group alignments, the table alignment with its row, and clones of each.

#include "mathml/values/ListAttrVal.h"

#include "mathml/tests/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;
using Ulvo::Testing::Utf8;

// CheckList drives most tables here: it parses a text into a value of the class under test,
// compares the answer, the count and the printed text, and then holds a clone to the same print.
// Steps outside the tables cover what a single parse cannot show, such as a second Parse on one
// object, single elements and the text of known notations. The last test calls the tokenizers
// directly and watches where they leave the cursor.
struct SListCase {
  const char16_t* text;
  EAttrParse result;
  size_t count = 0;
  const char* printed = "";
};

// The caller names V, and each case gets a fresh one, so no case sees what an earlier text left
// behind.
template <class V>
void CheckList(std::initializer_list<SListCase> cases) {
  for (const SListCase& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    V value;
    ASSERT_EQ(value.Parse(c.text), c.result);
    // Rows for rejected texts can leave out count and print, since nothing after this line looks
    // at them.
    if (c.result != kAttrValid) continue;
    EXPECT_EQ(value.GetCount(), c.count);
    EXPECT_EQ(Printed(value), c.printed);
    std::unique_ptr<CAttrValue> clone = value.Clone();
    // typeid of the dereferenced pointer names the dynamic class, so a Clone inherited from a base
    // class that returns that base fails here.
    EXPECT_EQ(typeid(*clone), typeid(V));
    EXPECT_EQ(Printed(*clone), c.printed);
  }
}

TEST(ListAttrValTest, ListsSplitAtWhiteSpaceAndCommas) {
  using CColumnAlign = TListAttrVal<TEnumAttrVal<CHAlign>>;
  // Empty pieces are no elements: " left ,, right " has two, and " , " has none and is invalid.
  // One unknown word rejects the whole text.
  CheckList<CColumnAlign>({
      {u"left right", kAttrValid, 2, "left right"},
      {u"left,right", kAttrValid, 2, "left right"},
      {u" left ,, right ", kAttrValid, 2, "left right"},
      {u"", kAttrInvalid},
      {u" , ", kAttrInvalid},
      {u"left bogus", kAttrInvalid},
  });
  CColumnAlign align;
  ASSERT_EQ(align.Parse(u"center\tright"), kAttrValid);
  EXPECT_EQ(align.GetElement(1).GetValue(), CHAlign::kRight);
  // A second text replaces the first.
  ASSERT_EQ(align.Parse(u"left"), kAttrValid);
  EXPECT_EQ(align.GetCount(), 1u);
}

TEST(ListAttrValTest, ListsOfLengthsAndFlags) {
  CheckList<TListAttrVal<CReqNamedspaceAttrVal>>({
      {u"0.8em thinmathspace 2", kAttrValid, 3, "0.8em thinmathspace 2"},
      {u"1ex 2 junk", kAttrInvalid},
  });
  CheckList<TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>>({{u"auto fit 2em 50%", kAttrValid, 4, "auto fit 2em 50%"}});
  CheckList<TListAttrVal<CBoolAttrVal>>({{u"true false", kAttrValid, 2, "true false"}, {u"true yes", kAttrInvalid}});
}

TEST(ListAttrValTest, SeparatorsAreEveryCodeUnit) {
  // Blanks are elements here, so ", ;" counts 3, and a text without elements is valid, unlike in
  // the lists above.
  CheckList<CMultiCharAttrVal>({
      {u",;", kAttrValid, 2, ",;"},
      {u", ;", kAttrValid, 3, ", ;"},
      {u"", kAttrValid, 0, ""},
      {u"  ", kAttrValid, 2, "  "},
  });
  CMultiCharAttrVal empty;
  ASSERT_EQ(empty.Parse(u""), kAttrValid);
  // A count of 0 does not mean that the value is unset.
  EXPECT_TRUE(empty.IsSet());
  // A clone is a separators value too: it must not print as a blank-separated list.
  CMultiCharAttrVal separators;
  ASSERT_EQ(separators.Parse(u",;"), kAttrValid);
  std::unique_ptr<CAttrValue> clone = separators.Clone();
  CWString text;
  clone->ToText(text);
  // Printed with a blank in between, ",;" would read back as three separators, so the count of 2
  // shows that the clone kept its own way of printing.
  CMultiCharAttrVal reread;
  ASSERT_EQ(reread.Parse(text.GetText()), kAttrValid);
  EXPECT_EQ(reread.GetCount(), 2u);
  EXPECT_EQ(Printed(CMultiCharAttrVal(CCharAttrVal(u','))), ",");
}

// A notation the engine does not know is passed over and kept for the text written back.
TEST(ListAttrValTest, UnknownNotationsArePassedOverAndKept) {
  // The count takes in known notations alone, so "foo" is valid with 0 elements, while a text
  // without a word is invalid. Printing puts one blank between words, whatever separated them.
  CheckList<CNotationListAttrVal>({
      {u"box", kAttrValid, 1, "box"},
      {u"box foo", kAttrValid, 1, "box foo"},
      {u"foo,circle  northeastarrow", kAttrValid, 2, "foo circle northeastarrow"},
      {u"foo", kAttrValid, 0, "foo"},
      {u"", kAttrInvalid},
      {u" , ", kAttrInvalid},
  });
  CNotationListAttrVal notation;
  ASSERT_EQ(notation.Parse(u"phasorangle bogus updiagonalarrow"), kAttrValid);
  ASSERT_EQ(notation.GetCount(), 2u);
  // The unknown word in the middle leaves no gap: index 1 is the third word written.
  EXPECT_EQ(notation.GetElement(1).GetValue(), CNotation::kUpDiagonalArrow);
  CWString known;
  notation.KnownToText(known);
  EXPECT_EQ(known, u"phasorangle updiagonalarrow");
  // A second text replaces the first, unknown words and all.
  ASSERT_EQ(notation.Parse(u"top"), kAttrValid);
  EXPECT_EQ(Printed(notation), "top");
  EXPECT_EQ(Printed(CNotationListAttrVal(TEnumAttrVal<CNotation>(CNotation::kLongDiv))), "longdiv");
}

// Each notation is read once, as it is drawn: a word named again or the other name of one arrow
// adds nothing, and the strikes of a cross stand together; notations that draw otherwise stay.
TEST(ListAttrValTest, NotationsAreReadOnceAsTheyAreDrawn) {
  // In "northeastarrow phasorangle updiagonalarrow" the third word is the other name of the first,
  // so two remain and the first spelling wins. In "updiagonalstrike box downdiagonalstrike" the
  // second strike moves up beside the first, ahead of box, and the count stays 3.
  const struct {
    const char16_t* text;
    size_t count;
    const char* known;
  } cases[] = {
      {u"box box", 1, "box"},
      {u"box foo box", 1, "box"},
      {u"updiagonalarrow northeastarrow", 1, "updiagonalarrow"},
      {u"northeastarrow phasorangle updiagonalarrow", 2, "northeastarrow phasorangle"},
      {u"updiagonalstrike box downdiagonalstrike", 3, "updiagonalstrike downdiagonalstrike box"},
      {u"downdiagonalstrike circle updiagonalstrike top", 4, "downdiagonalstrike updiagonalstrike circle top"},
      {u"updiagonalstrike updiagonalstrike downdiagonalstrike", 2, "updiagonalstrike downdiagonalstrike"},
      {u"horizontalstrike verticalstrike", 2, "horizontalstrike verticalstrike"},
      {u"top right", 2, "top right"},
      {u"box roundedbox circle", 3, "box roundedbox circle"},
      {u"updiagonalstrike updiagonalarrow", 2, "updiagonalstrike updiagonalarrow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CNotationListAttrVal notation;
    ASSERT_EQ(notation.Parse(c.text), kAttrValid);
    EXPECT_EQ(notation.GetCount(), c.count);
    CWString known;
    notation.KnownToText(known);
    EXPECT_EQ(Utf8(known.GetText()), c.known);
    // The words written stay as they are.
    EXPECT_EQ(Printed(notation), Utf8(c.text));
  }
}

TEST(ListAttrValTest, GroupsAreInBraces) {
  // A last group without its closing brace is dropped and the groups before it stand, so "{left}
  // {right" counts 1. Stray text outside braces or a bad word inside them rejects everything.
  CheckList<CGroupAlignListListAttrVal>({
      {u"{left right} {center}", kAttrValid, 2, "{left right} {center}"},
      {u"{left}{right}", kAttrValid, 2, "{left} {right}"},
      {u"{left},{ right , decimalpoint }", kAttrValid, 2, "{left} {right decimalpoint}"},
      {u"{left} {right", kAttrValid, 1, "{left}"},
      {u"{}", kAttrInvalid},
      {u"{left} x", kAttrInvalid},
      {u"left", kAttrInvalid},
      {u"{left} {bogus}", kAttrInvalid},
      {u"{{left}}", kAttrInvalid},
  });
  CGroupAlignListListAttrVal blank;
  EXPECT_EQ(blank.Parse(u"   "), kAttrValid);
  // For this class kAttrValid does not imply a set value; a caller has to ask IsSet as well.
  EXPECT_FALSE(blank.IsSet());
  EXPECT_EQ(blank.GetCount(), 0u);
  CGroupAlignListListAttrVal groups;
  ASSERT_EQ(groups.Parse(u"{left right} {center}"), kAttrValid);
  EXPECT_EQ(groups.GetElement(0).GetElement(1).GetValue(), CGroupAlign::kRight);
}

TEST(ListAttrValTest, TableAlignmentsTakeAnOptionalRow) {
  struct SAlign {
    const char16_t* text;
    EAttrParse result;
    const char* printed;
    uint32_t value;
    int32_t row;
  };
  // Row 0 stands for no row, so "baseline 0" prints as "baseline". A further word after the row is
  // ignored, but characters joined to the number, as in "2x", make the text invalid. -2147483649
  // is one below the smallest int32_t and gives kAttrOutOfRange.
  const SAlign cases[] = {
      {u"axis", kAttrValid, "axis", CVAlign::kAxis, 0},
      {u"axis 2", kAttrValid, "axis 2", CVAlign::kAxis, 2},
      {u"top -1", kAttrValid, "top -1", CVAlign::kTop, -1},
      {u"center,+3", kAttrValid, "center 3", CVAlign::kCenter, 3},
      {u"axis 2 foo", kAttrValid, "axis 2", CVAlign::kAxis, 2},
      {u"baseline 0", kAttrValid, "baseline", CVAlign::kBaseline, 0},
      {u"axis 2x", kAttrInvalid, "", 0, 0},
      {u"axis -", kAttrInvalid, "", 0, 0},
      {u"axis 99999999999", kAttrOutOfRange, "", 0, 0},
      {u"axis -2147483649", kAttrOutOfRange, "", 0, 0},
      {u"middle", kAttrInvalid, "", 0, 0},
      {u"", kAttrInvalid, "", 0, 0},
  };
  for (const SAlign& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CTableAlignAttrVal align;
    ASSERT_EQ(align.Parse(c.text), c.result);
    if (c.result != kAttrValid) continue;
    EXPECT_TRUE(align.IsSet());
    EXPECT_EQ(align.GetValue(), c.value);
    EXPECT_EQ(align.GetRow(), c.row);
    EXPECT_EQ(Printed(align), c.printed);
    EXPECT_EQ(Printed(*align.Clone()), c.printed);
  }
  CTableAlignAttrVal reused;
  ASSERT_EQ(reused.Parse(u"axis 2"), kAttrValid);
  ASSERT_EQ(reused.Parse(u"axis"), kAttrValid);
  // The second text names no row, so Parse must clear the 2 left by the first.
  EXPECT_EQ(reused.GetRow(), 0);
  EXPECT_EQ(Printed(CTableAlignAttrVal(CVAlign::kBottom, 4)), "bottom 4");
}

TEST(ListAttrValTest, TokenizersLeaveTheCursorOnTheStop) {
  // NextListToken moves the cursor it is given. It stops on the comma after "a", and the next call
  // skips that comma before it reads "b".
  const char16_t* cursor = u" a,b  c";
  CWString token;
  ASSERT_TRUE(NextListToken(cursor, token));
  EXPECT_EQ(Utf8(token.GetText()), "a");
  EXPECT_EQ(*cursor, u',');
  ASSERT_TRUE(NextListToken(cursor, token));
  ASSERT_TRUE(NextListToken(cursor, token));
  EXPECT_EQ(Utf8(token.GetText()), "c");
  EXPECT_FALSE(NextListToken(cursor, token));
  EXPECT_TRUE(token.IsEmpty());

  const char16_t* groups = u"{a b} x";
  ASSERT_TRUE(NextGroupToken(groups, token));
  EXPECT_EQ(Utf8(token.GetText()), "a b");
  EXPECT_FALSE(NextGroupToken(groups, token));
  // The cursor stays on the stray character, which lets a caller tell junk from the end of the
  // text.
  EXPECT_EQ(*groups, u'x');
  const char16_t* open = u"{a";
  EXPECT_FALSE(NextGroupToken(open, token));
  // An unclosed group runs to the terminating zero, which looks like a plain end. That agrees with
  // "{left} {right" being valid with one group.
  EXPECT_EQ(*open, 0);
}

}  // namespace

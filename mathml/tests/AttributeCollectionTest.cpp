// Tests of a node's attribute collection: entry order and replacement, accumulating errors and
// their flags, removal, copies and SetAll.

#include "mathml/values/AttributeCollection.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/tests/ValueTestSupport.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;

// A parse that does not end in kAttrValid is reported by EXPECT_EQ but does not stop the test; the
// value is handed back all the same.
std::unique_ptr<CAttrValue> Colour(const char16_t* text) {
  auto colour = std::make_unique<COSColorAttrVal>();
  EXPECT_EQ(colour->Parse(text), kAttrValid);
  return colour;
}

// Each error is given the same text, x, so two of them differ in print only by the attribute name:
// mathcolor=x, index=x.
std::unique_ptr<CAttrValue> Error(const char16_t* name, int32_t code) {
  return std::make_unique<CErrorAttrVal>(name, u"x", code);
}

// "name=text" of every entry, in order.
std::string Describe(const CAttributeCollection& attributes) {
  std::string text;
  for (const CAttributeEntry& entry : attributes.GetEntries()) {
    if (!text.empty()) text += ' ';
    // The colon comes from here and any = from the error value's own text, so an error entry reads
    // error:mathcolor=x.
    text += Testing::Utf8(entry.keyword->GetName()) + ":" + Printed(*entry.value);
  }
  return text;
}

class AttributeCollectionTest : public testing::Test {
 protected:
  // Runs before each test on a new collection. The expected strings and the sizes of 3 below rest
  // on these entries and on their order, with #F00 printing as #ff0000.
  void SetUp() override {
    attributes.Set(&AttrKw::Mathcolor, Colour(u"#F00"));
    attributes.Set(&AttrKw::Id, std::make_unique<CStringAttrVal>(u"a"));
    attributes.Set(&AttrKw::Displaystyle, std::make_unique<CBoolAttrVal>(true));
  }

  CAttributeCollection attributes;
};

TEST_F(AttributeCollectionTest, SettingAgainReplacesTheValueInItsPlace) {
  const CAttrValue* first = attributes.Find(&AttrKw::Mathcolor);
  attributes.Set(&AttrKw::Mathcolor, Colour(u"#00F"));
  EXPECT_EQ(Describe(attributes), "mathcolor:#0000ff id:a displaystyle:true");
  // The new colour is built while the collection still holds the old one, so the two cannot share
  // an address. The old pointer is only compared here, not followed, as its object may be gone.
  EXPECT_NE(attributes.Find(&AttrKw::Mathcolor), first);
}

TEST_F(AttributeCollectionTest, SettingTheHeldValueAgainChangesNothing) {
  CAttrValue* held = attributes.Find(&AttrKw::Id);
  // This temporary claims an object the collection already owns. Set has to notice that and give
  // up the second claim; if it freed the value, the checks below would read freed memory.
  attributes.Set(&AttrKw::Id, std::unique_ptr<CAttrValue>(held));
  EXPECT_EQ(attributes.Find(&AttrKw::Id), held);
  EXPECT_EQ(Describe(attributes), "mathcolor:#ff0000 id:a displaystyle:true");
  // A null value neither removes the entry nor adds one: the count stays at three.
  attributes.Set(&AttrKw::Id, nullptr);
  EXPECT_EQ(attributes.GetEntries().size(), 3u);
}

TEST_F(AttributeCollectionTest, KeywordsOfOneNameAreDifferentEntries) {
  attributes.Set(&AttrKw::WidthMspace, std::make_unique<CStringAttrVal>(u"1"));
  // Find goes by the keyword object and not by its spelling, so a width set for one element does
  // not answer for another.
  EXPECT_EQ(attributes.Find(&AttrKw::WidthMpadded), nullptr);
  EXPECT_NE(attributes.Find(&AttrKw::WidthMspace), nullptr);
}

TEST_F(AttributeCollectionTest, ErrorsAccumulateAndRaiseTheirFlags) {
  attributes.Set(&AttrKw::Error, Error(u"mathcolor", CErrorAttrVal::kIllegalValue));
  // The error keyword is the exception to replacement: a second Set appends an entry behind the
  // first.
  attributes.Set(&AttrKw::Error, Error(u"index", CErrorAttrVal::kMissingAttribute));
  EXPECT_TRUE(attributes.HasBadValue());
  EXPECT_FALSE(attributes.HasUnknownAttribute());
  EXPECT_EQ(Describe(attributes),
            "mathcolor:#ff0000 id:a displaystyle:true error:mathcolor=x error:index=x");
  // With several errors held, Find gives the earliest.
  EXPECT_EQ(Printed(*attributes.Find(&AttrKw::Error)), "mathcolor=x");
  attributes.Set(&AttrKw::Error, Error(u"bogus", CErrorAttrVal::kUnknownAttribute));
  EXPECT_TRUE(attributes.HasUnknownAttribute());
  // The flags stay when the errors go.
  while (attributes.Remove(&AttrKw::Error)) {
  }
  // The loop has run until Remove found no error entry, so the flags cannot be worked out from the
  // entries still held; they are state of their own.
  EXPECT_TRUE(attributes.HasBadValue());
  EXPECT_TRUE(attributes.HasUnknownAttribute());
}

TEST_F(AttributeCollectionTest, RemoveKeepsTheOrderOfTheRest) {
  // Removing a keyword that is not there answers false and leaves the three entries alone.
  EXPECT_FALSE(attributes.Remove(&AttrKw::Href));
  EXPECT_EQ(attributes.GetEntries().size(), 3u);
  EXPECT_TRUE(attributes.Remove(&AttrKw::Mathcolor));
  EXPECT_EQ(Describe(attributes), "id:a displaystyle:true");
  EXPECT_EQ(attributes.FindEntry(&AttrKw::Mathcolor), nullptr);
}

TEST_F(AttributeCollectionTest, LookupsAnswerForPresentKeywordsOnly) {
  const CAttrValue* value = nullptr;
  EXPECT_TRUE(attributes.Find(&AttrKw::Id, value));
  // FindEntry gives null for an absent keyword, so following it here relies on the id entry from
  // SetUp.
  EXPECT_EQ(value, attributes.FindEntry(&AttrKw::Id)->value.get());
  EXPECT_FALSE(attributes.Find(&AttrKw::Href, value));
  CWString text(u"untouched");
  // A failed GetText must leave the caller's string as it was, which lets a caller fill in a
  // default first.
  EXPECT_FALSE(attributes.GetText(&AttrKw::Href, text));
  EXPECT_EQ(Testing::Utf8(text.GetText()), "untouched");
  EXPECT_TRUE(attributes.GetText(&AttrKw::Mathcolor, text));
  EXPECT_EQ(Testing::Utf8(text.GetText()), "#ff0000");
}

TEST_F(AttributeCollectionTest, CopiesHoldEqualButDistinctValues) {
  attributes.Set(&AttrKw::Error, Error(u"bogus", CErrorAttrVal::kUnknownAttribute));
  CAttributeCollection copy(attributes);
  EXPECT_EQ(Describe(copy), Describe(attributes));
  EXPECT_TRUE(copy.HasUnknownAttribute());
  EXPECT_FALSE(copy.HasBadValue());
  for (size_t i = 0; i < copy.GetEntries().size(); ++i) {
    EXPECT_EQ(copy.GetEntries()[i].keyword, attributes.GetEntries()[i].keyword);
    // Keywords are shared by address but values are not: each entry owns its value, so a copy
    // needs objects of its own.
    EXPECT_NE(copy.GetEntries()[i].value.get(), attributes.GetEntries()[i].value.get());
  }
  CAttributeCollection assigned;
  // Gives the target an entry that the source lacks, so the comparison below also shows that
  // assignment drops the old content.
  assigned.Set(&AttrKw::Href, std::make_unique<CStringAttrVal>(u"#"));
  assigned = copy;
  EXPECT_EQ(Describe(assigned), Describe(attributes));
}

TEST_F(AttributeCollectionTest, SetAllReplacesInPlaceAndAppendsTheRest) {
  CAttributeCollection other;
  other.Set(&AttrKw::Href, std::make_unique<CStringAttrVal>(u"#x"));
  other.Set(&AttrKw::Id, std::make_unique<CStringAttrVal>(u"b"));
  other.Set(&AttrKw::Error, Error(u"mathsize", CErrorAttrVal::kIllegalValue));
  attributes.SetAll(other);
  // The id takes the new value at its old place, while href and the error follow at the end in the
  // order they had in the other collection.
  EXPECT_EQ(Describe(attributes), "mathcolor:#ff0000 id:b displaystyle:true href:#x error:mathsize=x");
  EXPECT_TRUE(attributes.HasBadValue());
  EXPECT_NE(attributes.Find(&AttrKw::Href), other.Find(&AttrKw::Href));
  // Source and target are one list here, and errors append. The walk has to end with the entries
  // it began with, so one error becomes two and the other entries keep their places.
  attributes.SetAll(attributes);
  EXPECT_EQ(Describe(attributes),
            "mathcolor:#ff0000 id:b displaystyle:true href:#x error:mathsize=x error:mathsize=x");
}

}  // namespace

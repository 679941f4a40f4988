// Tests of the BSTR holder, the BSTR and variant conversions, variant tests, comparison and
// coercions.

#include "framework/text/BStr.h"

#include <cmath>
#include <gtest/gtest.h>

#include "platform/ComWrappers.h"

namespace Ulvo {
namespace {

// The BSTR holder and the variant helpers are checked for conversion, comparison, element access
// and coercion. The fixture notes the number of live BSTRs before each test and expects the same
// number afterwards. A test must therefore free every string it allocates, directly or inside a
// variant, before its body ends; holders do so in their destructors, which run before TearDown.
class BStrTest : public ::testing::Test {
 protected:
  void SetUp() override { m_live = Platform::GetLiveBstrCount(); }
  void TearDown() override { EXPECT_EQ(Platform::GetLiveBstrCount(), m_live); }
  size_t m_live = 0;
};

TEST_F(BStrTest, HolderCopiesAppendsAndCompares) {
  CBStr text(u"Hello");
  CBStr copy = text;
  // Different pointers show that the copy has its own allocation, so the two destructors do not
  // free the same string.
  EXPECT_NE(copy.Get(), text.Get());
  EXPECT_TRUE(copy.Equals(u"Hello"));
  EXPECT_FALSE(copy.Equals(u"hello"));
  EXPECT_TRUE(copy.EqualsNoCase(u"hELLO"));
  EXPECT_FALSE(copy.Equals(u"Hell"));
  // The length 7 takes ", world" and leaves out the two exclamation marks.
  EXPECT_TRUE(copy.Append(u", world!!", 7));
  EXPECT_TRUE(copy.Equals(u"Hello, world"));
  // Self-assignment must keep the text; freeing the old string before copying it would lose it.
  copy = copy;
  EXPECT_TRUE(copy.Equals(u"Hello, world"));

  // A null BSTR and an empty one are kept apart here: the null holder equals nullptr but not u"".
  CBStr none;
  EXPECT_TRUE(none.Equals(nullptr));
  EXPECT_FALSE(none.Equals(u""));
  EXPECT_FALSE(text.Equals(nullptr));
  CBStr empty(u"");
  EXPECT_TRUE(empty.Equals(u""));

  // The narrow text is UTF-8: C3 A9 becomes one unit and F0 9F 98 80 becomes a surrogate pair.
  CBStr narrow("caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_TRUE(narrow.Equals(u"caf\u00e9 \U0001F600"));
  // kTakeOver hands the existing BSTR to the holder, which then has to free it. The count in
  // TearDown would show a leak of "x" when "y" replaces it.
  CBStr taken(SysAllocString(u"x"), CBStr::kTakeOver);
  AssignBSTR(taken, u"y");
  EXPECT_TRUE(taken.Equals(u"y"));
}

TEST_F(BStrTest, ConversionsToFrameworkStringsRoundTrip) {
  CBStr text(u"caf\u00e9 \U0001F600");
  CString narrow;
  BStrToString(text, narrow);
  EXPECT_EQ(narrow, "caf\xC3\xA9 \xF0\x9F\x98\x80");
  CWString wide;
  BstrToWString(text, wide);
  EXPECT_EQ(wide, u"caf\u00e9 \U0001F600");
  CBStr back(narrow.GetText());
  EXPECT_TRUE(back.Equals(wide.GetText()));

  CBStr none;
  // The old contents prove that a null BSTR clears the target.
  wide = u"old";
  narrow = "old";
  BstrToWString(none, wide);
  BStrToString(none, narrow);
  EXPECT_TRUE(wide.IsEmpty());
  EXPECT_TRUE(narrow.IsEmpty());
}

TEST_F(BStrTest, VariantsBecomeText) {
  CComVariant empty, number(int32_t{42}), text(u"abc"), flag(true);
  CWString wide = u"old";
  VariantToWString(empty, wide);
  EXPECT_TRUE(wide.IsEmpty());
  VariantToWString(number, wide);
  EXPECT_EQ(wide, u"42");
  CString narrow;
  VariantToString(text, narrow);
  EXPECT_EQ(narrow, "abc");
  VARIANT null;
  VariantInit(&null);
  null.vt = VT_NULL;
  VariantToString(null, narrow);
  EXPECT_TRUE(narrow.IsEmpty());
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT arrayHolder;
  VariantInit(&arrayHolder);
  arrayHolder.vt = VT_ARRAY | VT_VARIANT;
  // From here the variant owns the array, so the one VariantClear at the end releases both.
  arrayHolder.parray = array;
  VariantToString(arrayHolder, narrow);
  EXPECT_TRUE(narrow.IsEmpty());
  VariantClear(&arrayHolder);
}

TEST_F(BStrTest, EqualityByTypeAndValue) {
  CComVariant a(u"same"), b(u"same"), c(u"other");
  EXPECT_TRUE(VariantEquals(a, b));
  EXPECT_FALSE(VariantEquals(a, c));
  CComVariant emptyA(u""), emptyB(u"");
  EXPECT_TRUE(VariantEquals(emptyA, emptyB));
  // Both hold 5, but the types differ, and no conversion is tried before comparing.
  CComVariant i4(int32_t{5});
  VARIANT i2;
  VariantInit(&i2);
  i2.vt = VT_I2;
  i2.iVal = 5;
  EXPECT_FALSE(VariantEquals(i4, i2));
  CComVariant nanA(std::nan("")), nanB(std::nan(""));
  EXPECT_FALSE(VariantEquals(nanA, nanB));
  // A NaN differs from another NaN, yet a variant compared with itself counts as equal.
  EXPECT_TRUE(VariantEquals(nanA, nanA));
  CComVariant one(1.0), oneAgain(1.0);
  EXPECT_TRUE(VariantEquals(one, oneAgain));
  VARIANT cyA, cyB;
  VariantInit(&cyA);
  cyA.vt = VT_CY;
  cyA.cyVal.int64 = 1;
  cyB = cyA;
  EXPECT_FALSE(VariantEquals(cyA, cyB));
  CComVariant e1, e2;
  EXPECT_TRUE(VariantEquals(e1, e2));
}

TEST_F(BStrTest, ItemTestsLookIntoArraysAndReferences) {
  // The lower bound is 1 and there are three elements, so the indexes run from 1 to 3, and 0 and 4
  // give null.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, 3);
  auto* first = static_cast<VARIANT*>(SafeArrayElement(array, 1));
  first->vt = VT_BSTR;
  first->bstrVal = SysAllocString(u"x");
  auto* second = static_cast<VARIANT*>(SafeArrayElement(array, 2));
  second->vt = VT_I2;
  auto* third = static_cast<VARIANT*>(SafeArrayElement(array, 3));
  third->vt = VT_BOOL;
  VARIANT list;
  VariantInit(&list);
  list.vt = VT_ARRAY | VT_VARIANT;
  list.parray = array;

  EXPECT_EQ(GetVariantElement(list, 1), first);
  EXPECT_EQ(GetVariantElement(list, 0), nullptr);
  EXPECT_EQ(GetVariantElement(list, 4), nullptr);
  // Index -1 asks about the variant itself, not about one of its elements.
  EXPECT_TRUE(IsVariantItemArray(list, -1));
  EXPECT_FALSE(IsVariantItemArray(list, 1));
  EXPECT_TRUE(IsVariantItemString(list, 1));
  EXPECT_TRUE(IsVariantItemInteger(list, 2));
  EXPECT_TRUE(IsVariantItemBool(list, 3));
  EXPECT_FALSE(IsVariantItemString(list, 4));

  // This variant only points to the list. The test follows the pointer and finds the array.
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_VARIANT;
  reference.pvarVal = &list;
  EXPECT_TRUE(IsVariantItemArray(reference, -1));
  CComVariant plain(u"y");
  // A variant that is no array stands for its own element whatever the index, so 7 still gives the
  // variant itself.
  EXPECT_EQ(GetVariantElement(plain, 7), &plain);
  EXPECT_TRUE(IsVariantItemString(plain, 0));
  // Clearing the list frees the array and the string in its first element. The reference owns
  // nothing and needs no clearing.
  VariantClear(&list);
}

TEST_F(BStrTest, CoercionsUseThePlatformConversion) {
  // The real number is rounded, so 2.6 gives 3 and not 2. Currency counts ten-thousandths, so 2.6
  // becomes 26000. Text that is no number gives 0.
  CComVariant truth(u"True"), number(u"12"), bad(u"twelve"), real(2.6);
  EXPECT_TRUE(VariantToBool(truth));
  EXPECT_EQ(VariantToLong(number), 12);
  EXPECT_EQ(VariantToShort(number), 12);
  EXPECT_EQ(VariantToByte(number), 12);
  EXPECT_EQ(VariantToLong(bad), 0);
  EXPECT_EQ(VariantToLong(real), 3);
  EXPECT_FLOAT_EQ(VariantToFloat(real), 2.6f);
  EXPECT_DOUBLE_EQ(VariantToDouble(number), 12.0);
  EXPECT_EQ(VariantToCurrency(real), 26000);
  // The returned BSTR belongs to the caller and has to be freed here, or TearDown would count it.
  BSTR text = VariantToBSTR(real);
  EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"2.6");
  SysFreeString(text);
  EXPECT_EQ(VariantToDispatch(number), nullptr);
  EXPECT_EQ(VariantToUnknown(number), nullptr);
}

TEST_F(BStrTest, ClassIdentifiersAsText) {
  constexpr CLSID id = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  CBStr text(CLSIDToBSTR(id), CBStr::kTakeOver);
  EXPECT_TRUE(text.Equals(u"{00000001-0000-0000-C000-000000000046}"));
}

}  // namespace
}  // namespace Ulvo

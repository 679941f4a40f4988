// Tests of the component categories manager: it is always served, answers the registrations of
// the in-process table by category in registration order, and its enumerators walk snapshots.

#include "platform/ComCategories.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/ComWrappers.h"

namespace {

constexpr CATID kCategoryA = {0xA0000001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CATID kCategoryB = {0xB0000001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kClass1 = {0xC0000001, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kClass2 = {0xC0000002, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kClass3 = {0xC0000003, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};

CComPtr<ICatInformation> CreateManager() {
  CComPtr<ICatInformation> manager;
  EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_ALL, IID_ICatInformation,
                             reinterpret_cast<void**>(&manager)),
            S_OK);
  return manager;
}

std::vector<GUID> ClassesOf(ICatInformation* manager, std::vector<CATID> categories) {
  CComPtr<IEnumCLSID> classes;
  EXPECT_EQ(manager->EnumClassesOfCategories(static_cast<ULONG>(categories.size()), categories.data(),
                                             static_cast<ULONG>(-1), nullptr, &classes),
            S_OK);
  std::vector<GUID> out;
  GUID clsid;
  while (classes && classes->Next(1, &clsid, nullptr) == S_OK) out.push_back(clsid);
  return out;
}

class ComCategoriesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const CATID& category : {kCategoryA, kCategoryB}) {
      for (const CLSID& clsid : {kClass1, kClass2, kClass3}) (void)Platform::UnregisterClassCategory(category, clsid);
    }
  }
};

TEST_F(ComCategoriesTest, AnEmptyCategoryEnumeratesNothingSuccessfully) {
  CComPtr<ICatInformation> manager = CreateManager();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(ClassesOf(manager, {kCategoryA}).empty());
}

TEST_F(ComCategoriesTest, ClassesComeByCategoryInRegistrationOrderEachOnce) {
  EXPECT_EQ(Platform::RegisterClassCategory(kCategoryA, kClass2), S_OK);
  EXPECT_EQ(Platform::RegisterClassCategory(kCategoryB, kClass3), S_OK);
  EXPECT_EQ(Platform::RegisterClassCategory(kCategoryA, kClass1), S_OK);
  EXPECT_EQ(Platform::RegisterClassCategory(kCategoryA, kClass2), S_FALSE);
  EXPECT_EQ(Platform::RegisterClassCategory(kCategoryB, kClass2), S_OK);
  CComPtr<ICatInformation> manager = CreateManager();

  struct {
    const char* what;
    std::vector<CATID> categories;
    std::vector<GUID> expected;
  } cases[] = {
      {"A", {kCategoryA}, {kClass2, kClass1}},
      {"B", {kCategoryB}, {kClass3, kClass2}},
      {"A or B", {kCategoryA, kCategoryB}, {kClass2, kClass3, kClass1}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ClassesOf(manager, c.categories), c.expected);
  }

  EXPECT_EQ(Platform::UnregisterClassCategory(kCategoryA, kClass2), S_OK);
  EXPECT_EQ(Platform::UnregisterClassCategory(kCategoryA, kClass2), S_FALSE);
  EXPECT_EQ(ClassesOf(manager, {kCategoryA}), std::vector<GUID>{kClass1});
}

TEST_F(ComCategoriesTest, BadArgumentsAreRefused) {
  CComPtr<ICatInformation> manager = CreateManager();
  CComPtr<IEnumCLSID> classes;
  EXPECT_EQ(manager->EnumClassesOfCategories(1, &kCategoryA, static_cast<ULONG>(-1), nullptr, nullptr), E_POINTER);
  EXPECT_EQ(manager->EnumClassesOfCategories(1, &kCategoryA, 0, nullptr, &classes), E_INVALIDARG);
  EXPECT_EQ(manager->EnumClassesOfCategories(1, nullptr, static_cast<ULONG>(-1), nullptr, &classes), E_INVALIDARG);
  EXPECT_EQ(classes.Get(), nullptr);
  CComPtr<IUnknown> aggregated;
  EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, manager, CLSCTX_ALL, IID_IUnknown,
                             reinterpret_cast<void**>(&aggregated)),
            CLASS_E_NOAGGREGATION);
}

TEST_F(ComCategoriesTest, EnumeratorsWalkASnapshotAndClone) {
  (void)Platform::RegisterClassCategory(kCategoryA, kClass1);
  (void)Platform::RegisterClassCategory(kCategoryA, kClass2);
  CComPtr<ICatInformation> manager = CreateManager();
  CComPtr<IEnumCLSID> classes;
  ASSERT_EQ(manager->EnumClassesOfCategories(1, &kCategoryA, static_cast<ULONG>(-1), nullptr, &classes), S_OK);
  (void)Platform::RegisterClassCategory(kCategoryA, kClass3);

  GUID got[3] = {};
  ULONG fetched = 99;
  EXPECT_EQ(classes->Next(3, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[1], kClass2);
  EXPECT_EQ(classes->Next(2, got, nullptr), E_POINTER);

  EXPECT_EQ(classes->Reset(), S_OK);
  EXPECT_EQ(classes->Skip(1), S_OK);
  CComPtr<IEnumCLSID> copy;
  ASSERT_EQ(classes->Clone(&copy), S_OK);
  EXPECT_EQ(copy->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(got[0], kClass2);
  EXPECT_EQ(classes->Skip(5), S_FALSE);
  EXPECT_EQ(classes->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

TEST_F(ComCategoriesTest, StringEnumeratorsHandOutTaskMemoryCopiesInOrder) {
  std::u16string_view texts[] = {u"alpha", u"", u"gamma"};
  CComPtr<IEnumString> strings;
  ASSERT_EQ(Platform::CreateStringEnumerator(texts, 3, &strings), S_OK);
  LPOLESTR got[4] = {};
  ULONG fetched = 0;
  EXPECT_EQ(strings->Next(4, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 3u);
  for (ULONG i = 0; i < fetched; ++i) {
    EXPECT_EQ(std::u16string_view(got[i]), texts[i]);
    CoTaskMemFree(got[i]);
  }
  EXPECT_EQ(got[3], nullptr);

  CComPtr<IEnumString> empty;
  ASSERT_EQ(Platform::CreateStringEnumerator(nullptr, 0, &empty), S_OK);
  LPOLESTR one = nullptr;
  EXPECT_EQ(empty->Next(1, &one, nullptr), S_FALSE);
  EXPECT_EQ(one, nullptr);
  EXPECT_EQ(Platform::CreateStringEnumerator(texts, 3, nullptr), E_POINTER);
}

}  // namespace

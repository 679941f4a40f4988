// Tests of the COM object identity test with an object that answers two interfaces.

#include "framework/app/ComHelpers.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

constexpr IID kIID_ISecond = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

struct IFirst : IUnknown {
 protected:
  ~IFirst() = default;
};
struct ISecond : IUnknown {
 protected:
  ~ISecond() = default;
};

/// One object with two interfaces, each its own IUnknown base; its identity is the first's.
class CTwoFaced : public IFirst, public ISecond {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = First();
    } else if (iid == kIID_ISecond) {
      *object = static_cast<ISecond*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ++references;
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  IUnknown* First() { return static_cast<IFirst*>(this); }
  IUnknown* Second() { return static_cast<ISecond*>(this); }

  ULONG references = 1;
};

TEST(ComHelpersTest, TwoInterfacesOfOneObjectAreTheSameObject) {
  CTwoFaced one, other;
  EXPECT_TRUE(IsSameObject(one.First(), one.First()));
  EXPECT_TRUE(IsSameObject(one.First(), one.Second()));
  EXPECT_TRUE(IsSameObject(one.Second(), one.First()));
  EXPECT_FALSE(IsSameObject(one.Second(), other.Second()));
  EXPECT_TRUE(IsSameObject(nullptr, nullptr));
  EXPECT_FALSE(IsSameObject(one.First(), nullptr));
  // Every identity asked for was released again.
  EXPECT_EQ(one.references, 1u);
  EXPECT_EQ(other.references, 1u);
}

}  // namespace
}  // namespace Ulvo

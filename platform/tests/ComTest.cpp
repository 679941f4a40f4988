// Tests of the COM stand-in: BSTR blocks, GUID texts, the class table, variant conversions and
// arrays.

#include "platform/Com.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/ComWrappers.h"

namespace {

constexpr CLSID kTestClass = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// Takes the length from the block and not from the first zero, so embedded zeros stay in the
// result. A null BSTR has length 0 and borrows the literal's address, which gives an empty string
// instead of constructing from null.
std::u16string Text(BSTR bstr) { return std::u16string(bstr ? bstr : u"", SysStringLen(bstr)); }

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override { m_liveBefore = Platform::GetLiveBstrCount(); }
  // Runs after the test body's locals are destroyed, so texts still held by a CComVariant or
  // CComBSTR at the closing brace are already freed and do not count as leaks.
  void TearDown() override { EXPECT_EQ(Platform::GetLiveBstrCount(), m_liveBefore) << "a BSTR was not freed"; }
  size_t m_liveBefore = 0;
};

TEST_F(ComTest, BstrBlocksKeepLengthEmbeddedZerosAndTerminator) {
  BSTR text = SysAllocString(u"abc");
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(SysStringByteLen(text), 6u);
  EXPECT_EQ(text[3], 0);
  SysFreeString(text);

  // Three units with a zero in the middle: a length found by searching for the terminator would be
  // 1, not 3.
  const char16_t withZero[] = {u'a', 0, u'b'};
  BSTR zero = SysAllocStringLen(withZero, 3);
  EXPECT_EQ(SysStringLen(zero), 3u);
  EXPECT_EQ(zero[2], u'b');
  // The variable is passed by address because the block may move; the old block must be gone
  // afterwards, since the test frees just the one it ends up with.
  EXPECT_TRUE(SysReAllocString(&zero, u"xy"));
  EXPECT_EQ(Text(zero), u"xy");
  SysFreeString(zero);

  BSTR empty = SysAllocString(u"");
  // An empty text is a real block of length 0 that has to be freed, whereas a null source gives no
  // block at all.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);

  // Byte lengths may be odd. Three bytes are kept as 3, while the length in characters rounds
  // down: 3 / 2 = 1.
  BSTR odd = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  EXPECT_EQ(SysStringLen(odd), 1u);
  SysFreeString(odd);
}

TEST_F(ComTest, LengthIsNeverTakenPastTheBlock) {
  BSTR text = SysAllocString(u"abcd");
  uint32_t huge = 0x7FFFFFF0;
  // The byte length sits in the four bytes before the text. Overwriting it with a huge value must
  // not send readers past the block, so the expected answer is still the 4 characters allocated.
  std::memcpy(reinterpret_cast<char*>(text) - 4, &huge, 4);
  EXPECT_EQ(SysStringLen(text), 4u);
  SysFreeString(text);

  // A text that did not come from the allocator is measured to its terminator.
  char16_t foreign[] = u"literal";
  // This array lives on the stack. Freeing it must neither hand it to the heap nor lower the live
  // count that TearDown compares.
  EXPECT_EQ(SysStringLen(foreign), 7u);
  SysFreeString(foreign);
}

TEST_F(ComTest, GuidTextsRoundTrip) {
  OLECHAR text[39];
  // A GUID text has 38 characters including the braces, so 39 is the smallest buffer that also
  // takes the terminator; with 38 the call answers 0.
  EXPECT_EQ(StringFromGUID2(kTestClass, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
  CLSID back{};
  EXPECT_EQ(CLSIDFromString(text, &back), S_OK);
  EXPECT_TRUE(back == kTestClass);
  EXPECT_EQ(StringFromGUID2(kTestClass, text, 38), 0);
  // One fault per text: no braces, a last digit that is not hexadecimal, and a missing closing
  // brace.
  for (const char16_t* bad : {u"12345678-9ABC-DEF0-0123-456789ABCDEF", u"{12345678-9ABC-DEF0-0123-456789ABCDEG}",
                              u"{12345678-9ABC-DEF0-0123-456789ABCDEF"}) {
    EXPECT_EQ(CLSIDFromString(bad, &back), E_INVALIDARG);
  }
}

TEST_F(ComTest, InitialisationIsCounted) {
  // The count belongs to the process and may not start at zero, so the expectations are relative
  // to it. The first call answers S_OK just when nothing was initialised before; later ones answer
  // S_FALSE, which is still a success and needs its own matching uninitialise.
  int before = Platform::GetComInitializeCount();
  HRESULT first = CoInitialize(nullptr);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(first, before == 0 ? S_OK : S_FALSE);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  EXPECT_EQ(Platform::GetOleInitializeCount(), 1);
  OleUninitialize();
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(Platform::GetComInitializeCount(), before);
  // One call more than was initialised: the surplus must leave the count alone instead of taking
  // away somebody else's initialisation.
  OleUninitialize();
  EXPECT_EQ(Platform::GetComInitializeCount(), before);
}

// Starts with no references and deletes itself when the last one is released; the private
// destructor keeps outside code from deleting it directly. The static count lets a test see
// whether objects outlive their references.
class CObject : public IUnknown {
 public:
  static int s_live;
  CObject() { ++s_live; }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is copied first because the member no longer exists once the object has deleted
    // itself, yet the result is still returned.
    ULONG left = --m_refs;
    if (!left) {
      --s_live;
      delete this;
    }
    return left;
  }

 private:
  virtual ~CObject() = default;
  ULONG m_refs = 0;
};
int CObject::s_live = 0;

// Holds a temporary reference around the query. On success the count goes 1, 2, 1 and the caller
// owns the one left; for an unsupported interface it goes 1, 0, so the object is destroyed and the
// caller gets null.
HRESULT CreateObject(IUnknown* outer, REFIID iid, void** object) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* made = new CObject();
  made->AddRef();
  HRESULT hr = made->QueryInterface(iid, object);
  made->Release();
  return hr;
}

TEST_F(ComTest, ClassesAreCreatedFromTheInProcessTable) {
  CComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  Platform::AddClassCreator(kTestClass, CreateObject);
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(CObject::s_live, 1);
  CComPtr<IUnknown> other;
  // The creator does make an object here before the interface is refused. The live count of 0
  // after the first object's release shows that this second one was destroyed too.
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&other)),
            E_NOINTERFACE);
  EXPECT_EQ(other.Get(), nullptr);
  object.Release();
  EXPECT_EQ(CObject::s_live, 0);

  // A registered class object comes first; revoking it releases the table's reference.
  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(kTestClass, CLSCTX_ALL, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  DWORD cookie = 0;
  EXPECT_EQ(CoRegisterClassObject(kTestClass, factory, CLSCTX_ALL, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  // The test gives up its own reference first, so from here the registration is what keeps the
  // factory until the cookie is revoked.
  factory->Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
}

struct SChange {
  const char* what;
  VARIANT source;
  VARTYPE type;
  HRESULT hr;
};

// These three build variants of plain values, which own no memory, so they can be copied freely
// and need no VariantClear.
VARIANT I4(int32_t v) { VARIANT x; VariantInit(&x); x.vt = VT_I4; x.lVal = v; return x; }
VARIANT R8(double v) { VARIANT x; VariantInit(&x); x.vt = VT_R8; x.dblVal = v; return x; }
VARIANT Bool(bool v) { VARIANT x; VariantInit(&x); x.vt = VT_BOOL; x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; return x; }

TEST_F(ComTest, NumbersAndBooleansBecomeText) {
  // VARIANT_TRUE is -1, hence the text "-1" for true; the words appear just when VARIANT_ALPHABOOL
  // is passed.
  struct {
    VARIANT source;
    uint16_t flags;
    const char16_t* expected;
  } cases[] = {
      {I4(42), 0, u"42"},           {I4(-7), 0, u"-7"},         {R8(2.5), 0, u"2.5"},
      {R8(1e20), 0, u"1E+20"},      {Bool(true), 0, u"-1"},     {Bool(true), VARIANT_ALPHABOOL, u"True"},
      {Bool(false), VARIANT_ALPHABOOL, u"False"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.expected, c.expected + std::char_traits<char16_t>::length(c.expected)));
    CComVariant out;
    ASSERT_EQ(VariantChangeType(&out, &c.source, c.flags, VT_BSTR), S_OK);
    EXPECT_EQ(Text(out.bstrVal), c.expected);
  }
  VARIANT money;
  VariantInit(&money);
  money.vt = VT_CY;
  // A currency value is an integer scaled by 10,000, so -15000 stands for -1.5.
  money.cyVal.int64 = -15000;
  CComVariant out;
  ASSERT_EQ(VariantChangeType(&out, &money, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Text(out.bstrVal), u"-1.5");
}

TEST_F(ComTest, TextBecomesNumbersAndBooleans) {
  // Halves round to the even neighbour: "2.5" becomes 2 and "3.5" becomes 4. Text that is no
  // number is a type mismatch, while a number outside the target's range is an overflow, such as
  // 300 for one byte.
  struct {
    const char16_t* text;
    VARTYPE type;
    HRESULT hr;
    double value;
  } cases[] = {
      {u"True", VT_BOOL, S_OK, -1},       {u"false", VT_BOOL, S_OK, 0},         {u"2", VT_BOOL, S_OK, -1},
      {u" 12 ", VT_I4, S_OK, 12},         {u"3.5", VT_R8, S_OK, 3.5},           {u"2.5", VT_I4, S_OK, 2},
      {u"3.5", VT_I2, S_OK, 4},           {u"True", VT_I4, DISP_E_TYPEMISMATCH, 0},
      {u"abc", VT_R8, DISP_E_TYPEMISMATCH, 0}, {u"inf", VT_R8, DISP_E_TYPEMISMATCH, 0},
      {u"", VT_I4, DISP_E_TYPEMISMATCH, 0},    {u"300", VT_UI1, DISP_E_OVERFLOW, 0},
      {u"-1", VT_UI4, DISP_E_OVERFLOW, 0},     {u"1e39", VT_R4, DISP_E_OVERFLOW, 0},
      {u"caf\u00e9", VT_I4, DISP_E_TYPEMISMATCH, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    CComVariant source(c.text);
    // The destination starts as an integer so that a failed conversion can be seen to leave its
    // type alone.
    CComVariant out(int32_t{99});
    EXPECT_EQ(VariantChangeType(&out, &source, 0, c.type), c.hr);
    if (FAILED(c.hr)) {
      EXPECT_EQ(out.vt, VT_I4);
      continue;
    }
    CComVariant real;
    // Reading the result back as a double lets one expected value check all the target types; a
    // true Boolean comes back as -1.
    ASSERT_EQ(VariantChangeType(&real, &out, 0, VT_R8), S_OK);
    EXPECT_EQ(real.dblVal, c.value);
  }
}

TEST_F(ComTest, EmptyNullReferencesAndInPlaceChanges) {
  CComVariant empty, out;
  EXPECT_EQ(VariantChangeType(&out, &empty, 0, VT_BSTR), S_OK);
  EXPECT_EQ(SysStringLen(out.bstrVal), 0u);
  VARIANT null;
  VariantInit(&null);
  null.vt = VT_NULL;
  EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);

  CComVariant target(int32_t{5});
  VARIANT reference;
  VariantInit(&reference);
  // A variant that points to another is followed to the value behind it. It merely borrows the
  // target, which stays the owner, so it is not cleared here.
  reference.vt = VT_VARIANT;
  reference.pvarVal = &target;
  EXPECT_EQ(VariantChangeType(&out, &reference, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Text(out.bstrVal), u"5");

  // Source and destination are the same variant: the text must be read before it is released, and
  // released before the number takes its place.
  CComVariant self(u"7");
  EXPECT_EQ(self.ChangeType(VT_I4), S_OK);
  EXPECT_EQ(self.vt, VT_I4);
  EXPECT_EQ(self.lVal, 7);
}

TEST_F(ComTest, ArraysCopyAndFreeTheirElements) {
  // Three elements from lower bound 1 give the indexes 1 to 3, so 0 and 4 lie just outside and
  // yield null.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, 3);
  ASSERT_NE(array, nullptr);
  auto* first = static_cast<VARIANT*>(SafeArrayElement(array, 1));
  ASSERT_NE(first, nullptr);
  first->vt = VT_BSTR;
  // The array takes over this text and frees it with its elements; the test does not free it
  // separately.
  first->bstrVal = SysAllocString(u"one");
  EXPECT_EQ(SafeArrayElement(array, 0), nullptr);
  EXPECT_EQ(SafeArrayElement(array, 4), nullptr);
  LONG upper = 0;
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(upper, 3);

  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_ARRAY | VT_VARIANT;
  holder.parray = array;
  CComVariant copy(holder);
  // Clearing the holder destroys the original array and its text. The copy must still read "one",
  // which it can only do if the elements were copied deeply.
  VariantClear(&holder);
  auto* copied = static_cast<VARIANT*>(SafeArrayElement(copy.parray, 1));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(Text(copied->bstrVal), u"one");
  CComVariant text;
  EXPECT_EQ(VariantChangeType(&text, &copy, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
}

// Image bytes travel in a byte array inside a variant: a locked array must survive a clear.
TEST_F(ComTest, ByteArraysAreLockedWhileAccessed) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 4);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->cbElements, 1u);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  std::memcpy(data, "\x89PNG", 4);

  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_ARRAY | VT_UI1;
  // The array flag 0x2000 is 8192 and VT_UI1 is 17, together 8209.
  EXPECT_EQ(holder.vt, 8209);
  holder.parray = array;
  // The access above holds a lock while the data pointer is in use, so both destroying the array
  // and clearing its variant are refused until it is given back.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(VariantClear(&holder), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(holder.parray, array) << "a locked array stays in its variant";
  EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
  // The single lock is already gone, so a second release has nothing to match and must fail
  // instead of driving the count below zero.
  EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);

  CComVariant copy(holder);
  ASSERT_EQ(copy.vt, VT_ARRAY | VT_UI1);
  EXPECT_EQ(std::memcmp(SafeArrayElement(copy.parray, 0), "\x89PNG", 4), 0);
  EXPECT_EQ(VariantClear(&holder), S_OK);
  EXPECT_EQ(holder.vt, VT_EMPTY);
  EXPECT_EQ(SafeArrayAccessData(nullptr, &data), E_INVALIDARG);
}

TEST_F(ComTest, WrappersOwnWhatTheyHold) {
  CComBSTR text(u"ab");
  EXPECT_TRUE(text.Append(u"cd", 2));
  EXPECT_EQ(Text(text), u"abcd");
  CComBSTR copy = text;
  EXPECT_NE(static_cast<BSTR>(copy), static_cast<BSTR>(text));
  // Detaching ends the wrapper's ownership, so the text has to be freed by hand.
  BSTR detached = copy.Detach();
  EXPECT_EQ(Text(detached), u"abcd");
  SysFreeString(detached);
  // A wrapper without a block counts as empty text, and appending to it allocates the first one.
  CComBSTR none;
  EXPECT_EQ(none.Length(), 0u);
  EXPECT_TRUE(none.Append(u"x", 1));
  EXPECT_EQ(Text(none), u"x");
}

}  // namespace

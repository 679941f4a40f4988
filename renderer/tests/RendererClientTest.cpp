// Tests of the BSTR form of a program's UTF-8 texts: the same units as the framework's UTF-8
// conversion, wherever the ASCII runs and the other characters fall, and an empty text is an
// empty BSTR rather than none.

#include "renderer/equation/RendererClient.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/text/String.h"

namespace {

std::u16string UnitsOf(BSTR text) { return std::u16string(text, SysStringLen(text)); }

TEST(RendererClientTest, ABSTRHoldsTheUnitsOfTheFrameworksConversion) {
  const std::string run(8, 'a');
  const std::string cases[] = {
      "x",
      run,
      run + "b",
      "abcdefg\xC3\xA9",                        // a two-byte character ending the first eight
      "abcdefgh\xE2\x81\xA1" + run + run,        // a three-byte one after them
      "abc\xF0\x9D\x91\xA5" + run + "z",         // a surrogate pair inside eight bytes
      "<mi>\xCE\xB1</mi><mo>\xE2\x81\xA1</mo>",
      "bad \xFF byte, lone \x80 and overlong \xC0\xAF" + run,
      run + "cut \xE2\x81",                      // a sequence the text ends in
      "\xF4\x90\x80\x80 beyond U+10FFFF",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Ulvo::CWString expected;
    expected.AssignMultiByte(text.data(), static_cast<int>(text.size()), Ulvo::CWString::kUtf8);
    const CComBSTR made = MakeBSTR(Ulvo::CString(text.data(), static_cast<int>(text.size())));
    ASSERT_NE(static_cast<BSTR>(made), nullptr);
    EXPECT_EQ(UnitsOf(made), std::u16string(expected.View()));
  }
  const CComBSTR empty = MakeBSTR(Ulvo::CString());
  ASSERT_NE(static_cast<BSTR>(empty), nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
}

}  // namespace

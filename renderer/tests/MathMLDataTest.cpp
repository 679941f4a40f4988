// Tests of the MathML text as clipboard data: encodings, byte-order mark and XML declaration per
// clipboard format, the markup each registered format asks for, the error text in place of
// MathML the writer could not make, the editor's comment block, argument failures that leave the
// medium released, and the text dialogs and translators receive.

#include "renderer/equation/MathMLData.h"

#include <gtest/gtest.h>
#include <string>

#include "mathml/input/MathMLWriter.h"
#include "renderer/tests/FakeTextSource.h"
#include "windowing/transfer/Clipboard.h"
#include "platform/Clipboard.h"
#include "platform/GlobalMemory.h"
#include "platform/Ole.h"

namespace {

using Ulvo::Testing::CEmptyTextSource;
using Ulvo::Testing::CFakeTextSource;

// Builds a request that names no target device and uses index -1. The defaults ask for the content
// aspect in global memory, so a failure case only has to override the one field it tests.
FORMATETC Format(uint32_t clipboardFormat, DWORD aspect = DVASPECT_CONTENT, DWORD tymed = TYMED_HGLOBAL) {
  return {static_cast<CLIPFORMAT>(clipboardFormat), nullptr, aspect, -1, tymed};
}

// The medium's bytes; the medium is released.
std::string TakeBytes(STGMEDIUM& medium) {
  std::string bytes;
  // A medium of another kind, or one without a handle, gives an empty string, so Get can call this
  // after a failed request too.
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
    const auto* data = static_cast<const char*>(Platform::GlobalLock(medium.hGlobal));
    // Copies the whole block by its size and does not stop at a zero. The terminator therefore
    // counts, which is why the expected strings spell out their trailing zeros.
    bytes.assign(data, Platform::GlobalSize(medium.hGlobal));
    Platform::GlobalUnlock(medium.hGlobal);
  }
  // The bytes are already copied and the block unlocked here, since releasing the medium frees the
  // memory.
  ReleaseStgMedium(&medium);
  return bytes;
}

// Puts the low byte of each code unit first, to match the mark FF FE: U+03B1 becomes B1 03, and a
// terminating u'\0' becomes two zero bytes.
std::string Utf16(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

struct SData {
  HRESULT result;
  std::string bytes;
};

// Runs one request from a zeroed medium and releases it whatever the result. The options keep
// their defaults apart from the declaration, so tests that need others call GetMathMLData
// directly.
SData Get(CFakeTextSource& source, uint32_t clipboardFormat, bool declaration = false) {
  FORMATETC format = Format(clipboardFormat);
  STGMEDIUM medium{};
  CMathMLOutputOptions options;
  options.xmlDeclaration = declaration ? 1 : 0;
  const HRESULT hr = GetMathMLData(source, &format, &medium, &options);
  return {hr, TakeBytes(medium)};
}

// The alpha shows the encoding: CE B1 for CF_TEXT, B1 03 for the others. CF_TEXT ends in one zero
// byte, the UTF-16 formats in two. The registered formats start with FF FE, followed by the
// declaration if asked for, then the markup; the two plain formats ignore the request for a
// declaration.
TEST(MathMLDataTest, EachFormatHasItsEncodingMarkAndDeclaration) {
  const std::u16string mathml = u"<math><mi>\u03b1</mi></math>";
  const std::string utf8 = "<math><mi>\xCE\xB1</mi></math>";
  const std::string bom = "\xFF\xFE";
  const struct {
    const char* name;
    uint32_t format;
    bool declaration;
    std::string expected;
  } cases[] = {
      {"CF_TEXT", CF_TEXT, false, utf8 + std::string(1, '\0')},
      {"CF_TEXT drops the declaration", CF_TEXT, true, utf8 + std::string(1, '\0')},
      {"CF_UNICODETEXT", CF_UNICODETEXT, false, Utf16(mathml + u'\0')},
      {"CF_UNICODETEXT drops the declaration", CF_UNICODETEXT, true, Utf16(mathml + u'\0')},
      {"MathML", Ulvo::GetMathMLClipboardFormat(), false, bom + Utf16(mathml + u'\0')},
      {"MathML with the declaration", Ulvo::GetMathMLClipboardFormat(), true,
       bom + Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + mathml + u'\0')},
      {"MathML Presentation", Ulvo::GetMathMLPresentationClipboardFormat(), false, bom + Utf16(mathml + u'\0')},
      {"MathML Content", Ulvo::GetMathMLContentClipboardFormat(), true,
       bom + Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + mathml + u'\0')},
  };
  for (const auto& c : cases) {
    CFakeTextSource source(mathml);
    const SData data = Get(source, c.format, c.declaration);
    EXPECT_EQ(data.result, S_OK) << c.name;
    EXPECT_EQ(data.bytes, c.expected) << c.name;
  }
}

// The clipboard format decides contentMode, replacing whatever the caller put there, while compact
// reaches the writer unchanged.
TEST(MathMLDataTest, TheRegisteredFormatsChooseTheMarkupOfConvertedContent) {
  const struct {
    uint32_t format;
    uint32_t markup;
  } cases[] = {
      {Ulvo::GetMathMLClipboardFormat(), MMLOutputOptions::kContentAsRead},
      {Ulvo::GetMathMLPresentationClipboardFormat(), MMLOutputOptions::kPresentationOnly},
      {Ulvo::GetMathMLContentClipboardFormat(), MMLOutputOptions::kContentOnly},
  };
  for (const auto& c : cases) {
    CFakeTextSource source;
    FORMATETC format = Format(c.format);
    STGMEDIUM medium{};
    CMathMLOutputOptions options;
    options.contentMode = 7;
    options.compact = 1;
    ASSERT_EQ(GetMathMLData(source, &format, &medium, &options), S_OK);
    ReleaseStgMedium(&medium);
    // Stops the test before writes[0] is read if the source was not asked exactly once.
    ASSERT_EQ(source.writes.size(), 1u);
    EXPECT_EQ(source.writes[0].contentMode, c.markup) << c.format;
    EXPECT_EQ(source.writes[0].compact, 1u) << "the caller's other options pass through";
  }
  // Get leaves contentMode at its default, so the 0 expected below is the caller's own value
  // passed on.
  CFakeTextSource source;
  (void)Get(source, CF_TEXT);
  EXPECT_EQ(source.writes.at(0).contentMode, 0u) << "the plain formats keep the caller's markup";
}

// A writer that yields nothing is still S_OK, with a readable message as the data. The declaration
// is requested but must not appear, and the registered format gets single-byte text with no
// byte-order mark, unlike its normal UTF-16.
TEST(MathMLDataTest, WithoutMathMLTheDataIsTheErrorText) {
  const std::string text = "Sondrel: Error in MathML generation.";
  const struct {
    uint32_t format;
    std::string expected;
  } cases[] = {
      {CF_TEXT, text + std::string(1, '\0')},
      {CF_UNICODETEXT, Utf16(u"Sondrel: Error in MathML generation." + std::u16string(1, u'\0'))},
      {Ulvo::GetMathMLClipboardFormat(), text + std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    CEmptyTextSource source;
    const SData data = Get(source, c.format, true);
    EXPECT_EQ(data.result, S_OK) << c.format;
    EXPECT_EQ(data.bytes, c.expected) << c.format;
  }
}

// The annotation is split at the space after its header. The 120 payload characters then go into
// comments of 50, 50 and 20, the last also carrying the closing "@Tr9x@". Each comment ends in CR
// LF, and the zero byte follows the whole block.
TEST(MathMLDataTest, TheEditorsDataFollowsTheMathMLAsComments) {
  std::u16string payload;
  // The 13-character cycle gives the pieces different starts: offset 0 is 'a', offset 50 is '8'
  // (50 % 13 = 11) and offset 100 is '6' (100 % 13 = 9). A piece cut at the wrong place would not
  // match.
  for (int i = 0; i < 120; ++i) payload += u"abc0123456789"[i % 13];
  CFakeTextSource source(u"<math/>");
  source.annotations["Calvane-ZRQP"] = u"Calvane@ZRQP@5@5@+= " + payload + u"@Tr9x@";
  const SData data = Get(source, CF_TEXT);
  ASSERT_EQ(data.result, S_OK);
  const std::string p(payload.begin(), payload.end());
  const std::string expected = "<math/><!-- Calvane@ZRQP@5@5@+= -->\r\n<!-- " + p.substr(0, 50) + " -->\r\n<!-- " +
                               p.substr(50, 50) + " -->\r\n<!-- " + p.substr(100) + "@Tr9x@ -->\r\n";
  EXPECT_EQ(data.bytes, expected + std::string(1, '\0'));
}

TEST(MathMLDataTest, BadRequestsFailWithTheMediumReleased) {
  CFakeTextSource source;
  CMathMLOutputOptions options;
  const struct {
    const char* name;
    FORMATETC format;
    HRESULT expected;
  } cases[] = {
      {"no content aspect", Format(CF_TEXT, 4), DV_E_DVASPECT},
      {"an unknown format", Format(2), DV_E_FORMATETC},
      {"no global memory", Format(CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_ISTREAM), DV_E_TYMED},
  };
  // Each case is copied, so that &c.format points to a FORMATETC that is not const.
  for (auto c : cases) {
    STGMEDIUM medium{};
    // Starts from a kind other than TYMED_NULL, so the checks below prove that the failing call
    // itself resets the medium.
    medium.tymed = TYMED_GDI;
    EXPECT_EQ(GetMathMLData(source, &c.format, &medium, &options), c.expected) << c.name;
    EXPECT_EQ(medium.tymed, TYMED_NULL) << c.name;
    EXPECT_EQ(medium.hGlobal, nullptr) << c.name;
  }
  FORMATETC format = Format(CF_TEXT);
  STGMEDIUM medium{};
  EXPECT_EQ(GetMathMLData(source, nullptr, &medium, &options), E_INVALIDARG);
  EXPECT_EQ(GetMathMLData(source, &format, nullptr, &options), E_INVALIDARG);
  EXPECT_EQ(GetMathMLData(source, &format, &medium, nullptr), E_INVALIDARG);
  // The source is shared by the table and the null arguments, so this shows that all six requests
  // were refused before any MathML was written.
  EXPECT_TRUE(source.writes.empty());
}

TEST(MathMLDataTest, DialogsGetIndentedUnicodeTextWithTheNamespace) {
  CFakeTextSource source(u"<math>\n  <mi>x</mi>\n</math>\n");
  BSTR text = nullptr;
  ASSERT_EQ(GetDialogMathMLText(source, &text), S_OK);
  ASSERT_NE(text, nullptr);
  // Line feeds from the writer become CR LF for the dialog. The length comes from the BSTR itself,
  // so a stray character at the end would be noticed.
  EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"<math>\r\n  <mi>x</mi>\r\n</math>\r\n");
  SysFreeString(text);
  ASSERT_EQ(source.writes.size(), 1u);
  const CMathMLOutputOptions& options = source.writes[0];
  EXPECT_EQ(options.entityStyle, MMLOutputOptions::kHexadecimal);
  EXPECT_EQ(options.compact, 0u);
  EXPECT_EQ(options.namespaceDeclaration, 1u);
  EXPECT_EQ(options.usePrefix, 0u);

  CEmptyTextSource empty;
  // text still holds the string freed above, so the call must overwrite it without freeing it.
  ASSERT_EQ(GetDialogMathMLText(empty, &text), S_OK);
  EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"Sondrel: Error in MathML generation.");
  SysFreeString(text);
  // A null result pointer gives E_POINTER here, where GetMathMLData answers E_INVALIDARG.
  EXPECT_EQ(GetDialogMathMLText(source, nullptr), E_POINTER);
}

}  // namespace

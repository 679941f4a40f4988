// Tests of the text conversions: markup and entity escaping, C escapes, URL form, hex.

#include "framework/text/TextConversions.h"

#include <gtest/gtest.h>

#include "framework/text/EntityTables.h"
#include "framework/text/String.h"

namespace Ulvo {
namespace {

// Calls each text conversion with short fixed inputs and compares the whole result. The
// conversions write into a CString or CWString that the test owns, so a string can be reused from
// one call to the next. Where both directions exist, the escaped text is fed back to the inverse
// conversion and must give the original. Option bits and bool arguments choose the form, and the
// table loops trace the input or the expected text to show which row failed.
TEST(TextConversionsTest, MarkupEscapingRoundTrips) {
  CString s("a<b&c");
  EscapeMarkup(s);
  EXPECT_EQ(s, "a&lt;b&amp;c");
  UnescapeMarkup(s);
  EXPECT_EQ(s, "a<b&c");
  // Unescaping makes one pass only: &amp;lt; becomes &lt; and must not go on to become <.
  CString t("&amp;lt;");
  UnescapeMarkup(t);
  EXPECT_EQ(t, "&lt;");
  CWString w(u"\"x\" > y");
  EscapeMarkup(w);
  EXPECT_EQ(w, u"\"x\" &gt; y");
}

TEST(TextConversionsTest, EntityEscapingByOptions) {
  // With the markup bit set, the other bits pick the form: named, hexadecimal, or decimal when
  // neither is given. With no bits the character passes through.
  struct { uint32_t options; const char* expected; } cases[] = {
      {kEscapeMarkupChars | kEscapeUseNamedEntity, "&lt;"},
      {kEscapeMarkupChars | kEscapeHexadecimal, "&#x3c;"},
      {kEscapeMarkupChars, "&#60;"},
      {0, "<"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    CString s;
    EXPECT_EQ(s.AssignEscapeEntities("<", kXMLEntities, c.options), Ok);
    EXPECT_EQ(s, c.expected);
  }
  CString q;
  (void)q.AssignEscapeEntities("it's \"x\"", 0, kEscapeApostrophe | kEscapeQuotationMark | kEscapeUseNamedEntity);
  EXPECT_EQ(q, "it&apos;s &quot;x&quot;");
  CString ctl;
  (void)ctl.AssignEscapeEntities("a\tb", 0, kEscapeControlAndHigh);
  EXPECT_EQ(ctl, "a&#9;b");
  EXPECT_FALSE(NeedsEntity('a', 0xFFFF));
}

TEST(TextConversionsTest, Latin1WithReferences) {
  CString s;
  // U+00E9 fits in one Latin-1 byte, while U+03B1 does not and becomes a hexadecimal reference.
  s.AssignLatin1WithRefs(u"a\u00E9\u03B1");
  EXPECT_EQ(s, "a\xE9&#x3b1;");
}

TEST(TextConversionsTest, CUnescapeCases) {
  // \x takes at most two hex digits, so \x141 is the byte 0x14 followed by the character 1. Octal
  // 777 is 0x1FF, of which the low byte 0xFF stays. An unknown escape loses only its backslash.
  struct { const char* in; const char* out; } cases[] = {
      {"a\\x41b", "aAb"}, {"a\\101", "aA"}, {"a\\0b", "a"}, {"\\n\\t\\\\", "\n\t\\"},
      {"\\xg", "xg"}, {"end\\", "end"}, {"\\q", "q"}, {"\\x141", "\x14" "1"}, {"\\777", "\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    CString s;
    s.AssignUnescapeC(c.in);
    EXPECT_EQ(s, c.out);
  }
}

TEST(TextConversionsTest, CEscapeCases) {
  CString s;
  // The last argument selects octal: byte 1 is written \1 with it and \x1 without it.
  s.AssignEscapeC("\t\x01", false, true, true);
  EXPECT_EQ(s, "\\t\\1");
  s.AssignEscapeC("\x01", false, true, false);
  EXPECT_EQ(s, "\\x1");
  s.AssignEscapeC("\x80\x7f\xff", true, false, false);
  EXPECT_EQ(s, "\\x80\\x7f\\xff");
  s.AssignEscapeC("\x80", false, false, false);
  EXPECT_EQ(s, "\x80");
  // Escaping and unescaping give the text back.
  CString back;
  s.AssignEscapeC("q\"\\\r\n\x05z", true, true, false);
  back.AssignUnescapeC(s);
  EXPECT_EQ(back, "q\"\\\r\n\x05z");
}

TEST(TextConversionsTest, UrlFormEncodingAndDecoding) {
  CString e;
  e.AssignUrlEncoded("a b&c", false, 1u);
  EXPECT_EQ(e, "a+b%26c");
  CString d;
  // The decoder needs the same flag as the encoder, or the plus sign would not turn back into a
  // blank.
  d.AssignUrlDecoded(e, 1u);
  EXPECT_EQ(d, "a b&c");
  // A percent sign without two hex digits after it is kept as it stands.
  struct { const char* in; const char* out; } kept[] = {{"%zz", "%zz"}, {"%4", "%4"}, {"x%", "x%"}, {"%4g", "%4g"}, {"%41", "A"}};
  for (const auto& c : kept) {
    SCOPED_TRACE(c.in);
    d.AssignUrlDecoded(c.in, 0u);
    EXPECT_EQ(d, c.out);
  }
  e.AssignUrlEncoded("a~b.c", true, 0u);
  EXPECT_EQ(e, "a%7Eb.c");
}

TEST(TextConversionsTest, ConversionsOfTheStringsOwnTextWorkOnACopy) {
  CString s("a b");
  // Source and target are the same string, so writing the result straight into it would destroy
  // text still to be read.
  s.AssignUrlEncoded(s, false, 1u);
  EXPECT_EQ(s, "a+b");
  CString h("AB");
  h.AssignHex(h.GetText(), 2);
  EXPECT_EQ(h, "4142");
}

}  // namespace
}  // namespace Ulvo

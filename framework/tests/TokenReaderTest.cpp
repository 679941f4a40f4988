// Tests of the token reader: tokens of an object text, comments, escapes, identifiers, errors
// and the integer range.

#include "framework/text/TokenReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/MemStream.h"

namespace Ulvo {
namespace {

// The description of every token up to the end.
std::vector<std::string> Tokens(const char* text, bool identifiers = false, uint32_t flags = 0) {
  // The flags go to the stream, not the reader, since line ends are translated before tokens are
  // formed.
  CMemStream s(text, flags);
  CTokenReader reader(s, identifiers);
  std::vector<std::string> out;
  CString description;
  // A malformed text makes NextToken throw CTokenError, which leaves this helper and reaches the
  // caller.
  while (reader.NextToken() != CTokenReader::kTokenEnd) {
    reader.DescribeToken(description);
    out.emplace_back(description.GetText());
  }
  // Asking again after the end must give the end again, not an error or an old token.
  EXPECT_EQ(reader.NextToken(), CTokenReader::kTokenEnd);
  return out;
}

// Reads the whole text with identifiers allowed and returns the message of the error that stopped
// it, or "no error". On the way it checks that the reader's last error holds the same text as the
// exception.
std::string ErrorOf(const char* text) {
  try {
    Tokens(text, true);
  } catch (const CTokenError& e) {
    EXPECT_EQ(CTokenReader::GetLastError(), e.GetText());
    return e.what();
  }
  return "no error";
}

TEST(TokenReaderTest, AnObjectTextGivesItsTokensAndEnd) {
  // The minus sign belongs to the number, so -2 is one token, and the trailing comment leaves
  // none.
  EXPECT_EQ(Tokens("{\"a\": [1, -2]} // done\n"),
            (std::vector<std::string>{"TOKEN('{')", "STRING(\"a\")", "TOKEN(':')", "TOKEN('[')", "INTEGER(1)",
                                      "TOKEN(',')", "INTEGER(-2)", "TOKEN(']')", "TOKEN('}')"}));
}

TEST(TokenReaderTest, CommentsAreSkippedAndAnOpenBlockCommentEndsTheInput) {
  EXPECT_EQ(Tokens("1 /* two ** */ 3 // four\n5"), (std::vector<std::string>{"INTEGER(1)", "INTEGER(3)", "INTEGER(5)"}));
  // An unclosed block comment counts as the end of input, unlike an unclosed string, which throws.
  EXPECT_EQ(Tokens("1 /* open"), (std::vector<std::string>{"INTEGER(1)"}));
  EXPECT_EQ(Tokens("1 // no line feed"), (std::vector<std::string>{"INTEGER(1)"}));
}

TEST(TokenReaderTest, StringEscapesGiveTheirCharacters) {
  CMemStream s("\"a\\bb\" \"\\\"\\/\\\\\\f\\n\\r\\t\\u0041\"");
  CTokenReader reader(s, false);
  ASSERT_EQ(reader.NextToken(), CTokenReader::kTokenString);
  EXPECT_EQ(reader.GetText(), "a\bb");
  ASSERT_EQ(reader.NextToken(), CTokenReader::kTokenString);
  EXPECT_EQ(reader.GetText(), "\"/\\\f\n\r\tu0041");
}

TEST(TokenReaderTest, IdentifiersAreStringsOnlyWhenAllowed) {
  EXPECT_EQ(Tokens("{key_1: value}", true),
            (std::vector<std::string>{"TOKEN('{')", "STRING(\"key_1\")", "TOKEN(':')", "STRING(\"value\")", "TOKEN('}')"}));
  // ErrorOf allows identifiers, so the same text passes here and must be read through Tokens to
  // see the refusal.
  EXPECT_EQ(ErrorOf("{x}"), "no error");
  try {
    Tokens("{x}", false);
    FAIL() << "identifier accepted";
  } catch (const CTokenError& e) {
    EXPECT_STREQ(e.what(), "Unexpected character 'x', 120");
  }
}

TEST(TokenReaderTest, MalformedInputThrowsItsMessage) {
  // A printable character is shown with its code, as '@' with 64, and a control character by its
  // code alone. A carriage return is not taken as white space, so the last row stops at code 13.
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"\"abc", "unexpected EOF in string"},
      {"\"ab\\", "unexpected EOF"},
      {"\"\\q\"", "unexpected character escape in string"},
      {"1 /", "unexpected EOF"},
      {"/x", "unexpected character after '/'"},
      {"1 @", "Unexpected character '@', 64"},
      {"\x01", "Unexpected character 1"},
      {"a\r\nb", "Unexpected character 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorOf(c.text), c.message);
  }
  // With line ends translated by the stream the carriage return never reaches the reader, and the
  // same text gives two identifiers.
  EXPECT_EQ(Tokens("a\r\nb", true, CStream::kTranslateLineEnds).size(), 2u);
}

TEST(TokenReaderTest, IntegersOutsideTheThirtyTwoBitRangeAreRefused) {
  // Both ends of the range are accepted, and a minus sign without digits reads as 0.
  EXPECT_EQ(Tokens("2147483647 -2147483648 -"), (std::vector<std::string>{"INTEGER(2147483647)", "INTEGER(-2147483648)", "INTEGER(0)"}));
  EXPECT_EQ(ErrorOf("2147483648"), "integer out of range");
  EXPECT_EQ(ErrorOf("-2147483649"), "integer out of range");
  // A number far beyond the range must still be refused, not wrap around into a valid value.
  EXPECT_EQ(ErrorOf("99999999999999999999999"), "integer out of range");
}

TEST(TokenReaderTest, TheReaderCountsLinesAndNamesTokenKinds) {
  CMemStream s("1\n2\n\n3");
  CTokenReader reader(s, false);
  // Before the first NextToken there is no current token.
  EXPECT_EQ(reader.GetToken(), CTokenReader::kTokenNone);
  // The empty loop reads up to the end, so that the stream has passed every line feed before they
  // are counted.
  while (reader.NextToken() != CTokenReader::kTokenEnd) {
  }
  // Line feeds are counted, not lines: four lines hold three of them.
  EXPECT_EQ(s.GetLineCount(), 3);
  CString name;
  CTokenReader::TokenKindName(CTokenReader::kTokenEnd, name);
  EXPECT_EQ(name, "EOF");
  CTokenReader::TokenKindName(CTokenReader::kTokenInteger, name);
  EXPECT_EQ(name, "INTEGER");
  CTokenReader::TokenKindName(CTokenReader::kTokenString, name);
  EXPECT_EQ(name, "STRING");
  // The kind of a punctuation token is its character code, which is why a plain ',' can be passed.
  CTokenReader::TokenKindName(',', name);
  EXPECT_EQ(name, "TOKEN(',')");
  // The reader still stands on the end token, and that is what it describes.
  reader.DescribeToken(name);
  EXPECT_EQ(name, "EOF");
}

}  // namespace
}  // namespace Ulvo

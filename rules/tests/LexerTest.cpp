// rules/tests/LexerTest.cpp: tokens of the rule language, lexical errors, directives and the
// text encodings of rule files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/compiler/InputSource.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/program/RuleProgram.h"
#include "rules/tests/RuleTestSupport.h"

namespace Ulvo {
namespace {

using Test::CRecordingSink;
using Test::CTestContext;
using Test::CTestLog;
using Test::U8;

// Scans rule texts held in memory and compares the tokens, written as strings, with an expected
// list. Scan stores the text as the main file, opens it through a test context and collects
// descriptions until the input is used up; Joined makes one string of them. Errors go to the
// fixture's sink instead, and a faulty text can still give tokens, so tests check both. Scan does
// not empty the sink: a test that scans several times clears it in between when it counts messages
// or reads the first.
class LexerTest : public ::testing::Test {
 protected:
  // Scans `text` (the main file "main"; further files through Add) to the end.
  std::vector<std::string> Scan(const std::string& text) {
    // A test may scan many texts under this one name, so each call must put its text in place of
    // the previous one.
    source.Add("main", text);
    CTestContext context(source, &sink);
    EXPECT_TRUE(context.OpenMain("main"));
    CRuleProgram program;
    program.BeginScanning(context);
    std::vector<std::string> tokens;
    for (;;) {
      int token = program.ScanToken();
      if (token == kTokenEnd) {
        // An end token alone does not prove that the input is used up, since an unexpected
        // character gives one too. Only a 0 from NextChar stops the loop; another character is put
        // back and "end" is recorded, so "a\fb" gives a, end, b.
        char16_t c = context.NextChar();
        if (c == 0) break;
        context.UngetChar(c);
        tokens.push_back("end");
        continue;
      }
      tokens.push_back(Describe(program));
    }
    // The program is local to this call, so the count is saved for the test before it goes.
    included = program.GetIncludedFiles().size();
    return tokens;
  }
  static std::string Describe(const CRuleProgram& program) {
    int token = program.GetToken();
    if (token == kTokenIdentifier) return "identifier " + U8(program.GetTokenText());
    if (token == kTokenNumber) return std::to_string(program.GetNumberValue());
    if (token == kTokenString) return "string " + U8(program.GetTokenText());
    // Keywords are described by number, which sets them apart from a back-quoted identifier of the
    // same spelling: rules gives "keyword 1005", `rules` gives "identifier rules".
    if (token >= kTokenInput) return "keyword " + std::to_string(token);
    CWString name;
    CRuleProgram::GetTokenName(token, name);
    return U8(name);
  }
  static std::string Joined(const std::vector<std::string>& tokens) {
    std::string text;
    for (const std::string& token : tokens) text += (text.empty() ? "" : " | ") + token;
    return text;
  }

  CMemoryInputSource source;
  CRecordingSink sink;
  size_t included = 0;
};

TEST_F(LexerTest, NumbersIdentifiersAndKeywords) {
  // Only a small x starts a hexadecimal number, so "0X1F" falls apart into 0 and X1F. 4294967297
  // is 2^32 + 1 and wraps to 1. 'A', '\x41' and octal '\101' all give 65.
  EXPECT_EQ(Joined(Scan("a&b 0x1F 0X1F 007 4294967297 'A' '\\x41' '\\101' `rules` rules")),
            "identifier a | identifier b | 31 | 0 | identifier X1F | 7 | 1 | 65 | 65 | 65 | identifier rules | "
            "keyword 1005");
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LexerTest, EveryKeywordAndOnlyTheKeywordsAreRecognised) {
  std::string text;
  std::string expected;
  // The keyword table ends with a null entry, and its order fixes the codes: entry i has the code
  // kTokenInput + i.
  for (int i = 0; kRuleKeywords[i]; ++i) {
    text += U8(kRuleKeywords[i]) + " ";
    expected += "keyword " + std::to_string(kTokenInput + i) + " | ";
  }
  // Words sharing a keyword's first letter, length or beginning; and a word longer than any
  // that the lexer gathers before handing it on.
  const std::string longWord(150, 't');
  // The loop left a blank after the last keyword and a separator in the expected text, so both
  // lists can simply be continued.
  text += "t th thi thisx tru ne newx nex m matc matches a an anyone call_ i input1 _input " + longWord;
  expected += "identifier t | identifier th | identifier thi | identifier thisx | identifier tru | identifier ne | "
              "identifier newx | identifier nex | identifier m | identifier matc | identifier matches | "
              "identifier a | identifier an | identifier anyone | identifier call_ | identifier i | "
              "identifier input1 | identifier _input | identifier " + longWord;
  EXPECT_EQ(Joined(Scan(text)), expected);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LexerTest, OperatorsAndPunctuation) {
  // Two-character operators win over their first character. "12ab" splits after the digits, "0x"
  // without digits gives 0 and drops the x, and "09" is 9, so a leading zero does not mean octal.
  EXPECT_EQ(Joined(Scan("=> == != && || <= >= :: ! < > = : | $ % ( ) * + , - . ; ? @ [ ] ^ { } / 12ab 0x 09")),
            "'=>' | '==' | '!=' | '&&' | '||' | '<=' | '>=' | '::' | '!' | '<' | '>' | '=' | ':' | '|' | '$' | "
            "'%' | '(' | ')' | '*' | '+' | ',' | '-' | '.' | ';' | '?' | '@' | '[' | ']' | '^' | '{' | '}' | '/' | "
            "12 | identifier ab | 0 | 9");
}

TEST_F(LexerTest, CommentsAreSkipped) {
  EXPECT_EQ(Joined(Scan("a // b\nc /* d **/ e /** / f */ g")), "identifier a | identifier c | identifier e | identifier g");
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(Joined(Scan("a // to the end")), "identifier a");
  EXPECT_TRUE(sink.messages.empty());
  // The end of the input closes a line comment silently but is an error inside a block comment;
  // the token before it is kept.
  EXPECT_EQ(Joined(Scan("a /* open")), "identifier a");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], "Error: Unexpected end-of-file inside /*...*/ comment.");
}

TEST_F(LexerTest, StringsAndTheirEscapes) {
  struct {
    std::string text;
    std::string token;
    std::string message;
  } cases[] = {
      {R"("a\"b\\c\?")", "string a\"b\\c?", ""},
      {R"("\a\b\f\n\r\t\v")", "string \a\b\f\n\r\t\v", ""},
      {R"("\q\'")", "string q'", ""},
      {"\"line\nbreak\"", "string line\nbreak", ""},
      {R"("\x41\x")", "string A", ""},
      {R"("\101\60")", "string A0", ""},
      {R"("\x10000|\777777")", "string |", "Error: Bad character escape."},
      {R"("\xFFFF")", "string \xEF\xBF\xBF", ""},
      {"\"open", "", "Error: Unexpected end-of-file inside string constant."},
      {"\"ends with \\", "", "Error: Unexpected end-of-file inside character escape."},
      {"`back \\` quoted`", "identifier back ` quoted", ""},
  };
  // An unknown escape gives the character itself, and "\x" without digits gives nothing. Octal 101
  // and 60 are "A" and "0". 0xFFFF still fits, while 0x10000 is reported and left out, so only "|"
  // remains. A string cut off by the end of the input gives no token at all.
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    sink.messages.clear();
    std::vector<std::string> tokens = Scan(c.text);
    EXPECT_EQ(Joined(tokens), c.token);
    // Only the first message is compared; the row with two escapes that are too large names one.
    EXPECT_EQ(sink.messages.empty() ? "" : sink.messages[0], c.message);
  }
}

TEST_F(LexerTest, CharacterConstants) {
  struct {
    std::string text;
    std::string tokens;
    std::string message;
  } cases[] = {
      {R"('\n')", "10", ""},
      {R"('\'')", "39", ""},
      {"''", "0", "Error: Bad character constant."},
      {"'ab' x", "0 | identifier x", "Error: Bad character constant."},
      {"'ab\nx", "0 | identifier x", "Error: Bad character constant."},
      {"'", "0", "Error: Unexpected end-of-file inside character constant."},
      {"'a", "0", "Error: Unexpected end-of-file inside character constant."},
  };
  // A bad constant still gives a number token, 0, and scanning goes on behind the closing quote
  // or, if there is none, behind the line break; that is why x follows in both rows.
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    sink.messages.clear();
    EXPECT_EQ(Joined(Scan(c.text)), c.tokens);
    EXPECT_EQ(sink.messages.empty() ? "" : sink.messages[0], c.message);
  }
}

TEST_F(LexerTest, UnexpectedCharactersEndOneToken) {
  EXPECT_EQ(Joined(Scan("a\fb")), "identifier a | end | identifier b");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], "Error: Unexpected character: '\f' (0x0C).");
  sink.messages.clear();
  // At the very start of the text "#" is an unexpected character and no directive; the tests below
  // put a line before it.
  EXPECT_EQ(Joined(Scan("#include \"x\"")), "end | identifier include | string x");
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_EQ(sink.messages[0], "Error: Unexpected character: '#' (0x23).");
  sink.messages.clear();
  // The two bytes C3 A9 are decoded first and reported as the one character 0xE9.
  Scan("\xC3\xA9 \\");
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0], "Error: Unexpected character: '\xC3\xA9' (0xE9).");
  EXPECT_EQ(sink.messages[1], "Error: Unexpected character: '\\' (0x5C).");
}

TEST_F(LexerTest, TheEndOfAnIncludeIsNoTokenBoundary) {
  source.Add("inc", "ab");
  // The included text ends without a line break, so its "ab" runs on into the "cd" behind the
  // directive and makes one identifier.
  EXPECT_EQ(Joined(Scan("x\n#include \"inc\"cd y")), "identifier x | identifier abcd | identifier y");
  EXPECT_EQ(included, 1u);
}

TEST_F(LexerTest, DirectivesOtherThanIncludeAreReported) {
  // After an unknown command the rest of its line is scanned as usual, hence y. In the last line
  // the blanks and the comment before "include" are allowed, and the 5 is used up by the error, so
  // z comes next.
  EXPECT_EQ(Joined(Scan("x\n  #define y\n# /* c */ include 5 z")), "identifier x | identifier y | identifier z");
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0], "Error: unknown preprocessor command.");
  EXPECT_EQ(sink.messages[1], "Error: Syntax: wanted string, but got number");
}

TEST_F(LexerTest, ARunOfDirectiveLinesDoesNotExhaustTheStack) {
  std::string text = "x";
  // Each line holds a bare "#". A scanner that called itself once per directive would be 20000
  // calls deep here; reaching the check below is the real test.
  for (int i = 0; i < 20000; ++i) text += "\n#";
  Scan(text);
  EXPECT_FALSE(sink.messages.empty());
}

TEST_F(LexerTest, AllEncodingsGiveTheSameTokens) {
  const std::u16string text = u"x = \"\u00E9\u20AC\" + '\u03B1'; // \U0001D400\r\ny\rz";
  std::string utf8;
  {
    CString narrow;
    narrow.AssignWide(text.c_str(), static_cast<int>(text.size()));
    utf8 = narrow.GetText();
  }
  // Each text starts with its byte order mark, then every unit is split into two bytes: 0x20AC
  // becomes AC 20 in the first and 20 AC in the second.
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t unit : text) {
    le += static_cast<char>(unit & 0xFF);
    le += static_cast<char>(unit >> 8);
    be += static_cast<char>(unit >> 8);
    be += static_cast<char>(unit & 0xFF);
  }
  std::string expected = Joined(Scan(utf8));
  // The line break must end the comment, or y would be lost, and a lone "\r" must separate y from
  // z. 945 is 0x03B1, the code of the quoted letter.
  EXPECT_EQ(expected, "identifier x | '=' | string \xC3\xA9\xE2\x82\xAC | '+' | 945 | ';' | identifier y | identifier z");
  for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, le, be}) EXPECT_EQ(Joined(Scan(bytes)), expected);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LexerTest, TokenNamesExpectAndTokenText) {
  struct {
    int code;
    const char* name;
  } cases[] = {
      {'(', "'('"}, {kTokenEnd, "end-of-file"}, {kTokenArrow, "'=>'"}, {kTokenScope, "'::'"},
      {kTokenIdentifier, "identifier"}, {kTokenNumber, "number"}, {kTokenString, "string"},
      {kTokenRules, "'rules'"}, {kTokenNew, "'new'"}, {403, ""}, {2000, ""},
  };
  // The codes 403 and 2000 belong to no token and give an empty name rather than an error.
  for (auto& c : cases) {
    CWString name;
    CRuleProgram::GetTokenName(c.code, name);
    EXPECT_EQ(U8(name), c.name);
  }
  source.Add("main", "patterns 5");
  CTestContext context(source, &sink);
  ASSERT_TRUE(context.OpenMain("main"));
  CRuleProgram program;
  program.BeginScanning(context);
  program.ScanToken();
  EXPECT_EQ(U8(program.GetTokenText()), "patterns");
  // A failed Expect reports the mismatch but stays on the token, so the next Expect still meets
  // "patterns".
  EXPECT_FALSE(program.Expect(kTokenEnd));
  EXPECT_TRUE(program.Expect(kTokenPatterns));
  program.ScanToken();
  EXPECT_EQ(U8(program.GetTokenText()), "(error)");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], "Error: Syntax: wanted end-of-file, but got 'patterns'");
}

TEST_F(LexerTest, DumpTokensWritesOneLinePerToken) {
  source.Add("main", "rules { x => \"s\"; }");
  CTestContext context(source, &sink);
  ASSERT_TRUE(context.OpenMain("main"));
  CRuleProgram program;
  program.BeginScanning(context);
  CTestLog log;
  // DumpTokens does its own scanning from the first token to the end, so no ScanToken comes before
  // it.
  program.DumpTokens(log.Stream());
  EXPECT_EQ(log.Text(),
            "token = 'rules'\ntoken = '{'\ntoken = identifier\ntoken = '=>'\ntoken = string\ntoken = ';'\n"
            "token = '}'\ntoken = end-of-file\n");
}

}  // namespace
}  // namespace Ulvo

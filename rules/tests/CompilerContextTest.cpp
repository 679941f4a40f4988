// rules/tests/CompilerContextTest.cpp: sources, includes, encodings and the framing of compile
// errors.

#include "rules/compiler/CompilerContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/tests/TestFolder.h"
#include "rules/compiler/InputSource.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/program/RuleProgram.h"
#include "rules/tests/RuleTestSupport.h"

namespace Ulvo {
namespace {

using Test::CRecordingSink;
using Test::CTestContext;
using Test::U8;

// The UTF-8 byte order mark. It is a std::string so that `kBom + "..."` joins the two.
const std::string kBom = "\xEF\xBB\xBF";

// The identifiers the lexer finds, in order.
std::string Identifiers(CCompilerContext& context) {
  CRuleProgram program;
  // The program does the scanning but draws its characters from the context, so the loop below can
  // use both on the same text.
  program.BeginScanning(context);
  std::string words;
  for (;;) {
    if (program.ScanToken() == kTokenEnd) {
      // An unexpected character ends one token only: the text ends where reading gives 0.
      char16_t c = context.NextChar();
      if (c == 0) break;
      // The character was read only to test for the end. Without putting it back, the character
      // after each unexpected one would be missing from the next token.
      context.UngetChar(c);
      continue;
    }
    // Other tokens, such as the '!' in one of the tests, are passed over without ending the loop.
    if (program.IsToken(kTokenIdentifier)) words += (words.empty() ? "" : " ") + U8(program.GetTokenText());
  }
  program.EndScanning();
  return words;
}

TEST(CompilerContextTest, IncludesFourDeepAreReadWholeAndAFifthIsRefused) {
  CMemoryInputSource source;
  source.Add("main", "m1\n#include \"a\"\nm2\n");
  source.Add("a", "a1\n#include \"b\"\na2\n");
  source.Add("b", "b1\n#include \"c\"\nb2\n");
  source.Add("c", "c1\n#include \"d\"\nc2\n");
  // From main, the files a, b, c and d make four levels, so this directive asks for the fifth.
  source.Add("d", "d1\n#include \"e\"\nd2\n");
  source.Add("e", "e1\n");
  CRecordingSink sink;
  CTestContext context(source, &sink);
  ASSERT_TRUE(context.OpenMain("main"));
  CRuleProgram program;
  program.BeginScanning(context);
  std::string words;
  while (program.ScanToken() != kTokenEnd) words += U8(program.GetTokenText()) + " ";
  // Only the refused directive is dropped: e1 is missing, but d2 and the rest of each outer file
  // still follow in order.
  EXPECT_EQ(words, "m1 a1 b1 c1 d1 d2 c2 b2 a2 m2 ");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], "Error: Maximum include level exceeded.");
  EXPECT_EQ(context.GetErrorCount(), 1);
  // The list is in the order of opening and leaves out both the main source and the refused e.
  ASSERT_EQ(program.GetIncludedFiles().size(), 4u);
  EXPECT_EQ(std::string(program.GetIncludedFiles()[3].GetText()), "d");
}

TEST(CompilerContextTest, MissingIncludesAndMissingMarksAreReported) {
  CMemoryInputSource source;
  source.Add("main", kBom + "x\n#include \"missing.tdl\"\ny\n#include \"plain\"\n");
  source.Add("plain", "z\n");
  source.Add("nobom", "x\n");
  CRecordingSink sink;
  // The last argument makes a file without a Unicode mark an error. The one before it decides
  // whether a stop answer throws, and here it does not.
  CTestContext context(source, &sink, false, true);
  ASSERT_TRUE(context.OpenMain("main"));
  EXPECT_EQ(Identifiers(context), "x y z");
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0], "Error: Couldn't open the file:\nmissing.tdl.");
  // An included file without a mark is reported but still read.
  EXPECT_EQ(sink.messages[1], "Error: File is not Unicode (UTF8 or UTF16):\nplain.");

  CRecordingSink mainSink;
  CTestContext plain(source, &mainSink, false, true);
  EXPECT_FALSE(plain.OpenMain("nobom"));
  // OpenMain failed, yet the context holds a main source. HasMainSource therefore does not tell
  // whether opening succeeded, and the next OpenMain is refused although its file does have the
  // mark.
  EXPECT_TRUE(plain.HasMainSource());
  ASSERT_EQ(mainSink.messages.size(), 1u);
  EXPECT_EQ(mainSink.messages[0], "Error: File is not Unicode (UTF8 or UTF16):\nnobom.");
  // A second main source is refused.
  EXPECT_FALSE(plain.OpenMain("main"));
}

// The positioned messages of scanning "main.tdl" and "inc" to the end; `words` gets the
// identifiers found.
std::vector<std::string> PositionedMessages(const std::string& mainText, const std::string& incText,
                                            std::string& words) {
  CMemoryInputSource source;
  source.Add("main.tdl", mainText);
  source.Add("inc", incText);
  CRecordingSink sink;
  CTestContext context(source, &sink);
  // EXPECT is needed here, because the ASSERT macros return without a value and so do not compile
  // in a function that returns one.
  EXPECT_TRUE(context.OpenMain("main.tdl"));
  // Without this, messages get the plain frame "Error: " with no file, line or current text.
  context.SetReportPositions(true);
  words = Identifiers(context);
  return sink.messages;
}

TEST(CompilerContextTest, PositionedErrorsShowTheLineAndThePointReached) {
  std::string words;
  // The form feed is the unexpected character. The second one comes after the include, whose last
  // line has no line break, so it also tests the return to the outer file's line count.
  std::vector<std::string> messages =
      PositionedMessages("ab \f cd\nnext\n#include \"inc\"\nafter \f!\n", "i1\ni2", words);
  // An unexpected character costs only itself: the words on both sides of it are still found.
  EXPECT_EQ(words, "ab cd next i1 i2 after");
  ASSERT_EQ(messages.size(), 2u);
  // The underscore stands at the point reached, just after the form feed, which has already been
  // read. The rest of the line is shown behind it but is still scanned later.
  EXPECT_EQ(messages[0],
            "Error in main.tdl, line 1:\n  Current line: ab \f_ cd\n  Unexpected character: '\f' (0x0C).");
  // After the include has ended, the including file and its own line count are named.
  EXPECT_EQ(messages[1],
            "Error in main.tdl, line 4:\n  Current line: after \f_!\n  Unexpected character: '\f' (0x0C).");
}

TEST(CompilerContextTest, MessageTextsArriveUnchanged) {
  CMemoryInputSource source;
  // The name, the text and the message hold pieces that look like frame placeholders or format
  // codes. They must go through the framing as plain text and not be filled in a second time.
  source.Add("m<msg>", "a <file> b");
  // A sink built with false answers stop, and the context's third argument, true, turns that
  // answer into an exception.
  CRecordingSink sink(false);
  CTestContext context(source, &sink, true);
  ASSERT_TRUE(context.OpenMain("m<msg>"));
  context.SetReportPositions(true);
  CRuleProgram program;
  program.BeginScanning(context);
  // Scanning `a` also reads the space that ends it, so the underscore in the expected line stands
  // after the space.
  program.ScanToken();
  try {
    context.ReportError(u"100% of %S and %d <source>");
    ADD_FAILURE() << "a stopping sink must throw";
  } catch (const CErrorMessage& error) {
    // The exception carries the bare message, while the sink has received the framed one before
    // the throw.
    EXPECT_EQ(U8(error.GetMessage()), "100% of %S and %d <source>");
  }
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], "Error in m<msg>, line 1:\n  Current line: a _<file> b\n  100% of %S and %d <source>");
  EXPECT_FALSE(context.GetLastAnswer());
}

TEST(CompilerContextTest, StopAnswersThrowOnlyWhenAskedTo) {
  CIgnoreErrors ignore;
  // A context that has no source to offer, for testing reports made before anything is open.
  struct CEmpty : CCompilerContext {
    using CCompilerContext::CCompilerContext;
    CSourceEntry* OpenSource(const char*, const CSourceEntry*) override { return nullptr; }
  };
  CEmpty quiet(false, false, &ignore);
  quiet.ReportError(u"first");
  quiet.ReportBadSyntax();
  // Errors are counted even when the stop answer is ignored.
  EXPECT_EQ(quiet.GetErrorCount(), 2);
  CEmpty throwing(true, false, &ignore);
  EXPECT_THROW(throwing.ReportBadSyntax(), CErrorMessage);
  // The count is raised before the throw, so a caller that catches the exception still finds the
  // error counted.
  EXPECT_EQ(throwing.GetErrorCount(), 1);
  // Without a source, a positioned report falls back to the plain frame.
  CRecordingSink sink;
  CEmpty none(false, false, &sink);
  none.SetReportPositions(true);
  none.ReportResourceWithValue(kMsgPlainFrame, u"v");
  none.ReportResourceWithFile(kMsgCompilationFailed, "f.tdl");
  // The frame's own text is used here as the message. Its `<msg>` stays as it is, and the value v
  // appears nowhere because the text has no place for it.
  EXPECT_EQ(sink.messages[0], "Error: Error: <msg>");
  EXPECT_EQ(sink.messages[1], "Error: Cannot use the translator due to errors in its definition file,\nf.tdl.");
  EXPECT_EQ(none.GetCurrentLine(), 0);
}

TEST(CompilerContextTest, ANulEndsASourcesText) {
  CMemoryInputSource source;
  const char mainText[] = "a\n#include \"inc\"\nb\0c\n";
  // The explicit length keeps the NUL inside the text and leaves out only the literal's own
  // terminator. Building the string from the pointer alone would cut it after b.
  source.Add("main", std::string(mainText, sizeof mainText - 1));
  source.Add("inc", std::string("i\0j", 3));
  CTestContext context(source, nullptr);
  ASSERT_TRUE(context.OpenMain("main"));
  // The NUL in the include ends only the include, so b is still read from main. The NUL in main
  // ends the whole text, so c is not.
  EXPECT_EQ(Identifiers(context), "a i b");
}

TEST(CompilerContextTest, TheCurrentLineRunsOnAcrossIncludesUntilALineBreak) {
  // The line read so far is everything read since the last line break, whichever sources gave
  // it: an include's first line follows its directive, and the including file's line goes on
  // after an include that does not end with one.
  std::string words;
  std::vector<std::string> messages =
      PositionedMessages("x\n#include \"inc\" y \f z\nw \f\n", "i1 \f i2\ni3 \f i4", words);
  EXPECT_EQ(words, "x i1 i2 i3 i4 y z w");
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "Error in inc, line 1:\n  Current line: #include \"inc\"i1 \f_ i2\n"
                         "  Unexpected character: '\f' (0x0C).");
  EXPECT_EQ(messages[1], "Error in inc, line 2:\n  Current line: i3 \f_ i4\n  Unexpected character: '\f' (0x0C).");
  // The name and the line number come from main.tdl, but the shown text starts with i3 from the
  // include, because no line break has come since then.
  EXPECT_EQ(messages[2], "Error in main.tdl, line 2:\n  Current line: i3 \f i4 y \f_ z\n"
                         "  Unexpected character: '\f' (0x0C).");
  // The line break after z has cleared the mixed line, so this one starts with w.
  EXPECT_EQ(messages[3], "Error in main.tdl, line 3:\n  Current line: w \f_\n  Unexpected character: '\f' (0x0C).");
}

TEST(CompilerContextTest, TheRestOfALineReadWholeDoesNotJoinTheCurrentLine) {
  CMemoryInputSource source;
  source.Add("main", "ab cd\nef gh\nij");
  CRecordingSink sink;
  CTestContext context(source, &sink);
  ASSERT_TRUE(context.OpenMain("main"));
  context.SetReportPositions(true);
  EXPECT_EQ(context.NextChar(), u'a');
  CWString rest;
  // This takes "b cd" and its line break past the current line, which stays at "a". Reading 'e'
  // next makes it "ae".
  context.ReadRestOfLine(rest);
  EXPECT_EQ(U8(rest), "b cd");
  EXPECT_EQ(context.NextChar(), u'e');
  context.ReportError(u"m");
  // The report above only looked ahead at "f gh", so that text is still here to be read.
  context.ReadRestOfLine(rest);
  EXPECT_EQ(context.NextChar(), u'i');
  context.ReportError(u"n");
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0], "Error in main, line 2:\n  Current line: ae_f gh\n  m");
  EXPECT_EQ(sink.messages[1], "Error in main, line 3:\n  Current line: aei_j\n  n");
}

class FileIncludeTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so the tests do not share a folder
  // object.
  Ulvo::Test::CTestFolder folder;
};

TEST_F(FileIncludeTest, WindowsNamesFindTheirFiles) {
  // The doubled escapes put two backslashes into the file, where they stand for one separator.
  // Both names also differ in case from the files written below.
  folder.WriteFile("rules/main.tdl", "m\n#include \"sub\\\\A.tdl\"\n#include \"Sub/B.TDL\"\n");
  folder.WriteFile("rules/sub/a.tdl", "a\n#include \"c.tdl\"\n");
  folder.WriteFile("rules/sub/b.tdl", "b\n");
  folder.WriteFile("rules/sub/c.tdl", "c\n");
  // A decoy: if includes were looked up from the root folder first, the word "wrong" would appear
  // in place of c.
  folder.WriteFile("rules/c.tdl", "wrong\n");
  CFileDirInputSource source(folder.Path("rules"));
  CRecordingSink sink;
  CTestContext context(source, &sink);
  ASSERT_TRUE(context.OpenMain("main.tdl"));
  // c.tdl is found beside the including file sub/a.tdl.
  EXPECT_EQ(Identifiers(context), "m a c b");
  EXPECT_TRUE(sink.messages.empty()) << sink.messages[0];
}

TEST_F(FileIncludeTest, AmbiguousOrMissingNamesAreNotGuessedAndAbsoluteNamesOpenAsTheyAre) {
  folder.WriteFile("x/Dup.tdl", "one\n");
  // The two names differ only in case, so this needs a file system that keeps them apart.
  // `DUP.tdl` equals neither and matches both when case is ignored, so it must be reported as
  // missing instead of one being picked.
  folder.WriteFile("x/dup.TDL", "two\n");
  folder.WriteFile("abs.tdl", "abs\n");
  // abs.tdl lies outside the source's folder x, so it is the full path in the directive that
  // reaches it.
  folder.WriteFile("x/main.tdl", "m\n#include \"DUP.tdl\"\n#include \"" + folder.Native("abs.tdl") + "\"\n");
  CFileDirInputSource source(folder.Path("x"));
  CRecordingSink sink;
  CTestContext context(source, &sink);
  ASSERT_TRUE(context.OpenMain("main.tdl"));
  EXPECT_EQ(Identifiers(context), "m abs");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], "Error: Couldn't open the file:\nDUP.tdl.");
  EXPECT_EQ(source.Open("nothing.tdl", nullptr), nullptr);
  EXPECT_EQ(source.Open("", nullptr), nullptr);
}

TEST_F(FileIncludeTest, AFileStartingWithAUtf8MarkIsUnicode) {
  folder.WriteFile("bom.tdl", kBom + "x\n");
  folder.WriteFile("plain.tdl", "x\n");
  CFileDirInputSource source(folder.Path());
  // The caller owns the entry that Open returns, so it is put into a unique_ptr at once.
  std::unique_ptr<CSourceEntry> bom(source.Open("bom.tdl", nullptr));
  std::unique_ptr<CSourceEntry> plain(source.Open("plain.tdl", nullptr));
  ASSERT_TRUE(bom && plain);
  EXPECT_TRUE(bom->IsUnicode());
  EXPECT_FALSE(plain->IsUnicode());
  // The entry's name is the full native path and not the name that was asked for.
  EXPECT_EQ(std::string(bom->GetName().GetText()), folder.Native("bom.tdl"));
  // The mark is used up in opening the file and is not delivered as a character.
  EXPECT_EQ(bom->ReadChar(), u'x');
}

// Plain ASCII and well-formed UTF-8 are decoded at once, anything else goes through the
// stream's decoding: either way a file gives the same characters, line ends, lines and end as
// its text in memory.
TEST_F(FileIncludeTest, AFileReadsAsItsTextWhateverItHolds) {
  struct SCase {
    const char* name;
    std::string bytes;
    std::u16string text;
    bool unicode;
  };
  // Both \r\n and a lone \r read as one \n. Invalid UTF-8 gives one U+FFFD for each byte that
  // cannot belong to a sequence, but a valid start that breaks off gives one for the whole piece:
  // E0 9F BF gives three, while E2 88 before y gives one. Characters above U+FFFF arrive as two
  // units. The split literals keep a following b or c from being taken as part of the hexadecimal
  // escape.
  const SCase cases[] = {
      {"ascii", kBom + "a b\nc", u"a b\nc", true},
      {"ascii long", kBom + "abcdefgh\nijklmnop qrstu", u"abcdefgh\nijklmnop qrstu", true},
      {"unmarked long", "0123456789abcdef\n", u"0123456789abcdef\n", false},
      {"unmarked", "a\n\nb\n", u"a\n\nb\n", false},
      {"crlf", kBom + "a\r\nb\rc", u"a\nb\nc", true},
      {"utf8", kBom + "x \xC3\xA9\xE2\x88\x92\n", u"x \u00E9\u2212\n", true},
      {"nul", kBom + std::string("a\0b", 3), u"a", true},
      {"empty", kBom, u"", true},
      {"utf16", std::string("\xFF\xFEx\0\n\0", 6), u"x\n", true},
      {"utf16be", std::string("\xFE\xFF\0x\0\n", 6), u"x\n", true},
      {"short", "ab", u"ab", false},
      {"mark only", "\xEF\xBB", u"\uFFFD", false},  // too short to be a mark: not UTF-8 either
      {"utf8 unmarked", "\xE2\x80\x90-\n", u"\u2010-\n", false},
      {"utf8 plane 1", kBom + "\xF0\x9D\x90\x80\xF4\x8F\xBF\xBFz", u"\U0001D400\U0010FFFFz", true},
      {"utf8 edges", kBom + "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
       u"\u0080\u07FF\u0800\uD7FF\uE000\uFFFF", true},
      {"utf8 with crlf", kBom + "\xC3\xA9\r\nb", u"\u00E9\nb", true},
      {"overlong", kBom + "a\xC0\xAF" "b\xE0\x9F\xBF" "c", u"a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc", true},
      {"surrogate", kBom + "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", true},
      {"past the last", kBom + "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", true},
      {"cut short", kBom + "\xC3\xA9\xE2\x88", u"\u00E9\uFFFD", true},
      {"bad continuation", kBom + "\xC3x\xE2\x88y", u"\uFFFDx\uFFFDy", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteFile(c.name, c.bytes);
    CFileDirInputSource files(folder.Path());
    CMemoryInputSource memory;
    memory.Add(c.name, c.bytes);
    // The casts give both pointers the same type, without which the braced list would not compile.
    for (CInputSource* source : {static_cast<CInputSource*>(&files), static_cast<CInputSource*>(&memory)}) {
      std::unique_ptr<CSourceEntry> entry(source->Open(c.name, nullptr));
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->IsUnicode(), c.unicode);
      std::u16string read;
      // Reading gives 0 at the end, so a NUL within the text also stops here, as the "nul" case
      // expects.
      for (char16_t ch = entry->ReadChar(); ch != 0; ch = entry->ReadChar()) read += ch;
      EXPECT_EQ(read, c.text);
      EXPECT_EQ(entry->GetLine(), 1 + static_cast<int>(std::count(c.text.begin(), c.text.end(), u'\n')));
      // Reading on after the end must keep giving 0.
      EXPECT_EQ(entry->ReadChar(), 0);
    }
  }
}

}  // namespace
}  // namespace Ulvo

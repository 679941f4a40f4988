// Tests of the font-encoding file reader: headers, mapping lines, the reports with file and line,
// and that a faulty file leaves nothing registered.

#include "graphics/fonts/EncodingFile.h"

#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontErrorContext.h"
#include "graphics/tests/EncodingTestSupport.h"
#include "framework/files/FSPath.h"
#include "framework/text/MemStream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

using Testing::CRecordingHandler;

// Reads `content` as the file /fonts/enc.txt listed under `name`.
struct SReadResult {
  // Stays null when the header or the body is rejected. A non-null encoding is also in the global
  // list, so tests pass it to CUnregister to keep later lookups by name unaffected.
  CFontEncoding* encoding = nullptr;
  std::string reports;
};

// Runs the two reading stages on one stream: the header check sets isByte and leaves the stream at
// the mapping lines, and the body is read only if the header passed. The contexts are nested as
// list file, then encoding file, and both are destroyed before the reports are joined, so the
// result includes anything reported up to then.
SReadResult Read(const char* name, const std::string& content) {
  CRecordingHandler handler;
  CFSPath infoPath("/fonts/fonts.ini");
  CFSPath path("/fonts/enc.txt");
  SReadResult result;
  {
    CFontInfoErrorContext infoContext(handler, infoPath);
    CEncodingErrorContext context(infoContext, path);
    CMemStream stream(content.c_str(), CStream::kReadOnly | CStream::kTranslateLineEnds);
    bool isByte = false;
    if (ReadFontEncodingHeader(name, stream, isByte, context)) {
      result.encoding = ReadEncodingBody(name, isByte, stream, context);
    }
  }
  result.reports = handler.Joined();
  return result;
}

std::string AtLine(int line, const char* message) {
  return "Error in /fonts/enc.txt, line " + std::to_string(line) + ":\n  " + message + "\n";
}

TEST(EncodingFileTest, FaultyFilesAreReportedAtTheirLine) {
  const std::string byteHeader = "FontEncoding 1.0 Byte MySymbols\n";
  struct { std::string content; int line; const char* message; } cases[] = {
      {"fontencoding 1.0 Byte MySymbols\n", 1, "Expected \"FontEncoding\"."},
      {"FontEncoding 1.00 Byte MySymbols\n", 1, "Expected version 1.0."},
      {"FontEncoding 1.0 byte MySymbols\n", 1, "Expected \"Byte\" or \"Word\"."},
      {"FontEncoding 1.0 Byte MySymbol\n", 1, "Wrong encoding name; expected MySymbols, got MySymbol."},
      {"FontEncoding 1.0 Byte MySymbols", 1, "Can't read from file."},
      {"", 1, "Can't read from file."},
      {"\n", 1, "Syntax error."},
      {"FontEncoding 1.0\n", 1, "Syntax error."},
      {"FontEncoding 1.0 Byte\n", 1, "Syntax error."},
      {byteHeader + "100 0041\n", 2, "Encoding character value must be between 0x01 and 0xFF."},
      {byteHeader + "0 0041\n", 2, "Encoding character value must be between 0x01 and 0xFF."},
      {byteHeader + "-41 0041\n", 2, "Encoding character value must be between 0x01 and 0xFF."},
      {byteHeader + "41 001F\n", 2, "ZRCode character value must be between 0x0020 and 0xFFFF."},
      {byteHeader + "41 10000\n", 2, "ZRCode character value must be between 0x0020 and 0xFFFF."},
      {byteHeader + "41 123456789ABCDEF0041\n", 2, "ZRCode character value must be between 0x0020 and 0xFFFF."},
      {byteHeader + "41\n", 2, "Syntax error."},
      {byteHeader + "42 0392\n41 0391\n", 3, "Encoded character value out of order."},
      {byteHeader + "41 0391\n41 0392\n", 3, "Encoded character value out of order."},
      {byteHeader + "   \n  # note\n\t\n41 0391\n41 0392", 6, "Encoded character value out of order."},
      {"FontEncoding 1.0 Word MySymbols\n10041 0391\n41 0392\n", 3, "Encoded character value out of order."},
      {"FontEncoding 1.0 Word MySymbols\n41 0019\n", 2, "ZRCode character value must be between 0x0020 and 0xFFFF."},
      {"FontEncoding 1.0 Word MySymbols\n0041\n", 2, "Syntax error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    SReadResult r = Read("MySymbols", c.content);
    EXPECT_EQ(r.encoding, nullptr);
    // Comparing the complete text also proves that reading stops at the first fault, as a second
    // report would make the strings differ.
    EXPECT_EQ(r.reports, AtLine(c.line, c.message));
    EXPECT_EQ(GetEncodingList().FindByName("MySymbols"), nullptr);
  }
}

TEST(EncodingFileTest, ReadsTheExampleWithEverySeparator) {
  // Commas, tabs and spaces all separate fields, alone or mixed, and a 0x prefix is accepted. Text
  // after the last needed field is ignored, both in the header and on a mapping line.
  SReadResult r = Read("MySymbols", "FontEncoding,1.0\tByte , MySymbols extra\n# Greek\n41 0391\n42,0392\n0x43\t03A7 ignored\n");
  ASSERT_NE(r.encoding, nullptr);
  Testing::CUnregister guard(r.encoding);
  EXPECT_EQ(r.reports, "");
  EXPECT_EQ(GetEncodingList().FindByName("MySymbols"), r.encoding);
  EXPECT_FALSE(r.encoding->HasWideCodes());
  EXPECT_EQ(r.encoding->GetCharCount(), 3u);
  EXPECT_EQ(r.encoding->ToUnicode(0x41), 0x0391);
  EXPECT_EQ(r.encoding->ToUnicode(0x42), 0x0392);
  EXPECT_EQ(r.encoding->ToUnicode(0x43), 0x03A7);
  // A code without a mapping gives U+FFFD, the Unicode replacement character.
  EXPECT_EQ(r.encoding->ToUnicode(0x40), 0xFFFD);
  EXPECT_EQ(r.encoding->FromUnicode(0x03A7, 0), 0x43);
}

TEST(EncodingFileTest, HeaderAloneMakesAnEmptyEncoding) {
  SReadResult byte = Read("Empty", "FontEncoding 1.0 Byte Empty\n");
  ASSERT_NE(byte.encoding, nullptr);
  Testing::CUnregister byteGuard(byte.encoding);
  EXPECT_EQ(byte.encoding->GetCharCount(), 0u);
  EXPECT_EQ(byte.encoding->ToUnicode(0x41), 0xFFFD);
  SReadResult word = Read("EmptyWord", "FontEncoding 1.0 Word EmptyWord\n");
  ASSERT_NE(word.encoding, nullptr);
  Testing::CUnregister wordGuard(word.encoding);
  EXPECT_EQ(word.encoding->GetCharCount(), 0u);
  // With no mappings there is no last or first entry to return, so both queries must answer 0
  // instead of indexing an empty table.
  EXPECT_EQ(word.encoding->GetMaxCode(), 0);
  EXPECT_EQ(word.encoding->NthCode(0), 0);
}

TEST(EncodingFileTest, LineEndsAndLastLineWithoutEnd) {
  // CR LF, a lone CR and the end of the input each finish a line here. Unlike the header, the last
  // mapping line needs no line end.
  SReadResult r = Read("Ends", "FontEncoding 1.0 Byte Ends\r\n41 0391\r42 0392\r\n43 03A7");
  ASSERT_NE(r.encoding, nullptr);
  Testing::CUnregister guard(r.encoding);
  EXPECT_EQ(r.reports, "");
  EXPECT_EQ(r.encoding->GetCharCount(), 3u);
  EXPECT_EQ(r.encoding->ToUnicode(0x43), 0x03A7);
}

TEST(EncodingFileTest, WordCodesKeepTheirLowSixteenBits) {
  // 0x10041 is stored as 0x0041. F000 is accepted after it although it is smaller than 0x10041, so
  // the order check works on the shortened codes.
  SReadResult r = Read("Words", "FontEncoding 1.0 Word Words\n10041 0391\nF000 E000\n");
  ASSERT_NE(r.encoding, nullptr);
  Testing::CUnregister guard(r.encoding);
  EXPECT_TRUE(r.encoding->HasWideCodes());
  EXPECT_EQ(r.encoding->ToUnicode(0x0041), 0x0391);
  EXPECT_EQ(r.encoding->FromUnicode(0xE000, 0), 0xF000);
  EXPECT_EQ(r.encoding->GetMaxCode(), 0xF000);
}

TEST(EncodingFileTest, LongLinesAreReadAHundredCharactersAtATime) {
  // The header's last 20 characters are the next line.
  std::string header = "FontEncoding 1.0 Byte Long";
  // The padding fills one full read of 100 characters, so the mapping text after it arrives as a
  // separate line although no line end comes between.
  header.resize(100, ' ');
  SReadResult r = Read("Long", header + "41 0391" + std::string(13, ' ') + "\n");
  ASSERT_NE(r.encoding, nullptr);
  Testing::CUnregister guard(r.encoding);
  EXPECT_EQ(r.encoding->ToUnicode(0x41), 0x0391);
  // A long comment goes on as a mapping line of its own.
  SReadResult comment = Read("Long", "FontEncoding 1.0 Byte Long\n# " + std::string(5000, 'x') + "\n");
  EXPECT_EQ(comment.encoding, nullptr);
  EXPECT_EQ(comment.reports, AtLine(3, "Encoding character value must be between 0x01 and 0xFF."));
}

// Without ULVO_SOURCE_DIR the path is relative to the current directory, so the tests must then be
// started from the source root.
std::filesystem::path TestData(const char* name) {
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "graphics/tests/testdata/encodings" / name;
}

struct SLoadResult {
  RStatus status;
  std::vector<std::string> reports;
  std::vector<std::string> headings;
};

// Goes through the real file system, unlike Read, and sets up only the list file's context. The
// reports and headings are copied into the result because the handler ends with this call.
SLoadResult Load(const char* name, const std::filesystem::path& file) {
  CRecordingHandler handler;
  CFSPath infoPath("/fonts/fonts.ini");
  CFSPath path(file.c_str());
  CFontInfoErrorContext context(handler, infoPath);
  RStatus status = LoadEncodingFile(name, path, context);
  return {status, handler.reports, handler.headings};
}

TEST(EncodingFileTest, LoadsFilesAndNamesTheOnesItCannotOpen) {
  SLoadResult good = Load("MyWords", TestData("enc_word_mywords.txt"));
  EXPECT_TRUE(good.status.Succeeded());
  CEncoding* words = GetEncodingList().FindByName("MyWords");
  ASSERT_NE(words, nullptr);
  // The guard lives to the end of the test, so this encoding is still registered while the second
  // file is loaded.
  Testing::CUnregister guard(words);
  EXPECT_EQ(words->ToUnicode(0x0200), 0x2203);
  EXPECT_TRUE(Load("MySymbols", TestData("enc_byte_mysymbols.txt")).status.Succeeded());
  CEncoding* symbols = GetEncodingList().FindByName("MySymbols");
  ASSERT_NE(symbols, nullptr);
  Testing::CUnregister symbolsGuard(symbols);
  EXPECT_EQ(symbols->ToUnicode(0x43), 0x03A7);

  std::filesystem::path missing = TestData("enc_missing.txt");
  SLoadResult bad = Load("Missing", missing);
  EXPECT_TRUE(bad.status.Failed());
  // A file that can't be opened gives one report naming its path, with no line number, and the
  // heading keeps its <ErrFile> marker as literal text.
  ASSERT_EQ(bad.reports.size(), 1u);
  EXPECT_EQ(bad.reports[0], "Can't open encoding file (" + missing.string() + ").");
  EXPECT_EQ(bad.headings[0], "Processing encoding: <ErrFile>");
}

TEST(EncodingFileTest, FaultyFileLeavesTheEarlierEncodingInForce) {
  // Holding the pointer lets the check below tell the same object from a replacement registered
  // under the same name.
  const CEncoding* builtin = GetEncodingList().FindByName("Symbol");
  size_t before = GetEncodingList().GetCount();
  SLoadResult r = Load("Symbol", TestData("enc_byte_fails_line5.txt"));
  EXPECT_TRUE(r.status.Failed());
  ASSERT_EQ(r.reports.size(), 1u);
  // Only the end of the report is matched, since the path before it depends on where the source
  // tree lies.
  EXPECT_NE(r.reports[0].find(", line 5:\n  Encoded character value out of order."), std::string::npos) << r.reports[0];
  EXPECT_EQ(GetEncodingList().FindByName("Symbol"), builtin);
  EXPECT_EQ(GetEncodingList().GetCount(), before);
}

TEST(EncodingFileTest, HundredThousandLinesReadWithoutTrouble) {
  // The process id keeps test runs going on at the same time from sharing one file.
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("enc_large." + std::to_string(::getpid()));
  {
    // Binary mode writes the line ends unchanged, and the enclosing block closes the stream, so
    // all the text is on disk before Load opens it.
    std::ofstream out(file, std::ios::binary);
    out << "FontEncoding 1.0 Word Large\n";
    // 60,000 mapping lines (codes must rise, so fewer than 65,536 of them) and 40,000 others.
    int code = 0;
    // Together with the header this makes 100,000 lines. Of each five values of i, the remainders
    // 2, 3 and 4 write a mapping, which gives 60,000 of them.
    for (int i = 1; i < 100000; ++i) {
      if (i % 5 < 2) {
        out << (i % 2 ? "\t  \n" : "# comment\n");
      } else {
        ++code;
        char line[32];
        // Codes rise by one, while the characters cycle through 0x4E00 to 0x9DFF: codes 0x0001 and
        // 0x5001 both map to 0x4E01. Repeated characters are allowed; only codes must be unique.
        std::snprintf(line, sizeof line, "%X %X\n", code, 0x4E00 + (code % 0x5000));
        out << line;
      }
    }
  }
  SLoadResult r = Load("Large", file);
  // Removed before the checks, so a failed assertion that leaves the test early doesn't leave the
  // file behind.
  std::filesystem::remove(file);
  EXPECT_TRUE(r.status.Succeeded());
  EXPECT_TRUE(r.reports.empty());
  CEncoding* large = GetEncodingList().FindByName("Large");
  ASSERT_NE(large, nullptr);
  Testing::CUnregister guard(large);
  EXPECT_EQ(large->GetCharCount(), 60000u);
  EXPECT_EQ(large->ToUnicode(1), 0x4E01);
}

}  // namespace
}  // namespace Ulvo

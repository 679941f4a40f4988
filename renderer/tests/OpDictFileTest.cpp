// Tests of the operator dictionary file: a driver prints a table one entry per line, so that the
// line format's cases read as text in, table out; then whole files in each text encoding, the
// kept last path and table, and the tables' shared lifetime.

#include "renderer/opdict/OpDictFile.h"

#include "renderer/tests/CommaLocale.h"
#include "framework/text/MemStream.h"
#include "framework/tests/TestFolder.h"

#include <charconv>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// "key: lspace L, rspace R[, name=value ...]": spacings as "%f em" or "unset", then every
// property that is given, in field order; keys with characters outside ASCII as \uXXXX.
std::string Describe(const COpDictFileTable& table) {
  std::string out;
  // The expected texts depend on the entries coming in key order by code unit: "," before "AB"
  // before "_pre_+".
  for (const auto& [key, entry] : table.GetEntries()) {
    for (char16_t c : key) {
      char unit[8];
      std::snprintf(unit, sizeof unit, "\\u%04X", static_cast<unsigned>(c));
      out += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string(unit);
    }
    auto spacing = [](const Ulvo::CReqNamedspaceAttrVal& value) {
      if (!COpDictFileEntry::IsSpacingGiven(value)) return std::string("unset");
      // Printed as the reader converts, whatever the locale.
      char text[400];
      // In fixed notation the largest double has 309 digits, and sign, point and six decimals
      // bring that to 317 characters, so the 400 bytes can't run out. to_chars writes no
      // terminator, hence the string built from its end pointer.
      auto written = std::to_chars(text, text + sizeof text, value.GetNumber(), std::chars_format::fixed, 6);
      return std::string(text, written.ptr) + " em";
    };
    out += ": lspace " + spacing(entry.lspace) + ", rspace " + spacing(entry.rspace);
    auto flag = [&out](const char* name, int16_t value) {
      // -1 stands for a property that wasn't given, so a given false still prints, as "=0".
      if (value != -1) out += std::string(", ") + name + "=" + std::to_string(value);
    };
    flag("plain", entry.plain);
    flag("largeop", entry.largeop);
    flag("stretchy", entry.stretchy);
    flag("movablelimits", entry.movablelimits);
    flag("symmetric", entry.symmetric);
    flag("accent", entry.accent);
    flag("fence", entry.fence);
    flag("fence2", entry.fence2);
    flag("linebreakop", entry.linebreakop);
    // The two fence values are kept apart: "fence=true, fence=false" prints fence=1 and fence2=0
    // and answers true, while "fence=false" alone sets only fence2. The answer is printed only if
    // at least one was given.
    if (entry.IsFenceGiven()) out += std::string(", fence answers ") + (entry.GetFence() ? "true" : "false");
    if (entry.stretchby.GetValue() != 0) out += ", stretchby=" + std::to_string(entry.stretchby.GetValue());
    if (entry.stretchsizing.GetValue() != 0) out += ", stretchsizing=" + std::to_string(entry.stretchsizing.GetValue());
    // A ratio of 0 in the file prints nothing, as the "scale ratio zero" case shows, so 0 ends up
    // as not given; "85x" reads as 85.
    if (entry.scaleratiopct != -1) out += ", scaleratiopct=" + std::to_string(entry.scaleratiopct);
    out += "\n";
  }
  return out;
}

// Line ends are translated on reading, which lets the "line ends" case mix \r\n, \r and \n in one
// text.
std::string DescribeText(const char* utf8) {
  Ulvo::CMemStream stream(utf8, Ulvo::CStream::kReadOnly | Ulvo::CStream::kTranslateLineEnds);
  return Describe(*ReadOperatorDictionary(stream));
}

// Widens byte by byte, which is right only for ASCII; the test folder's path must hold nothing
// else.
std::u16string Utf16(const std::string& native) { return std::u16string(native.begin(), native.end()); }

// One case: a label for the trace, the dictionary text, and what Describe must print for it. An
// empty table text means that no line made an entry.
struct SLineCase {
  const char* what;
  const char* text;
  const char* table;
};

// Runs the whole case table; two tests share it so that the same expectations hold under the usual
// and under a comma locale. "+, 22, 22" below PREFIX becomes the key "_pre_+" with 22 hundredths,
// 0.22 em, on both sides. POSTFIX gives "_post_", and lines under INFIX or before any section line
// get the bare operator as key.
void ExpectLineCases() {
  // Bad operator codes and missing or empty spacings drop the line: an unknown entity, code 0 and
  // anything above U+10FFFF leave no entry. A spacing that is present but unusable keeps the entry
  // and reads as unset, such as "2em x". So does one of -1 em or less: -100 is unset while -99
  // gives -0.99 em. Of two lines with the same key the first stays, but within a line a later
  // property overrides an earlier one.
  static const SLineCase cases[] = {
      {"prefix plus", "PREFIX\n+, 22, 22", "_pre_+: lspace 0.220000 em, rspace 0.220000 em\n"},
      {"two items", "#x41;#x42, 1.5EM, -150", "AB: lspace 0.015000 em, rspace unset\n"},
      {"blank before a later item", "#x41; #x42; #x43, 0, 0", ""},
      {"blank after the first item only", "#x41; #x42, 0, 0", "AB: lspace 0.000000 em, rspace 0.000000 em\n"},
      {"capital X", "#X41, 0, 0", ""},
      {"decimal and entity items", "#65;alpha, 1, 2", "A\\u03B1: lspace 0.010000 em, rspace 0.020000 em\n"},
      {"unknown entity", "nosuchentity, 1, 1", ""},
      {"code zero", "#0, 1, 1", ""},
      {"above the BMP", "#x1D400, 1, 1", "\\uD835\\uDC00: lspace 0.010000 em, rspace 0.010000 em\n"},
      {"a plane-1 character as written", "\xF0\x9D\x90\x80, 1, 1",
       "\\uD835\\uDC00: lspace 0.010000 em, rspace 0.010000 em\n"},
      {"above U+10FFFF", "#x110000, 1, 1", ""},
      {"negative", "#-65, 1, 1", ""},
      {"empty item ends the list", "#x41;;#x42, 1, 1", "A: lspace 0.010000 em, rspace 0.010000 em\n"},
      {"leading semicolon", "POSTFIX\n;x, 1, 1", "_post_: lspace 0.010000 em, rspace 0.010000 em\n"},
      {"comma operator", ",,0,0", ",: lspace 0.000000 em, rspace 0.000000 em\n"},
      {"comma operator without spacings", ",,", ""},
      {"no rspace", "+, 5", ""},
      {"empty lspace", "+, , 5", ""},
      {"no fields", "+", ""},
      {"spacings in em", "+, 0.1em, 2em", "+: lspace 0.100000 em, rspace 2.000000 em\n"},
      {"named space reads 0", "+, thinmathspace, 1", "+: lspace 0.000000 em, rspace 0.010000 em\n"},
      {"em with junk", "+, 2em x, 1", "+: lspace unset, rspace 0.010000 em\n"},
      {"minus one em", "+, -100, -99", "+: lspace unset, rspace -0.990000 em\n"},
      {"fence both", "|, 0, 0, fence=true, fence=false",
       "|: lspace 0.000000 em, rspace 0.000000 em, fence=1, fence2=0, fence answers true\n"},
      {"fence false alone", "[, 0, 0, fence=false",
       "[: lspace 0.000000 em, rspace 0.000000 em, fence2=0, fence answers false\n"},
      {"booleans in any case", "(, 0, 0, Stretchy=TRUE, symmetric = false, largeop=maybe, accent=",
       "(: lspace 0.000000 em, rspace 0.000000 em, stretchy=1, symmetric=0\n"},
      {"both spellings", "a, 0, 0, moveablelimits=true, plain=false, qxi:linebreakop=true",
       "a: lspace 0.000000 em, rspace 0.000000 em, plain=0, movablelimits=1, linebreakop=1\n"},
      {"later wins", "a, 0, 0, accent=true, accent=false", "a: lspace 0.000000 em, rspace 0.000000 em, accent=0\n"},
      {"empty item stops", "a, 0, 0, accent=true,, largeop=true",
       "a: lspace 0.000000 em, rspace 0.000000 em, accent=1\n"},
      {"scale ratio zero", "a, 0, 0, qxi:scaleratiopct=0", "a: lspace 0.000000 em, rspace 0.000000 em\n"},
      {"scale ratio", "a, 0, 0, qxi:scaleratiopct= 85x",
       "a: lspace 0.000000 em, rspace 0.000000 em, scaleratiopct=85\n"},
      {"stretch keywords", "a, 0, 0, qxi:stretchby=scaling, qxi:stretchsizing=levels",
       "a: lspace 0.000000 em, rspace 0.000000 em, stretchby=2, stretchsizing=2\n"},
      {"unknown stretch keyword", "a, 0, 0, qxi:stretchby=segments, qxi:stretchby=Scaling",
       "a: lspace 0.000000 em, rspace 0.000000 em, stretchby=1\n"},
      {"first key wins", "a, 1, 1\na, 2, 2", "a: lspace 0.010000 em, rspace 0.010000 em\n"},
      {"default lines", "default, 0.2778em, 0.2778em\nPrefix\nDefault, 1, 1",
       "_pre_Default: lspace 0.010000 em, rspace 0.010000 em\ndefault: lspace 0.277800 em, rspace 0.277800 em\n"},
      {"sections and comments", "// c\n  POSTFIX  \n\n  // c\n!, 1, 1\ninfix\n!, 2, 2",
       "!: lspace 0.020000 em, rspace 0.020000 em\n_post_!: lspace 0.010000 em, rspace 0.010000 em\n"},
      {"a lone slash is an entry", "/, 1, 1", "/: lspace 0.010000 em, rspace 0.010000 em\n"},
      {"line ends", "a, 1, 1\r\nb, 2, 2\rc, 3, 3",
       "a: lspace 0.010000 em, rspace 0.010000 em\n"
       "b: lspace 0.020000 em, rspace 0.020000 em\n"
       "c: lspace 0.030000 em, rspace 0.030000 em\n"},
  };
  // Each text is read through its own stream, so a section line in one case can't carry over to
  // the next.
  for (const SLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DescribeText(c.text), c.table);
  }
}

TEST(OpDictFileTest, LinesBecomeEntriesAsTheFormatSays) { ExpectLineCases(); }

// Under a comma locale strtod would stop at the point in "0.2778em" and printf would write
// "0,277800". The reader must use neither for its numbers, and Describe prints with to_chars for
// the same reason.
TEST(OpDictFileTest, TheProcessLocaleChangesNoLine) {
  RendererTesting::CCommaDecimalLocale comma;
  // A machine without such a locale reports a skip, so the missing check stays visible instead of
  // counting as a pass.
  if (!comma.IsActive()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  ExpectLineCases();
}

// The position is part of the key: "(" was given under PREFIX only, so the bare infix key isn't
// found. Case counts too, and the code list #x6C;#x69;#x6D is found under the text it spells,
// "lim".
TEST(OpDictFileTest, LookupsFindExactKeysOnly) {
  Ulvo::CMemStream stream("PREFIX\n(, 1, 1\nINFIX\n#x6C;#x69;#x6D, 2, 2", Ulvo::CStream::kReadOnly);
  auto table = ReadOperatorDictionary(stream);
  EXPECT_EQ(table->GetCount(), 2u);
  EXPECT_NE(table->Find(u"_pre_("), nullptr);
  EXPECT_NE(table->Find(u"lim"), nullptr);
  EXPECT_EQ(table->Find(u"("), nullptr);
  EXPECT_EQ(table->Find(u"LIM"), nullptr);
  EXPECT_EQ(table->Find(u""), nullptr);
}

// Gives each test files to load. LoadOperatorDictionaryFile keeps its last path and table outside
// this fixture, so what a test sees depends on the order of its loads.
class OpDictFileLoadTest : public ::testing::Test {
 protected:
  // Returns the path in the form the loader takes. Tests that rewrite a file later go through
  // folder.WriteFile and keep using the path from here.
  std::u16string Write(const std::string& name, const std::string& bytes) {
    folder.WriteFile(name, bytes);
    return Utf16(folder.Native(name));
  }
  Ulvo::Test::CTestFolder folder;
};

// Puts the byte order mark first and then two bytes per character, so "A" is 00 41 in big-endian
// and 41 00 in little-endian order. Only ASCII input comes out right.
std::string Utf16Bytes(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    // The braces build a string of exactly two characters; a literal with a zero byte would be cut
    // off at it.
    out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

TEST_F(OpDictFileLoadTest, EveryTextEncodingReadsTheSameTable) {
  // The upper-case "1.5EM" isn't taken for a unit, so it means 1.5 hundredths, 0.015 em, and -150
  // is -1.5 em, which reads as unset. The last line has no spacings and no line end and must leave
  // no entry.
  const std::string text = "// test\r\nPREFIX\r\n+, 22, 22\r\nINFIX\r\n#x41;#x42, 1.5EM, -150\r\n,,0,0\r\nfence=x";
  const std::string expected =
      ",: lspace 0.000000 em, rspace 0.000000 em\n"
      "AB: lspace 0.015000 em, rspace unset\n"
      "_pre_+: lspace 0.220000 em, rspace 0.220000 em\n";
  struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"unmarked.txt", text},
      {"utf8_bom.txt", "\xEF\xBB\xBF" + text},
      {"utf16_le.txt", Utf16Bytes(text, false)},
      {"utf16_be.txt", Utf16Bytes(text, true)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    // Every encoding has its own file name. Under one shared name the loader would answer with the
    // kept table and not read the later files.
    COpDictFileTablePtr table = LoadOperatorDictionaryFile(Write(f.name, f.bytes));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Describe(*table), expected);
  }
}

// An empty table is a valid result and differs from the null pointer that a failed load gives.
// It's kept like any other.
TEST_F(OpDictFileLoadTest, CommentsAloneGiveAnEmptyTableThatIsKept) {
  std::u16string path = Write("comments.txt", "// nothing\n\nPREFIX\n   // more\n");
  COpDictFileTablePtr table = LoadOperatorDictionaryFile(path);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetCount(), 0u);
  folder.WriteFile("comments.txt", "+, 1, 1\n");
  // The file now holds an entry, yet the same pointer comes back: the loader goes by the path
  // alone and doesn't notice a changed file.
  EXPECT_EQ(LoadOperatorDictionaryFile(path), table);
}

// Only one path and table are kept. Loading b pushes a out, so the next load of a reads the disk
// again.
TEST_F(OpDictFileLoadTest, ThePathChangingAndBackReadsTheFirstFileAgain) {
  std::u16string a = Write("a.txt", "a, 1, 1\n"), b = Write("b.txt", "b, 2, 2\n");
  COpDictFileTablePtr first = LoadOperatorDictionaryFile(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadOperatorDictionaryFile(a), first);
  COpDictFileTablePtr second = LoadOperatorDictionaryFile(b);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->Find(u"b"), nullptr);

  // The new content makes a second reading visible: only a table read after this point can hold
  // "c".
  folder.WriteFile("a.txt", "c, 3, 3\n");
  COpDictFileTablePtr again = LoadOperatorDictionaryFile(a);
  ASSERT_NE(again, nullptr);
  // The comparison is meaningful because first still holds the old table, so a new one can't be
  // placed at its address.
  EXPECT_NE(again, first);
  EXPECT_NE(again->Find(u"c"), nullptr);
  // The first table is still whole for whoever holds it.
  EXPECT_NE(first->Find(u"a"), nullptr);
}

TEST_F(OpDictFileLoadTest, AFileBeyondTheBoundIsNotRead) {
  std::string text = "a, 1, 1\n";
  // The filler forms one long line starting with "//", a comment, so it adds size without adding
  // entries. One byte beyond the bound is refused; exactly the bound, below, is still read.
  text.resize(kMaxOpDictFileBytes + 1, '/');
  EXPECT_EQ(LoadOperatorDictionaryFile(Write("big.txt", text)), nullptr);
  text.resize(kMaxOpDictFileBytes);
  COpDictFileTablePtr table = LoadOperatorDictionaryFile(Write("bound.txt", text));
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table->Find(u"a"), nullptr);
}

// After every failing path, a is loaded once more. Had the failure cleared or replaced the kept
// state, a would be read anew from its changed file and a different pointer would come back.
TEST_F(OpDictFileLoadTest, PathsThatOpenNothingKeepTheKeptState) {
  std::u16string a = Write("a.txt", "a, 1, 1\n");
  COpDictFileTablePtr kept = LoadOperatorDictionaryFile(a);
  ASSERT_NE(kept, nullptr);
  folder.WriteFile("a.txt", "changed, 1, 1\n");
  folder.MakeFolder("folder");
  // Cut at the zero this would be a's own path and give its table, so the null answer shows that
  // the full length of the path counts.
  std::u16string withZero = a + u'\0' + u"x";
  const std::u16string paths[] = {u"", Utf16(folder.Native("missing.txt")), Utf16(folder.Native("folder")), withZero};
  for (const std::u16string& path : paths) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    EXPECT_EQ(LoadOperatorDictionaryFile(path), nullptr);
    EXPECT_EQ(LoadOperatorDictionaryFile(a), kept);
  }
}

// Ostrevel's speech renderer asks for no dictionary on its own thread while the image's renderer
// loads the -opdict file: the ThreadSanitizer build sees whether the kept state is shared safely.
TEST_F(OpDictFileLoadTest, ALoadOnOneThreadAndAnEmptyPathOnAnotherShareTheKeptState) {
  // Two files are needed: the loader thread alternates between them, so each of its loads finds
  // another path kept and has to replace the state.
  const std::u16string paths[] = {Write("a.txt", "a, 1, 1\n"), Write("b.txt", "b, 2, 2\n")};
  // Written by the loader thread alone and read only after join, so the test adds no data race of
  // its own to the one being looked for.
  int loaded = 0;
  std::thread loader([&] {
    for (int i = 0; i < 200; ++i) loaded += LoadOperatorDictionaryFile(paths[i % 2]) != nullptr;
  });
  int empty = 0;
  // The empty path must answer null each time, even while the other thread has a table kept.
  for (int i = 0; i < 200; ++i) empty += LoadOperatorDictionaryFile(u"") == nullptr;
  loader.join();
  EXPECT_EQ(loaded, 200);
  EXPECT_EQ(empty, 200);
}

}  // namespace

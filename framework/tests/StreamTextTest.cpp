// Tests of the stream text layer: byte-order marks and detection, UTF-8 and UTF-16 in both
// byte orders, line-end folding and modes, line counting, push-back, indentation, delimited
// reading, formatted output and character copies.

#include "framework/text/Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/tests/StreamContent.h"
#include "framework/text/MemStream.h"
#include "framework/text/String.h"
#include "framework/text/StringStream.h"

namespace Ulvo {
namespace {

// Reads every wide unit up to the end.
std::u16string ReadAllWide(CStream& s) {
  std::u16string out;
  for (;;) {
    int status = 0;
    char16_t c = s.ReadWChar(status);
    if (status < 0) return out;
    out += c;
  }
}

std::string ReadAllNarrow(CStream& s) {
  std::string out;
  for (;;) {
    int status = 0;
    char c = s.ReadChar(status);
    if (status < 0) return out;
    out += c;
  }
}

TEST(StreamTextTest, LineEndTranslationFoldsCrLfAndLoneCrAndCountsLines) {
  CMemStream s("a\r\nb\rc", CStream::kTranslateLineEnds | CStream::kCountLines);
  EXPECT_EQ(ReadAllNarrow(s), "a\nb\nc");
  EXPECT_EQ(s.GetLineCount(), 2);

  CMemStream wide("a\r\nb\r\r\nc", CStream::kTranslateLineEnds | CStream::kCountLines);
  EXPECT_EQ(ReadAllWide(wide), u"a\nb\n\nc");
  EXPECT_EQ(wide.GetLineCount(), 3);

  CMemStream raw("a\r\nb");
  EXPECT_EQ(ReadAllNarrow(raw), "a\r\nb");
}

TEST(StreamTextTest, LineFeedsGoOutByTheLineEndMode) {
  struct {
    int32_t mode;
    bool ok;
    const char* bytes;
  } cases[] = {{CStream::kCrLf, true, "a\r\n"}, {CStream::kCr, true, "a\r"}, {CStream::kLf, true, "a\n"}, {7, false, "a"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CMemStream s(CStream::kTranslateLineEnds | CStream::kCountLines);
    s.SetLineEndMode(c.mode);
    EXPECT_EQ(s.WriteString("a\n"), c.ok);
    EXPECT_EQ(Content(s), c.bytes);
    EXPECT_EQ(s.GetLineCount(), 1);
  }
  CMemStream untranslated;
  EXPECT_TRUE(untranslated.WriteString("a\nb"));
  EXPECT_EQ(Content(untranslated), "a\nb");
}

TEST(StreamTextTest, PushBackIsReadFirstAndCountedAgain) {
  CMemStream s("xy", CStream::kCountLines);
  s.PushBack(0);
  int status = 0;
  EXPECT_EQ(s.ReadChar(status), 'x');
  s.PushBack('\n');
  EXPECT_EQ(s.ReadChar(status), '\n');
  s.PushBack('\n');
  EXPECT_EQ(s.ReadWChar(status), u'\n');
  EXPECT_EQ(s.GetLineCount(), 2);
  EXPECT_EQ(s.ReadChar(status), 'y');
  s.PushBack(static_cast<char>(0xC3));
  EXPECT_EQ(static_cast<uint8_t>(s.ReadChar(status)), 0xC3);
  s.ReadChar(status);
  EXPECT_EQ(status, -1);
}

TEST(StreamTextTest, APushedBackLineFeedOfACrLfPairDoesNotUnfoldIt) {
  CMemStream s("a\r\nb", CStream::kTranslateLineEnds);
  int status = 0;
  s.ReadChar(status);
  EXPECT_EQ(s.ReadChar(status), '\n');
  s.PushBack('\n');
  EXPECT_EQ(s.ReadChar(status), '\n');
  EXPECT_EQ(s.ReadChar(status), 'b');
}

TEST(StreamTextTest, SetTextEncodingWritesTheByteOrderMarks) {
  CMemStream le;
  EXPECT_TRUE(le.SetTextEncoding(CStream::kUtf16, true));
  EXPECT_TRUE(le.WriteWChar(0x00E9));
  EXPECT_EQ(Content(le), std::string("\xFF\xFE\xE9\x00", 4));

  CMemStream be;
  EXPECT_TRUE(be.SetTextEncoding(CStream::kUtf16, false));
  EXPECT_TRUE(be.WriteWChar(0x00E9));
  EXPECT_EQ(Content(be), std::string("\xFE\xFF\x00\xE9", 4));

  CMemStream utf8;
  EXPECT_TRUE(utf8.SetTextEncoding(CStream::kUtf8));
  EXPECT_TRUE(utf8.IsUnicodeText());
  EXPECT_TRUE(utf8.WriteWChar(0x00E9));
  EXPECT_EQ(Content(utf8), "\xEF\xBB\xBF\xC3\xA9");

  CMemStream ansi;
  EXPECT_TRUE(ansi.SetTextEncoding(CStream::kAnsi));
  EXPECT_FALSE(ansi.SetTextEncoding(3));
  EXPECT_EQ(Content(ansi), "");

  // A read-only stream selects the encoding without writing a mark.
  CMemStream readOnly("ab", CStream::kReadOnly);
  EXPECT_TRUE(readOnly.SetTextEncoding(CStream::kUtf8));
  EXPECT_FALSE(readOnly.IsFailed());
}

TEST(StreamTextTest, DetectTextEncodingRecognisesThreeByteMarksOnly) {
  struct {
    std::string bytes;
    bool found;
    int32_t encoding;
    std::u16string text;
  } cases[] = {
      {"\xEF\xBB\xBF\x41", true, CStream::kUtf8, u"A"},
      {"ABC", false, CStream::kAnsi, u"ABC"},
      {"\xFF\xFE", false, CStream::kAnsi, u"\xFFFD\xFFFD"},
      {std::string("\xFF\xFE\x41\x00", 4), true, CStream::kUtf16, u"A"},
      {std::string("\xFE\xFF\x00\x41", 4), true, CStream::kUtf16, u"A"},
      {"", false, CStream::kAnsi, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    CMemStream s(static_cast<const void*>(c.bytes.data()), static_cast<uint32_t>(c.bytes.size()));
    EXPECT_EQ(s.DetectTextEncoding(), c.found);
    EXPECT_EQ(s.GetTextEncoding(), c.encoding);
    EXPECT_EQ(ReadAllWide(s), c.text);
  }
}

TEST(StreamTextTest, DetectTextEncodingIsRefusedOnStreamsThatCannotReposition) {
  for (uint32_t flag : {CStream::kWriteOnly, CStream::kNoPositioning, CStream::kChecksum, CStream::kScrambled,
                        CStream::kCountLines}) {
    SCOPED_TRACE(flag);
    CMemStream s("\xEF\xBB\xBF", flag);
    EXPECT_FALSE(s.DetectTextEncoding());
    uint32_t position = 9;
    s.GetPos(position);
    EXPECT_EQ(position, 0u);
  }
}

TEST(StreamTextTest, CharactersOutsideTheBmpSurviveUtf8AndUtf16) {
  const std::u16string text = u"x\U0001D400y\U0001F600";
  for (int32_t encoding : {CStream::kAnsi, CStream::kUtf8, CStream::kUtf16}) {
    for (bool little : {true, false}) {
      SCOPED_TRACE(testing::Message() << encoding << little);
      CMemStream s;
      ASSERT_TRUE(s.SetTextEncoding(encoding, little));
      ASSERT_TRUE(s.WriteWString(text.c_str()));
      if (encoding != CStream::kUtf16) {
        std::string bytes = Content(s);
        // One four-byte sequence per character, never two three-byte ones.
        EXPECT_NE(bytes.find("\xF0\x9D\x90\x80"), std::string::npos);
        EXPECT_EQ(bytes.find("\xED"), std::string::npos);
      }
      s.SetPos(0);
      EXPECT_TRUE(s.DetectTextEncoding() || encoding == CStream::kAnsi);
      EXPECT_EQ(ReadAllWide(s), text);
    }
  }
}

TEST(StreamTextTest, LoneSurrogatesAreWrittenAsReplacementCharacters) {
  CMemStream s;
  ASSERT_TRUE(s.WriteWChar(0xD800));
  ASSERT_TRUE(s.WriteWChar(u'a'));
  ASSERT_TRUE(s.WriteWChar(0xDC00));
  ASSERT_TRUE(s.WriteWChar(0xD83D));
  ASSERT_TRUE(s.WriteChar('b'));
  EXPECT_EQ(Content(s), "\xEF\xBF\xBD" "a" "\xEF\xBF\xBD" "\xEF\xBF\xBD" "b");
}

TEST(StreamTextTest, MalformedUtf8ReadsAsReplacementCharacters) {
  struct {
    const char* bytes;
    std::u16string units;
  } cases[] = {
      {"\xE2" "A", u"\xFFFD" "A"},
      {"\xC3", u"\xFFFD"},
      {"\xC0\x80", u"\xFFFD\xFFFD"},
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"\xF0\x9F\x98\x80" "!", u"\U0001F600!"},
      {"\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    CMemStream s(c.bytes);
    EXPECT_EQ(ReadAllWide(s), c.units);
    EXPECT_FALSE(s.IsFailed());
  }
}

TEST(StreamTextTest, NarrowTextOnUtf16StreamsTravelsAsWholeCharacters) {
  CMemStream s;
  ASSERT_TRUE(s.SetTextEncoding(CStream::kUtf16, true));
  ASSERT_TRUE(s.WriteString("\xC3\xA9\xF0\x9F\x98\x80" "a" "\xC3" "b"));
  std::string bytes = Content(s);
  EXPECT_EQ(bytes, std::string("\xFF\xFE\xE9\x00\x3D\xD8\x00\xDE" "a\0" "\xFD\xFF" "b\0", 14));
  s.SetPos(0);
  ASSERT_TRUE(s.DetectTextEncoding());
  EXPECT_EQ(ReadAllNarrow(s), "\xC3\xA9\xF0\x9F\x98\x80" "a" "\xEF\xBF\xBD" "b");
}

TEST(StreamTextTest, IndentationPrecedesEveryLineIncludingEmptyOnes) {
  CMemStream tabs;
  tabs.SetIndentLevel(2);
  ASSERT_TRUE(tabs.WriteString("ab\nc\n\nd"));
  EXPECT_EQ(Content(tabs), "\t\tab\n\t\tc\n\t\t\n\t\td");

  CMemStream blanks(CStream::kTranslateLineEnds);
  blanks.SetIndentWidth(3);
  blanks.Indent();
  ASSERT_TRUE(blanks.WriteString("a\n"));
  blanks.Unindent();
  ASSERT_TRUE(blanks.WriteString("b\n"));
  blanks.Unindent();
  EXPECT_EQ(blanks.GetIndentLevel(), 0);
  EXPECT_EQ(Content(blanks), "   a\r\nb\r\n");

  CMemStream wide;
  ASSERT_TRUE(wide.SetTextEncoding(CStream::kUtf16));
  wide.SetIndentLevel(1);
  ASSERT_TRUE(wide.WriteWString(u"\U0001D400"));
  EXPECT_EQ(Content(wide), std::string("\xFF\xFE\t\0\x35\xD8\x00\xDC", 8));
}

TEST(StreamTextTest, ReadStringUntilSplitsAtTheDelimiter) {
  CMemStream s("a,b");
  CString text;
  int count = 0;
  EXPECT_TRUE(s.ReadStringUntil(text, ',', 0, count));
  EXPECT_EQ(text, "a");
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(s.ReadStringUntil(text, ',', 0, count));
  EXPECT_EQ(text, "b");

  CMemStream zero("xyz");
  EXPECT_TRUE(zero.ReadStringUntil(text, 0, 0, count));
  EXPECT_EQ(text, "xyz");

  CMemStream limited("abcdef");
  EXPECT_TRUE(limited.ReadStringUntil(text, ',', 4, count));
  EXPECT_EQ(text, "abcd");

  CMemStream wide("\xC3\xA9;z");
  CWString wtext;
  EXPECT_TRUE(wide.ReadWStringUntil(wtext, u';', 0, count));
  EXPECT_EQ(wtext, u"\u00E9");
}

TEST(StreamTextTest, ReadUntilNeverPassesItsBuffer) {
  CMemStream s("abcdef\nxy");
  char buffer[5];
  std::memset(buffer, '#', sizeof buffer);
  int count = 0;
  EXPECT_TRUE(s.ReadUntil(buffer, '\n', 4, count));
  EXPECT_EQ(count, 4);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_TRUE(s.ReadUntil(buffer, '\n', 4, count));
  EXPECT_STREQ(buffer, "ef");
  EXPECT_FALSE(s.ReadUntil(buffer, '\n', 4, count));
  EXPECT_STREQ(buffer, "xy");
  EXPECT_FALSE(s.ReadUntil(buffer, '\n', 0, count));
  EXPECT_TRUE(s.IsFailed());

  CMemStream w("ab|c");
  char16_t wbuffer[4];
  EXPECT_TRUE(w.ReadWCharsUntil(wbuffer, u'|', 3, count));
  EXPECT_EQ(std::u16string(wbuffer), u"ab");
}

TEST(StreamTextTest, SkipWhiteSpaceStopsBeforeTheNextCharacter) {
  CMemStream s(" \t\n x  ");
  EXPECT_TRUE(s.SkipWhiteSpace());
  int status = 0;
  EXPECT_EQ(s.ReadChar(status), 'x');
  EXPECT_FALSE(s.SkipWhiteSpace());
}

TEST(StreamTextTest, PrintfFormatsNarrowAndWideTextWithoutCuttingLongOutput) {
  CMemStream s;
  ASSERT_TRUE(s.Printf("%d-%s-%S|", 42, "n", u"w"));
  std::string longText(4500, 'z');
  ASSERT_TRUE(s.Printf("%s.", longText.c_str()));
  EXPECT_EQ(Content(s), "42-n-w|" + longText + ".");

  CMemStream w;
  ASSERT_TRUE(w.SetTextEncoding(CStream::kUtf16));
  ASSERT_TRUE(w.PrintfW(u"%s=%S", "a", u"\u00E9"));
  EXPECT_EQ(Content(w), std::string("\xFF\xFE" "a\0=\0\xE9\0", 8));
}

TEST(StreamTextTest, CopyFromCopiesCharactersThroughBothTextLayers) {
  CMemStream source("l1\r\nl2", CStream::kTranslateLineEnds);
  CMemStream destination;
  ASSERT_TRUE(destination.SetTextEncoding(CStream::kUtf16));
  uint32_t copied = 0;
  EXPECT_TRUE(destination.CopyFrom(source, -1, copied));
  EXPECT_EQ(copied, 5u);
  EXPECT_EQ(Content(destination), std::string("\xFF\xFEl\0" "1\0\n\0l\0" "2\0", 12));

  CMemStream again("abc");
  CMemStream part;
  EXPECT_TRUE(part.CopyFrom(again, 2, copied));
  EXPECT_EQ(Content(part), "ab");
  EXPECT_FALSE(part.CopyFrom(again, 5, copied));
  EXPECT_EQ(copied, 1u);
}

class CUpperCase : public CStream::CCharTranslator {
 public:
  bool Translate(uint32_t& c, CStream&) override {
    if (c == '!') return false;
    if (c == '-') c = 0xFFFFFFFFu;
    if (c >= 'a' && c <= 'z') c -= 32;
    return true;
  }
};

TEST(StreamTextTest, TranslatorsSeeEveryCharacterAndCanFail) {
  CUpperCase upper;
  CMemStream out;
  out.SetOutputTranslator(&upper);
  EXPECT_TRUE(out.WriteString("a-b"));
  EXPECT_EQ(Content(out), "AB");
  EXPECT_FALSE(out.WriteChar('!'));
  EXPECT_TRUE(out.IsFailed());

  CMemStream in("xy!");
  in.SetInputTranslator(&upper);
  int status = 0;
  EXPECT_EQ(in.ReadChar(status), 'X');
  EXPECT_EQ(in.ReadWChar(status), u'Y');
  in.ReadChar(status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(in.IsFailed());
}

TEST(StreamTextTest, TextUnitsFollowTheEncoding) {
  CMemStream ansi("\xE9");
  int status = 0;
  EXPECT_EQ(ansi.ReadByteIfAnsi(status), 0xE9);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ansi.WriteTextUnit(0x41));

  CMemStream utf8;
  ASSERT_TRUE(utf8.SetTextEncoding(CStream::kUtf8));
  EXPECT_TRUE(utf8.WriteTextUnit(0xE9));
  EXPECT_EQ(Content(utf8), "\xEF\xBB\xBF\xC3\xA9");
  utf8.SetPos(0);
  utf8.ReadByteIfAnsi(status);
  EXPECT_EQ(status, -1);
}

// Leaves every character as it is; installed, it sends each one through the character path.
class CIdentityTranslator : public CStream::CCharTranslator {
 public:
  bool Translate(uint32_t&, CStream&) override { return true; }
};

enum class EWriteKind { kTranslated, kEach, kWhole };

struct SStreamMode {
  uint32_t flags;
  int32_t encoding;
  int32_t lineEnd;
  int32_t indentLevel;
  int32_t indentWidth;
  bool checksum;
};

// Runs of text are written in blocks where nothing is done per character; every mode must give
// the bytes and state of the character path, which an installed translator forces.
TEST(StreamTextTest, WholeStringsGiveTheBytesAndStateOfTheCharacterPath) {
  const uint32_t kLines = CStream::kTranslateLineEnds | CStream::kCountLines;
  const SStreamMode modes[] = {
      {0, CStream::kAnsi, CStream::kCrLf, 0, 0, false},
      {kLines, CStream::kAnsi, CStream::kCrLf, 0, 0, false},
      {kLines, CStream::kUtf8, CStream::kCr, 2, 0, false},
      {kLines, CStream::kAnsi, CStream::kLf, 1, 3, false},
      {CStream::kCountLines, CStream::kUtf8, CStream::kCrLf, 1, 0, true},
      {CStream::kScrambled, CStream::kAnsi, CStream::kCrLf, 0, 0, false},
      {kLines, CStream::kUtf16, CStream::kCrLf, 1, 2, false},
      {CStream::kUtf16BigEndian, CStream::kUtf16, CStream::kCrLf, 0, 0, true},
  };
  const std::string narrow[] = {
      "plain text",
      "a\nb\n\nc\n",
      "\n\n  x",
      "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x88\x91\r\n",
      std::string("a\0b\nc", 5),
      "\xC3 lone lead, \x80 stray",
      std::string(1500, 'm') + "\n" + std::string(700, 'n'),
  };
  const std::u16string wide[] = {
      u"plain text",
      u"a\nb\n\nc\n",
      u"\u00E9\u4E2D\U0001F600 \u2211\r\n",
      std::u16string(u"x\xD83Dy\xDC00z\xD83D"),
      std::u16string(u"\xDC00 low first"),
      std::u16string(u"a\0b\nc", 5),
      std::u16string(400, u'\u4E2D') + u"\n" + std::u16string(600, u'q'),
  };
  // What goes before the text: nothing, a character (not at a line start), a waiting high surrogate.
  const int prefixes = 3;

  CIdentityTranslator identity;
  auto prepare = [&](CStream& s, const SStreamMode& m, EWriteKind kind, int prefix) {
    if (kind == EWriteKind::kTranslated) s.SetOutputTranslator(&identity);
    if (m.checksum) s.BeginChecksum(true);
    ASSERT_TRUE(s.SetTextEncoding(m.encoding, !(m.flags & CStream::kUtf16BigEndian)));
    s.SetLineEndMode(m.lineEnd);
    s.SetIndentLevel(m.indentLevel);
    s.SetIndentWidth(m.indentWidth);
    if (prefix == 1) { ASSERT_TRUE(s.WriteChar('p')); }
    if (prefix == 2) { ASSERT_TRUE(s.WriteWChar(0xD83D)); }
  };
  // The state after the text shows in what a deeper indentation, a low surrogate, a line feed and
  // characters make of it.
  auto finish = [&](CStream& s) {
    s.Indent();
    EXPECT_TRUE(s.WriteWChar(0xDE00));
    EXPECT_TRUE(s.WriteString("\nz"));
    EXPECT_TRUE(s.WriteWChar(u'q'));
    return std::to_string(s.GetLineCount()) + "/" + std::to_string(s.GetChecksum());
  };
  auto write = [](CStream& s, EWriteKind kind, const auto& text) {
    using Ch = typename std::decay_t<decltype(text)>::value_type;
    if (kind == EWriteKind::kWhole) {
      if constexpr (sizeof(Ch) == 1) return s.WriteString(text.data(), static_cast<int>(text.size()));
      else return s.WriteWString(text.data(), static_cast<int>(text.size()));
    }
    for (Ch c : text) {
      bool ok;
      if constexpr (sizeof(Ch) == 1) ok = s.WriteChar(c);
      else ok = s.WriteWChar(c);
      if (!ok) return false;
    }
    return true;
  };
  auto check = [&](const auto& text, const SStreamMode& m, int prefix, size_t index) {
    std::string memory[3], state[3], strings[3];
    const EWriteKind kinds[3] = {EWriteKind::kTranslated, EWriteKind::kEach, EWriteKind::kWhole};
    for (int k = 0; k < 3; ++k) {
      CMemStream s(m.flags);
      prepare(s, m, kinds[k], prefix);
      EXPECT_TRUE(write(s, kinds[k], text));
      state[k] = finish(s);
      memory[k] = Content(s);
      CString target;
      CStringStream str(target, m.flags);
      prepare(str, m, kinds[k], prefix);
      EXPECT_TRUE(write(str, kinds[k], text));
      uint32_t position = 0;
      str.GetPos(position);
      strings[k] = finish(str) + "@" + std::to_string(position) + ":" + str.GetText();
    }
    SCOPED_TRACE(testing::Message() << "text " << index << " flags " << m.flags << " encoding " << m.encoding
                                    << " indent " << m.indentLevel << " prefix " << prefix);
    for (int k = 1; k < 3; ++k) {
      EXPECT_EQ(memory[k], memory[0]) << "kind " << k;
      EXPECT_EQ(state[k], state[0]) << "kind " << k;
      EXPECT_EQ(strings[k], strings[0]) << "kind " << k;
    }
  };
  for (const SStreamMode& m : modes) {
    for (int prefix = 0; prefix < prefixes; ++prefix) {
      for (size_t i = 0; i < std::size(narrow); ++i) check(narrow[i], m, prefix, i);
      for (size_t i = 0; i < std::size(wide); ++i) check(wide[i], m, prefix, 100 + i);
    }
  }
}

}  // namespace
}  // namespace Ulvo

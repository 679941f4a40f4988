// Tests of the equation editor's data: finding header, payload and trailer in a data text,
// writing the comment block in lines of 50, reading the block back, and trailers that would
// break the comment.

#include "renderer/equation/EquationEditorData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "renderer/tests/FakeTextSource.h"
#include "framework/text/MemStream.h"

namespace {

// The length comes from the stream itself, so the bytes need no terminating zero and an empty
// stream gives an empty string.
std::string Written(Ulvo::CMemStream& stream) {
  uint32_t length = 0;
  stream.GetLength(length);
  return std::string(reinterpret_cast<const char*>(stream.GetData()), length);
}

// Splits at "\r\n" only; a lone "\n" stays inside its line. A break at the very end adds no empty
// line: "a\r\nb\r\n" gives "a" and "b". Without a final break, end is the text's size, and start
// then lands two past it, which ends the loop.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(EquationEditorDataTest, TheTextIsSearchedForHeaderPayloadAndTrailer) {
  const struct {
    const char* text;
    bool found;
    const char* payload;
    const char* trailer;
  } cases[] = {
      // Separator @, "+" written "+", "-" written "=" (10 and 11 places after it).
      {"<!-- Calvane@ZRQP@5@5@+= -->\r\n<!-- ab+c=9 -->\r\n<!-- @Tr1x@ -->", true, "ab+c-9", "Tr1x"},
      {"xx Calvane#ZRQP#5#5#*/ -->a*b/c#abcd# -->", true, "a+b-c", "abcd"},
      // Another separator before the format word, or the format word a place later: skipped.
      {"Calvane@XZRQP Calvane@ZRQP@5@5@+= x@abcd!", true, "x", "abcd"},
      {"Calvane@@ZRQP@5@5@+= x@abcd!", false, "", ""},
      {"Calvane@ZRQP@5@5@+= x@abc", false, "", ""},   // no character after the trailer
      {"Calvane@ZRQP@5@5@+= xyz", false, "", ""},     // the payload never ends
      {"Calvane@ZRQP@5@", false, "", ""},             // the header is cut
      {"CalvaneZRQP", false, "", ""},
      {"no header at all", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    Ulvo::CString payload;
    Ulvo::CString trailer;
    ASSERT_EQ(ParseEquationDataText(c.text, payload, trailer), c.found) << c.text;
    if (!c.found) continue;
    EXPECT_EQ(std::string(payload.View()), c.payload) << c.text;
    EXPECT_EQ(std::string(trailer.View()), c.trailer) << c.text;
  }
}

TEST(EquationEditorDataTest, TheBlockHoldsFiftyPayloadCharactersALineAndReadsBack) {
  std::string payload;
  for (int i = 0; i < 120; ++i) payload += "ab-+0123456789"[i % 14];
  // With this flag the "\n" of the closing mark arrives as "\r\n", which Lines needs to split the
  // block.
  Ulvo::CMemStream stream(Ulvo::CStream::kTranslateLineEnds);
  ASSERT_TRUE(WriteEquationDataComment(stream, payload, "<!-- ", " -->\n", "T9ab", '@', "+="));
  const std::string text = Written(stream);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 4u) << text;
  EXPECT_EQ(lines[0], "<!-- Calvane@ZRQP@5@5@+= -->");
  EXPECT_EQ(lines[1].size(), 5 + 50 + 4u);
  EXPECT_EQ(lines[2].size(), 5 + 50 + 4u);
  // The trailer shares the last payload line: 5 for the opening mark, 20 characters left over, 6
  // for "@T9ab@" and 4 for the closing mark.
  EXPECT_EQ(lines[3].size(), 5 + 20 + 6 + 4u);
  EXPECT_EQ(lines[3].substr(lines[3].size() - 10), "@T9ab@ -->");
  // Starting at 5 steps over the hyphens of the opening mark.
  EXPECT_EQ(text.find("--", 5), text.find("-->")) << "no double hyphen inside a comment";

  Ulvo::CString read;
  Ulvo::CString trailer;
  ASSERT_TRUE(ParseEquationDataText(text, read, trailer));
  EXPECT_EQ(std::string(read.View()), payload);
  EXPECT_EQ(std::string(trailer.View()), "T9ab");
}

// With no payload the trailer gets a comment line of its own. This stream is made without line end
// translation, so "\n" stays as passed.
TEST(EquationEditorDataTest, AnEmptyPayloadStillEndsTheBlock) {
  Ulvo::CMemStream stream;
  ASSERT_TRUE(WriteEquationDataComment(stream, "", "<!-- ", " -->\n", "abcd", '@', "+="));
  EXPECT_EQ(Written(stream), "<!-- Calvane@ZRQP@5@5@+= -->\n<!-- @abcd@ -->\n");
}

// The stream must stay empty, header included, so the trailer has to be checked before anything is
// written.
TEST(EquationEditorDataTest, ATrailerWithAHyphenDropsTheBlock) {
  for (const char* trailer : {"a-bc", "ab->", "--xy"}) {
    Ulvo::CMemStream stream;
    EXPECT_FALSE(WriteEquationDataComment(stream, "abc", "<!-- ", " -->\n", trailer, '@', "+=")) << trailer;
    EXPECT_EQ(Written(stream), "") << trailer;
  }
}

TEST(EquationEditorDataTest, TheDataComesFromTheEditorsAnnotation) {
  Ulvo::Testing::CFakeTextSource source;
  // Both outputs start filled to show that a failed extraction clears them.
  Ulvo::CString payload("stale");
  Ulvo::CString trailer("old");
  EXPECT_EQ(ExtractEquationData(source, payload, trailer), E_FAIL);
  EXPECT_TRUE(payload.IsEmpty());
  EXPECT_TRUE(trailer.IsEmpty());
  // The accented letter and the spaces are left out of the payload, and "=" reads back as a minus,
  // which leaves "x1-".
  source.annotations["Calvane-ZRQP"] = u"Calvane@ZRQP@5@5@+= \u00e9 x1=@wxyz@";
  EXPECT_EQ(ExtractEquationData(source, payload, trailer), S_OK);
  EXPECT_EQ(std::string(payload.View()), "x1-");
  EXPECT_EQ(std::string(trailer.View()), "wxyz");
  // An annotation that is present but holds no header fails just as a missing one does.
  source.annotations["Calvane-ZRQP"] = u"nothing";
  EXPECT_EQ(ExtractEquationData(source, payload, trailer), E_FAIL);
}

}  // namespace

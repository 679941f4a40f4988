// Tests of the "!QXREG 1.0" text reader and writer.

#include "platform/RegistryText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Records the items as one line each.
class CRecorder : public Platform::RegText::CSink {
 public:
  bool Comment(std::string_view text) override { return Add("; " + std::string(text)); }
  bool Value(std::string_view name, std::string_view text) override {
    return Add(std::string(name) + " = [" + std::string(text) + "]");
  }
  bool OpenDirectory(std::string_view name) override { return Add(std::string(name) + " {"); }
  bool CloseDirectory() override { return Add("}"); }
  bool Add(const std::string& item) {
    m_items += item + "\n";
    return item != m_refuse;
  }
  std::string m_items;
  std::string m_refuse;
};

TEST(RegistryTextTest, ItemsInOrderWithVerbatimValues) {
  CRecorder sink;
  auto result = Platform::RegText::Read("!QXREG 1.0 { ignored\r\na=1\r\nb {\n c=x y \n ;  note\n}\rname = v\n}\ntrailing", sink);
  EXPECT_EQ(result.result, Platform::RegText::EResult::kOk);
  EXPECT_EQ(sink.m_items, "a = [1]\nb {\nc = [x y ]\n;   note\n}\nname = [ v]\n");
}

TEST(RegistryTextTest, ErrorsNameTheirLine) {
  struct {
    const char* text;
    Platform::RegText::EResult result;
    int line;
  } cases[] = {
      {"[Fonts]\nx=1\n", Platform::RegText::EResult::kNoHeader, 1},
      {"!QXREG 1.0 {\na=1\nb {\n", Platform::RegText::EResult::kSyntaxError, 4},
      {"!QXREG 1.0 {\n\n= x\n}", Platform::RegText::EResult::kSyntaxError, 3},
      {"!QXREG 1.0 {\nname\n;x\n}", Platform::RegText::EResult::kSyntaxError, 3},
      {"!QXREG 1.0 {\n9a=1\n}", Platform::RegText::EResult::kSyntaxError, 2},
      {"!QXREG 1.0 {\nrefused=1\n}", Platform::RegText::EResult::kRefused, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CRecorder sink;
    sink.m_refuse = "refused = [1]";
    auto result = Platform::RegText::Read(c.text, sink);
    EXPECT_EQ(result.result, c.result);
    EXPECT_EQ(result.line, c.line);
  }
}

TEST(RegistryTextTest, NamesOfUpTo64CharactersReadBack) {
  std::string name64(64, 'n'), name65(65, 'n');
  CRecorder ok, tooLong;
  EXPECT_EQ(Platform::RegText::Read("!QXREG 1.0 {\n" + name64 + "=1\n}", ok).result, Platform::RegText::EResult::kOk);
  EXPECT_EQ(Platform::RegText::Read("!QXREG 1.0 {\n" + name65 + "=1\n}", tooLong).result,
            Platform::RegText::EResult::kSyntaxError);
  EXPECT_TRUE(Platform::RegText::IsValidName(name64));
  EXPECT_FALSE(Platform::RegText::IsValidName(name65));
  EXPECT_FALSE(Platform::RegText::IsValidName("9x"));
  EXPECT_TRUE(Platform::RegText::IsValidName("a/b"));
  EXPECT_EQ(Platform::RegText::SanitizeName(""), "X");
  EXPECT_EQ(Platform::RegText::SanitizeName("9lives"), "Xlives");
  EXPECT_EQ(Platform::RegText::SanitizeName("a b=c"), "a_b_c");
}

TEST(RegistryTextTest, NestingIsLimited) {
  auto nested = [](int levels) {
    std::string text = "!QXREG 1.0 {\n";
    for (int i = 0; i < levels; ++i) text += "d {\n";
    for (int i = 0; i < levels; ++i) text += "}\n";
    return text + "}\n";
  };
  CRecorder deepest, tooDeep;
  EXPECT_EQ(Platform::RegText::Read(nested(Platform::RegText::kMaxNesting), deepest).result,
            Platform::RegText::EResult::kOk);
  auto result = Platform::RegText::Read(nested(Platform::RegText::kMaxNesting + 1), tooDeep);
  EXPECT_EQ(result.result, Platform::RegText::EResult::kSyntaxError);
  EXPECT_EQ(result.line, Platform::RegText::kMaxNesting + 2);
}

TEST(RegistryTextTest, WriterIndentsAndReadsBack) {
  Platform::RegText::CWriter writer;
  writer.Value("a", "1");
  writer.OpenDirectory("b");
  writer.Comment(" note");
  writer.Value("c", "x y ");
  writer.CloseDirectory();
  std::string text = writer.Finish();
  EXPECT_EQ(text, "!QXREG 1.0 {\n\ta=1\n\tb {\n\t\t; note\n\t\tc=x y \n\t}\n}\n");
  CRecorder sink;
  EXPECT_EQ(Platform::RegText::Read(text, sink).result, Platform::RegText::EResult::kOk);
  EXPECT_EQ(sink.m_items, "a = [1]\nb {\n;  note\nc = [x y ]\n}\n");
}

}  // namespace

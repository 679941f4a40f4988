// Tests over the sample MathML (examples/corpus): typical expressions build without repairs and
// write MathML that builds to the same MathML; malformed ones get a failure or a repaired
// expression that writes stable MathML.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/tests/Corpus.h"
#include "framework/text/String.h"
#include "framework/text/StringStream.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/tests/MathTreeTestSupport.h"

namespace {

using namespace MathTreeTesting;

// The text built and written compactly with hexadecimal references; "" when it builds no tree.
std::string BuildAndWrite(const std::string& text) {
  CMathMLBuildResult built = Build(text);
  if (built.root == nullptr) return "";
  Ulvo::CString written;
  Ulvo::CStringStream stream(written);
  MMLOutputOptions options;
  options.entityStyle = MMLOutputOptions::kHexadecimal;
  options.compact = 1;
  EXPECT_TRUE(WriteMathML(*built.root->GetFirstChild(), stream, options));
  return written.GetText();
}

class MathMLCorpusTest : public ValidationScope, public ::testing::WithParamInterface<bool> {};

TEST_P(MathMLCorpusTest, TypicalExpressionsNeedNoRepairAndWriteStableMathML) {
  SetMathMLValidation(GetParam());
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("expressions.txt");
  EXPECT_EQ(lines.size(), 48u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::string written = BuildAndWrite(line);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.find("<!--"), std::string::npos) << written;
    EXPECT_EQ(BuildAndWrite(written), written);
  }
}

TEST_P(MathMLCorpusTest, MalformedExpressionsFailWithAMessageOrAreRepaired) {
  SetMathMLValidation(GetParam());
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("malformed.txt");
  EXPECT_EQ(lines.size(), 13u);
  int repaired = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    CMathMLBuildResult built = Build(line);
    if (built.root == nullptr) {
      EXPECT_NE(built.result, S_OK);
      EXPECT_EQ(built.status == kMathMLStatusParseFailed, !built.message.IsEmpty());
      continue;
    }
    ++repaired;
    const std::string written = BuildAndWrite(line);
    const std::string again = BuildAndWrite(written);
    EXPECT_EQ(written.find("<!--") == std::string::npos, again == written) << written;
    EXPECT_EQ(BuildAndWrite(again), again);
  }
  EXPECT_GE(repaired, 8);
}

INSTANTIATE_TEST_SUITE_P(Validation, MathMLCorpusTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Validating" : "NotValidating"; });

}  // namespace

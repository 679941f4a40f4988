// Tests of the speech-function protocol and table: declared arguments evaluated and converted,
// extra ones ignored, too few refused before anything is evaluated, the failing argument named;
// and the names rule files call the table's functions by.

#include "speech/functions/SpeechFunctionTable.h"
#include "speech/functions/SpeechRuleEngineFunction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/tests/ProgramTestSupport.h"

namespace {

using Ulvo::CRuleValue;
using Ulvo::CWString;
using Ulvo::Test::U8;

const uint32_t kNumberString[] = {CRuleValue::kNumber, CRuleValue::kString};

/// Answers "<number>:<string>" of its two declared arguments.
class CJoinFunction : public CSpeechRuleEngineFunction {
 public:
  CJoinFunction() : CSpeechRuleEngineFunction(u"join", 2, kNumberString) {}
  bool Compute(uint32_t count, std::vector<CRuleValue> values, CRuleValue& result, CWString& error) override {
    if (count != 2 || values.size() != 2 || !values[0].Is(CRuleValue::kNumber) || !values[1].Is(CRuleValue::kString)) {
      error.AppendListItemFormat(u"unexpected values");
      return false;
    }
    CWString text;
    text.Format(u"%d:%S", values[0].GetInteger(), values[1].GetText().GetText());
    result.SetString(text);
    return true;
  }
};

class SpeechFunctionTest : public Ulvo::Test::ProgramFixture {
 protected:
  SpeechFunctionTest() {
    table[0] = &join;
    functions = table;
  }
  /// The value "v" of the output node, or the run log's text after a failure.
  std::string RunCall(const std::string& call) {
    EXPECT_TRUE(Compile("outputs { x => s { v = " + call + "; }; }")) << Messages();
    Ulvo::Test::CTestLog log;
    if (!Run("x", &log.Stream())) return log.Text();
    CWString value;
    output->GetRoot()->GetChild(0)->GetStringAttribute(u"v", value);
    return U8(value);
  }

  CJoinFunction join;
  Ulvo::IRuleEngineFunction* table[2] = {nullptr, nullptr};
};

TEST_F(SpeechFunctionTest, DeclaredArgumentsAreConvertedAndExtraOnesIgnored) {
  EXPECT_EQ(RunCall("join(7, \"a\")"), "7:a");
  EXPECT_EQ(RunCall("join(\"12\", 5)"), "12:5");
  EXPECT_EQ(RunCall("join(1, \"b\", 1 / 0, error(\"never\"))"), "1:b");
}

TEST_F(SpeechFunctionTest, FailuresNameTheArgumentOrTheShortfall) {
  std::string log = RunCall("join(\"a\", 1)");
  EXPECT_NE(log.find("can't convert string value \"a\" to number,"), std::string::npos) << log;
  EXPECT_NE(log.find("while evaluating argument 0, expecting number"), std::string::npos) << log;
  EXPECT_NE(log.find("while evaluating 'join' function"), std::string::npos) << log;

  log = RunCall("join(1, 1 / 0)");
  EXPECT_NE(log.find("while evaluating argument 1, expecting string"), std::string::npos) << log;

  log = RunCall("join(error(\"never\"))");
  EXPECT_NE(log.find("too few arguments for 'join' function: 1 given, 2 expected"), std::string::npos) << log;
  EXPECT_EQ(log.find("never"), std::string::npos) << "nothing is evaluated: " << log;
}

TEST_F(SpeechFunctionTest, KindsZeroAndFiveTakeTheValueAsItIs) {
  const uint32_t kinds[] = {CRuleValue::kNone, CRuleValue::kAttrRef};
  class CKindsFunction : public CSpeechRuleEngineFunction {
   public:
    explicit CKindsFunction(const uint32_t* k) : CSpeechRuleEngineFunction(u"kinds", 2, k) {}
    bool Compute(uint32_t, std::vector<CRuleValue> values, CRuleValue& result, CWString&) override {
      CWString text;
      text.Format(u"%u,%u", values[0].GetKind(), values[1].GetKind());
      result.SetString(text);
      return true;
    }
  } kindsFunction(kinds);
  table[0] = &kindsFunction;
  EXPECT_EQ(RunCall("kinds(true, \"s\")"), "2,1");
  EXPECT_EQ(kindsFunction.GetArgumentCount(), 2u);
  EXPECT_EQ(kindsFunction.GetArgumentKind(1), CRuleValue::kAttrRef);
  EXPECT_EQ(kindsFunction.GetArgumentKind(2), 0u);
}

TEST(SpeechFunctionTableTest, NamesAreTheRegisteredSpellingsInOrder) {
  std::set<std::u16string> names;
  for (const char16_t* name : kSpeechFunctionNames) names.insert(name);
  EXPECT_EQ(names.size(), static_cast<size_t>(kSpeechFunctionCount));
  EXPECT_EQ(std::u16string(kSpeechFunctionNames[0]), u"mod");
  EXPECT_EQ(std::u16string(kSpeechFunctionNames[4]), u"is_edge");
  EXPECT_EQ(std::u16string(kSpeechFunctionNames[15]), u"radical_nesting_level");
  EXPECT_EQ(std::u16string(kSpeechFunctionNames[16]), u"create_script_string");
  EXPECT_EQ(std::u16string(kSpeechFunctionNames[18]), u"compute_compute_elem_math_attrs_and_normalize");
  EXPECT_EQ(std::u16string(kSpeechFunctionNames[36]), u"contains_character");
  // Every function in the table stands at its name's place, in order, each once.
  int next = 0;
  for (Ulvo::IRuleEngineFunction* const* entry = SpeechFunctionTable(); *entry; ++entry) {
    const std::u16string name = (*entry)->GetName();
    while (next < kSpeechFunctionCount && name != kSpeechFunctionNames[next]) ++next;
    ASSERT_LT(next, kSpeechFunctionCount) << U8(name.c_str()) << " is out of order or unknown";
    ++next;
  }
}

class SpeechFunctionLookupTest : public Ulvo::Test::ProgramFixture {};

TEST_F(SpeechFunctionLookupTest, UnknownSpellingsFailToCompile) {
  functions = SpeechFunctionTable();
  for (const char* call : {"Child(x, 0)", "compute_elem_math_attrs_and_normalize(x)", "TOSTR(\"\", 1)"}) {
    SCOPED_TRACE(call);
    const std::string name = std::string(call).substr(0, std::string(call).find('('));
    EXPECT_FALSE(Compile(std::string("outputs { x => call ") + call + "; }"));
    EXPECT_NE(Messages().find("Unknown function '" + name + "' in call expression"), std::string::npos) << Messages();
    EXPECT_FALSE(Compile(std::string("outputs { x => s { v = ") + call + "; }; }"));
    EXPECT_NE(Messages().find("unknown function '" + name + "'"), std::string::npos) << Messages();
  }
}

}  // namespace

// Tests of the speech-function protocol and table: declared arguments evaluated and converted,
// extra ones ignored, too few refused before anything is evaluated, the failing argument named;
// the names rule files call the table's functions by, each registered once, and the rules that
// fail to load with a function left out.

#include "speech/functions/SpeechFunctionTable.h"
#include "speech/functions/SpeechRuleEngineFunction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "speech/tests/ShippedRulesSupport.h"

#include "rules/tests/ProgramTestSupport.h"

namespace {

using Ulvo::CRuleValue;
using Ulvo::CWString;
using Ulvo::Test::U8;

// Drives speech functions through small compiled programs and through the shipped rules. A call is
// compiled into the attribute v of an output node, run on the input x and read back as text, or as
// the run's log when it fails. Other tests build tables from name-only functions and compare
// order, closing null and fault text, or compile the shipped rules with a name left out or
// registered twice. A fixture's function table must be in place before its Compile, since names
// are resolved there.
const uint32_t kNumberString[] = {CRuleValue::kNumber, CRuleValue::kString};

/// Answers "<number>:<string>" of its two declared arguments.
class CJoinFunction : public CSpeechRuleEngineFunction {
 public:
  // The count must equal the length of kNumberString: the constructor takes a bare pointer, which
  // carries no length.
  CJoinFunction() : CSpeechRuleEngineFunction(u"join", 2, kNumberString) {}
  bool Compute(uint32_t count, std::vector<CRuleValue> values, CRuleValue& result, CWString& error) override {
    // The size check comes first so that indexing stays in range. It also proves that extras are
    // dropped: a call that passed on all four of its arguments would end here instead of
    // answering.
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
    // Only the first slot is filled; the second stays null and ends the list.
    table[0] = &join;
    functions = table;
  }
  /// The value "v" of the output node, or the run log's text after a failure.
  std::string RunCall(const std::string& call) {
    EXPECT_TRUE(Compile("outputs { x => s { v = " + call + "; }; }")) << Messages();
    Ulvo::Test::CTestLog log;
    // A failed run returns its log, so a test that expected a value shows the reason in the
    // mismatch.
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
  // 1 / 0 and error() fail a run when evaluated, so the answer 1:b shows that neither was reached.
  EXPECT_EQ(RunCall("join(1, \"b\", 1 / 0, error(\"never\"))"), "1:b");
}

TEST_F(SpeechFunctionTest, FailuresNameTheArgumentOrTheShortfall) {
  // The log numbers arguments from zero, so the string that will not convert is argument 0.
  std::string log = RunCall("join(\"a\", 1)");
  EXPECT_NE(log.find("can't convert string value \"a\" to number,"), std::string::npos) << log;
  EXPECT_NE(log.find("while evaluating argument 0, expecting number"), std::string::npos) << log;
  EXPECT_NE(log.find("while evaluating 'join' function"), std::string::npos) << log;

  // Here the evaluation itself fails, before there is a value to convert, and the log still gives
  // the argument's number and declared kind.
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
      // The answer shows the kinds that arrived: 2 for true and 1 for the string, so neither was
      // converted on the way.
      text.Format(u"%u,%u", values[0].GetKind(), values[1].GetKind());
      result.SetString(text);
      return true;
    }
  } kindsFunction(kinds);
  // Replacing the slot is enough, as functions already points at this array.
  table[0] = &kindsFunction;
  EXPECT_EQ(RunCall("kinds(true, \"s\")"), "2,1");
  EXPECT_EQ(kindsFunction.GetArgumentCount(), 2u);
  EXPECT_EQ(kindsFunction.GetArgumentKind(1), CRuleValue::kAttrRef);
  // Index 2 is past the two declared kinds and answers 0 instead of reading beyond the array.
  EXPECT_EQ(kindsFunction.GetArgumentKind(2), 0u);
}

TEST(SpeechFunctionTableTest, EveryFunctionIsRegisteredOnceUnderTheNameRulesCall) {
  EXPECT_EQ(U8(GetSpeechFunctionTable().faults), "");
  std::set<std::u16string> names;
  size_t count = 0;
  for (Ulvo::IRuleEngineFunction* const* entry = SpeechFunctionTable(); *entry; ++entry, ++count) {
    names.insert((*entry)->GetName());
  }
  EXPECT_EQ(count, RegisteredSpeechFunctions().size());
  // The spellings the rule files use, "compute" twice and the radical's among them.
  for (const char16_t* name : {u"mod", u"is_edge", u"radical_nesting_level", u"create_script_string",
                               u"compute_compute_elem_math_attrs_and_normalize", u"contains_character"}) {
    // A set holds a name at most once, so this shows presence only; uniqueness rests on the empty
    // faults and the equal counts.
    EXPECT_EQ(names.count(name), 1u) << U8(name);
  }
}

/// A function that only has a name.
class CNameOnly : public Ulvo::CNamedRuleEngineFunction {
 public:
  using CNamedRuleEngineFunction::CNamedRuleEngineFunction;
  bool Call(Ulvo::CEvalContext&, const Ulvo::CValueExprList&, CRuleValue&, CWString&) override { return false; }
};

TEST(SpeechFunctionTableTest, TheTableStandsInTheOrderOfRegistrationAndNamesWhatDoesNotFit) {
  // The three named a are separate objects, so the clash is judged by name and not by address.
  CNameOnly a(u"a"), b(u"b"), otherA(u"a"), thirdA(u"a"), exists(u"exists");
  const struct {
    std::vector<Ulvo::IRuleEngineFunction*> registered;
    const char* table;
    const char* faults;
  } cases[] = {
      {{&b, &a}, "b a", ""},
      {{&a, &b, &otherA}, "a b", "more than one speech function is registered as 'a'"},
      {{&a, &otherA, &thirdA}, "a", "more than one speech function is registered as 'a'"},
      {{&a, &exists}, "a", "the speech function name 'exists' is a built-in function's"},
      {{}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faults);
    const SSpeechFunctionTable table = BuildSpeechFunctionTable(c.registered);
    std::string names;
    for (Ulvo::IRuleEngineFunction* function : table.functions) {
      if (function) names += (names.empty() ? "" : " ") + U8(function->GetName());
    }
    // The closing null is there for the empty list too, so the vector has at least one entry.
    EXPECT_EQ(table.functions.back(), nullptr);
    EXPECT_EQ(names, c.table);
    EXPECT_EQ(U8(table.faults), c.faults);
  }
}

class SpeechFunctionLoadTest : public Ulvo::Test::ShippedRulesFixture {
 protected:
  /// The registered functions but the one of `name`.
  static std::vector<Ulvo::IRuleEngineFunction*> RegisteredWithout(const char16_t* name) {
    std::vector<Ulvo::IRuleEngineFunction*> functions;
    for (Ulvo::IRuleEngineFunction* function : RegisteredSpeechFunctions()) {
      if (std::u16string(function->GetName()) != name) functions.push_back(function);
    }
    return functions;
  }
  /// Whether every pass compiles with the table.
  bool Loads(const SSpeechFunctionTable& table) {
    program.CompileAll(table);
    // Closed here, before the callers read DebugFile(), so that what was logged is in the file.
    program.CloseDebugLogs();
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      if (!program.GetPass(slot)->IsCompiled()) return false;
    }
    return true;
  }
};

TEST_F(SpeechFunctionLoadTest, AFunctionTheRulesCallThatIsNotRegisteredFailsTheirCompile) {
  const SSpeechFunctionTable table = BuildSpeechFunctionTable(RegisteredWithout(u"is_large_op"));
  // A missing name is no fault of the table; it shows only when a rule that calls it is compiled.
  EXPECT_EQ(U8(table.faults), "");
  EXPECT_FALSE(Loads(table));
  EXPECT_NE(DebugFile().find("unknown function 'is_large_op'"), std::string::npos) << DebugFile();
}

TEST_F(SpeechFunctionLoadTest, ANameRegisteredTwiceKeepsTheRulesFromLoading) {
  std::vector<Ulvo::IRuleEngineFunction*> twice(RegisteredSpeechFunctions().begin(), RegisteredSpeechFunctions().end());
  twice.push_back(twice.front());
  EXPECT_FALSE(Loads(BuildSpeechFunctionTable(twice)));
  EXPECT_NE(DebugFile().find("more than one speech function is registered as"), std::string::npos) << DebugFile();
}

TEST_F(SpeechFunctionLoadTest, TheWholeTableLoads) {
  EXPECT_TRUE(Loads(GetSpeechFunctionTable()));
  EXPECT_EQ(Speak("<math><mi>x</mi></math>"), "x ");
}

class SpeechFunctionLookupTest : public Ulvo::Test::ProgramFixture {};

TEST_F(SpeechFunctionLookupTest, UnknownSpellingsFailToCompile) {
  functions = SpeechFunctionTable();
  for (const char* call : {"Child(x, 0)", "compute_elem_math_attrs_and_normalize(x)", "TOSTR(\"\", 1)"}) {
    SCOPED_TRACE(call);
    // The part before the bracket is the name the messages quote, so Child(x, 0) gives Child.
    const std::string name = std::string(call).substr(0, std::string(call).find('('));
    EXPECT_FALSE(Compile(std::string("outputs { x => call ") + call + "; }"));
    EXPECT_NE(Messages().find("Unknown function '" + name + "' in call expression"), std::string::npos) << Messages();
    // An attribute value reports an unknown name in other words than a call statement does, so
    // both forms are tried.
    EXPECT_FALSE(Compile(std::string("outputs { x => s { v = ") + call + "; }; }"));
    EXPECT_NE(Messages().find("unknown function '" + name + "'"), std::string::npos) << Messages();
  }
}

}  // namespace

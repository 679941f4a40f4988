// Tests of the user translator writer: field names parsed into records, the file written from
// a submission over the shipped English rule set, which must compile, be catalogued by its
// name and speak as the submission says; texts and conditions that try to leave their place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "speech/customisation/SpeechFileCreator.h"
#include "speech/program/SpeechPass.h"
#include "speech/tests/CustomisationTestSupport.h"

#include "framework/config/VarList.h"
#include "framework/files/FSPath.h"
#include "framework/tests/Corpus.h"
#include "rules/tree/AttrTreeNode.h"

namespace {

using Record = CSpeechFileCreator::RuleRecord;
using Ulvo::Test::Count;

// Submits form fields to CSpeechFileCreator and checks the translator file it writes, first as
// text and then by how it behaves once compiled. Write puts the file into the fixture's copied
// R/en folder and returns its text. Mine compiles that file from disk into the member the fixture
// holds, so a test must write before it calls Mine. Expected speech mostly comes from speaking the
// same MathML through GetSpeechProgram, the shipped English set, rather than from fixed strings.
// Tests of refused input check that nothing reaches the file or the folder.
class TranslatorWriterTest : public Ulvo::Test::CustomisationFixture {
 protected:
  /// Writes the translator for the submission into the English folder; its text, or "(none)".
  std::string Write(const Ulvo::CVarList& variables, const char* baseName = "Mine") {
    // The path goes in naming the folder and comes back naming the written file, which is why it
    // is compared with the full file name after the call.
    Ulvo::CFSPath path = folder.Path("R/en");
    if (!CSpeechFileCreator::CreateTranslator(variables, baseName, path)) return "(none)";
    EXPECT_EQ(std::string(path.GetTextAfterPrefix()), Native("R/en/" + std::string(baseName) + ".tdl"));
    return folder.ReadFile("R/en/" + std::string(baseName) + ".tdl");
  }
  std::string Write(std::initializer_list<std::pair<const char*, const char*>> fields) {
    Ulvo::CVarList variables;
    for (const auto& [name, value] : fields) variables.Set(name, value);
    return Write(variables);
  }
  /// The compiled user translator "Mine", failing the test when it does not compile in full.
  CSpeechProgram& Mine() {
    EXPECT_TRUE(BuildCompiled(mine, u"Mine")) << CompileErrors("R/en/Mine.tdl");
    return mine;
  }

  // Held by the fixture, so the reference Mine() returns stays valid for the whole test; a further
  // call to Mine() builds into the same object.
  CSpeechProgram mine;
};

TEST(RuleRecordTest, FieldNamesSplitIntoKindAndReferences) {
  struct Case {
    const char* name;
    const char* kind;
    const char* ruleRef;
    const char* wordRef;
    const char* inputRef;
    const char* inputLinkRef;
  };
  // Underscores separate the pieces, and runs of them count as one. The first piece is the kind,
  // the next two joined by an underscore are the rule, then come word, input and link; further
  // pieces such as Six and Seven are dropped. NONE stands for an empty piece, so
  // text_NONE_cd_NONE_In gives the rule "_cd" and no word, but as the second half of the rule it
  // is kept, as in "ab_NONE".
  const Case cases[] = {
      {"checkbox_AB_CD", "checkbox", "AB_CD", "", "", ""},
      {"text_ab_cd_Word_In_Link_Six_Seven", "text", "ab_cd", "Word", "In", "Link"},
      {"__text___ab__cd_Word_", "text", "ab_cd", "Word", "", ""},
      {"text_NONE_cd_NONE_In", "text", "_cd", "", "In", ""},
      {"text_ab_NONE_w", "text", "ab_NONE", "w", "", ""},
      {"checkbox_Solo", "checkbox", "Solo", "", "", ""},
      {"char_03B1_x", "char", "03B1", "x", "", ""},
      {"", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Record record(c.name, "v");
    EXPECT_EQ(std::string(record.kind.GetText()), c.kind);
    EXPECT_EQ(std::string(record.ruleRef.GetText()), c.ruleRef);
    EXPECT_EQ(std::string(record.wordRef.GetText()), c.wordRef);
    EXPECT_EQ(std::string(record.inputRef.GetText()), c.inputRef);
    EXPECT_EQ(std::string(record.inputLinkRef.GetText()), c.inputLinkRef);
    // Even an empty field name keeps its one submitted value.
    ASSERT_EQ(record.values.size(), 1u);
  }
  // For the kind "cond" the submitted value becomes the test and the list of values stays empty.
  const Record condition("cond_ab_cd_w_i", "x > 1");
  EXPECT_TRUE(condition.values.empty());
  EXPECT_EQ(std::string(condition.test.GetText()), "x > 1");
}

TEST_F(TranslatorWriterTest, AnEmptySubmissionCopiesTheMainTranslator) {
  const std::string text = Write(Ulvo::CVarList());
  // Searching backwards from position 0 can only match at the very start, so this asserts that the
  // file begins with exactly this manifest text.
  ASSERT_EQ(text.rfind(Ulvo::Test::kBom +
                           "manifest{\n\tdescription=\"Mine\";\n\tisoLanguage=\"en\";\n"
                           "\tlanguage=\"English\";\n\tsystemRule=false;\n\tdisplay=true;\n\tphaseIFile=\"phase1.tdl\";\n",
                       0),
            0u)
      << text.substr(0, 400);
  EXPECT_NE(text.find("\tspeechStyle=\"Mine\";\n"), std::string::npos);
  EXPECT_NE(text.find("\tlog_tree_full = true;\n\t}\n\t\n//"), std::string::npos);
  EXPECT_EQ(text.find("input="), std::string::npos);
  EXPECT_EQ(text.find("debug {"), std::string::npos);
  EXPECT_EQ(Count(text, "#include"), 1);
  EXPECT_NE(text.find("\n#include \"shared.tdl\"\nchar ? (unicode == 0x"), std::string::npos)
      << "the main translator's include, beside both files, ahead of the char rules";
  EXPECT_NE(text.find("outputs {\n\t// copy over"), std::string::npos);
  for (const char* name : {"UITemplate", "CharactersTab", "Headings"}) EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_NE(text.find("\"FractionShort\""), std::string::npos);
  EXPECT_NE(text.find("\"LongDivision\""), std::string::npos) << "every compiled UIWord rule is copied";
  EXPECT_NE(text.find("char ? (unicode == 0x03B1) => string{text=\"alpha\";};\n"), std::string::npos);
  EXPECT_NE(text.find("char\n  => string{text=char_name(unicode) != \"\" ? char_name(unicode) : \"unknown character\";};\n"
                      "RuleRefValues => values{\n\t};\n\n}\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "}\n");

  // From here on the copy is judged by what it says, since text fragments alone would not show
  // that the copied rules still work together.
  CSpeechProgram& mine = Mine();
  EXPECT_EQ(std::string(mine.GetMainRuleFileName().GetText()), "Mine.tdl");
  const char* const expressions[] = {
      "<mfrac><mi>a</mi><mi>b</mi></mfrac>",
      "<mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac>",
      "<msqrt><mi>x</mi></msqrt>",
      "<mroot><mi>x</mi><mi>n</mi></mroot>",
      "<msub><mi>x</mi><mi>i</mi></msub>",
      "<msup><mi>e</mi><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msup>",
      "<mi>&#x3B1;</mi><mo>&#x2264;</mo><mi>&#x393;</mi>",
      "<mi>sin</mi><mo>&#x2061;</mo><mi>x</mi>",
      "<munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover><mi>i</mi>",
      "<mn>12</mn><mo>+</mo><mn>3.5</mn>",
      "<mi>a</mi><mo>&#x2062;</mo><mi>b</mi><mo>&#x2063;</mo><mi>c</mi>",
      "<mtext>a+b (x)&#xA0;y</mtext><ms>q</ms>",
      "<mi>&#x1D400;</mi><mn>&#x1D7CF;</mn><mi>&#x7F;</mi>",
      "<mglyph alt=\"star\"/>",
  };
  // Both programs speak the same input, so a change of wording in the English set does not break
  // this test; only a difference between the set and its copy does.
  for (const char* inner : expressions) {
    const std::string mathml = std::string("<math>") + inner + "</math>";
    EXPECT_EQ(Speak(mine, mathml), Speak(*GetSpeechProgram(), mathml)) << mathml;
  }
}

TEST_F(TranslatorWriterTest, TheEnglishDefaultsSpeakTheCorpusAsTheEnglishSet) {
  // A page submits its checked boxes only: those the English set switches on.
  Ulvo::CAttrTreeNode defaults(u"values");
  ASSERT_TRUE(CSpeechProgram::CollectRuleRefValues(GetSpeechProgram()->GetPass(2), defaults));
  Ulvo::CVarList variables;
  for (int i = 0; i < defaults.GetAttributeCount(); ++i) {
    const char16_t* name = defaults.GetAttributeName(i);
    bool on = false;
    // The attribute must read as a boolean and be true. A default that is off is left out of the
    // submission, as a browser leaves out an unchecked box.
    if (defaults.GetBooleanAttribute(name, on) && on) {
      variables.Set(("checkbox_" + Ulvo::Test::U8(name)).c_str(), "checkbox");
    }
  }
  EXPECT_EQ(variables.GetCount(), 2);
  Write(variables);
  CSpeechProgram& mine = Mine();
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("expressions.txt");
  // Without this count a missing or shortened corpus would let the loop below pass while comparing
  // little or nothing.
  ASSERT_EQ(lines.size(), 48u);
  for (const std::string& line : lines) EXPECT_EQ(Speak(mine, line), Speak(*GetSpeechProgram(), line)) << line;
}

TEST_F(TranslatorWriterTest, AFileOutsideTheMainFolderIncludesByFullPath) {
  std::filesystem::create_directories(Native("R/own"));
  Ulvo::CFSPath path = folder.Path("R/own");
  ASSERT_TRUE(CSpeechFileCreator::CreateTranslator(Ulvo::CVarList(), "Mine", path));
  const std::string text = folder.ReadFile("R/own/Mine.tdl");
  // A file in R/en names shared.tdl alone because the two lie side by side. From R/own that short
  // name would not lead to the file, so the full path is expected.
  EXPECT_NE(text.find("\n#include \"" + Native("R/en/shared.tdl") + "\"\n"), std::string::npos);
  EXPECT_EQ(CompileErrors("R/own/Mine.tdl"), "");
}

TEST_F(TranslatorWriterTest, CheckboxesEnableTheirReferences) {
  // The second name differs from the first only in surplus underscores, so both give AB_CD.
  // Repeats are not merged: the expected block below holds the line AB_CD=true twice, and the file
  // must still compile.
  const std::string text = Write({{"checkbox_AB_CD", "checkbox"}, {"checkbox___AB__CD_", "checkbox"},
                                  {"checkbox_FractionShort", "checkbox"}});
  EXPECT_NE(text.find("RuleRefValues => values{\n\tAB_CD=true; \n\tAB_CD=true; \n\tFractionShort=true; \n\t};\n\n"),
            std::string::npos);
  // FractionShort is off in the shipped set, so the same fraction is spoken in the short form here
  // and in the long form there. The difference shows that the written value reaches the rules.
  EXPECT_EQ(Speak(Mine(), "<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>"), "a over b ");
  EXPECT_EQ(Speak(*GetSpeechProgram(), "<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>"),
            "the fraction a over b end fraction ");
}

TEST_F(TranslatorWriterTest, SubmittedCharacterTextsWin) {
  // char_0042 and char_42_later name the same code, 0x42, and the later field wins, giving "bee".
  // The code is read as hexadecimal, so xyz yields no rule at all.
  const std::string text = Write({{"char_03B1", "alfa"}, {"char_0042", "first"}, {"char_42_later", "bee"}, {"char_xyz", "no"}});
  // One occurrence means that the submitted text took the place of the shipped rule; a second rule
  // for the same character would make the count 2.
  EXPECT_EQ(Count(text, "0x03B1"), 1);
  EXPECT_NE(text.find("char ? (unicode == 0x03B1) => string{text=\"alfa\";};\n"), std::string::npos);
  EXPECT_NE(text.find("char ? (unicode == 0x0042) => string{text=\"bee\";};\n"), std::string::npos);
  EXPECT_EQ(text.find("\"alpha\""), std::string::npos);
  EXPECT_EQ(text.find("xyz"), std::string::npos);
  EXPECT_EQ(Speak(Mine(), "<math><mi>&#x3B1;</mi></math>"), "alfa ");
}

TEST_F(TranslatorWriterTest, InputsAndLinksOfOneWordStayTogether) {
  // The fields are mixed on purpose. "one" and "two" share the word W and the input In, so they
  // become two strings of a single UIInput although the second name carries NONE and a surplus
  // piece. The condition joins that same input, and the two links keep their places before and
  // after it.
  const std::string text = Write({{"link_ab_cd_W_NONE_L", "go"},
                                  {"text_ab_cd_W_In", "one"},
                                  {"text_ab_cd_W_In_NONE_x", "two"},
                                  {"cond_ab_cd_W_In", "1 == 1"},
                                  {"link_ab_cd_W_NONE_M", "end"},
                                  {"cond_zz_yy_W_In", "2 == 2"},
                                  {"text_ab", "solo"}});
  // The newline entries follow the order of the parts: one stands between a link and the input
  // after it, none between an input and the link after it, and one closes a list that ends in a
  // link.
  EXPECT_NE(text.find("UIWord?(ruleRef==\"ab_cd\"&& wordRef==\"W\")\n => struct(\n"
                      "\t\tUIInputLink(\n\t\t\tstring{text=\"go\"; }\n\t\t){ruleRef=\"ab_cd\"; wordRef=\"W\"; "
                      "inputLinkRef=\"L\"; },\n"
                      "\t\tUIInputNewline,\n"
                      "\t\tUIInput(\n\t\t\tstring{text=\"one\"; },\n\t\t\tstring{text=\"two\"; }\n"
                      "\t\t){ruleRef=\"ab_cd\"; wordRef=\"W\"; inputRef=\"In\"; test=\"1 == 1\"; testIsTrue=1 == 1; },\n"
                      "\t\tUIInputLink(\n\t\t\tstring{text=\"end\"; }\n\t\t){ruleRef=\"ab_cd\"; wordRef=\"W\"; "
                      "inputLinkRef=\"M\"; }\n"
                      "\t\t,UIInputNewline\n     );\n\n"),
            std::string::npos)
      << text.substr(text.find("RuleRefValues"));
  // With no word in the field name the rule's condition tests ruleRef alone, while the input still
  // carries an empty wordRef.
  EXPECT_NE(text.find("UIWord?(ruleRef==\"ab\")\n => struct(\n\t\tUIInput(\n\t\t\tstring{text=\"solo\"; }\n"
                      "\t\t){ruleRef=\"ab\"; wordRef=\"\"; }\n     );\n\n"),
            std::string::npos);
  EXPECT_EQ(text.find("zz_yy"), std::string::npos) << "a condition without its input is dropped";
  Mine();
}

TEST_F(TranslatorWriterTest, ConditionsGoInOnlyAsOneExpression) {
  struct Case {
    const char* test;
    bool written;
  };
  // The first two are whole expressions. The others hold more than one expression, or leave a
  // comment, string or bracket that would swallow or close the text written after them; the empty
  // one has nothing to test.
  const Case cases[] = {
      {"count(match) > 1 && name(match) == \"mi\"", true},
      {"::FractionShort", true},
      {"1; evil = 2", false},
      {"1; }; any => string{text=\"x\";}; UIWord => x{ a=1", false},
      {"1 }, extra{ a = 2", false},
      {"1 // the rest of the line", false},
      {"1 /* open", false},
      {"\"open", false},
      {"1)", false},
      {"1\n#include \"speech-debug.txt\"\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    // The check is asked directly and then through the written file, so the two cannot drift
    // apart: a condition it refuses must not appear as testIsTrue.
    EXPECT_EQ(CSpeechFileCreator::IsSingleValueExpression(Ulvo::Test::W(c.test)), c.written);
    const std::string text = Write({{"text_ab_cd_W_In", "x"}, {"cond_ab_cd_W_In", c.test}});
    EXPECT_EQ(text.find("testIsTrue") != std::string::npos, c.written);
    // The file has to compile in the refused cases too, where the input is written without its
    // condition.
    Mine();
  }
}

TEST_F(TranslatorWriterTest, TextsThatTryToEndTheirLiteralReadBackUnchanged) {
  // The literal is split after \x01 because a hex escape takes every hex digit that follows;
  // joined, the 7 would become part of the escape.
  const std::string hostile = "say \"x\" \\ and\nmore\t\x01" "7 \"; }; any => string{text=\"injected\";}; //";
  Write({{"char_0041", hostile.c_str()}, {"text_ab_cd_W", hostile.c_str()}, {"checkbox_a b\"c", "on"}});
  CSpeechProgram& mine = Mine();
  CSpeechFileCreator::CCharTexts texts;
  CSpeechProgram::CollectCharRuleTexts(mine.GetPass(2), texts);
  // The text is read from the compiled program, not from the file, so escaping on writing and
  // unescaping on reading must cancel out exactly.
  EXPECT_EQ(Ulvo::Test::U8(texts[u"0041"]), hostile);
  const Ulvo::CRuleProgram* program = mine.GetPass(2)->GetProgram();
  int injected = 0;
  for (int i = 0; i < program->GetTopDownRules().GetCount(); ++i) {
    // The comparison adds 0 or 1. A literal that ended early would let the rest of the text
    // compile as a rule named any, and the count would rise.
    injected += program->GetTopDownRules().Get(i)->GetName() == u"any";
  }
  EXPECT_EQ(injected, 0);
}

TEST_F(TranslatorWriterTest, AManifestNameWithQuotesIsCataloguedAsGiven) {
  Ulvo::CFSPath path = folder.Path("R/en");
  ASSERT_TRUE(CSpeechFileCreator::CreateTranslator(Ulvo::CVarList(), "My \"own\" set", path));
  CSpeechRuleManifest manifest;
  // The lookup uses the name with its quotes, so they must survive both in the file's name and,
  // escaped, in the manifest's description.
  ASSERT_TRUE(Find(u"My \"own\" set", manifest)) << CompileErrors("R/en/My \"own\" set.tdl");
  EXPECT_EQ(Ulvo::Test::U8(manifest.description), "My \"own\" set");
}

TEST_F(TranslatorWriterTest, BaseNamesThatLeaveTheFolderWriteNothing) {
  // Besides separators and parent steps, the list holds control characters and x..y, where the two
  // dots are refused even inside a name.
  for (const char* name : {"", "a/b", "a\\b", "..", "../x", "x..y", "tab\there", "del\x7F", "../../R/en/simple"}) {
    SCOPED_TRACE(name);
    // A new path for each name, because a call that succeeded would change it and disturb the next
    // case.
    Ulvo::CFSPath path = folder.Path("R/en");
    EXPECT_FALSE(CSpeechFileCreator::CreateTranslator(Ulvo::CVarList(), name, path));
  }
  Ulvo::CFSPath path = folder.Path("R/en");
  EXPECT_FALSE(CSpeechFileCreator::CreateTranslator(Ulvo::CVarList(), nullptr, path));
  int files = 0;
  // The whole R tree is counted, not just R/en, so a file that landed in a neighbouring folder
  // would show up as well.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Native("R"))) files += entry.is_regular_file();
  EXPECT_EQ(files, 5) << "the copied rule set and nothing else";
}

TEST_F(TranslatorWriterTest, ARewriteReplacesTheFileAndLeavesNoTemporary) {
  Write({{"char_0041", "first"}});
  const std::string second = Write({{"char_0041", "second"}});
  EXPECT_NE(second.find("\"second\""), std::string::npos);
  EXPECT_EQ(second.find("\"first\""), std::string::npos);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Native("R/en"))) entries += !entry.is_directory();
  // Three files of the rule set and Mine.tdl; a temporary file left by either write would make it
  // 5.
  EXPECT_EQ(entries, 4);
}

}  // namespace

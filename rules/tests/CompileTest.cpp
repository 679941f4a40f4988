// rules/tests/CompileTest.cpp: compiling rule programs: states, sections, the grammar's
// messages, the compile log, depth limits and the program dump.

#include <gtest/gtest.h>

#include <string>

#include "rules/compiler/RuleTokens.h"
#include "rules/tests/ExprBuilders.h"
#include "rules/tests/ProgramTestSupport.h"

namespace Ulvo {
namespace {

using namespace Test;

// The tests hand program text to the fixture's Compile, which files it as main.tdl, and then read
// the outcome from `program` and from the messages recorded in `sink`. Tests that check evaluated
// globals call Run after a successful Compile. Tests that compile in a loop look at message 0 each
// time, so they rely on every Compile starting with an empty message list.
class CompileTest : public ProgramFixture {};

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first: the sizes are unsigned, so for a text shorter than `end` the
  // subtraction would wrap and compare would throw std::out_of_range.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(CompileTest, EmptyProgramsCompileInBothModes) {
  EXPECT_TRUE(Compile(""));
  EXPECT_EQ(program->GetState(), CRuleProgram::kCompiled);
  // Even an empty text gives a manifest node and a globals node, so callers can read both without
  // a section having been written.
  ASSERT_NE(program->GetManifestNode(), nullptr);
  EXPECT_EQ(U8(program->GetGlobalsNode()->GetName()), "globals");
  // The last argument asks for the manifest alone. Reading ends after that section, which is why
  // the unfinished rules text does not fail the compilation.
  EXPECT_TRUE(Compile("manifest { x = 1; } rules { this is not read", false, true));
  EXPECT_EQ(program->GetState(), CRuleProgram::kManifestCompiled);
  EXPECT_EQ(ValueOfAttribute(*program->GetManifestNode(), u"x"), "1");
  // A program with only its manifest compiled counts as compiled but not as runnable, so the two
  // queries are not interchangeable.
  EXPECT_TRUE(program->IsCompiled());
  EXPECT_FALSE(program->IsRunnable());
}

TEST_F(CompileTest, ASectionOutOfOrderFailsTheCompilation) {
  // Sections have a fixed order and patterns come before rules. A late section is not recognised
  // as one: after the rules the grammar accepts only the end of the text, hence the message about
  // end-of-file.
  EXPECT_FALSE(Compile("rules { } patterns { }"));
  EXPECT_EQ(program->GetState(), CRuleProgram::kCompileFailed);
  // A failed compilation gives the error itself and then a closing message that names the
  // definition file.
  ASSERT_EQ(sink->messages.size(), 2u);
  // With start position 0, rfind can match only at index 0, so this is a test for a prefix. The
  // current line, which follows the prefix, is not pinned.
  EXPECT_EQ(sink->messages[0].rfind("Error in main.tdl, line 1:\n  Current line: ", 0), 0u);
  EXPECT_TRUE(EndsWith(sink->messages[0], "\n  Syntax: wanted end-of-file, but got 'patterns'"));
  EXPECT_TRUE(EndsWith(sink->messages[1], "Cannot use the translator due to errors in its definition file,\nmain.tdl."));
}

TEST_F(CompileTest, AStoppingSinkEndsTheCompilationAtTheFirstError) {
  CTestLog log;
  // The second argument, false, makes the sink answer that compiling should stop. Both assignments
  // are faulty, but only `a = ;` is reported, so the two messages are that error and the closing
  // one.
  EXPECT_FALSE(Compile("globals { a = ; b = ; }", false, false, &log.Stream()));
  EXPECT_EQ(sink->messages.size(), 2u);
  std::string text = log.Text();
  EXPECT_EQ(text.rfind("compiling rule program (full): \"main.tdl\" {\n", 0), 0u);
  // The abort line must follow the first error directly, so a second error in between would break
  // the match. The head and the tail are checked apart from this because the elapsed time between
  // them varies.
  EXPECT_NE(text.find("\terror: Bad syntax. Do you wish to continue compiling?.\n\tcompilation aborted.\n"
                      "} end compilation ("),
            std::string::npos)
      << text;
  EXPECT_TRUE(EndsWith(text, " ms).\n\n")) << text;
}

TEST_F(CompileTest, GrammarMessages) {
  // Comparisons do not chain within one level: after `a < b` a second `<` finds the statement
  // already complete, so ';' is wanted. `<` binds tighter than `==`, so in `a == b < c < d` the
  // right operand is `b < c` and the next `<` is left over. `!=` and `==` share a level. For a bad
  // call, the message names the leftmost identifier of the callee, 'x' for `x.y[1](2)`, and
  // nothing for `(1)(2)`.
  struct {
    const char* text;
    const char* message;  // the last line of the first framed message
  } cases[] = {
      {"globals { a < b < c; }", "Syntax: wanted ';', but got '<'"},
      {"globals { a == b == c; }", "Syntax: wanted ';', but got '=='"},
      {"globals { a && b == c == d; }", "Syntax: wanted ';', but got '=='"},
      {"globals { a == b < c < d; }", "Syntax: wanted ';', but got '<'"},
      {"globals { a || b != c * d == e; }", "Syntax: wanted ';', but got '=='"},
      {"globals { a = min; }", "Syntax: wanted '(', but got ';'"},
      {"globals { a = min(1 2); }", "Syntax: wanted ',', but got number"},
      {"globals { a = x(1); }", "unknown function 'x'"},
      {"globals { a = (1)(2); }", "unknown function ''"},
      {"globals { a = x.y[1](2); }", "unknown function 'x'"},
      {"globals { a = (x)(2); }", "unknown function 'x'"},
      {"globals { a = q::b; }", "unknown namespace prefix 'q'"},
      {"globals { a = this.q::b; }", "unknown namespace prefix 'q'"},
      {"globals { a = 1", "Syntax: wanted ';', but got end-of-file"},
      {"globals { a = 1;", "Unexpected end-of-file inside '{ ... }'."},
      {"globals { a = c ? 1; }", "Syntax: wanted ':', but got ';'"},
      {"namespaces { p = \"u\"; p = \"v\"; }", "namespace prefix 'p' already defined"},
      {"namespaces { p = \"u\";", "Unexpected end-of-file inside of namespaces section."},
      {"patterns { p = x; p = y; }", "pattern 'p' already defined."},
      {"patterns { p = x;", "Unexpected end-of-file inside of patterns section."},
      {"rules { [x] => y; }", "match expression will match no tokens"},
      {"rules { x* => y; }", "match expression will match no tokens"},
      {"rules { !(x) => y; }", "match expression will match no tokens"},
      {"rules { ![x] y => z; }", "Bad syntax. Do you wish to continue compiling?"},
      {"rules { x => 5; }", "Syntax: wanted identifier, but got number"},
      {"outputs { x => call nothing(); }", "Unknown function 'nothing' in call expression"},
      {"outputs { x => y", "Syntax: wanted ';', but got end-of-file"},
      {"outputs { x => y;", "Unexpected end-of-file inside statements section."},
      {"outputs { 5 => y; }", "Bad syntax. Do you wish to continue compiling?"},
      {"outputs { x => y/+; }", "Bad syntax. Do you wish to continue compiling?"},
      {"outputs { x => [$0 $1]; }", "Syntax: wanted ',', but got '$'"},
      {"manifest { a = 1; } manifest { }", "Syntax: wanted end-of-file, but got 'manifest'"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Compile(c.text));
    ASSERT_FALSE(sink->messages.empty());
    const std::string& first = sink->messages[0];
    // The 3 skips the line break and the two spaces that start the last framed line, leaving just
    // the message text. Only the first message is compared, as later ones may follow from it.
    EXPECT_EQ(first.substr(first.rfind("\n  ") + 3), c.message) << first;
  }
}

TEST_F(CompileTest, WhatCompilesWithoutAMessage) {
  // These are the tolerated edges: a rules section may end with the text instead of a brace, an
  // argument list may end in a comma, a pattern may be used before it is defined, and an output
  // may be empty. `1 < 2 == 3 < 4` is accepted because one `==` joins two separate `<`
  // comparisons.
  const char* cases[] = {
      "rules { x => y;",
      "globals { a = min(1, 2,); b = a = 3; c = -x.y; d = $x.y; e = ^match[0]; f = ::g; }",
      "namespaces { p = \"urn:p\"; } globals { a = p::b; c = this.p::d; }",
      "patterns { q = x y; p = q | z; } rules { p ? c @t+ => w [$0,$1] { a = 1; } v; }",
      "patterns { p = later; later = x; } rules { p => y; }",
      "outputs { any => *; x ? a == 1 => y/z/3(w, *, [*, $0], call min(1, 2)) { n = 1; }, { m = 2; }; y => ; }",
      "// comment only\n",
      "globals { a = 1 < 2 == 3 < 4 || 5 == 6 && 7 != 8 - 9 * 10; b = 1 == 2 && 3 == 4; }",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Compile(text)) << Messages();
  }
}

TEST_F(CompileTest, OperatorsGroupAsTheGrammarSays) {
  // Subtraction groups to the left: b is (1 - 2) - 3 = -4, where grouping to the right would give
  // 2. The lowest 32-bit integer divided by -1 overflows, and the expected result is that same
  // integer, with remainder 0. In k, `false == (2 > 3)` is true and 20 - 6 - 4 = 10 equals 2 + 8,
  // so the whole is true.
  ASSERT_TRUE(Compile("globals { a = 0x1F; b = 1 - 2 - 3; c = -2147483648 / -1; d = -2147483648 % -1; e = \"x\" + 1;"
                      " f = 2 + 3 * 4; g = h = 5; i = 1 < 2 == true; j = !false && 1 > 2 || 3 >= 3;"
                      " k = false == 2 > 3 && 20 - 2 * 3 - 4 == 10 % 4 + 8 || 1 < 0; }"));
  CTestLog log;
  ASSERT_TRUE(Run("r", &log.Stream()));
  CAttrTreeNode* globals = program->GetGlobalsNode();
  struct {
    const char16_t* name;
    const char* value;
  } cases[] = {
      {u"a", "31 /* 0x001f */"}, {u"b", "-4 /* 0xfffffffc */"}, {u"c", "-2147483648 /* 0x80000000 */"},
      {u"d", "0"}, {u"e", "\"x1\""}, {u"f", "14 /* 0x000e */"}, {u"g", "5"}, {u"h", "5"},
      {u"i", "true"}, {u"j", "true"}, {u"k", "true"},
  };
  // Values are compared in their written form: 14, 31 and -4 carry a hexadecimal comment, while 0
  // and 5 do not.
  for (auto& c : cases) EXPECT_EQ(ValueOfAttribute(*globals, c.name), c.value) << U8(c.name);
  std::string text = log.Text();
  for (const char* line : {"\ta = 31 /* 0x001f */\n", "\tb = -4 /* 0xfffffffc */\n",
                           "\tc = -2147483648 /* 0x80000000 */\n", "\td = 0\n", "\te = \"x1\"\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
}

TEST_F(CompileTest, DeepNestingIsRefusedAndLongChainsAreBounded) {
  // The refused texts lie well beyond the limit and the accepted one well below it, so the test
  // does not pin the exact depth.
  std::string parens = "globals { a = " + std::string(400, '(') + "1" + std::string(400, ')') + "; }";
  std::string chain = "globals { a = 1";
  // A chain without any brackets also counts as nesting, so 400 additions are refused with the
  // same message as 400 brackets.
  for (int i = 0; i < 400; ++i) chain += " + 1";
  chain += "; }";
  std::string negations = "globals { a = " + std::string(600, '!') + "true; }";
  std::string matches = "rules { " + std::string(400, '(') + "x" + std::string(400, ')') + " => y; }";
  std::string sequence = "rules { x";
  for (int i = 0; i < 400; ++i) sequence += " x";
  sequence += " => y; }";
  std::string patterns = "patterns { p0 = x;";
  // Each pattern refers to the one before it, so no single definition is deep; the depth of 300
  // appears only when the references are followed.
  for (int i = 1; i < 300; ++i) patterns += " p" + std::to_string(i) + " = p" + std::to_string(i - 1) + ";";
  patterns += " }";
  std::string outputs = "outputs { x => ";
  for (int i = 0; i < 300; ++i) outputs += "a(";
  outputs += std::string(300, ')') + "; }";
  for (const std::string& text : {parens, chain, negations, matches, sequence, patterns, outputs}) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_FALSE(Compile(text));
    EXPECT_NE(Messages().find("expression nested too deeply"), std::string::npos) << Messages();
  }
  // Within the limit all is well.
  std::string fine = "globals { a = " + std::string(100, '(') + "1" + std::string(100, ')') + "; b = 1";
  for (int i = 0; i < 200; ++i) fine += " + 1";
  EXPECT_TRUE(Compile(fine + "; }")) << Messages();
  EXPECT_TRUE(Run("r"));
  // 1 plus 200 additions is 201, or 0x00c9. The comment also shows the character with that code,
  // whose UTF-8 bytes are C3 89.
  EXPECT_EQ(ValueOfAttribute(*program->GetGlobalsNode(), u"b"), "201 /* 0x00c9, '\xC3\x89' */");
}

TEST_F(CompileTest, AContextKeepsItsErrorCount) {
  source.Add("main.tdl", "globals { a = ; }");
  CRecordingSink recording;
  CTestContext shared(source, &recording);
  ASSERT_TRUE(shared.OpenMain("main.tdl"));
  CRuleProgram first;
  EXPECT_FALSE(first.Compile(shared, nullptr, false));
  CRuleProgram second;
  // The error count belongs to the context and not to the program, so a fresh program still fails
  // with a context that has already seen an error.
  EXPECT_FALSE(second.Compile(shared, nullptr, false));
}

TEST_F(CompileTest, TheLogShowsTheProgramWhenTheManifestAsksForIt) {
  CTestLog log;
  // The manifest attribute `log_show_program` is what puts the dump into the log.
  ASSERT_TRUE(Compile("manifest { log_show_program = true; } namespaces { p = \"urn:p\"; } globals { g = 1; }"
                      " patterns { q = a | b; } rules { q c => w v $0; } outputs { w => x(*), y; }",
                      true, false, &log.Stream()));
  std::string text = log.Text();
  // The numbers depend on how many rules this process has compiled before, so they are read from
  // the program instead of being written into the expected text.
  int td = program->GetTopDownRules().Get(0)->GetRuleNumber();
  int bu = program->GetBottomUpRules().Get(0)->GetRuleNumber();
  // The dump shows the compiled form, not the source: q becomes `pattern(q)`, the right side `w v
  // $0` is split into its steps, and a plain output y is written `y()`.
  std::string expected =
      "program {\n\tmanifest {\n\t\tstatement {\n\t\t\tsource code: (log_show_program = true);\n\t\t} // statement\n"
      "\t} // manifest\n\t\n\tnamespaces {\n\t\tnamespace p = \"urn:p\";\n\t}\n\t\n"
      "\tglobals {\n\t\tstatement {\n\t\t\tsource code: (g = 1);\n\t\t} // statement\n\t} // globals\n\t\n"
      "\tpatterns {\n\t\tq = (a | b);\n\t}\n\t\n"
      "\trules {\n\t\tbu_rule #" + std::to_string(bu) + " {\n\t\t\tsource code: (pattern(q) & c)=>\n"
      "\t\t\t create node 'w';\n\t\t\t create node 'v';\n\t\t\t($ 0)\n\t\t} // bu_rule #" + std::to_string(bu) + "\n\t}\n\t\n"
      "\toutputs {\n\t\ttd_rule #" + std::to_string(td) + ": w => x(*),y();\n\t}\n\t\n} // program\n\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_EQ(U8(program->GetTopDownRules().Get(0)->GetName()), "w");
  // Rule numbers count on over every program of the process.
  ASSERT_TRUE(Compile("outputs { a => b; }"));
  // This holds because outputs are read after rules, so td was the last number given, and because
  // nothing else is compiled in between.
  EXPECT_EQ(program->GetTopDownRules().Get(0)->GetRuleNumber(), td + 1);
}

TEST_F(CompileTest, IncludedFilesAreListedAndTheirErrorsNamed) {
  // The include must be in the source before Compile runs, since the directive opens it during
  // scanning. Its fault is on its own second line, and the error must give that line and not the
  // one in main.tdl.
  source.Add("inc.tdl", "c => d;\n x => 5;\n");
  EXPECT_FALSE(Compile("rules {\n  a => b;\n#include \"inc.tdl\"\n}\n"));
  ASSERT_EQ(program->GetIncludedFiles().size(), 1u);
  EXPECT_EQ(std::string(program->GetIncludedFiles()[0].GetText()), "inc.tdl");
  ASSERT_FALSE(sink->messages.empty());
  EXPECT_EQ(sink->messages[0].rfind("Error in inc.tdl, line 2:", 0), 0u) << Messages();
}

}  // namespace
}  // namespace Ulvo

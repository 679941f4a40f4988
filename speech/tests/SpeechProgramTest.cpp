// Tests of the speech program: building the four passes, compiling each once and again only for
// a changed source file, "Compile Error" until a missing file appears, the pass loop's trees and
// the debug files, which are made only when they get content.

#include "speech/program/SpeechProgram.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "speech/catalogue/SpeechRuleManifest.h"
#include "speech/tests/SpeechTestSupport.h"

#include "renderer/records/SpeechSettings.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

namespace {

using Ulvo::CRuleRunContext;
using Ulvo::CWString;
using Ulvo::Test::Count;
using Ulvo::Test::FlatTree;
using Ulvo::Test::U8;

using Ulvo::Test::kIdentityRules;
using Ulvo::Test::kPlainRules;

// Drives a speech program through a private rules folder: the fixture writes four small rule
// files, pins their times and fills a manifest, Build() gives the program its four pass slots, and
// ComputeFromTree() runs an input tree through them in slot order. Passes compile at the first
// speech, not in Build(), so the tests read the program's compile counter before and after
// speaking. Most tests then change one file's content or time and look at the text, the failed
// pass or the debug files. Those files land in the same folder, so they have to be removed before
// a step whose own log is to be counted.
const char* const kSpeak =
    "outputs {\n  char ? unicode == 43 => string { text = \"plus\"; };\n"
    "  char ? unicode == 120 => string { text = \"x\"; };\n"
    "  char => string { text = match.unicode; };\n}\n";
// x + 2 as a flat list of markers and characters. The identity pass has a rule for char only, so
// the markers add no speech; kSpeak turns 120 into "x" and 43 into "plus", and 50 falls to the
// last rule, which says the number itself: "x plus 50 ".
const char* const kXPlus2 = "b_mi char:120 e_mi b_mo char:43 e_mo b_mn char:50 e_mn";

// Gives each test a fresh folder, program and manifest, so no compiled pass or file time carries
// over from one test to the next.
class SpeechProgramTest : public Ulvo::Test::SpeechFolderTest {
 protected:
  void SetUp() override {
    WriteRuleSet(kSpeak);
    // All four files start at the same fixed time, so a later SetTime with another value is a sure
    // change, however fast the test runs.
    for (const char* file : {"R/canonicalize.tdl", "R/en/phase1.tdl", "R/en/simple.tdl", "R/tts.tdl"}) SetTime(file, 0);
    manifest.phaseIFile = Native("R/en/phase1.tdl").c_str();
    manifest.ruleFile = Native("R/en/simple.tdl").c_str();
    manifest.isoLanguage = "en";
    manifest.language = u"English";
  }
  HRESULT Build() { return program.Build(Native("R").c_str(), manifest); }
  std::string Speak(const std::string& tree = kXPlus2) {
    // A marker text: a computation that left its output alone would show up as "(untouched)"
    // instead of passing for empty speech.
    CWString text = u"(untouched)";
    program.ComputeFromTree(FlatTree(tree), text, settings);
    return U8(text);
  }
  /// Speaks with the debug files removed first; the number of full compiles it made.
  int CompilesWhileSpeaking(std::string* text = nullptr) {
    // Whatever DebugFile() returns afterwards was written by this one speech.
    RemoveDebugFiles();
    // The counter runs on over the program's life, so only the difference belongs to this speech.
    const int before = program.GetCompileCount();
    std::string spoken = Speak();
    if (text) *text = spoken;
    return program.GetCompileCount() - before;
  }

  CSpeechProgram program;
  CSpeechRuleManifest manifest;
  CSpeechSettings settings;
};

TEST_F(SpeechProgramTest, BuildsFourPassesAndSpeaks) {
  EXPECT_EQ(Build(), S_OK);
  EXPECT_EQ(U8(program.GetLanguage()), "English");
  EXPECT_EQ(std::string(program.GetIsoLanguage().GetText()), "en");
  EXPECT_EQ(std::string(program.GetMainRuleFileName().GetText()), "simple.tdl");
  EXPECT_EQ(std::string(program.GetPass(0)->GetName().GetText()), "canonicalize.tdl");
  EXPECT_EQ(std::string(program.GetPass(3)->GetName().GetText()), "tts.tdl");
  // Slots run from 0 to 3; an index on either side gives null.
  EXPECT_EQ(program.GetPass(4), nullptr);
  EXPECT_EQ(program.GetPass(-1), nullptr);
  std::string text;
  // Build() only set the passes up: all four compiles fall into the first speech.
  EXPECT_EQ(CompilesWhileSpeaking(&text), 4);
  EXPECT_EQ(text, "x plus 50 ");
  EXPECT_TRUE(program.GetFailedPassFile().IsEmpty());
  EXPECT_EQ(Speak("char:43 b_mrow e_mrow"), "plus ");
  // A root without children is valid input and gives empty speech, not an error.
  EXPECT_EQ(Speak(""), "");
}

TEST_F(SpeechProgramTest, CompilesOnceAndAgainOnlyForAChangedFile) {
  const Ulvo::Test::CScopedEnvironment asked(kSpeechDebugVariable, "1");
  ASSERT_EQ(Build(), S_OK);
  EXPECT_EQ(CompilesWhileSpeaking(), 4);
  // One log entry per pass, which ties the log to the compile counter above.
  EXPECT_EQ(Count(DebugFile(), "compiling rule program (full)"), 4);
  EXPECT_EQ(CompilesWhileSpeaking(), 0);
  EXPECT_FALSE(DebugFileExists()) << "an ordinary expression writes no file";
  ASSERT_EQ(Build(), S_OK);
  EXPECT_EQ(CompilesWhileSpeaking(), 0) << "building again keeps the compiled passes";

  struct TouchCase {
    const char* what;
    const char* file;
    int64_t seconds;
    int64_t nanoseconds;
    const char* pass;
  };
  // The cases build on each other, each time differing from the one the case before left. The
  // second moves tts.tdl from 5 s to 5.5 s, which a comparison in whole seconds would miss; the
  // third sets simple.tdl back from 0 to -100, which a test for "newer" would miss.
  const TouchCase cases[] = {
      {"a later time", "R/tts.tdl", 5, 0, "tts.tdl"},
      {"within the same second", "R/tts.tdl", 5, 500000000, "tts.tdl"},
      {"an older copy put back", "R/en/simple.tdl", -100, 0, "simple.tdl"},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetTime(c.file, c.seconds, c.nanoseconds);
    EXPECT_EQ(CompilesWhileSpeaking(), 1);
    // The path is counted with both quotes around it, so only the exact file name matches.
    EXPECT_EQ(Count(DebugFile(), std::string("\"") + Native(c.file) + "\""), 1);
    EXPECT_EQ(CompilesWhileSpeaking(), 0);
  }
  // A build after the recompile keeps the recompiled pass.
  ASSERT_EQ(Build(), S_OK);
  EXPECT_EQ(CompilesWhileSpeaking(), 0);
  // A changed file seen first by a build replaces the pass, which then compiles.
  SetTime("R/canonicalize.tdl", 9);
  // The pass is told by its address: Build() keeps the object for an unchanged file and puts a new
  // one in the slot for a changed file.
  CSpeechPass* before = program.GetPass(0);
  ASSERT_EQ(Build(), S_OK);
  EXPECT_NE(program.GetPass(0), before);
  EXPECT_EQ(CompilesWhileSpeaking(), 1);
}

TEST_F(SpeechProgramTest, CompileLogsAreWrittenOnlyWhenAsked) {
  ASSERT_EQ(Build(), S_OK);
  const struct {
    const char* value;
    bool logged;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
  // The variable is set anew for each value and lasts one round, so the part after the loop runs
  // without these settings.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    const Ulvo::Test::CScopedEnvironment asked(kSpeechDebugVariable, c.value);
    // The index gives each round its own time, 50 to 54, so simple.tdl compiles in every round and
    // there is something to log or not.
    SetTime("R/en/simple.tdl", 50 + static_cast<int64_t>(&c - cases));
    // The first round, the one with the null value, is also the first speech after Build(), so all
    // four passes compile; later rounds compile only simple.tdl.
    EXPECT_EQ(CompilesWhileSpeaking(), c.value ? 1 : 4);
    EXPECT_EQ(DebugFileExists(), c.logged);
    if (c.logged) EXPECT_EQ(Count(DebugFile(), "compiling rule program (full): \"" + Native("R/en/simple.tdl")), 1);
  }
  // A manifest that asks for logs brings its pass's compile log without the variable.
  WriteRules("R/en/phase1.tdl", "manifest { log_rule_firings = true; }\n" + std::string(kIdentityRules));
  SetTime("R/en/phase1.tdl", 60);
  EXPECT_EQ(CompilesWhileSpeaking(), 1);
  ASSERT_TRUE(DebugFileExists());
  EXPECT_EQ(Count(DebugFile(), "compiling rule program (full): \"" + Native("R/en/phase1.tdl")), 1);
}

TEST_F(SpeechProgramTest, AnIncludedFileRecompilesOnlyItsPass) {
  const Ulvo::Test::CScopedEnvironment asked(kSpeechDebugVariable, "1");
  WriteRules("R/en/words.inc", "  char ? unicode == 50 => string { text = \"two\"; };\n");
  SetTime("R/en/words.inc", 0);
  // The include stands before the catch-all char rule, so 50 becomes "two" while 120 and 43 are
  // said as numbers; kSpeak's rules are not used here.
  WriteRules("R/en/simple.tdl", Ulvo::Test::Manifest("en", "Simple Speech") +
                                    "outputs {\n#include \"words.inc\"\n  char => string { text = match.unicode; };\n}\n");
  SetTime("R/en/simple.tdl", 0);
  ASSERT_EQ(Build(), S_OK);
  std::string text;
  EXPECT_EQ(CompilesWhileSpeaking(&text), 4);
  EXPECT_EQ(text, "120 43 two ");
  // A pass lists its main file first and the included file after it; times of both are watched.
  ASSERT_EQ(program.GetPass(2)->GetSourceFiles().size(), 2u);
  EXPECT_EQ(std::string(program.GetPass(2)->GetSourceFiles()[1].GetText()), Native("R/en/words.inc"));
  WriteRules("R/en/words.inc", "  char ? unicode == 50 => string { text = \"deux\"; };\n");
  // One nanosecond later than before is already a change.
  SetTime("R/en/words.inc", 0, 1);
  EXPECT_EQ(CompilesWhileSpeaking(&text), 1);
  // The log names the pass's main file, although only the included one changed.
  EXPECT_EQ(Count(DebugFile(), Native("R/en/simple.tdl")), 1);
  EXPECT_EQ(text, "120 43 deux ");
  // A source file that disappears leaves the compiled pass alone.
  std::filesystem::remove(Native("R/en/words.inc"));
  EXPECT_EQ(CompilesWhileSpeaking(&text), 0);
  EXPECT_EQ(text, "120 43 deux ");
}

TEST_F(SpeechProgramTest, AMissingFileGivesCompileErrorUntilItIsWritten) {
  std::filesystem::remove(Native("R/en/phase1.tdl"));
  ASSERT_EQ(Build(), S_OK);
  // The second round shows that a failure is reported again at each speech and does not leave a
  // half-built state behind.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Speak(), "Compile Error");
    EXPECT_EQ(std::string(program.GetFailedPassFile().GetText()), Native("R/en/phase1.tdl"));
  }
  WriteRules("R/en/phase1.tdl", kIdentityRules);
  // No Build() in between: the speech itself finds the file and compiles the pass.
  EXPECT_EQ(Speak(), "x plus 50 ");
  EXPECT_TRUE(program.GetFailedPassFile().IsEmpty());
}

TEST_F(SpeechProgramTest, ABrokenFileIsLoggedAndMendedAtTheNextExpression) {
  // Two passes are broken in different ways, the last by its syntax and the first by its missing
  // byte-order mark, to see which one is reported.
  WriteRules("R/tts.tdl", "outputs { string => ; broken");
  folder.WriteFile("R/canonicalize.tdl", kIdentityRules);  // no byte-order mark
  ASSERT_EQ(Build(), S_OK);
  RemoveDebugFiles();
  EXPECT_EQ(Speak(), "Compile Error");
  // The failed pass is the first in slot order, yet the log below holds both errors: compiling
  // goes on past the first failure.
  EXPECT_EQ(std::string(program.GetFailedPassFile().GetText()), Native("R/canonicalize.tdl"));
  const std::string log = DebugFile();
  EXPECT_NE(log.find("File is not Unicode"), std::string::npos) << log;
  EXPECT_NE(log.find("Syntax"), std::string::npos) << log;
  WriteRules("R/canonicalize.tdl", kIdentityRules);
  EXPECT_EQ(Speak(), "Compile Error");
  // With the first file mended, the report moves on to the next broken one.
  EXPECT_EQ(std::string(program.GetFailedPassFile().GetText()), Native("R/tts.tdl"));
  WriteRules("R/tts.tdl", kPlainRules);
  EXPECT_EQ(Speak(), "x plus 50 ");
}

TEST_F(SpeechProgramTest, PathsWithoutFileNameOrFolderAreRefused) {
  manifest.ruleFile = "";
  EXPECT_EQ(Build(), E_INVALIDARG);
  // Build() reports the slot it could not fill but still fills the others, so an error code does
  // not mean an empty program.
  EXPECT_NE(program.GetPass(0), nullptr);
  EXPECT_NE(program.GetPass(1), nullptr);
  EXPECT_EQ(program.GetPass(2), nullptr);
  EXPECT_NE(program.GetPass(3), nullptr);
  // Refused in turn: a slot past the last, a null path and a path that ends without a file name.
  EXPECT_FALSE(program.LoadPassFile(4, u"/x/y.tdl"));
  EXPECT_FALSE(program.LoadPassFile(0, nullptr));
  EXPECT_FALSE(program.LoadPassFile(0, u"/"));
  // Three passes run; the empty slot is skipped.
  EXPECT_EQ(Speak(), "");
}

TEST_F(SpeechProgramTest, TreesFileHoldsGlobalsOutputTreesAndText) {
  WriteRules("R/en/simple.tdl", Ulvo::Test::Manifest("en", "Simple Speech", "phase1.tdl", "log_show_speech_trees = true;") +
                                    kSpeak);
  // An option name becomes a global of value 1, seen as "verbose = 1" in the expected text.
  settings.optionNames = {u"verbose"};
  ASSERT_EQ(Build(), S_OK);
  EXPECT_EQ(Speak("char:120"), "x ");
  // The order is globals, then the output tree of each pass that asks, then the spoken text after
  // a line break. Only simple.tdl asks, so its slot 2 appears alone, as "pass 3".
  const std::string expected =
      "globals\n{\n\ttts_type = \"none\"\n\tneeds_bookmarks = false\n\trate = 180\n\tpitch = 140\n\tvolume = 100\n"
      "\ttarget_group = \"blind\"\n\tbookmark = 0\n\tverbose = 1\n\ttts_language = \"en\"\n}\n\n"
      "pass 3\n{\n\tstring\n\t{\n\t\ttext = \"x\"\n\t}\n\n}\n\n"
      "\r\nx ";
  EXPECT_EQ(TreesFile(), expected);
  EXPECT_FALSE(DebugFileExists() && Count(DebugFile(), "run {") > 0) << "trees alone ask for no run log";
}

TEST_F(SpeechProgramTest, OutputRootsAreNamedByPass) {
  // Numbers count from one, and the first name alone has a capital; the comparison is exact.
  const char* const kRoots[] = {"Pass 1", "pass 2", "pass 3", "pass 4"};
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    // A new program for each slot, since the same four files are rewritten every round.
    CSpeechProgram roots;
    for (int other = 0; other < 4; ++other) {
      // Each pass passes its characters on; the pass under test also says its input root.
      std::string file = "R/slot" + std::to_string(other) + ".tdl";
      // The last pass has to make strings, because speech is taken from its output; the three
      // before it hand characters on.
      const std::string charOutput = other == 3 ? "string { text = match.unicode; }" : "char { unicode = match.unicode; }";
      WriteRules(file, std::string("manifest { log_show_speech_trees = ") + (other == slot ? "true" : "false") + "; }\n" +
                           "outputs {\n  char => " + charOutput + ";\n  string => string { text = match.text; };\n}\n");
      std::u16string path = Ulvo::Test::W(Native(file)).GetText();
      ASSERT_TRUE(roots.LoadPassFile(other, path.c_str()));
    }
    RemoveDebugFiles();
    CWString spoken;
    roots.ComputeFromTree(FlatTree("char:7"), spoken, settings);
    EXPECT_EQ(U8(spoken), "7 ");
    const std::string trees = TreesFile();
    // The first blank line closes the globals block, so the root's name must start 3 characters
    // after its brace. If both searches failed, the right side would wrap round to 2 and still
    // differ from npos.
    EXPECT_EQ(trees.find(std::string(kRoots[slot]) + "\n{\n"), trees.find("}\n\n") + 3) << trees;
  }
}

TEST_F(SpeechProgramTest, LogSwitchesBringTheRunLog) {
  WriteRules("R/en/phase1.tdl", "manifest { log_tree_full = true; }\n" + std::string(kIdentityRules));
  ASSERT_EQ(Build(), S_OK);
  // Uses up the compiles, so the log read below comes from a run of passes already compiled.
  Speak();
  RemoveDebugFiles();
  EXPECT_EQ(Speak(), "x plus 50 ");
  ASSERT_TRUE(DebugFileExists());
  const std::string log = DebugFile();
  // One run is logged, not four: the switch counts only for the pass whose manifest sets it.
  EXPECT_EQ(Count(log, "run {"), 1) << log;
  EXPECT_EQ(Count(log, "before run: input tree = {"), 1);
  EXPECT_EQ(Count(log, "after run: output tree = {"), 1);
}

// Kept outside the function because the clock is handed over as a plain function pointer, which
// can carry no state.
uint32_t g_stopTicks = 0;
// Time moves on by 1000 at each reading: 1000, 2000, 3000. An endless rule thus meets its time
// limit after few readings, without real waiting and on a machine of any speed.
uint32_t SecondPerClockReading() { return g_stopTicks += 1000; }

TEST_F(SpeechProgramTest, ARunThatStopsFailsTheWholeSpeech) {
  // Phase I stops in its own way at the plus sign, after the x; the canonicalisation at a tree
  // too deep.
  const std::string keep = "  char => char { unicode = match.unicode; };\n";
  // The looping rules turn a plus sign into a plus sign again, so the run never ends by itself.
  // The time and node cases share them; the limit changed before the run decides which error comes
  // first.
  const struct {
    const char* what;
    std::string phaseI;
    std::string error;
    const char* pass = "R/en/phase1.tdl";
  } cases[] = {
      {"a rule error", "outputs {\n  char ? unicode == 43 => char { unicode = 1 / 0; };\n" + keep + "}\n",
       "divide by zero"},
      {"the time limit", "rules { char ? unicode == 43 => loop; loop => char { unicode = 43; }; }\noutputs {\n" + keep + "}\n",
       "reached maximum run time"},
      {"the node count", "rules { char ? unicode == 43 => loop; loop => char { unicode = 43; }; }\noutputs {\n" + keep + "}\n",
       "maximum node count exceeded"},
      {"the tree depth", std::string(kIdentityRules), "maximum tree depth exceeded", "R/canonicalize.tdl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRules("R/en/phase1.tdl", c.phaseI);
    // A different time for each case, 20 to 23, makes Build() replace the pass, so the new rules
    // are the ones that run.
    SetTime("R/en/phase1.tdl", 20 + static_cast<int64_t>(&c - cases));
    ASSERT_EQ(Build(), S_OK);
    std::unique_ptr<Ulvo::CRuleEngineTree> input = FlatTree(kXPlus2);
    const std::string what = c.what;
    if (what == "the tree depth") {
      auto* deep = new Ulvo::CAttrTreeNode(u"char");
      deep->SetNumberAttribute(u"unicode", 120);
      // Wraps the character from the inside out, so the chain is 10 levels deeper than the limit
      // allows. The first pass meets it, which is why this case expects canonicalize.tdl to be
      // named.
      for (int i = 0; i < Ulvo::kMaxTreeDepth + 10; ++i) {
        auto* parent = new Ulvo::CAttrTreeNode(u"mrow");
        parent->InsertChild(deep);
        deep = parent;
      }
      input->GetRoot()->InsertChild(deep);
    }
    // Compiled first, on the real clock, so that its limits can be changed.
    Speak("char:1");
    // The clock is shared by all runs, so the old one is kept and put back before the next case.
    CRuleRunContext::FClock previous = nullptr;
    if (what == "the time limit") previous = CRuleRunContext::SetClock(&SecondPerClockReading);
    // Slot 1 is phase I. With the time limit at 0 the run still ends by the count of 200 nodes, as
    // the expected error shows.
    if (what == "the node count") program.GetPass(1)->GetProgram()->SetRunLimits(0, 200);
    RemoveDebugFiles();
    CWString text = u"(untouched)";
    EXPECT_FALSE(program.ComputeFromTree(std::move(input), text, settings));
    if (what == "the time limit") CRuleRunContext::SetClock(previous);
    // The failed run cleared the marker text, and the "x" said before the plus sign is not handed
    // out.
    EXPECT_EQ(U8(text), "") << "a part of the speech is no speech of the whole";
    // rfind from position 0 tests the beginning only: the message may go on after the expected
    // words.
    EXPECT_EQ(U8(program.GetStoppedRunError()).rfind(c.error, 0), 0u) << U8(program.GetStoppedRunError());
    ASSERT_TRUE(DebugFileExists());
    const std::string log = DebugFile();
    EXPECT_NE(log.find("run of \"" + Native(c.pass) + "\" aborted.\nerror: " + c.error), std::string::npos)
        << log;
    EXPECT_EQ(Count(log, "aborted.\nerror: "), 1) << "no pass runs over what a stopped one left";
    program.GetPass(1)->GetProgram()->SetRunLimits(CRuleRunContext::kFullRunTimeLimit, CRuleRunContext::kMaxNodesMade);
  }
  // The next expression that runs through speaks again.
  WriteRules("R/en/phase1.tdl", kIdentityRules);
  SetTime("R/en/phase1.tdl", 40);
  CWString text;
  EXPECT_TRUE(program.ComputeFromTree(FlatTree(kXPlus2), text, settings));
  EXPECT_EQ(U8(text), "x plus 50 ");
  // A run that succeeds clears the error of the one before, so the error always belongs to the
  // last speech.
  EXPECT_TRUE(program.GetStoppedRunError().IsEmpty());
}

TEST_F(SpeechProgramTest, RuleRefDefaultsOfPhaseIJoinTheGlobals) {
  // fracStyle is given twice and the first value stays, "short". verbose is already 1 from the
  // options, so the default "0" does not replace it: "short 1 ".
  WriteRules("R/en/phase1.tdl",
             "outputs {\n  RuleRefValues => values { fracStyle = \"short\"; verbose = \"0\"; fracStyle = \"long\"; };\n"
             "  char => char { unicode = match.unicode; };\n}\n");
  WriteRules("R/en/simple.tdl", Ulvo::Test::Manifest("en", "Simple Speech") +
                                    "outputs {\n  char => string { text = ::fracStyle; }, string { text = ::verbose; };\n}\n");
  settings.optionNames = {u"verbose"};
  ASSERT_EQ(Build(), S_OK);
  EXPECT_EQ(Speak("char:1"), "short 1 ");
}

TEST_F(SpeechProgramTest, RuleRefChoicesOfTheMainFileComeBeforePhaseIDefaults) {
  WriteRules("R/en/phase1.tdl",
             "outputs {\n  RuleRefValues => values { fracStyle = \"short\"; rootStyle = \"plain\"; };\n"
             "  char => char { unicode = match.unicode; };\n}\n");
  WriteRules("R/en/simple.tdl", Ulvo::Test::Manifest("en", "Simple Speech") +
                                    "outputs {\n  RuleRefValues => values { fracStyle = \"long\"; };\n"
                                    "  char => string { text = ::fracStyle; }, string { text = ::rootStyle; };\n}\n");
  ASSERT_EQ(Build(), S_OK);
  EXPECT_EQ(Speak("char:1"), "long plain ");
}

TEST_F(SpeechProgramTest, DebugFilesArePrivateAndNeverFollowALink) {
  const Ulvo::Test::CScopedEnvironment asked(kSpeechDebugVariable, "1");
  ASSERT_EQ(Build(), S_OK);
  RemoveDebugFiles();
  Speak();
  ASSERT_TRUE(DebugFileExists());
  // Only the owner may read and write the log; the mask leaves out the file type and other bits.
  EXPECT_EQ(std::filesystem::status(Native("speech-debug.txt")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The changed time forces a compile, so there is a log to write when the link is in place.
  SetTime("R/tts.tdl", 3);
  RemoveDebugFiles();
  folder.WriteFile("victim", "keep");
  // The link stands where the log would be created; a write through it would change "keep" in the
  // other file.
  std::filesystem::create_symlink(Native("victim"), Native("speech-debug.txt"));
  EXPECT_EQ(Speak(), "x plus 50 ") << "a log that cannot be written costs no speech";
  EXPECT_EQ(folder.ReadFile("victim"), "keep");
}

TEST_F(SpeechProgramTest, TheProcessWideProgramBuildsToo) {
  CSpeechProgram* first = GetSpeechProgram();
  ASSERT_NE(first, nullptr);
  // Each call returns the same object, so the build through BuildSpeechProgram below is seen
  // through `first`.
  EXPECT_EQ(GetSpeechProgram(), first);
  EXPECT_EQ(BuildSpeechProgram(Native("R").c_str(), manifest), S_OK);
  CWString text;
  first->ComputeFromTree(FlatTree(kXPlus2), text, settings);
  EXPECT_EQ(U8(text), "x plus 50 ");
}

}  // namespace

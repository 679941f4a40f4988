// Tests of the equation program's start: usage text and exit codes.

#include "eqnprogram/OstrevelApp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/FrameworkMain.h"
#include "framework/tests/InstalledNameCases.h"

// FrameworkMain calls this factory, so a test gets its application without running main. The
// pointer is dropped because the object registers itself.
void CreateApplication() { new COstrevelApp(); }

namespace {

// The first argument stands for the program name, as in argv. Whatever the run writes to standard
// error comes back in err.
int RunProgram(std::vector<const char*> args, std::string& err) {
  testing::internal::CaptureStderr();
  int code = Ulvo::FrameworkMain(static_cast<int>(args.size()), args.data());
  err = testing::internal::GetCapturedStderr();
  return code;
}

/// A run that asked for the usage or the version: its standard output, with nothing on standard
/// error.
int RunAsking(std::vector<const char*> args, std::string& out) {
  // The two captures can nest because RunProgram captures the other stream; googletest allows one
  // capture per stream at a time.
  testing::internal::CaptureStdout();
  std::string err;
  const int code = RunProgram(args, err);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "");
  return code;
}

TEST(OstrevelAppTest, WithoutArgumentsAndWithHelpItPrintsTheUsage) {
  // The first list spells out its type and the braced lists after it take the same one.
  for (auto args : {std::vector<const char*>{"Ostrevel"}, {"Ostrevel", "-?"}, {"Ostrevel", "/?"}, {"Ostrevel", "--help"},
                    {"Ostrevel", "-h"}}) {
    SCOPED_TRACE(args.size() > 1 ? args[1] : "no argument");
    // Holds the usage from whichever stream the run wrote it to, so the text checks below serve
    // both.
    std::string err;
    // Asked for, the usage is the run's output; without an argument, a complaint.
    if (args.size() > 1) EXPECT_EQ(RunAsking(args, err), 0);
    else EXPECT_EQ(RunProgram(args, err), 1);
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means the
    // text begins with this.
    EXPECT_EQ(err.rfind("Usage: Ostrevel -mathml <'MathML_string'> | -mathmlfile <filename> [options]\n\n"
                        "   -mathml <MathML_string>\n      specifies the MathML string\n",
                        0),
              0u);
    EXPECT_NE(err.find("\n\noptions include:\n   -noimage\n      supresses image generation\n"), std::string::npos);
    EXPECT_NE(err.find("            or to a file (if extension is present)\n"), std::string::npos);
    // The line before the heading holds three blanks and is compared exactly.
    EXPECT_NE(err.find("\n   \n   options default to:\n      noimage = false (i.e., generate an image)\n"),
              std::string::npos);
    EXPECT_NE(err.find("         If <filepath> is absent, it defaults to <imagefolder>\\<imagename>.txt\n"
                       "      speechrulesdir = <program dir>\\..\\SpeechRules\n"
                       "      speechlang = en\n"),
              std::string::npos);
    // The defaults list has to be the end of the output, with one empty line after it.
    EXPECT_TRUE(err.ends_with("\n      saveoptions = none\n\n"));
  }
}

TEST(OstrevelAppTest, TheUsageNamesTheProgramAsItWasStartedOrByItsOwnName) {
  for (const Ulvo::Test::SInstalledNameCase& c : Ulvo::Test::InstalledNameCases()) {
    SCOPED_TRACE(c.start);
    std::string err;
    EXPECT_EQ(RunAsking({c.start, "-?"}, err), 0);
    // A case without a name expects the program's own, Ostrevel.
    EXPECT_EQ(err.rfind(std::string("Usage: ") + (c.name ? c.name : "Ostrevel") + " -mathml <'MathML_string'>", 0), 0u);
    EXPECT_EQ(RunProgram({c.start}, err), 1);
    EXPECT_EQ(err.rfind(std::string("Usage: ") + (c.name ? c.name : "Ostrevel") + " -mathml", 0), 0u);
  }
}

}  // namespace

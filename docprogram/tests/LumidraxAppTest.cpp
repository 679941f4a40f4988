// Tests of the document program's start: usage text and exit codes.

#include "docprogram/LumidraxApp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/FrameworkMain.h"
#include "framework/tests/InstalledNameCases.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"
#include "platform/Registry.h"

// Starts the document program inside the test process through Ulvo::FrameworkMain and checks the
// exit code and the text it prints. RunProgram captures standard error around one start; RunAsking
// wraps it with a capture of standard output and expects standard error to stay empty. Usage that
// was asked for must therefore arrive on standard output with code 0, while a start without
// arguments must complain on standard error with code 1.
void CreateApplication() { new LumidraxApp(); }

namespace {

/// The runs store their usage counters in a registry of the test's own.
class LumidraxAppTest : public testing::Test {
 protected:
  // The body runs after both members are built, so the cache is reset with ULVO_REGISTRY_DIR
  // already pointing to the test's folder.
  LumidraxAppTest() : m_registry("ULVO_REGISTRY_DIR", m_folder.Native().c_str()) { Platform::ResetRegistryCache(); }
  ~LumidraxAppTest() override { Platform::ResetRegistryCache(); }

 private:
  // Must stay declared before m_registry, whose initializer uses this folder's path and which has
  // to be destroyed first.
  Ulvo::Test::CTestFolder m_folder;
  Ulvo::Test::CScopedEnvironment m_registry;
};

// No null pointer is appended to args, so the count passed along is what bounds the array.
// Whatever err held before is replaced.
int RunProgram(std::vector<const char*> args, std::string& err) {
  testing::internal::CaptureStderr();
  int code = Ulvo::FrameworkMain(static_cast<int>(args.size()), args.data());
  err = testing::internal::GetCapturedStderr();
  return code;
}

/// A run that asked for the usage or the version: its standard output, with nothing on standard
/// error.
int RunAsking(std::vector<const char*> args, std::string& out) {
  testing::internal::CaptureStdout();
  std::string err;
  const int code = RunProgram(args, err);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "");
  return code;
}

TEST_F(LumidraxAppTest, WithoutArgumentsAndWithHelpItPrintsTheUsage) {
  // The first element spells out the vector type; the bare brace lists after it take theirs from
  // it.
  for (auto args : {std::vector<const char*>{"Tavenor"}, {"Tavenor", "-?"}, {"Tavenor", "/?"}, {"Tavenor", "--help"},
                    {"Tavenor", "-h"}}) {
    SCOPED_TRACE(args.size() > 1 ? args[1] : "no argument");
    // Holds standard output for the runs that ask and standard error for the one without an
    // argument.
    std::string err;
    // Asked for, the usage is the run's output; without an argument, a complaint.
    if (args.size() > 1) EXPECT_EQ(RunAsking(args, err), 0);
    else EXPECT_EQ(RunProgram(args, err), 1);
    // A search backwards from position 0 can match only there, so a result of 0 means "starts
    // with".
    EXPECT_EQ(err.rfind("Usage: Tavenor -inputdoc <filename> [options]\n\n   -inputdoc <filename>\n", 0), 0u);
    EXPECT_NE(err.find("\n   -useantialias <true | false | automatic>\n"
                       "      specifies whether to use antialising if possible, not to use it, \n"),
              std::string::npos);
    EXPECT_NE(err.find("      (e.g. \"abc\" might result in \"abc1.gif\")\n"
                       "      (a name ending in a digit or \"-\" gets a \"-\" before the number: \"ch1\" gives \"ch1-1.gif\")\n"),
              std::string::npos);
    EXPECT_NE(err.find("         SSML (very new voices)\n   -outputtype"), std::string::npos);
    EXPECT_NE(err.find("\n   \n   options default to:\n"
                       "      outputdoc = <inputdoc directory>/inputdoc filename + \"_out\" +\n"
                       "         inputdoc suffix\n      outputtype = mathml\n"),
              std::string::npos);
    EXPECT_NE(err.find("      basefont = \"Times New Roman\"\n"), std::string::npos);
    EXPECT_TRUE(err.ends_with("\n      logfile = none\n\n"));
  }
}

TEST_F(LumidraxAppTest, TheUsageNamesTheProgramAsItWasStartedOrByItsOwnName) {
  for (const Ulvo::Test::SInstalledNameCase& c : Ulvo::Test::InstalledNameCases()) {
    SCOPED_TRACE(c.start);
    std::string err;
    EXPECT_EQ(RunAsking({c.start, "-?"}, err), 0);
    // A case with a null name expects the program's own name, Tavenor.
    EXPECT_EQ(err.rfind(std::string("Usage: ") + (c.name ? c.name : "Tavenor") + " -inputdoc <filename> [options]\n", 0), 0u);
    EXPECT_EQ(RunProgram({c.start}, err), 1);
    EXPECT_EQ(err.rfind(std::string("Usage: ") + (c.name ? c.name : "Tavenor") + " -inputdoc", 0), 0u);
  }
}

TEST_F(LumidraxAppTest, AnInputDocumentThatIsNotThereRejectsTheCommandLine) {
  std::string err;
  EXPECT_EQ(RunProgram({"Tavenor", "-inputdoc", "no-such-document.xhtml"}, err), 1);
  // Compares the end alone, so other text may come before the message.
  EXPECT_TRUE(err.ends_with("  error: a valid inputdoc file is required ('no-such-document.xhtml': no such file)\n"))
      << err;
}

}  // namespace

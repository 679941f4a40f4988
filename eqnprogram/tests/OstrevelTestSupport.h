// eqnprogram/tests/OstrevelTestSupport.h: a fresh working folder for each test of the equation
// program, the program run in the test process with its standard error captured, log lines
// taken apart from their stamps, and an application whose output steps record what they were
// given instead of rendering.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "eqnprogram/OstrevelApp.h"
#include "framework/app/FrameworkMain.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"

namespace OstrevelTest {

/// The expressions most tests convert: one letter, and a sum.
inline constexpr const char* kMath = "<math><mi>x</mi></math>";
inline constexpr const char* kSum = "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>";

/// The start of every log line: "MM/DD/YYYY HH:MM:SS" and two blanks.
const std::regex& StampPattern();

/// The lines of a text, the stamp taken off every line that has one.
std::vector<std::string> LinesWithoutStamps(const std::string& text);

/// What an output step of the recording application is to do.
enum class EStep { kRecord, kThrowText, kThrowOther, kCrash };

/// The arguments the output steps were called with, in the last run.
struct SStepCalls {
  EStep step = EStep::kRecord;
  bool imageCalled = false;
  std::string imagePath;
  std::u16string mathML;
  int32_t format = -1;
  double pointSize = 0;
  int32_t dpi = 0;
  std::string antialias, breakWidth, foreground, background, baseFont, opDict;
  bool scriptsAtSameHeight = false;
  bool speechCalled = false;
  std::string speechPath;
};

SStepCalls& StepCalls();

/// Sets the process-wide font list up from the packaged fonts and the shipped font files (again
/// on every call).
void UseShippedFonts();
/// The source tree's data/ folder, which holds the shipped font files.
Ulvo::CFSPath SourceDataFolder();

/// COstrevelApp with output steps that record their arguments and succeed (or fail as told).
class CRecordingApp : public COstrevelApp {
 protected:
  Ulvo::RStatus GenerateImage(const Ulvo::CFSPath& imagePath, const Ulvo::CBStr& mathML, int32_t format,
                              double pointSize, int32_t dpi, Ulvo::CString antialias, Ulvo::CString breakWidth,
                              Ulvo::CString foreground, Ulvo::CString background, Ulvo::CString baseFont,
                              Ulvo::CString opDict, bool scriptsAtSameHeight) override;
  Ulvo::RStatus GenerateSpeechString(const Ulvo::CFSPath& path, const Ulvo::CBStr& mathML) override;
};

/// COstrevelApp with its members open to the tests.
class COpenApp : public COstrevelApp {
 public:
  using COstrevelApp::m_imageType;
  using COstrevelApp::m_imageTypeCode;
  using COstrevelApp::m_speechStringPath;
  using COstrevelApp::m_verbosity;
};

class CProgramTest : public testing::Test {
 protected:
  CProgramTest();
  ~CProgramTest() override;

  /// Runs the program (the recording application, or the real one) with the arguments; the
  /// program path is added. Answers the exit code.
  int Run(std::vector<std::string> args, bool real = false);
  /// Standard error of the last run, one line each, stamps removed.
  std::vector<std::string> Lines() const { return LinesWithoutStamps(m_err); }
  /// Whether standard error of the last run had this line (stamp removed).
  bool HasLine(const std::string& line) const;
  const std::string& RawErr() const { return m_err; }
  /// The debug dump's line for `label` ("dpi = 96"), or "" when the last run wrote none.
  std::string DumpLine(const std::string& label) const;
  /// The folder as the program names it ("/tmp/ulvo-test-123/<relative>").
  std::string Native(const std::string& relative = "") const { return m_folder.Native(relative); }

  Ulvo::Test::CTestFolder m_folder;

 private:
  Ulvo::Test::CScopedEnvironment m_home;
  std::filesystem::path m_oldFolder;
  std::string m_err;
};

/// CProgramTest for runs of the real program with the shipped fonts and speech rules.
class CRealProgramTest : public CProgramTest {
 protected:
  void SetUp() override;
  /// A real run with the shipped speech rules.
  int RunReal(std::vector<std::string> args);
};

}  // namespace OstrevelTest

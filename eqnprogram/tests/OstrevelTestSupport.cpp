// The test fixture of the equation program and its recording application.

#include "eqnprogram/tests/OstrevelTestSupport.h"

#include "framework/app/ErrorHandler.h"
#include "framework/text/BStr.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "platform/tests/TestFonts.h"
#include "speech/services/RendererSpeechServices.h"

#include <cstdlib>

namespace OstrevelTest {

/// The start of every log line: "MM/DD/YYYY HH:MM:SS" and two blanks.
const std::regex& StampPattern() {
  // The pattern is compiled at the first call and shared by later ones, as building a regex costs
  // far more than using it.
  static const std::regex pattern(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d  )");
  return pattern;
}

/// The lines of a text, the stamp taken off every line that has one.
std::vector<std::string> LinesWithoutStamps(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  // getline gives a last line that has no line end too, and adds no empty line after a final one.
  // An empty text gives no lines.
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    // The pattern is anchored at the start, so a date and time further on in a line stays. What
    // follows the stamp and its two blanks replaces the line.
    if (std::regex_search(line, match, StampPattern())) line = match.suffix();
    lines.push_back(line);
  }
  return lines;
}

namespace {

// The fonts of every run in this process: the packaged fonts with the shipped font files, set up
// once as the program sets them up beside its shipped files.
class CTestFontsEnvironment : public testing::Environment {
 public:
  void SetUp() override { UseShippedFonts(); }
};

// The initializer registers the environment before main runs the tests, and GoogleTest then owns
// and deletes it. Nothing reads the variable, hence maybe_unused.
[[maybe_unused]] testing::Environment* const g_fonts = testing::AddGlobalTestEnvironment(new CTestFontsEnvironment);

std::string Narrow(const Ulvo::CString& text) { return std::string(text.View()); }

// The sanitizers would report the store themselves; the test wants the signal.
__attribute__((no_sanitize("undefined"), noinline)) void StoreThroughNull() {
  // Both the pointer and what it points to are volatile, so the compiler can neither work out the
  // null nor drop the store.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

// Ends a recorded step in the way the test chose. The two throws use a text and a number, neither
// derived from std::exception, so a handler for that type alone would miss them.
Ulvo::RStatus DoStep() {
  switch (StepCalls().step) {
    case EStep::kRecord: return Ulvo::Ok;
    case EStep::kThrowText: throw "the step threw";
    case EStep::kThrowOther: throw 42;
    case EStep::kCrash: StoreThroughNull(); return Ulvo::Failure;
  }
  return Ulvo::Failure;
}

}  // namespace

void UseShippedFonts() {
  Platform::Testing::UseTestFonts();
  Ulvo::CFSPath data = SourceDataFolder();
  Ulvo::CFSPath info(data, "fontinfo.ini");
  Ulvo::CFSPath config(data, "fontconfig.txt");
  Ulvo::CIgnoreErrorHandler handler;
  Ulvo::CSystemFontList& fonts = Ulvo::GetSystemFontList();
  // The error handler passed in is one that ignores errors, so the usability check after this call
  // is what brings a failed setup to light.
  Ulvo::InitFonts(fonts, &handler, &info, &data, &config, Ulvo::kInitFaceList | Ulvo::kInitCMapCoverage);
  // ASSERT_TRUE returns from this function only, which is why the function has to be void; the
  // caller goes on.
  ASSERT_TRUE(fonts.IsUsable()) << "the shipped font files in " << data.GetTextAfterPrefix();
}

Ulvo::CFSPath SourceDataFolder() {
  // Made absolute at the first call, before any test changes the working folder.
  static const std::string data = [] {
    // Without the variable, the tests are taken to run in a folder directly below the source tree:
    // from /src/build, the path /src/build/../data becomes /src/data.
    const char* source = std::getenv("ULVO_SOURCE_DIR");
    return std::filesystem::absolute(std::string(source ? source : "..") + "/data").lexically_normal().string();
  }();
  return Ulvo::CFSPath(data.c_str());
}

// One record for the process, through which a test and the application object that Run creates,
// and the test never sees, exchange orders and results.
SStepCalls& StepCalls() {
  static SStepCalls calls;
  return calls;
}

// Copies every argument into the shared record and only then calls DoStep, so the record is
// complete even when the step throws or crashes.
Ulvo::RStatus CRecordingApp::GenerateImage(const Ulvo::CFSPath& imagePath, const Ulvo::CBStr& mathML,
                                           int32_t format, double pointSize, int32_t dpi, Ulvo::CString antialias,
                                           Ulvo::CString breakWidth, Ulvo::CString foreground,
                                           Ulvo::CString background, Ulvo::CString baseFont, Ulvo::CString opDict,
                                           bool scriptsAtSameHeight) {
  SStepCalls& calls = StepCalls();
  calls.imageCalled = true;
  calls.imagePath = imagePath.GetTextAfterPrefix();
  Ulvo::CWString text;
  Ulvo::BstrToWString(mathML, text);
  calls.mathML = std::u16string(text.View());
  calls.format = format;
  calls.pointSize = pointSize;
  calls.dpi = dpi;
  calls.antialias = Narrow(antialias);
  calls.breakWidth = Narrow(breakWidth);
  calls.foreground = Narrow(foreground);
  calls.background = Narrow(background);
  calls.baseFont = Narrow(baseFont);
  calls.opDict = Narrow(opDict);
  calls.scriptsAtSameHeight = scriptsAtSameHeight;
  return DoStep();
}

Ulvo::RStatus CRecordingApp::GenerateSpeechString(const Ulvo::CFSPath& path, const Ulvo::CBStr& mathML) {
  SStepCalls& calls = StepCalls();
  calls.speechCalled = true;
  // The placeholder text lets a test tell a path that was never set from any real one.
  calls.speechPath = path.IsSet() ? path.GetTextAfterPrefix() : "(unset)";
  // When the image step ran first, its MathML stays in the record; the speech step fills it in
  // only when there was no image step.
  if (!calls.imageCalled) {
    Ulvo::CWString text;
    Ulvo::BstrToWString(mathML, text);
    calls.mathML = std::u16string(text.View());
  }
  return DoStep();
}

// The old folder is noted while the members are initialized, before the body changes to the test's
// own. The record is cleared so that no step chosen by an earlier test carries over.
CProgramTest::CProgramTest() : m_home("HOME", ""), m_oldFolder(std::filesystem::current_path()) {
  std::filesystem::current_path(m_folder.Native());
  StepCalls() = SStepCalls();
}

// The body runs before the members are destroyed, so the process has left the test folder by the
// time m_folder goes.
CProgramTest::~CProgramTest() { std::filesystem::current_path(m_oldFolder); }

int CProgramTest::Run(std::vector<std::string> args, bool real) {
  args.insert(args.begin(), "Ostrevel");
  std::vector<const char*> argv;
  // The pointers lead into the strings of args, so args must not change from here until the
  // program has returned.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  // A test chooses the step before it calls Run, so that choice is kept while the results of the
  // run before are cleared.
  EStep step = StepCalls().step;
  StepCalls() = SStepCalls();
  StepCalls().step = step;
  testing::internal::CaptureStderr();
  int code = real ? Ulvo::FrameworkMainWith([] { new COstrevelApp(); }, static_cast<int>(argv.size()), argv.data())
                  : Ulvo::FrameworkMainWith([] { new CRecordingApp(); }, static_cast<int>(argv.size()), argv.data());
  m_err = testing::internal::GetCapturedStderr();
  return code;
}

void CRealProgramTest::SetUp() {
  UseShippedFonts();
  RegisterRendererSpeechServices();
}

int CRealProgramTest::RunReal(std::vector<std::string> args) {
  // The rules folder is added after the test's own arguments; tests with other rules call Run with
  // real set to true.
  args.insert(args.end(), {"-speechrulesdir", ULVO_SPEECH_RULES_DIR});
  return Run(args, true);
}

bool CProgramTest::HasLine(const std::string& line) const {
  for (const std::string& candidate : Lines()) {
    if (candidate == line) return true;
  }
  return false;
}

std::string CProgramTest::DumpLine(const std::string& label) const {
  std::string start = label + " = ";
  for (const std::string& line : Lines()) {
    // rfind from position 0 can match only at the start of the line, so this is a prefix test: dpi
    // finds "dpi = 96" but not a line that has it further on.
    if (line.rfind(start, 0) == 0) return line;
  }
  return "";
}

}  // namespace OstrevelTest

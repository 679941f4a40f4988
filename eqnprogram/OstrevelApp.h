// eqnprogram/OstrevelApp.h: COstrevelApp, the application object of the equation program
// Ostrevel: one MathML expression (from -mathml or -mathmlfile) to one image file and, on
// request, one speech-string file. Its settings and log are COstrevelBase.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "eqnprogram/EquationServer.h"
#include "eqnprogram/OstrevelBase.h"
#include "framework/app/Application.h"
#include "framework/files/RunInputs.h"
#include "framework/files/RunOutputs.h"

namespace Ulvo {
class CArgList;
class CFSPath;
class CStream;
}  // namespace Ulvo

/// Ostrevel's heaps grow this much at a time: the speech rules compile on a second thread into a
/// heap of its own, which would otherwise grow by one system call per page.
inline constexpr size_t kHeapGrowthStep = 4u << 20;
/// What the compiled speech rules and the speech text take of that thread's heap, mapped ahead.
inline constexpr size_t kSpeechHeapAhead = 640u << 10;
/// The longest MathML text (UTF-16 units) whose speech is made beside its image; a longer one's
/// waits for the image, so that its two trees are never held at once and a refused image
/// costs no speech.
inline constexpr int kMostSpeechAheadUnits = 256 << 10;

class COstrevelApp : public Ulvo::CCmdApplication, public COstrevelBase {
 public:
  COstrevelApp();
  ~COstrevelApp() override;

  /// 0 when everything that was asked for was produced, 1 otherwise; prints the usage when no
  /// argument was given.
  int Run() override;
  /// Its usage lines and manual page.
  const Ulvo::SProgramManual* GetManual() const override;

  /// What ReadMathMLFile read otherwise than the file has it, for warnings.
  struct SReadNotes {
    bool zeroByte = false;     ///< zero bytes were left out (outside UTF-16, where they are parts of characters)
    bool beyondAscii = false;  ///< declared US-ASCII, it holds bytes beyond it, read as Windows-1252
    bool notUtf8 = false;      ///< read as UTF-8, it holds bytes that are none, read as U+FFFD
    bool oddUtf16 = false;     ///< UTF-16 of an odd number of bytes: the last one, half a character, is not read
  };
  /// The whole text of a file with a line feed after every line, the last one included, and
  /// without its zero bytes; false, and `out` unchanged, when the file is missing or cannot be
  /// opened, or (with `problem`) when its declared encoding cannot be read.
  bool ReadMathMLFile(const Ulvo::CFSPath& path, Ulvo::CBStr& out, Ulvo::CString& problem, SReadNotes& notes);

  // Argument readers. Each takes the option at the head of the list (element 0) and its value
  // (element 1): a value is missing when it is absent or begins with "-", so that absolute
  // paths can be given. A missing value is logged as "error: expected argument to option "
  // and the option as typed, and the list is left as it was.
  bool TakeStringArg(Ulvo::CArgList& list, Ulvo::CString& out);
  /// The leading decimal integer of the value (0 when none).
  bool TakeIntArg(Ulvo::CArgList& list, int32_t& out);
  /// The leading decimal number of the value (0 when none).
  bool TakeDoubleArg(Ulvo::CArgList& list, double& out);
  /// "true" or "false", ASCII case ignored; another value is logged and answers false.
  bool TakeBoolArg(Ulvo::CArgList& list, bool& out);
  /// Always removes the option. A value that begins with "-", or is "/" and a name of this
  /// program's options, is the next option: it stays, `out` is emptied and the answer is false.
  bool TakeOptionalPathArg(Ulvo::CArgList& list, Ulvo::CString& out);
  void ReportMissingArg(const Ulvo::CArgList& list);
  /// Logs `prefix` and the option at the head of the list as typed.
  void ReportArgError(const Ulvo::CArgList& list, const char* prefix);

  /// The image type code of the image type text ("gif", "eps", "png", exactly); another text
  /// keeps the code, is warned about and is set back to the code's name.
  void CheckImageType();
  /// 2 for "transparent" (ASCII case ignored), 1 for a CSS colour, 0 otherwise.
  static int CheckColor(const char* text);

  /// The first valid verbosity element of an options file becomes the verbosity; false, and
  /// nothing reported, when the file has none or cannot be read.
  bool ReadVerbosityFromOptionsFile(const Ulvo::CFSPath& path);
  /// Takes every option of an options file; bad values are reported and skipped. False when
  /// the file is missing, does not parse or has no "options" element, with why in `problem`
  /// when given (Ulvo::ParseOptionsFile).
  bool ReadOptionsFile(const Ulvo::CFSPath& path, Ulvo::CString* problem = nullptr);
  /// Writes the options that an options file carries; false when the file was not written.
  bool WriteOptionsFile(const Ulvo::CFSPath& path);
  /// One "label = value" line per option, the last without a line feed.
  void DumpOptions(Ulvo::CStream& stream);

  /// Opens (or keeps) the log file and writes its title; false, with the log on standard error,
  /// under mute (silently) and for a name that cannot be opened (with a message there).
  bool OpenLogFile(const char* path);
  /// Sets up the process-wide font list from the named files, unless it is usable already.
  /// A file that does not exist counts as not named; `debug` writes what was used to the log.
  Ulvo::RStatus InitializeFonts(Ulvo::CString fontConfig, Ulvo::CString fontInfo,
                                Ulvo::CString fontEncodingsDir, bool debug);
  /// The shipped font configuration and font information files of a folder (the program's),
  /// each when present; false when neither is.
  static bool FindShippedFontFiles(const Ulvo::CFSPath& folder, Ulvo::CString& fontConfig,
                                   Ulvo::CString& fontInfo);

 protected:
  // The output steps, which drive the renderer: each logs why it failed.
  virtual Ulvo::RStatus GenerateImage(const Ulvo::CFSPath& imagePath, const Ulvo::CBStr& mathML, int32_t format,
                                      double pointSize, int32_t dpi, Ulvo::CString antialias,
                                      Ulvo::CString breakWidth, Ulvo::CString foreground,
                                      Ulvo::CString background, Ulvo::CString baseFont, Ulvo::CString opDict,
                                      bool scriptsAtSameHeight);
  virtual Ulvo::RStatus GenerateSpeechString(const Ulvo::CFSPath& path, const Ulvo::CBStr& mathML);

  /// What the speech step found before it logs or writes anything.
  struct SSpeechOutcome {
    enum EStep { kNotRun, kParseError, kBadTTS, kRulesError, kSpoken };
    EStep step = kNotRun;
    std::unique_ptr<CEquationServer> server;
    HRESULT result = S_OK;  ///< of the speech call
    Ulvo::CBStr mathML;  ///< the text, of a speech made ahead
    Ulvo::CString error;  ///< the rules' message
    Ulvo::CString speech;
  };
  /// The speech step up to its text; logs nothing, so it may run beside the image step.
  SSpeechOutcome ComputeSpeech(const Ulvo::CBStr& mathML);
  /// Starts ComputeSpeech on a thread of its own; GenerateSpeechString takes its outcome.
  void StartSpeechAhead(const Ulvo::CBStr& mathML);
  /// Waits for a speech step started ahead.
  void FinishSpeechAhead();
  /// Asks a speech step started ahead to end as soon as it can: its outcome is not wanted.
  void StopSpeechAhead() { m_speechAheadStop = true; }

  bool m_noImage = false;
  bool m_scriptsAtSameHeight = false;
  Ulvo::CString m_mathMLFile;
  bool m_verbosityGiven = false;
  bool m_imageNameValid = false;
  bool m_speechStringWanted = false;
  Ulvo::CString m_speechStringPath;

 private:
  int RunSteps();
  /// -verbosity, -readoptions and -logfile, wherever they stand; false after a message.
  bool TakeLeadingOptions(Ulvo::CArgList& list, bool& logNamed);
  /// The log file and the options file, in that order; false after a message when the options
  /// file cannot be read.
  bool OpenLogAndReadOptionsFile(bool logNamed);
  /// -fontconfig, -fontinfo and -fontencodingsdir, wherever they stand.
  bool TakeFontOptions(Ulvo::CArgList& list);
  bool PrepareFonts();
  /// Every other option, in order; false after a message.
  bool TakeOptions(Ulvo::CArgList& list);
  /// With -speechstring among the arguments, starts setting the speech program up from the
  /// speech preferences the options will give, while fonts are set up and the image is drawn.
  void StartSpeechSetUpAhead(const Ulvo::CArgList& list);
  /// The base font when it is installed with Latin letters and digits, else the default.
  void CheckBaseFont();
  /// A name that may not be a file name becomes "img", with a message.
  bool AcceptImageName(Ulvo::CString name);
  /// The name holds none of the characters a file name may not hold.
  static bool IsAcceptableImageName(const Ulvo::CString& name);

  /// The files the run reads that the arguments name, known before the log is opened.
  void NoteInputFiles(const Ulvo::CArgList& list);
  /// The run's outputs as far as the arguments settle them before the options file is read,
  /// so that the log, which is opened first, is not one of them.
  void NotePlannedOutputs(const Ulvo::CArgList& list);
  /// False, with a message, when `output` (named by `option`) is one of the run's input files
  /// or the output of another option, or IsOutputFolderAllowed is.
  bool IsOutputAllowed(const Ulvo::CFSPath& output, const char* option);
  /// False, with the message logged, when the output's folder is reached through what another
  /// user may have put in a shared folder (Platform::GetForeignFolderReason): asked before the
  /// folder is made.
  bool IsOutputFolderAllowed(const Ulvo::CFSPath& output, const char* option);
  /// False, with a message naming the entity, when an entity the text's own document type
  /// declares cannot be used in it, or makes it longer than its bound: Tavenor refuses such a
  /// math element alike.
  bool AreOwnEntitiesUsable(const Ulvo::CBStr& mathML);

  Ulvo::CFSPath m_readOptionsPath;
  Ulvo::CString m_readOptionsProblem;  // why the name leads to no path
  Ulvo::CRunInputs m_inputs;
  Ulvo::CRunOutputs m_outputs;
  bool m_outputRefused = false;
  std::thread m_speechAhead;
  bool m_speechAheadOnSetUp = false;  ///< the text is made on the thread setting the rules up
  SSpeechOutcome m_speechAheadOutcome;
  std::atomic<bool> m_speechAheadStop{false};
};

/// Makes an access violation (SIGSEGV, SIGBUS) end the process with the log line "Internal
/// Error:  Access Violation" and exit code 1; the line follows the log to its file.
bool InstallAccessViolationHandler();

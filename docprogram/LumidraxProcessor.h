// docprogram/LumidraxProcessor.h: the document program's working state for one run: the
// messages a document run collects, the element counters, the log (standard error or a file)
// and the speech preferences; the document loop that walks an input document's math elements
// and writes the output document; and the font set-up before the first element.
#pragma once

#include <cstdint>
#include <vector>

#include "docprogram/LumidraxSpeechPreferences.h"
#include "framework/app/Status.h"
#include "framework/files/DocumentEntities.h"
#include "framework/files/RunInputs.h"
#include "framework/files/RunOutputs.h"
#include "framework/text/FileStream.h"
#include "framework/text/String.h"
#include "platform/Com.h"

namespace Ulvo {
class CHTMLDocumentNode;
class CHTMLElementNode;
}  // namespace Ulvo

class CLumidraxProcessor {
 public:
  /// The process's one processing object, made on first use.
  static CLumidraxProcessor& Get();
  /// Closes the log file and deletes the object (and with it the options object); harmless when
  /// there is none.
  static void Destroy();

  CLumidraxProcessor(const CLumidraxProcessor&) = delete;
  CLumidraxProcessor& operator=(const CLumidraxProcessor&) = delete;

  void ClearMessages() { m_messages.clear(); }
  void AddMessage(const Ulvo::CString& text) { m_messages.push_back(text); }
  const std::vector<Ulvo::CString>& GetMessages() const { return m_messages; }
  /// The entities the current document declares.
  const Ulvo::CDocumentEntities& GetEntities() const { return m_entities; }
  /// Every message followed by a line feed.
  Ulvo::CString JoinMessages() const;

  /// "<time stamp>  <text>" and a line feed, unless the verbosity is mute; a log file is
  /// flushed after each line. A log file that fails a line is given up for standard error,
  /// which gets that line and every later one.
  void Log(const char* text);
  /// Opens (or keeps, when already open under that name) the log file and writes its title
  /// line. False when the log goes to standard error: at verbosity mute, for an empty name
  /// (with a warning) and when the file cannot be opened (with an error naming it).
  bool OpenLog(const char* fileName);
  bool IsLogFileOpen() const { return m_logStream != &Ulvo::GetStandardError(); }

  /// Converts the input document into the output document. True only when the output document
  /// was written; every failure leaves a message.
  bool ProcessDocument();
  /// One math element, serialised with CR LF line ends, which starts on `line` of the input
  /// document at `column` (0: not known), where the reader's error is placed: the font step, then the image file beside the output document
  /// and the element's rewriting (its image and speech attributes, or an img element in its
  /// place). S_OK when converted whole; otherwise a message naming the element's number and
  /// line was added and the failure's code is answered (E_FAIL without fonts or MathML). The
  /// element is unchanged then, but for one whose image the renderer would not make: it keeps
  /// its speech without an image. The element may be destroyed by the call. `zeroBytesLeftOut`:
  /// the element held zero bytes, which `text` leaves out.
  HRESULT ConvertMathElement(Ulvo::CString text, Ulvo::CHTMLElementNode& element, int32_t line,
                             int32_t column, bool zeroBytesLeftOut);
  /// The text between double quotation marks, the form SetAttribute takes as a quoted value.
  static Ulvo::CString QuoteAttributeValue(const Ulvo::CString& text);
  /// The font step of an element. While the fonts are not ready: PrepareFonts with the font
  /// options, or with the font files shipped beside the program when neither -fontinfo nor
  /// -fontconfig is set, then, once the fonts are ready, the base-font check. False, with the
  /// font message added, when the fonts are still not ready: the element fails, and the next
  /// one tries again.
  bool PrepareFontsForElement();
  /// Runs the font set-up that the existing files allow (both, font information only, font
  /// configuration only, or neither), its reports going to the log; in debug mode it first
  /// logs a title line and whether each file exists. Ok when the fonts are ready, at once when
  /// they were before; Failure otherwise. Empty texts mean "not given".
  Ulvo::RStatus PrepareFonts(const char* fontConfigText, const char* fontInfoText, const char* encodingsDirText,
                             bool debug);
  /// Builds the process-wide speech program from the rule file that the speech preferences
  /// choose; true when speech can be produced. A run after a document with other settings
  /// swaps in the other rule files; files that stayed the same keep their compiled passes.
  bool InitSpeech();

  /// The files the run reads, so that no output lands on one of them.
  Ulvo::CRunInputs& GetInputs() { return m_inputs; }
  /// The files the run writes (the log, the saved options, the output document), each under its
  /// option, so that no other output lands on one of them.
  Ulvo::CRunOutputs& GetOutputs() { return m_outputs; }
  /// False, with the message logged, when `output` (named by `option`) is one of the run's
  /// input files or the output of another option, or when its folder is reached through what
  /// another user may have put in a shared folder (Platform::GetForeignFolderReason); the run
  /// then fails.
  bool IsOutputAllowed(const Ulvo::CFSPath& output, const char* option);
  bool WasOutputRefused() const { return m_outputRefused; }
  /// The log could not be opened or lines of it could not be written, or the -saveoptions file
  /// was not saved: the run fails, though it went on.
  bool LostLogOrSavedOptions() const { return m_logOpenFailed || m_logWriteReported || m_optionsNotSaved; }
  void NoteOptionsNotSaved() { m_optionsNotSaved = true; }

  uint32_t GetEncountered() const { return m_encountered; }
  /// A math element of the last document was not converted whole: refused, lost to its image
  /// file or to the fonts, or kept in part.
  bool LostElement() const { return m_converted < m_encountered; }
  uint32_t GetConverted() const { return m_converted; }
  /// The number of the last image file named in this document.
  uint32_t GetImageCounter() const { return m_imageCounter; }
  /// Groups in lookup order User, Document, Default.
  CLumidraxSpeechPreferenceManager& GetSpeechPreferences() { return m_speechPreferences; }

 private:
  CLumidraxProcessor();
  ~CLumidraxProcessor();

  void UseStandardError();
  /// Replaces a -basefont that names no installed font with letters and digits by
  /// "Times New Roman", with a warning.
  void CheckBaseFont();
  /// Warnings for an operator dictionary, and font files while the fonts are not set up, that
  /// are given but cannot be read.
  void WarnOfUnreadableFiles();
  /// The document's own speech preferences and the speech options, in place of those of an
  /// earlier document.
  void ReadSpeechPreferences(const Ulvo::CHTMLDocumentNode& document);
  /// The folder the images go into: -imagefolder when absolute, else below the output
  /// document's folder (the input document's when the output is a stream).
  Ulvo::CFSPath GetImageFolderPath() const;
  /// False, with the message added, when the image folder is one that a run must not write
  /// into (Platform::GetForeignFolderReason).
  bool IsImageFolderUsable(const Ulvo::CFSPath& folder);
  /// Adds the message of an image lost to its folder or file, unless the image before it was
  /// lost of the same `cause` (ImageFailure), which is then counted.
  void AddImageFailure(const Ulvo::CString& message, const Ulvo::CString& cause);

  std::vector<Ulvo::CString> m_messages;
  uint32_t m_encountered = 0;
  uint32_t m_converted = 0;
  uint32_t m_keptInPart = 0;  // changed in the document, though not converted whole
  uint32_t m_imageCounter = 0;
  Ulvo::CStream* m_logStream;
  Ulvo::CFileStream m_logFile;
  Ulvo::CString m_logFileName;
  Ulvo::CString m_failedLogName;
  bool m_logWriteReported = false;
  bool m_logOpenFailed = false;
  bool m_optionsNotSaved = false;
  CLumidraxSpeechPreferenceManager m_speechPreferences;
  // The entities the current document declares, for its math elements.
  Ulvo::CDocumentEntities m_entities;
  Ulvo::CRunInputs m_inputs;
  Ulvo::CRunOutputs m_outputs;
  bool m_outputRefused = false;
  // The output document is a device or a pipe, whose folder (/dev) is no place for images:
  // they go beside the input document.
  bool m_imagesBesideInput = false;
  // The resolution is past the largest at which an em fits an image: the elements too large for
  // one have been told of once.
  bool m_resolutionPastImages = false;
  // The document declares US-ASCII: a byte beyond it in a math element is told of.
  bool m_asciiDeclared = false;
  // The image folder of the document being converted, once it was found or made: looked at
  // once per document, not for every image.
  Ulvo::CString m_readyImageFolder;
  // What the last image lost to its folder or file failed of, and how many images after the
  // one told of were lost of it again.
  Ulvo::CString m_lostImagesCause;
  uint32_t m_lostImagesAgain = 0;
};

/// CLumidraxProcessor::Log on the processing object.
void LogMessage(const char* text);

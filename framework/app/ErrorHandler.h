// framework/app/ErrorHandler.h: Ulvo::CErrorHandler, the message sink that readers report to,
// and its kinds: to a stream (a log), to nowhere, to the message box, to a log file reopened
// for each report, and to a record stream that is replayed later.
//
// A handler keeps a stack of input sources (a file or a named text, with the current line) and
// a stack of contexts (a heading written once, before the first report under it). Reports are
// built from message templates: "Error in <ErrFile>, line <ErrLine>:\n  <msg>" and the like,
// with the global variables ("<AppName>", "<Company>") filled in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {

class CFileStream;
class CMemStream;
class CResStringBase;
class CStream;

class CErrorHandler {
 public:
  // Report flags.
  static constexpr uint32_t kAnswerMask = 0xFF;
  static constexpr uint32_t kAnswerPlain = 0;
  static constexpr uint32_t kAnswerOkCancel = 1;
  static constexpr uint32_t kAnswerYesNo = 2;
  static constexpr uint32_t kSeverityMask = 0xFF00;  ///< any other severity is a warning
  static constexpr uint32_t kSeverityInfo = 0x100;
  static constexpr uint32_t kSeverityError = 0x200;
  static constexpr uint32_t kSeverityInternal = 0x300;
  static constexpr uint32_t kTemplateMask = 0xFF0000;  ///< 0: the text as it stands
  static constexpr uint32_t kTemplateFile = 0x10000;
  static constexpr uint32_t kTemplateFileLine = 0x20000;
  static constexpr uint32_t kTemplateInternal = 0x30000;
  static constexpr uint32_t kFirstReplayed = 0x1000000;

  // Message numbers of the handler's texts (its string table, else the framework messages).
  enum EMessage : int32_t {
    kMsgWarningCaption = 0,
    kMsgErrorCaption = 1,
    kMsgInfoCaption = 2,
    kMsgErrorInFile = 3,
    kMsgErrorInFileLine = 4,
    kMsgInternalError = 5,
    kMsgLogHeader = 6,
  };

  /// With a heading, it is pushed as a context that the destructor pops. The string table is
  /// not owned (null: the framework messages).
  explicit CErrorHandler(const char* heading = nullptr, const CResStringBase* table = nullptr);
  /// The heading is the framework message `headingNumber`.
  CErrorHandler(int32_t headingNumber, const CResStringBase* table);
  virtual ~CErrorHandler();
  CErrorHandler(const CErrorHandler&) = delete;
  CErrorHandler& operator=(const CErrorHandler&) = delete;

  virtual bool IsInteractive() const { return false; }
  /// A source is pushed at line 1. PopSource, NextLine and GetLineNumber need an open source.
  virtual void PushSourceText(const char* name);
  virtual void PushSourceFile(const CFSPath& path);
  virtual void PopSource();
  virtual void NextLine();
  /// A context whose heading is the framework message `number` (global variables filled in).
  virtual void PushContext(int32_t number);
  virtual void PushContext(const char* heading);
  virtual void PopContext();
  /// Empty when no context is open.
  virtual void GetContextText(CString& text) const;
  virtual int32_t GetContextErrorCount() const;
  /// Called before the first report of a replayed batch is shown.
  virtual void BeginReports() {}
  virtual void CountContextError(const char* text, uint32_t flags, bool defaultAnswer);
  /// Shows or stores one report; returns the answer.
  virtual bool DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) = 0;
  /// Writes a free text line; nothing in the base.
  virtual void WriteText(const char* text);
  /// A file source's path as displayed, a text source's name.
  virtual void GetSourceName(CString& text) const;
  virtual int32_t GetLineNumber() const;
  /// The template of the flags around `text`, then "<ErrFile>"/"<ErrLine>" when a source is
  /// open, then the global variables.
  virtual void FormatMessage(const char* text, uint32_t flags, CString& out) const;
  /// A message text with the global variables filled in; empty when the tables lack it.
  virtual void LoadString(int32_t number, CString& text) const;

  /// The entry readers call: counts, counts under the open context, then DoReport.
  bool Report(const char* text, uint32_t flags = 0, bool defaultAnswer = false, int32_t extra = 0);
  /// Reports the framework message `number`.
  bool Report(int32_t number, uint32_t flags = 0, bool defaultAnswer = false, int32_t extra = 0);
  bool Report(const char16_t* text, uint32_t flags = 0, bool defaultAnswer = false, int32_t extra = 0);

  int32_t GetReportCount() const { return m_reportCount; }
  int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
  int GetContextCount() const { return static_cast<int>(m_contexts.size()); }
  /// Records the source stack has room for; it grows by 20 when full.
  int GetSourceCapacity() const { return m_sourceCapacity; }

 protected:
  /// The global variables and, with an open source, "<ErrFile>" and "<ErrLine>" filled in.
  void FillSourceAndGlobals(const char* text, CString& out) const;

 private:
  struct SSource {
    CFSPath path;
    CString name;
    int32_t line = 1;
    bool isFile = false;
  };
  struct SContext {
    CString heading;
    int32_t errorCount = 0;
  };
  static constexpr int kGrowth = 20;

  int32_t m_reportCount = 0;
  std::vector<SSource> m_sources;
  int m_sourceCapacity = 0;
  std::vector<SContext> m_contexts;
  const CResStringBase* m_table;
  bool m_initialContext = false;
};

/// Writes reports to a stream (not owned), optionally after a header line at the first report.
class CStreamErrorHandler : public CErrorHandler {
 public:
  CStreamErrorHandler(CStream* stream, bool header, const char* heading = nullptr,
                      const CResStringBase* table = nullptr);
  /// False, writing nothing, when the stream is not open; else the default answer. Write
  /// failures of a log are not reported.
  bool DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) override;
  void WriteText(const char* text) override;

 protected:
  void SetStream(CStream* stream) { m_stream = stream; }
  CStream* GetStream() const { return m_stream; }

 private:
  CStream* m_stream;
  bool m_header;
};

/// A stream handler over a log file that is opened for appending at each report and closed
/// after it, so that the log is complete whenever the program stops.
class CFileErrorHandler : public CStreamErrorHandler {
 public:
  CFileErrorHandler(const CFSPath& path, bool header, const char* heading = nullptr,
                    const CResStringBase* table = nullptr);
  ~CFileErrorHandler() override;
  /// Creates the log file empty (and its missing folders). E_BadName without a path, else the
  /// status of the creation.
  RStatus Reset();
  /// False when the log cannot be opened.
  bool DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) override;

 private:
  CFSPath m_path;
  std::unique_ptr<CFileStream> m_file;
};

/// Answers every report with its default answer and shows nothing.
class CIgnoreErrorHandler : public CErrorHandler {
 public:
  explicit CIgnoreErrorHandler(const char* heading = nullptr, const CResStringBase* table = nullptr)
      : CErrorHandler(heading, table) {}
  bool DoReport(const char*, uint32_t, bool defaultAnswer, int32_t) override { return defaultAnswer; }
};

/// Shows each report in a message box; the extra value is its help id.
class CMessageBoxErrorHandler : public CErrorHandler {
 public:
  explicit CMessageBoxErrorHandler(void* owner = nullptr, const char* heading = nullptr,
                                   const CResStringBase* table = nullptr)
      : CErrorHandler(heading, table), m_owner(owner) {}
  /// OK/Cancel: true for OK; Yes/No: true for Yes; otherwise the default answer.
  bool DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) override;

 private:
  void* m_owner;
};

/// Stores reports as records ("b": a report, "a": a free text) to show them later with Replay.
class CRecordingErrorHandler : public CErrorHandler {
 public:
  explicit CRecordingErrorHandler(const char* heading = nullptr, const CResStringBase* table = nullptr);
  ~CRecordingErrorHandler() override;
  bool DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) override;
  void WriteText(const char* text) override;
  /// Feeds the records to `target` (free texts to WriteText, reports to DoReport, the first with
  /// kFirstReplayed), then empties the record stream. True when a report was replayed.
  bool Replay(CErrorHandler& target);

 private:
  std::unique_ptr<CMemStream> m_records;
};

}  // namespace Ulvo

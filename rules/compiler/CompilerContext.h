// rules/compiler/CompilerContext.h: what a compilation needs besides the program: the stack of
// open sources with one character of pushback and the text of the current line, the error sink
// that decides whether compiling goes on, the framing and counting of messages, and the source
// positions that syntax-tree objects record.
//
// Messages are framed by resource texts: while positions are reported, "Error in <file>, line
// <line>:" with the current line shown up to the point reached, "_", and the rest of the line;
// otherwise "Error: <msg>". A message is always inserted literally, never used as a format.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "rules/compiler/InputSource.h"

#include "framework/text/String.h"

namespace Ulvo {

/// Resource numbers of the rule engine's messages.
enum ERuleEngineMessage : int32_t {
  kMsgBadSyntax = 19080,
  kMsgPositionedFrame = 19081,
  kMsgPlainFrame = 19082,
  kMsgCannotOpenInclude = 19083,
  kMsgIncludeTooDeep = 19084,
  kMsgNotUnicode = 19085,
  kMsgCompilationFailed = 19086,
};

/// The error sink. A sink is owned by whoever made it and must outlive the context.
class ICompileError {
 public:
  /// Receives one framed message; true goes on compiling, false stops.
  virtual bool ReportError(const char16_t* message) = 0;

 protected:
  ~ICompileError() = default;
};

/// Shows nothing and answers stop.
class CIgnoreErrors : public ICompileError {
 public:
  bool ReportError(const char16_t*) override { return false; }
};

class CCompilerContext {
 public:
  /// Main source and at most four nested includes.
  static constexpr int kMaxSources = 5;

  /// `throwOnStop`: a stop answer of the sink throws Ulvo::CErrorMessage with the plain
  /// message. `requireUnicode`: every source must start with a UTF-8 or UTF-16 byte-order mark.
  /// A null sink takes every message and answers go on.
  CCompilerContext(bool throwOnStop, bool requireUnicode, ICompileError* sink);
  /// Deletes the sources still open, from the top down.
  virtual ~CCompilerContext();
  CCompilerContext(const CCompilerContext&) = delete;
  CCompilerContext& operator=(const CCompilerContext&) = delete;

  /// Opens an include for `name`: each derived context chooses its input source and whether to
  /// pass the including entry as `from`. Null when it cannot be opened.
  virtual CSourceEntry* OpenSource(const char* name, const CSourceEntry* from) = 0;

  /// Takes ownership of the main source. False, with the message "File is not Unicode ...",
  /// when Unicode is required and the source has no byte-order mark (the source stays
  /// installed). A second main source is refused (deleted, false).
  bool SetMainSource(CSourceEntry* entry);
  bool HasMainSource() const { return m_sources[0] != nullptr; }

  /// The include directive's open: the depth limit, the input source, the Unicode check. The
  /// opened file's name, or null (reported).
  const char* OpenInclude(const char* name);

  /// The next character, from the pushback or the top source; an ended include is popped and
  /// reading goes on below it; 0 at the end of the main source.
  char16_t NextChar() {
    if (m_pushback) return std::exchange(m_pushback, char16_t{0});
    char16_t c = 0;
    if (m_runEntry && m_runEntry == Top() && m_runEntry->ReadPlainChar(c)) return c;
    return NextCharSlow();
  }
  /// NextChar over a run of characters that `take` accepts, none of them a line break or NUL:
  /// what it gives may be fewer than NextChar would, never others, so the caller reads on with
  /// NextChar after it.
  template <class FTake>
  std::u16string_view TakePlainWhile(FTake take) {
    if (m_pushback || !m_runEntry || m_runEntry != Top()) return {};
    return m_runEntry->TakePlainWhile(take);
  }
  /// One character of pushback; 0 means none.
  void UngetChar(char16_t c) { m_pushback = c; }
  /// Reads the rest of the top source's current line.
  void ReadRestOfLine(CWString& text);

  /// Counts, frames and delivers one message; throws when the sink stops and throw-on-stop is
  /// set. The message is the plain text, inserted literally.
  void ReportError(const char16_t* message);
  void ReportResource(int32_t number);
  /// With the placeholder <ErrFile> replaced by the (narrow) file name.
  void ReportResourceWithFile(int32_t number, const char* file);
  /// With the placeholder <value> replaced.
  void ReportResourceWithValue(int32_t number, int32_t value);
  void ReportResourceWithValue(int32_t number, const char16_t* value);
  void ReportBadSyntax() { ReportResource(kMsgBadSyntax); }

  /// Errors reported through this context; never reset.
  int32_t GetErrorCount() const { return m_errorCount; }
  bool GetLastAnswer() const { return m_lastAnswer; }
  bool GetReportPositions() const { return m_reportPositions; }
  void SetReportPositions(bool on) { m_reportPositions = on; }
  /// The top source's name ("" without one) and line (0 without one).
  const char* GetCurrentFileName() const;
  int32_t GetCurrentLine() const;
  /// The source being read, or null.
  CSourceEntry* GetTopSource() const { return Top(); }
  /// Index of the source being read: 0 the main source.
  int GetIncludeDepth() const { return m_top; }

 private:
  CSourceEntry* Top() const { return m_sources[static_cast<size_t>(m_top)]; }
  char16_t NextCharSlow();
  /// Moves the run's characters before `end` into the current line and ends the run.
  void EndRun(int end);
  void EndRun() {
    if (m_runEntry) EndRun(m_runEntry->GetBufferPosition());
  }
  /// The current line as read so far.
  CWString GetLineReadSoFar() const;
  void ReportResourceText(int32_t number, const char16_t* placeholder, const char16_t* value);

  ICompileError* m_sink;
  std::array<CSourceEntry*, kMaxSources> m_sources{};
  int m_top = 0;
  char16_t m_pushback = 0;
  /// The current line read so far is m_currentLine followed by the run: the characters of
  /// m_runEntry's buffered line from m_runStart to its position. Characters are not copied one
  /// by one; the run is moved into m_currentLine only when reading leaves that buffer.
  CWString m_currentLine;
  CSourceEntry* m_runEntry = nullptr;
  int m_runStart = 0;
  bool m_throwOnStop;
  bool m_requireUnicode;
  bool m_lastAnswer = true;
  bool m_reportPositions = false;
  int32_t m_errorCount = 0;
};

/// Where a syntax-tree object was written: a file name and a line. Positions made while one
/// source is read share its name instead of each holding a copy.
class CSourcePosition {
 public:
  CSourcePosition() = default;
  /// The context's top source and its current line.
  explicit CSourcePosition(const CCompilerContext& context);
  CSourcePosition(const char* file, int32_t line) : m_file(std::make_shared<const CString>(file ? file : "")), m_line(line) {}

  const CString& GetFile() const;
  int32_t GetLine() const { return m_line; }

 private:
  std::shared_ptr<const CString> m_file;
  int32_t m_line = 0;
};

/// The rule engine's resource text `number` (19080-19099) in UTF-16.
CWString LoadRuleEngineString(int32_t number);

/// Formats the message, appends "at \"<file>\", line <line>" and throws it.
[[noreturn]] void ThrowPositionedError(const CSourcePosition& position, const char16_t* format, ...);

}  // namespace Ulvo

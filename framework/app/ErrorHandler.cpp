// framework/app/ErrorHandler.cpp: the error handler base, the stream, message-box and recording
// handlers.

#include "framework/app/ErrorHandler.h"

#include <cstring>

#include "framework/app/ResString.h"
#include "framework/config/TextTemplate.h"
#include "framework/config/TimeStamp.h"
#include "framework/config/VarList.h"
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"
#include "framework/text/Stream.h"
#include "platform/MessageBox.h"

namespace Ulvo {
namespace {

// Record kinds of the recording handler.
constexpr uint8_t kRecordText = 0x61;    // 'a'
constexpr uint8_t kRecordReport = 0x62;  // 'b'

template <class T>
void GrowBy(std::vector<T>& stack, int& capacity, int step) {
  // Runs before each push and adds room only when the stack is full: the first push raises the
  // capacity from 0 to 20, the 21st to 40. Pops never lower it.
  if (static_cast<int>(stack.size()) < capacity) return;
  capacity += step;
  stack.reserve(static_cast<size_t>(capacity));
}

void WriteLine(CStream& stream, const CString& text) {
  stream.WriteString(text.GetText(), text.GetLength());
  stream.WriteChar('\n');
}

// A record's text: its length, then its bytes.
void WriteRecordText(CStream& records, const CString& text) {
  // The length counts bytes and no terminator is stored, so Replay has to add the closing zero
  // itself.
  records.WriteDWord(static_cast<uint32_t>(text.GetLength()));
  records.WriteBytes(static_cast<uint32_t>(text.GetLength()), text.GetText());
}

// A null stream counts as not open, so a stream handler without a stream writes nothing instead of
// failing.
bool IsOpen(const CStream* stream) {
  return stream && stream->GetState() != CStream::kNotOpen && stream->GetState() != CStream::kClosed;
}

}  // namespace

CErrorHandler::CErrorHandler(const char* heading, const CResStringBase* table) : m_table(table) {
  if (heading) {
    // An empty heading still opens a context; only null opens none. Inside a constructor this
    // virtual call reaches the base version, so an override in a derived handler does not see the
    // initial heading.
    PushContext(heading);
    m_initialContext = true;
  }
}

CErrorHandler::CErrorHandler(int32_t headingNumber, const CResStringBase* table) : m_table(table) {
  PushContext(headingNumber);
  m_initialContext = true;
}

CErrorHandler::~CErrorHandler() {
  // Removes whatever context is on top, so contexts pushed later should have been popped by then.
  if (m_initialContext && !m_contexts.empty()) m_contexts.pop_back();
}

void CErrorHandler::PushSourceText(const char* name) {
  GrowBy(m_sources, m_sourceCapacity, kGrowth);
  SSource source;
  source.name = name ? name : "";
  m_sources.push_back(std::move(source));
}

void CErrorHandler::PushSourceFile(const CFSPath& path) {
  GrowBy(m_sources, m_sourceCapacity, kGrowth);
  SSource source;
  source.path = path;
  source.isFile = true;
  m_sources.push_back(std::move(source));
}

void CErrorHandler::PopSource() {
  if (!m_sources.empty()) m_sources.pop_back();
}

void CErrorHandler::NextLine() {
  // Only the innermost source advances. An outer source keeps its line, and reports continue from
  // there after PopSource.
  if (!m_sources.empty()) ++m_sources.back().line;
}

void CErrorHandler::PushContext(int32_t number) {
  CString heading;
  // Headings given by number come from the framework messages even when the handler has its own
  // string table.
  LoadFrameworkString(number, heading, kResFillGlobals);
  PushContext(heading.GetText());
}

void CErrorHandler::PushContext(const char* heading) {
  m_contexts.push_back(SContext{heading ? heading : "", 0});
}

void CErrorHandler::PopContext() {
  if (!m_contexts.empty()) m_contexts.pop_back();
}

void CErrorHandler::GetContextText(CString& text) const {
  if (m_contexts.empty()) {
    text.Clear();
    return;
  }
  text = m_contexts.back().heading;
}

int32_t CErrorHandler::GetContextErrorCount() const {
  return m_contexts.empty() ? 0 : m_contexts.back().errorCount;
}

void CErrorHandler::CountContextError(const char*, uint32_t, bool) {
  // Only the innermost context is counted, whatever the severity. A report under a nested context
  // therefore leaves the outer count alone, and the stream handler writes the outer heading only
  // with the first report made directly under it.
  if (!m_contexts.empty()) ++m_contexts.back().errorCount;
}

void CErrorHandler::WriteText(const char*) {}

void CErrorHandler::GetSourceName(CString& text) const {
  text.Clear();
  if (m_sources.empty()) return;
  const SSource& source = m_sources.back();
  if (source.isFile) {
    if (source.path.GetDisplayText(text, 0, nullptr).Failed()) text.Clear();
  } else {
    text = source.name;
  }
}

int32_t CErrorHandler::GetLineNumber() const { return m_sources.empty() ? 0 : m_sources.back().line; }

// A handler's own table replaces the framework messages for captions, templates and the log
// header; this method does not try the framework when the table lacks a number.
void CErrorHandler::LoadString(int32_t number, CString& text) const {
  if (m_table) {
    m_table->GetString(number, text, kResFillGlobals);
  } else {
    LoadFrameworkString(number, text, kResFillGlobals);
  }
}

void CErrorHandler::FillSourceAndGlobals(const char* text, CString& out) const {
  // Global variables are held back in this first step and substituted at the end. Without an open
  // source, this step leaves "<ErrFile>" and "<ErrLine>" as they are.
  CTextTemplate filled(text, nullptr, kTemplateNoGlobals);
  if (!m_sources.empty()) {
    CString name;
    GetSourceName(name);
    filled.ReplaceText("ErrFile", name.GetText());
    filled.ReplaceInt("ErrLine", GetLineNumber());
  }
  out = filled.GetString();
  GetGlobalVariables().Substitute(out);
}

void CErrorHandler::FormatMessage(const char* text, uint32_t flags, CString& out) const {
  // Message number 0 is a valid text, so -1 stands for no template.
  int32_t templateNumber = -1;
  switch (flags & kTemplateMask) {
    case kTemplateFile: templateNumber = kMsgErrorInFile; break;
    case kTemplateFileLine: templateNumber = kMsgErrorInFileLine; break;
    case kTemplateInternal: templateNumber = kMsgInternalError; break;
    default: break;
  }
  CString message;
  if (templateNumber >= 0) {
    LoadString(templateNumber, message);
    message.Replace("<msg>", text ? text : "");
  } else {
    message = text ? text : "";
  }
  FillSourceAndGlobals(message.GetText(), out);
}

bool CErrorHandler::Report(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) {
  // Both counts go up before DoReport, because the stream handler recognises the first report, and
  // the first one under a context, by a count of 1.
  ++m_reportCount;
  if (!m_contexts.empty()) CountContextError(text, flags, defaultAnswer);
  return DoReport(text ? text : "", flags, defaultAnswer, extra);
}

bool CErrorHandler::Report(int32_t number, uint32_t flags, bool defaultAnswer, int32_t extra) {
  CString text;
  LoadFrameworkString(number, text, kResFillGlobals);
  return Report(text.GetText(), flags, defaultAnswer, extra);
}

bool CErrorHandler::Report(const char16_t* text, uint32_t flags, bool defaultAnswer, int32_t extra) {
  // The converted temporary lives until the end of the full expression, so its text stays valid
  // throughout the nested call.
  return Report(ToCString(text ? text : u"").GetText(), flags, defaultAnswer, extra);
}

CStreamErrorHandler::CStreamErrorHandler(CStream* stream, bool header, const char* heading,
                                         const CResStringBase* table)
    : CErrorHandler(heading, table), m_stream(stream), m_header(header) {}

bool CStreamErrorHandler::DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t) {
  if (!IsOpen(m_stream)) return false;
  // The header belongs to report number 1 of this handler, so the stream has to be open by then;
  // later reports do not make up for it.
  if (m_header && GetReportCount() == 1) {
    CString pattern, header;
    LoadString(kMsgLogHeader, pattern);
    // The time is formatted before the global variables go in, so a percent sign in a variable's
    // value is not read as a time field.
    CTimeStamp::Now().Format(pattern.GetText(), header);
    GetGlobalVariables().Substitute(header);
    WriteLine(*m_stream, header);
  }
  if (GetContextCount() > 0 && GetContextErrorCount() == 1) {
    CString heading;
    GetContextText(heading);
    WriteText(heading.GetText());
  }
  CString message;
  FormatMessage(text, flags, message);
  WriteLine(*m_stream, message);
  return defaultAnswer;
}

void CStreamErrorHandler::WriteText(const char* text) {
  if (!IsOpen(m_stream)) return;
  CString line;
  FillSourceAndGlobals(text ? text : "", line);
  WriteLine(*m_stream, line);
}

CFileErrorHandler::CFileErrorHandler(const CFSPath& path, bool header, const char* heading,
                                     const CResStringBase* table)
    : CStreamErrorHandler(nullptr, header, heading, table), m_path(path), m_file(std::make_unique<CFileStream>()) {
  // The base is constructed before m_file exists, so it starts with a null stream and gets the
  // pointer here. m_file remains the owner.
  SetStream(m_file.get());
}

// Defined here because the header only forward-declares CFileStream, and unique_ptr needs the
// complete type to delete it.
CFileErrorHandler::~CFileErrorHandler() = default;

RStatus CFileErrorHandler::Reset() {
  if (!m_path.IsSet() || *m_path.GetTextAfterPrefix() == 0) return E_BadName;
  RStatus status = m_file->Open(m_path, CFileStream::kCreateAlways | CFileStream::kCreateFolders | CStream::kWriteOnly);
  if (status.Failed()) return status;
  return m_file->Close() ? Ok : Failure;
}

bool CFileErrorHandler::DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) {
  // When the log cannot be opened the answer is false, even if the default answer is true.
  if (m_file->Open(m_path, CFileStream::kOpenOrCreate | CFileStream::kAppend | CStream::kWriteOnly).Failed()) {
    return false;
  }
  bool answer = CStreamErrorHandler::DoReport(text, flags, defaultAnswer, extra);
  m_file->Close();
  return answer;
}

bool CMessageBoxErrorHandler::DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) {
  uint32_t style;
  switch (flags & kAnswerMask) {
    // The default answer selects the style within each kind of question. Flags 0x202 with a false
    // default give 0x430 here, and the error severity below makes that 0x432.
    case kAnswerOkCancel: style = defaultAnswer ? 0x120 : 0x220; break;
    case kAnswerYesNo: style = defaultAnswer ? 0x330 : 0x430; break;
    default: style = 0x10; break;
  }
  int32_t caption;
  switch (flags & kSeverityMask) {
    case kSeverityInfo:
      style |= 3;
      caption = kMsgInfoCaption;
      break;
    case kSeverityError:
      style |= 2;
      caption = kMsgErrorCaption;
      break;
    case kSeverityInternal:
      style |= 2;
      caption = kMsgErrorCaption;
      // An internal error is shown with the internal template whatever template was asked for:
      // 0x20300 becomes 0x30300.
      flags = (flags & ~kTemplateMask) | kTemplateInternal;
      break;
    default:
      style |= 1;
      caption = kMsgWarningCaption;
      break;
  }
  if (flags & kFirstReplayed) BeginReports();
  CString captionText, message;
  LoadString(caption, captionText);
  FormatMessage(text, flags, message);
  int answer = Platform::ShowMessageBox(m_owner, captionText.GetText(), message.GetText(), style, extra);
  // For a question, any answer other than OK or Yes counts as false, whatever the default was.
  switch (flags & kAnswerMask) {
    case kAnswerOkCancel: return answer == Platform::kAnswerOk;
    case kAnswerYesNo: return answer == Platform::kAnswerYes;
    default: return defaultAnswer;
  }
}

CRecordingErrorHandler::CRecordingErrorHandler(const char* heading, const CResStringBase* table)
    : CErrorHandler(heading, table), m_records(std::make_unique<CMemStream>()) {}

CRecordingErrorHandler::~CRecordingErrorHandler() = default;

bool CRecordingErrorHandler::DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) {
  // Clears the answer kind, so 0x202 is stored as 0x200: the caller gets the default answer now,
  // and a question shown at replay could no longer reach it.
  uint32_t stored = flags & ~3u;
  CString message;
  // Formatted now because the source and line open at this moment may be gone by the time of
  // Replay.
  FormatMessage(text, stored, message);
  // Replay reads the fields back in exactly this order: kind, flags, answer, extra value, text. A
  // change here needs the same change there.
  m_records->WriteByte(kRecordReport);
  m_records->WriteDWord(stored);
  m_records->WriteByte(defaultAnswer ? 1 : 0);
  m_records->WriteDWord(static_cast<uint32_t>(extra));
  WriteRecordText(*m_records, message);
  return defaultAnswer;
}

void CRecordingErrorHandler::WriteText(const char* text) {
  CString line;
  FillSourceAndGlobals(text ? text : "", line);
  m_records->WriteByte(kRecordText);
  WriteRecordText(*m_records, line);
}

bool CRecordingErrorHandler::Replay(CErrorHandler& target) {
  uint32_t total = 0;
  m_records->GetLength(total);
  m_records->SetPos(0);
  bool replayed = false;
  // Reads a length-prefixed text; false when the record runs past the stream's end.
  auto readText = [&](CString& text) {
    uint32_t length = 0, position = 0, read = 0;
    // Comparing with the bytes left avoids the overflow that adding length to position could
    // cause. With total 20 and position 14, a length of 7 exceeds the 6 left and is refused.
    if (!m_records->ReadDWord(length) || !m_records->GetPos(position) || length > total - position) return false;
    CString::CBuffer buffer(text, static_cast<int>(length) + 1);
    if (length > 0 && (!m_records->ReadBytes(length, buffer.Get(), read) || read != length)) return false;
    buffer.Get()[length] = 0;
    return true;
  };
  for (;;) {
    int status = 0;
    uint8_t kind = m_records->ReadByte(status);
    // A nonzero status means no further byte could be read, which is the normal end of the
    // records.
    if (status != 0) break;
    CString text;
    if (kind == kRecordText) {
      if (!readText(text)) break;
      target.WriteText(text.GetText());
    } else if (kind == kRecordReport) {
      uint32_t flags = 0, extra = 0;
      if (!m_records->ReadDWord(flags)) break;
      uint8_t answer = m_records->ReadByte(status);
      if (status != 0 || !m_records->ReadDWord(extra) || !readText(text)) break;
      // The text was formatted when it was recorded; its template must not wrap it again.
      flags &= ~kTemplateMask;
      // Only the first report carries the flag, so the message box handler calls BeginReports once
      // per batch; free texts before it do not use it up.
      if (!replayed) flags |= kFirstReplayed;
      replayed = true;
      // Bypasses Report, so the target's report and context counts do not change, and the answer
      // is dropped.
      target.DoReport(text.GetText(), flags, answer != 0, static_cast<int32_t>(extra));
    } else {
      // The size of an unknown record cannot be told, so nothing after it can be read.
      break;
    }
  }
  // Emptied even when reading stopped early, so no record is shown twice.
  m_records->SetLength(0);
  m_records->SetPos(0);
  return replayed;
}

}  // namespace Ulvo

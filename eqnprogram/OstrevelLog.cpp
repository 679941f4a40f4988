// eqnprogram/OstrevelLog.cpp: the equation program's log. Every message is one entry, "<time
// stamp>  <text>", on standard error until -logfile names a file; a text with line feeds stays
// one entry under one stamp.

#include "eqnprogram/OstrevelApp.h"

#include "eqnprogram/EquationServer.h"
#include "eqnprogram/internal/Messages.h"
#include "framework/app/Status.h"
#include "framework/config/TimeStamp.h"
#include "framework/files/FSPath.h"

namespace {

// Turns messages into stamped log entries and decides where they go. LogText widens a narrow text
// and LogStatusMessages joins the server's entries, and both hand the result to LogLine, which
// writes to m_logStream. OpenLogFile points that stream at m_logFile once the file is open. When a
// write to the file fails, LogLine points it back to standard error, so IsLogFileOpen tells which
// state holds. Messages about the log itself bypass LogLine and go straight to standard error.
bool IsBlank(const char16_t* text) {
  Ulvo::CWString trimmed(text);
  trimmed.Trim();
  return trimmed.IsEmpty();
}

// Writes without a stamp and without looking at m_logStream, so a report about the log file does
// not depend on that file. The callers check the verbosity first.
void WriteToStandardError(const Ulvo::CString& text) {
  Ulvo::CFileStream& standardError = Ulvo::GetStandardError();
  standardError.WriteString(text.GetText(), text.GetLength());
  standardError.Flush();
}

/// The text a status code's message follows in the log; empty for codes without one.
const char16_t* StatusPrefix(int32_t code) {
  struct SPrefix {
    int32_t code;
    const char16_t* text;
  };
  static constexpr SPrefix kPrefixes[] = {
      {4096, u"Warning: linebreak in token"},
      {4097, u"Warning: token on a line by itself"},
      {4098, u"Warning: linebreak in a table entry"},
      {4099, u"Warning: linebreak in a fraction"},
      {4100, u"Warning: linebreak in the base of a script or limit"},
      {4101, u"Warning: linebreak in a radical"},
      {4102, u"Warning: character not found in any font"},
      {4103, u"Warning: original character not found in any font, substitute character used"},
      {4104, u"Warning: "},
      {4105, u"Warning: left out, beside the math element: "},
      {-4608, u"Warning: unable to break expression into lines that fit in specified size: "},
      {-4607, u"MathML Validation Error: "},
      {-4606, u"Parse tree problem (error at start of equation?) "},
      {-4605, u"Parse Error: "},
      {-4604, u"Internal Error: "},
  };
  for (const SPrefix& prefix : kPrefixes)
    if (prefix.code == code) return prefix.text;
  // An empty text, not null, so that LogStatusMessages can append the result unchecked and the
  // message then stands without a prefix.
  return u"";
}

}  // namespace

void COstrevelBase::LogStatusMessages(const CEquationServer& server) {
  const int32_t* codes = nullptr;
  const Ulvo::CBStr* messages = nullptr;
  // Starts at zero because the result of GetStatus is ignored: if the call sets nothing, the loop
  // does not run.
  int32_t count = 0;
  (void)server.GetStatus(&codes, &messages, &count);
  Ulvo::CWString text;
  for (int32_t i = 0; i < count; ++i) {
    text.Append(StatusPrefix(codes[i]));
    if (messages[i].Get() != nullptr) text.Append(messages[i].Get(), messages[i].GetLength());
    text.AppendChar(u'\n');
  }
  if (!text.IsEmpty()) LogLine(text.GetText());
}

void COstrevelBase::LogLine(const char16_t* text) {
  // Tested before the stamp is made, so a blank text leaves no line holding only a time.
  if (GetVerbosityLevel() <= 0 || !text || IsBlank(text)) return;
  Ulvo::CString stamp;
  Ulvo::CTimeStamp::Now().FormatDefault(stamp);
  stamp += "  ";
  Ulvo::CWString line;
  line.AssignMultiByte(stamp.GetText());
  line += text;
  bool written = m_logStream->WriteWString(line.GetText(), line.GetLength()) && m_logStream->WriteChar('\n');
  // Standard error has no fallback, so a failed write there is dropped.
  if (!IsLogFileOpen()) return;
  // Flush stands first so that it runs even after a failed write; an error held back by buffering
  // shows up here.
  written = m_logStream->Flush() && written;
  if (written) return;
  // A full disk would fail every later line too: they go where they can be seen, this one first.
  m_logWriteReported = true;
  // The switch comes before Close, because SetLogStream also moves the crash descriptor and it
  // must not name a closed file.
  SetLogStream(&Ulvo::GetStandardError());
  m_logFile.Close();
  WriteToStandardError(Ostrevel::MakeMessage(Ostrevel::kMsgLogWriteFailed, {m_logFilePath.View()}));
  // The whole line is repeated with its first stamp, even if part of it reached the file.
  m_logStream->WriteWString(line.GetText(), line.GetLength());
  m_logStream->WriteChar('\n');
  m_logStream->Flush();
}

void COstrevelBase::LogText(const char* text) {
  Ulvo::CWString wide;
  wide.AssignMultiByte(text ? text : "");
  LogLine(wide.GetText());
}

bool COstrevelApp::OpenLogFile(const char* path) {
  // Under mute the file is not even created.
  if (GetVerbosityLevel() <= 0) return false;
  if (!path || !*path) {
    WriteToStandardError(Ostrevel::MakeMessage(Ostrevel::kMsgEmptyLogName));
    return false;
  }
  // With a log file already open, a further call ignores the new path and only writes another
  // title line.
  if (!IsLogFileOpen()) {
    Ulvo::CFSPath file(path);
    if (!IsOutputAllowed(file, "-logfile")) return false;
    uint32_t flags = Ulvo::CFileStream::kCreateAlways | Ulvo::CFileStream::kIntoDevices | Ulvo::CStream::kWriteOnly;
    Ulvo::CFSPath folder;
    // A path with a folder part, such as out/run.log, asks for missing folders to be created.
    if (file.GetPart(Ulvo::kPartFolder, folder).Succeeded() && *folder.GetTextAfterPrefix()) {
      flags |= Ulvo::CFileStream::kCreateFolders;
    }
    Ulvo::RStatus status = m_logFile.Open(file, flags);
    if (status.Failed()) {
      m_logOpenFailed = true;
      const Ulvo::CString reason = Ulvo::WriteOpenFailureReason(file, status, m_logFile.GetSystemError());
      WriteToStandardError(
          Ostrevel::MakeMessage(Ostrevel::kMsgLogOpenFailed, {file.GetTextAfterPrefix(), reason.View()}));
      return false;
    }
    SetLogStream(&m_logFile);
    m_logFilePath = file.GetTextAfterPrefix();
    m_outputs.Set("-logfile", file);
  }
  Ulvo::CString title;
  Ulvo::CTimeStamp::Now().FormatDefault(title);
  title += Ostrevel::MakeMessage(Ostrevel::kMsgLogTitle);
  LogText(title.GetText());
  return true;
}

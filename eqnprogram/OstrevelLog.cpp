// eqnprogram/OstrevelLog.cpp: the equation program's log. Every message is one entry, "<time
// stamp>  <text>", on standard error until -logfile names a file; a text with line feeds stays
// one entry under one stamp.

#include "eqnprogram/OstrevelApp.h"

#include "eqnprogram/internal/Messages.h"
#include "framework/app/Status.h"
#include "framework/config/TimeStamp.h"
#include "framework/files/FSPath.h"

namespace {

bool IsBlank(const char16_t* text) {
  Ulvo::CWString trimmed(text);
  trimmed.Trim();
  return trimmed.IsEmpty();
}

void WriteToStandardError(const Ulvo::CString& text) {
  Ulvo::CFileStream& standardError = Ulvo::GetStandardError();
  standardError.WriteString(text.GetText(), text.GetLength());
  standardError.Flush();
}

}  // namespace

void COstrevelBase::LogLine(const char16_t* text) {
  if (GetVerbosityLevel() <= 0 || !text || IsBlank(text)) return;
  Ulvo::CString stamp;
  Ulvo::CTimeStamp::Now().FormatDefault(stamp);
  stamp += "  ";
  Ulvo::CWString line;
  line.AssignMultiByte(stamp.GetText());
  line += text;
  if (m_logStream->WriteWString(line.GetText(), line.GetLength())) m_logStream->WriteChar('\n');
  if (IsLogFileOpen()) m_logStream->Flush();
}

void COstrevelBase::LogText(const char* text) {
  Ulvo::CWString wide;
  wide.AssignMultiByte(text ? text : "");
  LogLine(wide.GetText());
}

bool COstrevelApp::OpenLogFile(const char* path) {
  if (GetVerbosityLevel() <= 0) return false;
  if (!path || !*path) {
    WriteToStandardError(Ostrevel::MakeMessage(Ostrevel::kMsgEmptyLogName));
    return false;
  }
  if (!IsLogFileOpen()) {
    Ulvo::CFSPath file(path);
    uint32_t flags = Ulvo::CFileStream::kCreateAlways | Ulvo::CStream::kWriteOnly;
    Ulvo::CFSPath folder;
    if (file.GetPart(Ulvo::kPartFolder, folder).Succeeded() && *folder.GetTextAfterPrefix()) {
      flags |= Ulvo::CFileStream::kCreateFolders;
    }
    Ulvo::RStatus status = m_logFile.Open(file, flags);
    if (status.Failed()) {
      WriteToStandardError(Ostrevel::MakeMessage(Ostrevel::kMsgLogOpenFailed,
                                                 {file.GetTextAfterPrefix(), Ulvo::GetStatusText(status)}));
      return false;
    }
    SetLogStream(&m_logFile);
  }
  Ulvo::CString title;
  Ulvo::CTimeStamp::Now().FormatDefault(title);
  title += Ostrevel::MakeMessage(Ostrevel::kMsgLogTitle);
  LogText(title.GetText());
  return true;
}

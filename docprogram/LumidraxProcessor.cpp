// docprogram/LumidraxProcessor.cpp: the processing object's life, its messages and the log.
// The document loop is in DocumentLoop.cpp.

#include "docprogram/LumidraxProcessor.h"

#include "docprogram/LumidraxOptions.h"
#include "docprogram/internal/Messages.h"
#include "framework/app/Status.h"
#include "framework/config/TimeStamp.h"
#include "framework/files/FSPath.h"
#include "platform/FileSystem.h"

#include <string>

namespace {

// Keeps the one processing object of the process and sends log lines to standard error or to a log
// file. LogMessage reaches the object through Get, and Log writes to whatever m_logStream points
// to; IsLogFileOpen is just a test of that pointer. OpenLog moves it to the file after
// IsOutputAllowed has agreed to the path, and UseStandardError moves it back after a failure. Both
// read the verbosity from the options object, which is destroyed together with this one.
CLumidraxProcessor* g_processor = nullptr;

}  // namespace

CLumidraxProcessor& CLumidraxProcessor::Get() {
  if (!g_processor) g_processor = new CLumidraxProcessor();
  return *g_processor;
}

// The pointer is cleared last, so a call of Get made while the destructor runs finds this object
// instead of making a second one.
void CLumidraxProcessor::Destroy() {
  CLumidraxProcessor* processor = g_processor;
  if (!processor) return;
  if (processor->IsLogFileOpen()) processor->m_logFile.Close();
  delete processor;
  g_processor = nullptr;
}

// Starting on standard error lets lines be logged before OpenLog is called.
CLumidraxProcessor::CLumidraxProcessor() : m_logStream(&Ulvo::GetStandardError()) {}

CLumidraxProcessor::~CLumidraxProcessor() {
  // The options live exactly as long as the processing object.
  CLumidraxOptions::Destroy();
}

Ulvo::CString CLumidraxProcessor::JoinMessages() const {
  Ulvo::CString text;
  for (const Ulvo::CString& message : m_messages) {
    text += message;
    text += '\n';
  }
  return text;
}

void CLumidraxProcessor::Log(const char* text) {
  if (CLumidraxOptions::Get().GetVerbosityLevel() <= 0) return;
  Ulvo::CString line;
  Ulvo::CTimeStamp::Now().FormatDefault(line);
  line += "  ";
  if (text) line += text;
  bool written = m_logStream->WriteString(line.GetText(), line.GetLength()) && m_logStream->WriteChar('\n');
  if (!IsLogFileOpen()) return;
  // Flush stands first so that it runs even after a failed write. Buffered text may fail only
  // here, so its result counts as well.
  written = m_logStream->Flush() && written;
  if (written) return;
  // A full disk would fail every later line too: they go where they can be seen, this one first.
  m_logWriteReported = true;
  Ulvo::CString error = Lumidrax::MakeMessage(Lumidrax::kMsgLogWriteFailed, {m_logFileName.View()});
  // The message and this copy must be made before UseStandardError, which clears m_logFileName.
  // The copy makes OpenLog refuse the same name later.
  m_failedLogName = m_logFileName;
  UseStandardError();
  error += line;
  error += '\n';
  Ulvo::CFileStream& standardError = Ulvo::GetStandardError();
  standardError.WriteString(error.GetText(), error.GetLength());
  standardError.Flush();
}

// The file is closed before the pointer moves, because IsLogFileOpen tests that pointer; in the
// other order the file would stay open.
void CLumidraxProcessor::UseStandardError() {
  if (IsLogFileOpen()) m_logFile.Close();
  m_logStream = &Ulvo::GetStandardError();
  m_logFileName.Clear();
}

bool CLumidraxProcessor::OpenLog(const char* fileName) {
  if (CLumidraxOptions::Get().GetVerbosityLevel() <= 0) return false;
  Ulvo::CFileStream& standardError = Ulvo::GetStandardError();
  if (!fileName || !*fileName) {
    UseStandardError();
    Ulvo::CString warning = Lumidrax::MakeMessage(Lumidrax::kMsgEmptyLogName);
    standardError.WriteString(warning.GetText(), warning.GetLength());
    standardError.Flush();
    return false;
  }
  // Another name closes the present log first; the same name falls through to the next check.
  if (IsLogFileOpen() && m_logFileName != fileName) UseStandardError();
  // The title opens the log once, however often it is named.
  if (IsLogFileOpen()) return true;
  // The command line, the options file and the option's setter may all name it: told once.
  if (m_failedLogName == fileName) return false;
  Ulvo::CFSPath path(fileName);
  if (!IsOutputAllowed(path, "-logfile")) {
    UseStandardError();
    m_failedLogName = fileName;
    return false;
  }
  uint32_t flags = Ulvo::CFileStream::kCreateAlways | Ulvo::CFileStream::kIntoDevices | Ulvo::CStream::kWriteOnly |
                   Ulvo::CStream::kTranslateLineEnds;
  Ulvo::CFSPath folder;
  if (path.GetPart(Ulvo::kPartFolder, folder).Succeeded() && *folder.GetTextAfterPrefix()) {
    flags |= Ulvo::CFileStream::kCreateFolders;
  }
  Ulvo::RStatus status = m_logFile.Open(path, flags);
  if (status.Failed()) {
    UseStandardError();
    m_failedLogName = fileName;
    m_logOpenFailed = true;
    // The system error still belongs to the failed Open: m_logStream did not point to the file
    // yet, so UseStandardError did not close it.
    const Ulvo::CString reason = Ulvo::WriteOpenFailureReason(path, status, m_logFile.GetSystemError());
    Ulvo::CString error =
        Lumidrax::MakeMessage(Lumidrax::kMsgLogOpenFailed, {path.GetTextAfterPrefix(), reason.View()});
    standardError.WriteString(error.GetText(), error.GetLength());
    standardError.Flush();
    return false;
  }
  m_logStream = &m_logFile;
  m_logFileName = fileName;
  m_outputs.Set("-logfile", path);
  // Comes after the stream and the name are set, so that the title lands in the new file and a
  // failed write can name it.
  Log(Lumidrax::MakeMessage(Lumidrax::kMsgLogTitle).GetText());
  return true;
}

// Tests the folder, then the inputs, then the other outputs, and logs the first clash alone. A
// path whose folder part cannot be had skips the folder test.
bool CLumidraxProcessor::IsOutputAllowed(const Ulvo::CFSPath& output, const char* option) {
  Ulvo::CFSPath folder;
  const std::string foreign = output.GetPart(Ulvo::kPartFolder, folder).Succeeded()
                                  ? Platform::GetForeignFolderReason(folder.GetTextAfterPrefix())
                                  : std::string();
  if (!foreign.empty()) {
    Log(Lumidrax::MakeMessage(Lumidrax::kMsgOutputFolderForeign, {option, folder.GetTextAfterPrefix(), foreign})
            .GetText());
  } else if (const Ulvo::CFSPath* input = m_inputs.FindSameFile(output)) {
    Log(Lumidrax::MakeMessage(Lumidrax::kMsgOutputIsInput,
                              {option, output.GetTextAfterPrefix(), input->GetTextAfterPrefix()})
            .GetText());
  } else if (const Ulvo::CRunOutputs::SOutput* other = m_outputs.FindSameFile(option, output)) {
    Log(Lumidrax::MakeMessage(Lumidrax::kMsgOutputIsOutput, {option, output.GetTextAfterPrefix(), other->option.View(),
                                                             other->path.GetTextAfterPrefix()})
            .GetText());
  } else {
    return true;
  }
  // Nothing here clears the mark again, so one refusal counts even when a later output is allowed.
  m_outputRefused = true;
  return false;
}

void LogMessage(const char* text) { CLumidraxProcessor::Get().Log(text); }

// speech/program/SpeechLogFile.cpp: the debug file made on its first write.

#include "speech/program/SpeechLogFile.h"

#include "platform/FileSystem.h"

CSpeechLogFile::CSpeechLogFile() { SetState(kOpen); }

CSpeechLogFile::~CSpeechLogFile() { CloseFile(); }

void CSpeechLogFile::Arm(const Ulvo::CFSPath& path) {
  if (IsActive()) return;
  m_path = path;
  m_armed = true;
}

void CSpeechLogFile::CloseFile() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_armed = false;
}

bool CSpeechLogFile::Write(uint32_t count, const void* buffer, uint32_t& written) {
  written = count;
  if (m_armed) {
    m_armed = false;
    if (Platform::OpenPrivateFile(m_path.GetTextAfterPrefix(), m_file) != 0) m_file = nullptr;
  }
  if (m_file && count && std::fwrite(buffer, 1, count, m_file) != count) {
    // A full disk loses the rest of this log, never the speech.
    std::fclose(m_file);
    m_file = nullptr;
  }
  return true;
}

bool CSpeechLogFile::Flush() {
  if (m_file) std::fflush(m_file);
  return true;
}

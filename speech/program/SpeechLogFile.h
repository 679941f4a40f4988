// speech/program/SpeechLogFile.h: CSpeechLogFile, a debug file of the speech program that is
// created only when something is written to it. Armed at the start of a computation, it
// recreates its file at the first write (never through a symbolic link, readable by the user
// only), so an expression that logs nothing touches no file, and one that logs leaves its own
// log behind. Writes that cannot reach a file are dropped.
#pragma once

#include <cstdint>
#include <cstdio>

#include "framework/files/FSPath.h"
#include "framework/text/Stream.h"

class CSpeechLogFile : public Ulvo::CStream {
 public:
  CSpeechLogFile();
  ~CSpeechLogFile() override;

  /// The next write recreates the file at `path`; nothing when already armed or open.
  void Arm(const Ulvo::CFSPath& path);
  /// Closes the file, if one was made, and disarms.
  void CloseFile();
  /// Armed or open: writes are taken.
  bool IsActive() const { return m_armed || m_file; }
  /// A file was made since the last Arm.
  bool HasFile() const { return m_file != nullptr; }

  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  bool Flush() override;

 private:
  Ulvo::CFSPath m_path;
  bool m_armed = false;
  std::FILE* m_file = nullptr;
};

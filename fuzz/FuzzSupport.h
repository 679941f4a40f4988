// fuzz/FuzzSupport.h: what the fuzz targets share: a scratch file for the readers that take a
// path, a scratch folder for the files a reader looks up by name, and an error handler that
// formats every report as a program's would and shows nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"

namespace Ulvo::Fuzz {

/// One file under $TMPDIR (else /tmp), created when first used (user-only, never over an
/// existing file), rewritten for every input and removed when the process ends.
class CScratchFile {
 public:
  /// `suffix` ends the file name, e.g. ".qxc" for a reader that chooses by extension.
  explicit CScratchFile(const char* suffix);
  ~CScratchFile();
  CScratchFile(const CScratchFile&) = delete;
  CScratchFile& operator=(const CScratchFile&) = delete;

  /// Replaces the content by the input; the path stays the same for the whole process.
  const CFSPath& Rewrite(const uint8_t* data, size_t size);
  const CFSPath& GetPath() const { return m_path; }
  /// The path as the system names it, for readers that take a location text.
  const char* GetNativePath() const { return m_native.c_str(); }

 private:
  int m_fd = -1;
  std::string m_native;
  CFSPath m_path;
};

/// A folder under $TMPDIR (else /tmp) of the process's own, with the files a target puts in it;
/// removed with them when the process ends.
class CScratchFolder {
 public:
  CScratchFolder();
  ~CScratchFolder();
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  /// Writes a file of that name into the folder.
  void Put(const char* name, const char* text);
  const CFSPath& GetPath() const { return m_path; }

 private:
  std::string m_native;
  CFSPath m_path;
};

/// Formats each report with its source, line and template, then drops it.
class CDiscardingErrorHandler : public CErrorHandler {
 public:
  bool DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t extra) override;
  void WriteText(const char* text) override;
};

}  // namespace Ulvo::Fuzz

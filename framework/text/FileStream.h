// framework/text/FileStream.h: Ulvo::CFileStream, the stream over a file of the C library's
// buffered file interface, with its creation and share modes, and the three process-wide
// standard streams. Every document, options file, log and rule file is read or written
// through it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "framework/app/Status.h"
#include "framework/text/Stream.h"
#include "framework/text/String.h"

namespace Ulvo {

class CFSPath;

class CFileStream : public CStream {
 public:
  // Open flags, in the same word as the stream flags.
  static constexpr uint32_t kCreationMask = 0x7000000;
  static constexpr uint32_t kOpenExisting = 0;           ///< missing file: E_NotFound
  static constexpr uint32_t kCreateNew = 0x1000000;      ///< existing file: E_AlreadyExists
  static constexpr uint32_t kCreateAlways = 0x2000000;   ///< created or emptied
  static constexpr uint32_t kOpenOrCreate = 0x3000000;   ///< existing read, missing created
  static constexpr uint32_t kTruncateExisting = 0x4000000;
  static constexpr uint32_t kCreateFolders = 0x40000;    ///< with the three create modes
  static constexpr uint32_t kAppend = 0x20000;           ///< the position moves to the end
  static constexpr uint32_t kShareAsWriter = 0x10000;    ///< read only, yet other writers refused
  /// With kCreateAlways: a character device or a pipe in the path's place, also behind
  /// symbolic links (/dev/stdout), is written into as it is; a socket or a block device is
  /// refused (Failure).
  static constexpr uint32_t kIntoDevices = 0x80000;

  /// Not open, no file.
  CFileStream();
  /// Over a file that is already open and stays the caller's; open.
  CFileStream(std::FILE* file, uint32_t flags);
  /// Constructs and opens; the state tells whether that worked.
  CFileStream(const CFSPath& path, uint32_t flags);
  ~CFileStream() override;

  /// Opens by the creation mode and access bits of `flags` (kReadOnly, kWriteOnly), which
  /// become the stream flags: Ok, E_NotFound, E_AlreadyExists, E_NoAccess (also a file held by
  /// another stream against the share mode), E_FSNotFile (a folder), E_BadArgument, Failure,
  /// or the failure of creating the folders. Never throws; detects a byte-order mark.
  RStatus Open(const CFSPath& path, uint32_t flags);
  /// Closes an owned file (a borrowed one is flushed and let go); a failure goes to SetError.
  bool Close();
  /// The operating-system descriptor of the open file, or -1.
  int GetOSHandle() const;
  /// The system's error number (errno) of the last open, write, flush or close that failed;
  /// 0 when none failed since the last open.
  int GetSystemError() const { return m_systemError; }
  std::FILE* GetFile() const { return m_file; }

  /// True, through ReportEOF, once a read has met the end of the file.
  bool IsEOF() override;
  bool Flush() override;
  bool Read(uint32_t count, void* buffer, uint32_t& read) override;
  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  bool SetPos(uint32_t position) override;
  bool GetPos(uint32_t& position) override;
  /// Truncates or extends with zero bytes; false (no failed state) when that fails.
  bool SetLength(uint32_t length) override;
  /// The size including bytes still in the write buffer.
  bool GetLength(uint32_t& length) override;

 private:
  enum class ELastOperation { kNone, kRead, kWrite };
  bool PrepareFor(ELastOperation operation);

  std::FILE* m_file = nullptr;
  bool m_ownsFile = true;
  int m_systemError = 0;
  ELastOperation m_last = ELastOperation::kNone;
};

/// Opens the path's native text with the C library's shared open in the mode text ("rb",
/// "r+b", "wb", "w+b"; an "x" behind "w" refuses an existing file), denying other writers, or
/// nothing when `streamFlags` hold kReadOnly without kShareAsWriter. Ok; E_BadArgument without
/// native text; E_NotFound, E_NoAccess, E_AlreadyExists or Failure by the system error, whose
/// number goes to `systemError` when given.
RStatus OpenCFile(std::FILE*& file, const CFSPath& path, const char* mode, uint32_t streamFlags,
                  int* systemError = nullptr);

/// Opens an existing file to be read whole (kOpenExisting and kReadOnly join `streamFlags`),
/// refusing one larger than `maxBytes` with E_TooMuchData, so that a file far beyond what its
/// reader expects never fills the memory.
RStatus OpenBoundedInput(CFileStream& stream, const CFSPath& path, uint32_t streamFlags, uint32_t maxBytes);
/// True when the path names an existing file larger than `maxBytes`: the reason a bounded open
/// refused it, for its message.
bool IsFileLargerThan(const CFSPath& path, uint32_t maxBytes);

/// Why a file could not be opened to be written, for a message: what stands in its place when
/// that is no file to write (a symbolic link, which a file written in place is never reached
/// through; a folder; a socket; a block device), else the system's reason for `systemError`
/// ("Read-only file system", or that another program is writing the file), else the status's
/// name.
CString WriteOpenFailureReason(const CFSPath& path, RStatus status, int systemError);
/// Why a file could not be opened to be read, for a message: that it is a folder, or a pipe or
/// a device, which is never read as an input file; else the system's reason for `systemError`,
/// else the status's name.
CString ReadOpenFailureReason(const CFSPath& path, RStatus status, int systemError);

/// Why a file that a run is to read cannot be opened to be read, for a warning: "no such file",
/// "a folder", "not a regular file" (a pipe or device, which is never read), or the system's
/// words; empty when it opens.
CString GetReadFailureReason(const CFSPath& path);
/// True when the first 64 KiB of the file hold a zero byte and the file has no UTF-16
/// byte-order mark: an image, an archive or the like, not text.
bool HoldsBinaryData(const CFSPath& path);
/// The same of a file open to be read (its position is moved), its encoding as the open found it.
bool HoldsBinaryData(CFileStream& file);
/// The reason of GetReadFailureReason, else "it holds binary data, not text" for a file that
/// holds binary data; empty for a text file that opens.
CString GetTextFileReadProblem(const CFSPath& path);
/// The words that GetTextFileReadProblem gives for binary data.
inline constexpr const char* kBinaryDataProblem = "it holds binary data, not text";

/// The process-wide standard streams (read only; write only; write only), not owning their
/// files. Made on first use and kept until the process ends.
CFileStream& GetStandardInput();
CFileStream& GetStandardOutput();
CFileStream& GetStandardError();

}  // namespace Ulvo

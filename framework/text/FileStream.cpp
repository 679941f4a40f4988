// framework/text/FileStream.cpp: the file stream over the C library's FILE, its open-mode
// decision, and the standard streams.

#include "framework/text/FileStream.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/internal/FailureReasons.h"
#include "framework/internal/ParentFolders.h"
#include "platform/FileSystem.h"
#include "platform/OutputStreams.h"

namespace Ulvo {
namespace {

RStatus StatusOfOpenError(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return E_NotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return E_NoAccess;
    case EEXIST: return E_AlreadyExists;
    default: return Failure;
  }
}

}  // namespace

RStatus OpenCFile(std::FILE*& file, const CFSPath& path, const char* mode, uint32_t streamFlags, int* systemError) {
  file = nullptr;
  CString native;
  // On this return systemError is left untouched, which is why CFileStream::Open zeroes its own
  // before calling.
  if (path.CopyTextAfterPrefix(native).Failed() || native.IsEmpty()) return E_BadArgument;
  // Other writers are let in only while this stream just reads and has not asked for
  // kShareAsWriter.
  bool shareAll = (streamFlags & CStream::kReadOnly) && !(streamFlags & CFileStream::kShareAsWriter);
  int err = Platform::OpenFile(native, mode, shareAll ? Platform::kShareReadWrite : Platform::kShareRead, file);
  if (systemError) *systemError = err;
  return err ? StatusOfOpenError(err) : Ok;
}

CFileStream::CFileStream() : CStream(0) {}

// The FILE stays the caller's: with m_ownsFile false, Close flushes it and leaves it open, which
// suits the standard streams.
CFileStream::CFileStream(std::FILE* file, uint32_t flags) : CStream(flags), m_file(file), m_ownsFile(false) {
  SetState(file ? kOpen : kNotOpen);
}

CFileStream::CFileStream(const CFSPath& path, uint32_t flags) : CStream(flags) { (void)Open(path, flags); }

CFileStream::~CFileStream() {
  if (m_file && GetState() != kNotOpen && GetState() != kClosed) Close();
}

RStatus CFileStream::Open(const CFSPath& path, uint32_t flags) {
  if (m_file) Close();
  SetFlagsWord(flags);
  SetState(kNotOpen);
  // Set after the Close above, which reads the old value to choose between closing and flushing.
  m_ownsFile = true;
  m_systemError = 0;
  m_last = ELastOperation::kNone;

  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  uint32_t creation = flags & kCreationMask;
  bool reading = false;
  bool exclusive = false;
  switch (creation) {
    case kOpenExisting: {
      RStatus exists = fileSystem.FileExists(path);
      if (exists.Failed()) return exists;
      reading = true;
      break;
    }
    case kCreateNew:
      if (fileSystem.GetKind(path).Succeeded()) return E_AlreadyExists;
      // The test above only saves work: the open itself refuses an existing file.
      exclusive = true;
      break;
    case kCreateAlways: break;
    // An existing file is opened with the "r" modes, which keep its contents; a missing one falls
    // to the "w" modes, which create it.
    case kOpenOrCreate: reading = fileSystem.FileExists(path).Succeeded(); break;
    // The check is all that differs from creating: reading stays false, and the "w" mode empties
    // the file.
    case kTruncateExisting: {
      RStatus exists = fileSystem.FileExists(path);
      if (exists.Failed()) return exists;
      break;
    }
    default: return E_BadArgument;
  }

  // An existing file opened with kWriteOnly still gets "r+b", because "wb" would empty it.
  const char* mode;
  if (reading) mode = (flags & kReadOnly) ? "rb" : "r+b";
  else if (exclusive) mode = (flags & kWriteOnly) ? "wbx" : "w+bx";
  else if (creation == kCreateAlways && (flags & kIntoDevices)) mode = (flags & kWriteOnly) ? "wbs" : "w+bs";
  else mode = (flags & kWriteOnly) ? "wb" : "w+b";

  // The range depends on the numeric order of the creation constants; renumbering them would
  // change which modes make folders.
  if ((flags & kCreateFolders) && creation >= kCreateNew && creation <= kOpenOrCreate) {
    // Cleared so that a failure which sets no errno does not report a number left from an earlier
    // call.
    errno = 0;
    RStatus status = Internal::CreateParentFolders(path);
    if (status.Failed()) {
      m_systemError = errno;
      return status;
    }
  }

  RStatus status = OpenCFile(m_file, path, mode, flags, &m_systemError);
  if (status.Failed()) return status;
  SetState(kOpen);
  (void)DetectTextEncoding();
  // Moved once, after the encoding detection has read its bytes. Unlike the C library's "a" mode,
  // a later SetPos can make writes land elsewhere.
  if (flags & kAppend) (void)SeekToEnd();
  return Ok;
}

RStatus OpenBoundedInput(CFileStream& stream, const CFSPath& path, uint32_t streamFlags, uint32_t maxBytes) {
  const uint32_t flags = (streamFlags & ~CFileStream::kCreationMask) | CFileStream::kOpenExisting | CStream::kReadOnly;
  RStatus status = stream.Open(path, flags);
  if (status.Failed()) return status;
  uint32_t length = 0;
  // The length of the open file: a name that another file took meanwhile cannot slip by.
  if (!stream.GetLength(length) || length > maxBytes) {
    stream.Close();
    return E_TooMuchData;
  }
  return Ok;
}

bool IsFileLargerThan(const CFSPath& path, uint32_t maxBytes) {
  uint32_t size = 0;
  // Beyond 4 GiB the size stops at its largest value, which is beyond any bound.
  RStatus status = GetLocalFileSystem().GetFileSize(path, size);
  return (status.Succeeded() || status == E_TooMuchData) && size > maxBytes;
}

CString WriteOpenFailureReason(const CFSPath& path, RStatus status, int systemError) {
  const char* native = path.IsSet() ? path.GetTextAfterPrefix() : "";
  // The reasons go from the most particular to the most general: a refused name, a link, the
  // system's error, and last the text of the status.
  if (const char* refused = Internal::RefusedOutputReason(native)) return refused;
  // A link is followed only to a device or a pipe, and only where that was asked for.
  const bool followed = Platform::IsStreamKind(Platform::GetOutputKind(native)) && systemError != EACCES;
  if (GetLocalFileSystem().IsSymbolicLink(path) && !followed) return "a symbolic link, which is not written through";
  if (systemError != 0) return Internal::SystemErrorReason(native, systemError);
  return GetStatusText(status);
}

CString ReadOpenFailureReason(const CFSPath& path, RStatus status, int systemError) {
  const char* native = path.IsSet() ? path.GetTextAfterPrefix() : "";
  if (const char* refused = Internal::RefusedInputReason(native)) return refused;
  if (systemError != 0) return Internal::SystemErrorReason(native, systemError);
  return GetStatusText(status);
}

namespace {

// Why the file did not open to be read, `error` being the system's reason.
CString ReadFailureReason(const CFSPath& path, int error) {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  // Asked of the file system first, so that a folder or a missing file is named as such whatever
  // number the open left.
  if (fileSystem.DirectoryExists(path).Succeeded()) return CString("a folder");
  if (fileSystem.GetKind(path).Failed()) return CString("no such file");
  if (error == EINVAL) return CString("not a regular file");
  return CString(error != 0 ? std::strerror(error) : "it could not be opened");
}

}  // namespace

CString GetReadFailureReason(const CFSPath& path) {
  CFileStream probe;
  // An empty result means that the file opened just now; the probe's destructor closes it.
  if (probe.Open(path, CFileStream::kOpenExisting | CStream::kReadOnly).Succeeded()) return CString();
  return ReadFailureReason(path, probe.GetSystemError());
}

bool HoldsBinaryData(CFileStream& file) {
  // The open has read a byte-order mark already; the bytes are looked at from the start.
  if (file.GetTextEncoding() == CStream::kUtf16) return false;
  (void)file.SetPos(0);
  constexpr uint32_t kLooked = 65536;
  char bytes[kLooked];
  uint32_t seen = 0;
  // Reads that come back short are followed by more until 65536 bytes have been seen or the file
  // ends. The position is left where the last read stopped, so a caller that goes on to read must
  // seek.
  for (uint32_t read = 0; seen < kLooked && file.Read(sizeof bytes, bytes, read) && read > 0; seen += read) {
    if (std::memchr(bytes, 0, read) != nullptr) return true;
  }
  return false;
}

bool HoldsBinaryData(const CFSPath& path) {
  CFileStream file;
  // False also for a file that does not open; GetTextFileReadProblem tells the two apart.
  return file.Open(path, CFileStream::kOpenExisting | CStream::kReadOnly).Succeeded() && HoldsBinaryData(file);
}

CString GetTextFileReadProblem(const CFSPath& path) {
  CFileStream probe;
  if (probe.Open(path, CFileStream::kOpenExisting | CStream::kReadOnly).Failed())
    return ReadFailureReason(path, probe.GetSystemError());
  return HoldsBinaryData(probe) ? CString(kBinaryDataProblem) : CString();
}

bool CFileStream::Close() {
  if (!m_file) return false;
  std::FILE* file = m_file;
  // Cleared before the call because a FILE may not be used after fclose, even one that failed; a
  // second Close then returns false at the top.
  m_file = nullptr;
  int result = m_ownsFile ? std::fclose(file) : std::fflush(file);
  // Buffered bytes may reach the disk only here, so a full disk can show up first as a failure of
  // Close.
  if (result != 0) {
    m_systemError = errno;
    return SetError(Failure);
  }
  SetState(kClosed);
  return true;
}

int CFileStream::GetOSHandle() const { return Platform::GetFileDescriptor(m_file); }

// The C library needs a seek or flush between reading and writing an update stream.
bool CFileStream::PrepareFor(ELastOperation operation) {
  if (!m_file) return false;
  if (m_last != ELastOperation::kNone && m_last != operation) {
    // A seek by 0 keeps the position and is enough to change direction. SetPos resets m_last to
    // kNone, as it makes a seek itself.
    if (std::fseek(m_file, 0, SEEK_CUR) != 0) return false;
  }
  m_last = operation;
  return true;
}

bool CFileStream::IsEOF() {
  // The C library sets this mark after a read has met the end, so a stream standing exactly at its
  // end is not yet at EOF here.
  if (!m_file || !std::feof(m_file)) return false;
  ReportEOF();
  return true;
}

bool CFileStream::Flush() {
  if (!m_file) return false;
  if (std::fflush(m_file) != 0) {
    m_systemError = errno;
    return SetError(Failure);
  }
  return true;
}

bool CFileStream::Read(uint32_t count, void* buffer, uint32_t& read) {
  read = 0;
  if (!PrepareFor(ELastOperation::kRead)) return m_file ? SetError(Failure) : false;
  // Text is read a character at a time: one byte comes straight from the buffer. A stream is
  // used by one thread at a time, so the FILE's lock is not taken.
  size_t n = 0;
  if (count == 1) {
    // Kept as int, so that the byte 0xFF (255) differs from EOF.
    const int c = getc_unlocked(m_file);
    if (c != EOF) {
      *static_cast<unsigned char*>(buffer) = static_cast<unsigned char>(c);
      n = 1;
    }
  } else {
    n = fread_unlocked(buffer, 1, count, m_file);
  }
  read = static_cast<uint32_t>(n);
  if (n < count) {
    if (std::ferror(m_file)) {
      std::clearerr(m_file);
      return SetError(Failure);
    }
    // A short read at the end is a success: with 40 bytes left, a request for 100 returns true
    // with read = 40, and the next returns false with 0.
    return n > 0;
  }
  return true;
}

bool CFileStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  written = 0;
  if (!m_file) return SetError(E_NotOpen);
  if (!PrepareFor(ELastOperation::kWrite)) return SetError(Failure);
  size_t n = std::fwrite(buffer, 1, count, m_file);
  written = static_cast<uint32_t>(n);
  if (n < count) {
    m_systemError = errno;
    std::clearerr(m_file);
    return SetError(Failure);
  }
  return true;
}

bool CFileStream::SetPos(uint32_t position) {
  if (!m_file) return false;
  m_last = ELastOperation::kNone;
  if (std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0) return SetError(Failure);
  return true;
}

bool CFileStream::GetPos(uint32_t& position) {
  position = 0;
  if (!m_file) return false;
  long at = std::ftell(m_file);
  // Positions are 32-bit in this interface; beyond 4 GiB the call fails instead of giving a
  // wrapped number.
  if (at < 0 || static_cast<uint64_t>(at) > UINT32_MAX) return SetError(Failure);
  position = static_cast<uint32_t>(at);
  return true;
}

bool CFileStream::SetLength(uint32_t length) {
  m_last = ELastOperation::kNone;
  return m_file && Platform::SetOpenFileLength(m_file, length) == 0;
}

bool CFileStream::GetLength(uint32_t& length) {
  length = 0;
  uint64_t size = 0;
  if (!m_file || Platform::GetOpenFileLength(m_file, size) != 0 || size > UINT32_MAX) return false;
  length = static_cast<uint32_t>(size);
  return true;
}

// Never destroyed, so that writers running at exit still find them.
CFileStream& GetStandardInput() {
  static CFileStream* stream = new CFileStream(stdin, CStream::kReadOnly);
  return *stream;
}

CFileStream& GetStandardOutput() {
  static CFileStream* stream = new CFileStream(stdout, CStream::kWriteOnly);
  return *stream;
}

CFileStream& GetStandardError() {
  static CFileStream* stream = new CFileStream(stderr, CStream::kWriteOnly);
  return *stream;
}

}  // namespace Ulvo

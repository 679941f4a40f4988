// framework/files/WholeFile.cpp: the sibling file written whole, then moved over the target,
// or the device or pipe in the target's place written into directly.

#include "framework/files/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "framework/files/LocalFileSystem.h"
#include "framework/internal/FailureReasons.h"
#include "framework/internal/ParentFolders.h"
#include "platform/OutputStreams.h"
#include "platform/TemporaryFiles.h"

namespace Ulvo {
namespace {

thread_local SWriteFailure t_lastFailure;

// Most images fit in one write.
constexpr size_t kBufferBytes = 64 * 1024;
// The last buffer a file of this thread gave back, for its next file: one image after another
// would grow and shrink the heap with each.
thread_local std::unique_ptr<char[]> t_spareBuffer;

// Longer names stand back for the prefix, so that the temporary's name stays within the limit.
constexpr int kMaxNameInTemporary = 200;

const char* NativeOf(const CFSPath& path) { return path.IsSet() ? path.GetTextAfterPrefix() : ""; }

// "." and the target's name (or the prefix) and ".": hidden beside the target, and telling
// whose it is.
CString HiddenPrefix(const CFSPath& target, const char* prefix) {
  CString name;
  CString hidden(".");
  if (target.GetPartText(kPartFileName, name).Succeeded() && !name.IsEmpty() && name.GetLength() < kMaxNameInTemporary)
    hidden += name;
  else
    hidden += prefix && *prefix && *prefix != '.' ? prefix : "tmp";
  hidden += ".";
  return hidden;
}

}  // namespace

const SWriteFailure& GetLastWriteFailure() { return t_lastFailure; }

CString GetWriteFailureReason(const CFSPath& target) {
  if (!t_lastFailure.failed || !target.IsSet() || t_lastFailure.target != target.GetTextAfterPrefix()) return {};
  if (t_lastFailure.refusal) return t_lastFailure.refusal;
  if (t_lastFailure.systemError == 0) return "the file could not be written";
  return Internal::SystemErrorReason(NativeOf(target), t_lastFailure.systemError);
}

CString GetUnwrittenOutputReason(const CFSPath& target) {
  CString reason = GetWriteFailureReason(target);
  if (reason.IsEmpty() && target.IsSet()) reason = GetRefusedOutputReason(target);
  return reason.IsEmpty() ? CString("the file could not be written") : reason;
}

bool IsWrittenAsStream(const CFSPath& target) {
  return target.IsSet() && Platform::IsStreamKind(Platform::GetOutputKind(target.GetTextAfterPrefix()));
}

CString GetRefusedOutputReason(const CFSPath& target) {
  const char* reason = Internal::RefusedOutputReason(NativeOf(target));
  return reason ? CString(reason) : CString();
}

void CSiblingTemporary::NoteFailure(int systemError, const char* refusal) {
  if (t_lastFailure.failed && t_lastFailure.target == m_target) return;  // the first cause stays
  t_lastFailure.failed = true;
  t_lastFailure.target = m_target;
  t_lastFailure.systemError = systemError;
  t_lastFailure.refusal = refusal;
}

RStatus CSiblingTemporary::Create(const CFSPath& target, const char* prefix, uint32_t streamFlags) {
  Discard();
  t_lastFailure = SWriteFailure();
  m_target = NativeOf(target);
  const Platform::EOutputKind kind = Platform::GetOutputKind(m_target.GetText());
  if (Platform::IsStreamKind(kind)) return OpenDirect(target, streamFlags);
  m_targetWasFree = kind == Platform::EOutputKind::kNothing;
  return OpenFile(target, prefix, streamFlags);
}

RStatus CSiblingTemporary::OpenFile(const CFSPath& target, const char* prefix, uint32_t streamFlags) {
  errno = 0;
  CFSPath folder;
  RStatus status = target.GetPart(kPartFolder, folder);
  if (status.Failed()) {
    NoteFailure(errno);
    return status;
  }
  const CString hidden = HiddenPrefix(target, prefix);
  const uint32_t flags = (streamFlags & ~CFileStream::kCreationMask) | CFileStream::kCreateNew;
  if (flags & CFileStream::kCreateFolders) {
    errno = 0;
    if ((status = Internal::CreateParentFolders(target)).Failed()) {
      NoteFailure(errno);
      return status;
    }
  }
  // The name is not looked up first: the create-new open refuses a taken one, which is then
  // replaced by another.
  int systemError = 0;
  status = E_AlreadyExists;
  for (int attempt = 0; attempt < 100 && status == E_AlreadyExists; ++attempt) {
    errno = 0;
    if ((status = CFileSystem::MakeCandidateName(folder, hidden, m_path)).Failed()) {
      NoteFailure(errno);
      return status;
    }
    // Registered before it is made, so that no signal finds it made and unregistered; a name
    // that was taken meanwhile holds this process's id and is no other run's file.
    m_signalSlot = Platform::RegisterTemporaryFile(m_path.GetTextAfterPrefix());
    status = OpenCFile(m_file, m_path, (flags & CStream::kWriteOnly) ? "wbx" : "w+bx", flags, &systemError);
    if (status.Failed()) Platform::UnregisterTemporaryFile(std::exchange(m_signalSlot, -1));
  }
  if (status.Failed()) {
    NoteFailure(systemError);
    return status;
  }
  // The C library would ask the file system for a block size and buffer a few KiB only.
  if (!m_buffer) m_buffer = t_spareBuffer ? std::move(t_spareBuffer) : std::make_unique_for_overwrite<char[]>(kBufferBytes);
  (void)std::setvbuf(m_file, m_buffer.get(), _IOFBF, kBufferBytes);
  m_fileStream.emplace(m_file, flags);
  m_exists = true;
  return Ok;
}

int CSiblingTemporary::CloseFile() {
  m_fileStream.reset();
  if (!m_file) return 0;
  const int error = std::fclose(std::exchange(m_file, nullptr)) == 0 ? 0 : errno;
  if (!t_spareBuffer) t_spareBuffer = std::move(m_buffer);
  return error;
}

RStatus CSiblingTemporary::OpenDirect(const CFSPath& target, uint32_t streamFlags) {
  const uint32_t flags = (streamFlags & ~CFileStream::kCreationMask) | CFileStream::kCreateAlways |
                         CFileStream::kIntoDevices;
  const RStatus status = m_stream.Open(target, flags);
  if (status.Failed()) {
    NoteFailure(m_stream.GetSystemError());
    return status;
  }
  m_path = target;
  m_direct = true;
  return Ok;
}

RStatus CSiblingTemporary::Commit(const CFSPath& target) {
  if (!m_exists && !m_direct) return Failure;
  CFileStream& stream = GetStream();
  bool written = !stream.IsFailed() && stream.Flush();
  written = stream.Close() && written;
  if (!written) NoteFailure(stream.GetSystemError());
  // Closing the file can lose its last bytes too (a quota on a network file system).
  if (const int closeError = CloseFile(); closeError != 0 && written) {
    written = false;
    NoteFailure(closeError);
  }
  if (m_direct) {
    m_direct = false;
    return written ? Ok : E_Write;
  }
  const RStatus status = written ? PutInPlace(target) : E_Write;
  if (status.Succeeded()) {
    m_exists = false;
    Platform::UnregisterTemporaryFile(std::exchange(m_signalSlot, -1));
  }
  Discard();
  return status;
}

RStatus CSiblingTemporary::PutInPlace(const CFSPath& target) {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  // A place that was free when the file was begun nearly always still is: the rename that
  // never replaces goes first, and what is in the place is looked at only once it refuses.
  errno = 0;
  RStatus status = m_targetWasFree ? fileSystem.RenamePath(m_path, target) : E_AlreadyExists;
  // Twice at most: another run may put its file in the place that was free a moment ago, and
  // that file is replaced as a re-run would replace it.
  for (int attempt = 0; attempt < 2 && status == E_AlreadyExists; ++attempt) {
    const Platform::EOutputKind kind = Platform::GetOutputKind(NativeOf(target));
    if (kind != Platform::EOutputKind::kNothing && kind != Platform::EOutputKind::kFile &&
        kind != Platform::EOutputKind::kLink) {
      // Nothing but a file or a link is renamed over: a folder, a socket or a block device,
      // or a device or a pipe that took the place since the file was begun.
      const char* refusal = Internal::RefusedOutputReason(NativeOf(target));
      NoteFailure(0, refusal ? refusal : "a device or a pipe, which is never replaced");
      return E_FSNotFile;
    }
    errno = 0;
    // A link in the target's place is replaced itself, even one that leads nowhere.
    status = kind == Platform::EOutputKind::kNothing ? fileSystem.RenamePath(m_path, target)
                                                     : fileSystem.ReplaceFile(m_path, target);
  }
  if (status.Failed()) NoteFailure(errno);
  return status;
}

void CSiblingTemporary::Discard() {
  if (m_direct) {
    // What reached the device or pipe cannot be taken back.
    if (m_stream.IsFailed()) NoteFailure(m_stream.GetSystemError());
    m_stream.Close();
    m_direct = false;
    return;
  }
  if (!m_exists) return;
  CFileStream& stream = GetStream();
  if (stream.IsFailed()) NoteFailure(stream.GetSystemError());
  stream.Close();
  (void)CloseFile();
  (void)GetLocalFileSystem().DeleteFile(m_path, true);
  m_exists = false;
  Platform::UnregisterTemporaryFile(std::exchange(m_signalSlot, -1));
}

bool WriteWholeFile(const CFSPath& target, std::string_view text, uint32_t streamFlags) {
  CSiblingTemporary temporary;
  if (temporary.Create(target, "tmp", CStream::kWriteOnly | streamFlags).Failed()) return false;
  if (!temporary.GetStream().WriteString(text.data(), static_cast<int>(text.size()))) return false;
  return temporary.Commit(target).Succeeded();
}

}  // namespace Ulvo

// framework/files/WholeFile.cpp: the sibling file written whole, then moved over the target,
// or the device or pipe in the target's place written into directly.

#include "framework/files/WholeFile.h"

#include <cerrno>
#include <utility>

#include "framework/files/LocalFileSystem.h"
#include "framework/internal/FailureReasons.h"
#include "platform/OutputStreams.h"
#include "platform/TemporaryFiles.h"

namespace Ulvo {
namespace {

thread_local SWriteFailure t_lastFailure;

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
  if (Platform::IsStreamKind(Platform::GetOutputKind(m_target.GetText()))) return OpenDirect(target, streamFlags);

  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  const CString hidden = HiddenPrefix(target, prefix);
  const uint32_t flags = (streamFlags & ~CFileStream::kCreationMask) | CFileStream::kCreateNew;
  RStatus status = E_AlreadyExists;
  for (int attempt = 0; attempt < 10 && status == E_AlreadyExists; ++attempt) {
    errno = 0;
    if ((status = fileSystem.MakeUniqueSiblingName(target, hidden, m_path)).Failed()) {
      NoteFailure(errno);
      return status;
    }
    // Registered before it is made, so that no signal finds it made and unregistered; a name
    // that was taken meanwhile holds this process's id and is no other run's file.
    m_signalSlot = Platform::RegisterTemporaryFile(m_path.GetTextAfterPrefix());
    status = m_stream.Open(m_path, flags);
    if (status.Failed()) Platform::UnregisterTemporaryFile(std::exchange(m_signalSlot, -1));
  }
  if (status.Failed()) NoteFailure(m_stream.GetSystemError());
  m_exists = status.Succeeded();
  return status;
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
  bool written = !m_stream.IsFailed() && m_stream.Flush();
  written = m_stream.Close() && written;
  if (!written) NoteFailure(m_stream.GetSystemError());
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
  RStatus status = Failure;
  // Twice at most: another run may put its file in the place that was free a moment ago, and
  // that file is replaced as a re-run would replace it.
  for (int attempt = 0; attempt < 2; ++attempt) {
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
    if (status != E_AlreadyExists) break;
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
  if (m_stream.IsFailed()) NoteFailure(m_stream.GetSystemError());
  m_stream.Close();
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

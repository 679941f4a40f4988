// framework/files/WholeFile.cpp: the sibling file written whole, then moved over the target.

#include "framework/files/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "framework/files/LocalFileSystem.h"
#include "platform/TemporaryFiles.h"

namespace Ulvo {
namespace {

thread_local SWriteFailure t_lastFailure;

}  // namespace

const SWriteFailure& GetLastWriteFailure() { return t_lastFailure; }

CString GetWriteFailureReason(const CFSPath& target) {
  if (!t_lastFailure.failed || !target.IsSet() || t_lastFailure.target != target.GetTextAfterPrefix()) return {};
  return t_lastFailure.systemError ? std::strerror(t_lastFailure.systemError) : "the file could not be written";
}

void CSiblingTemporary::NoteFailure(int systemError) {
  if (t_lastFailure.failed && t_lastFailure.target == m_target) return;  // the first cause stays
  t_lastFailure.failed = true;
  t_lastFailure.target = m_target;
  t_lastFailure.systemError = systemError;
}

RStatus CSiblingTemporary::Create(const CFSPath& target, const char* prefix, uint32_t streamFlags) {
  Discard();
  t_lastFailure = SWriteFailure();
  m_target = target.IsSet() ? target.GetTextAfterPrefix() : "";
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  const uint32_t flags = (streamFlags & ~CFileStream::kCreationMask) | CFileStream::kCreateNew;
  RStatus status = E_AlreadyExists;
  for (int attempt = 0; attempt < 10 && status == E_AlreadyExists; ++attempt) {
    errno = 0;
    if ((status = fileSystem.MakeUniqueSiblingName(target, prefix, m_path)).Failed()) {
      NoteFailure(errno);
      return status;
    }
    status = m_stream.Open(m_path, flags);
  }
  if (status.Failed()) NoteFailure(m_stream.GetSystemError());
  m_exists = status.Succeeded();
  if (m_exists) m_signalSlot = Platform::RegisterTemporaryFile(m_path.GetTextAfterPrefix());
  return status;
}

RStatus CSiblingTemporary::Commit(const CFSPath& target) {
  if (!m_exists) return Failure;
  bool written = !m_stream.IsFailed() && m_stream.Flush();
  written = m_stream.Close() && written;
  RStatus status = E_Write;
  if (!written) NoteFailure(m_stream.GetSystemError());
  if (written) {
    CLocalFileSystem& fileSystem = GetLocalFileSystem();
    // A link in the target's place is replaced itself, even one that leads nowhere.
    const bool present = fileSystem.FileExists(target).Succeeded() || fileSystem.IsSymbolicLink(target);
    errno = 0;
    status = present ? fileSystem.ReplaceFile(m_path, target) : fileSystem.RenamePath(m_path, target);
    if (status.Failed()) NoteFailure(errno);
    if (status.Succeeded()) {
      m_exists = false;
      Platform::UnregisterTemporaryFile(std::exchange(m_signalSlot, -1));
    }
  }
  Discard();
  return status;
}

void CSiblingTemporary::Discard() {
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

// framework/files/WholeFile.h: writing a file so that it is either complete or absent: a new
// sibling file is written, then put in the target's place. A character device or a pipe in the
// target's place (a terminal, /dev/stdout, a FIFO) is written into as it is instead, where a
// partly written output cannot be taken back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"
#include "framework/text/FileStream.h"

namespace Ulvo {

/// A new file beside a target, open for writing, that takes the target's place once it is
/// whole. The name is hidden (a leading ".") and holds the target's name, the process id and a
/// random part, and the file is created in the same step as the name is taken, so that parallel
/// runs writing into one folder never share one. A file not put in place is deleted when the
/// object ends, and when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the process.
/// When the target is a character device or a pipe, directly or through symbolic links, the
/// stream writes into it and no file is made; a folder, a socket or a block device in the
/// target's place is refused when the file would take it, so that nothing but a file or a link
/// is ever replaced.
class CSiblingTemporary {
 public:
  CSiblingTemporary() = default;
  ~CSiblingTemporary() { Discard(); }
  CSiblingTemporary(const CSiblingTemporary&) = delete;
  CSiblingTemporary& operator=(const CSiblingTemporary&) = delete;

  /// Creates the file beside `target` with the stream flags (a creation mode in them is
  /// replaced by create-new); a name found taken is replaced by a new one. `prefix` stands for
  /// the target's name in the temporary's when that name is long.
  RStatus Create(const CFSPath& target, const char* prefix, uint32_t streamFlags);
  CFileStream& GetStream() { return m_fileStream ? *m_fileStream : m_stream; }
  /// The temporary file, or the target itself when it is written into as a stream.
  const CFSPath& GetPath() const { return m_path; }
  /// The target is written into as it is, without a file of its own.
  bool IsDirect() const { return m_direct; }
  /// Closes the stream and, when everything was written, puts the file in the place of
  /// `target`, replacing a file or a link there, also one that another run put there since.
  /// On failure the file is deleted and the target stays.
  RStatus Commit(const CFSPath& target);
  /// Closes and deletes the file (nothing when there is none).
  void Discard();

 private:
  void NoteFailure(int systemError, const char* refusal = nullptr);
  RStatus OpenDirect(const CFSPath& target, uint32_t streamFlags);
  RStatus OpenFile(const CFSPath& target, const char* prefix, uint32_t streamFlags);
  /// Closes the file of a stream already closed: 0, or the error of the close.
  int CloseFile();
  RStatus PutInPlace(const CFSPath& target);

  CFileStream m_stream;  // the device or pipe written into as it is
  // The file with a buffer of its own, large enough to take most images in one write.
  std::FILE* m_file = nullptr;
  std::optional<CFileStream> m_fileStream;
  std::unique_ptr<char[]> m_buffer;
  CFSPath m_path;
  CString m_target;
  bool m_exists = false;
  bool m_direct = false;
  bool m_targetWasFree = false;  // nothing was in the target's place when the file was begun
  int m_signalSlot = -1;
};

/// True when an output at `target` is written into as it is rather than replaced: a character
/// device or a pipe, directly or through symbolic links (/dev/stdout, /dev/null, a FIFO).
bool IsWrittenAsStream(const CFSPath& target);
/// Why no output can go to `target` ("a folder", "a socket, which is not written into"), so
/// that a run can refuse it before it does any work; empty when one can.
CString GetRefusedOutputReason(const CFSPath& target);

/// The last sibling file of this thread that could not be made, written or put in place: the
/// target it was for and the system's error number (0 when none is known). For the message of
/// a caller that sees only a failure code; a new sibling file clears it.
struct SWriteFailure {
  bool failed = false;
  CString target;
  int systemError = 0;
  const char* refusal = nullptr;  // what stands in the target's place, when that was refused
};
const SWriteFailure& GetLastWriteFailure();
/// Why the last failure was, as the system words it ("No space left on device") or as the
/// refusal of the target's place does ("a folder"), when it was for `target`; empty when it was
/// for another file or there was none.
CString GetWriteFailureReason(const CFSPath& target);
/// Why an output at `target` was not written, for its message: the last failure's reason for
/// it, else what stands in its place, else that it could not be written.
CString GetUnwrittenOutputReason(const CFSPath& target);

/// Writes the text to a sibling file and puts it in the target's place only when all of it was
/// written, so that a failure leaves an earlier file intact and no partial one behind.
/// `streamFlags` adds stream flags (kTranslateLineEnds for CR LF line ends).
bool WriteWholeFile(const CFSPath& target, std::string_view text, uint32_t streamFlags = 0);

}  // namespace Ulvo

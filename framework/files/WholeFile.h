// framework/files/WholeFile.h: writing a file so that it is either complete or absent: a new
// sibling file is written, then put in the target's place.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"
#include "framework/text/FileStream.h"

namespace Ulvo {

/// A new file beside a target, open for writing, that takes the target's place once it is
/// whole. The name holds the process id and a random part, and the file is created in the same
/// step as the name is taken, so that parallel runs writing into one folder never share one.
/// A file not put in place is deleted when the object ends, and when SIGINT or SIGTERM ends
/// the process.
class CSiblingTemporary {
 public:
  CSiblingTemporary() = default;
  ~CSiblingTemporary() { Discard(); }
  CSiblingTemporary(const CSiblingTemporary&) = delete;
  CSiblingTemporary& operator=(const CSiblingTemporary&) = delete;

  /// Creates the file beside `target`, named `prefix` and the unique part, with the stream
  /// flags (a creation mode in them is replaced by create-new); a name found taken is
  /// replaced by a new one.
  RStatus Create(const CFSPath& target, const char* prefix, uint32_t streamFlags);
  CFileStream& GetStream() { return m_stream; }
  const CFSPath& GetPath() const { return m_path; }
  /// Closes the stream and, when everything was written, puts the file in the place of
  /// `target` (replacing a file there). On failure the file is deleted and the target stays.
  RStatus Commit(const CFSPath& target);
  /// Closes and deletes the file (nothing when there is none).
  void Discard();

 private:
  void NoteFailure(int systemError);

  CFileStream m_stream;
  CFSPath m_path;
  CString m_target;
  bool m_exists = false;
  int m_signalSlot = -1;
};

/// The last sibling file of this thread that could not be made, written or put in place: the
/// target it was for and the system's error number (0 when none is known). For the message of
/// a caller that sees only a failure code; a new sibling file clears it.
struct SWriteFailure {
  bool failed = false;
  CString target;
  int systemError = 0;
};
const SWriteFailure& GetLastWriteFailure();
/// Why the last failure was, as the system words it ("No space left on device"), when it was
/// for `target`; empty when it was for another file or there was none.
CString GetWriteFailureReason(const CFSPath& target);

/// Writes the text to a sibling file and puts it in the target's place only when all of it was
/// written, so that a failure leaves an earlier file intact and no partial one behind.
/// `streamFlags` adds stream flags (kTranslateLineEnds for CR LF line ends).
bool WriteWholeFile(const CFSPath& target, std::string_view text, uint32_t streamFlags = 0);

}  // namespace Ulvo

// platform/OutputStreams.h: what stands in the place of a file the process is about to write,
// and the outputs that are written where they are rather than replaced: character devices and
// pipes (such as /dev/stdout, a terminal or a FIFO), which a new file renamed over them would
// destroy. A pipe opened to be written waits for its reader as `cat > fifo` does, but not
// without end, and a reader that goes away makes the writes fail (EPIPE) instead of ending the
// process.
#pragma once

#include <cstdio>

namespace Platform {

/// What an output path leads to.
enum class EOutputKind : int {
  kNothing,      ///< no entry: a new file is made
  kFile,         ///< a regular file, replaced by the new one
  kLink,         ///< a symbolic link to a regular file, to a folder or to nothing: replaced itself
  kPipe,         ///< a FIFO, directly or through links: written into as it is
  kDevice,       ///< a character device, directly or through links: written into as it is
  kOpenStream,   ///< a link to the regular file that is this process's standard output or error
                 ///< (/dev/stdout redirected to a file): written into as that stream
  kFolder,       ///< a folder (not through a link): refused
  kSocket,       ///< a socket, directly or through links: refused
  kBlockDevice,  ///< a block device, directly or through links: refused
};

/// What the path leads to (lstat, then stat for a link); kNothing also when it cannot be told,
/// so that creating the file then fails with the system's own reason.
EOutputKind GetOutputKind(const char* path);
/// True for the kinds that are written into as they are.
bool IsStreamKind(EOutputKind kind);

/// How long a pipe opened to be written waits for a program to open it for reading.
inline constexpr int kPipeReaderWaitSeconds = 60;

/// Opens an output of a stream kind for writing, following links, without creating or emptying
/// anything: the process's standard output or error itself when the path leads there, else the
/// device or pipe. A pipe without a reader is tried again until `readerWaitMilliseconds` have
/// passed, then ENXIO. EINVAL when the path leads to anything else; EACCES for a pipe, device or
/// link of another user in a folder that every user may write into. SIGPIPE is ignored from then
/// on (when it still has its default action), so that a write after the reader has gone fails.
int OpenOutputStream(const char* path, int readerWaitMilliseconds, std::FILE*& file);

}  // namespace Platform

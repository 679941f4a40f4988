// framework/internal/FailureReasons.h: the words a message gives for why a file could not be
// read or written: what stands in its place when that is no file to read or write, and the
// system's reason, made plain where its own words would mislead. Shared by the file stream's
// open failures and the sibling files' write failures.
#pragma once

#include "framework/text/String.h"

namespace Ulvo::Internal {

/// Why an output at `native` is refused before anything is written: "a folder", "a socket,
/// which is not written into", "a block device, which is not written into"; null when it may
/// be written.
const char* RefusedOutputReason(const char* native);
/// Why an input at `native` is never read: a folder, a pipe, a device, a socket or a block
/// device; null when it is a regular file (or nothing).
const char* RefusedInputReason(const char* native);
/// The system's reason for `systemError` ("No space left on device"), except where it would
/// mislead: a file held by another program's writer (EACCES), a pipe no program opened for
/// reading (ENXIO). Empty for 0.
CString SystemErrorReason(const char* native, int systemError);

}  // namespace Ulvo::Internal

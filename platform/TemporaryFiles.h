// platform/TemporaryFiles.h: files the process is writing in the place of others, removed when
// SIGINT or SIGTERM ends the process, which then ends by that signal as it would have. A
// handler is installed on the first registration, only for a signal whose action is still the
// default one.
#pragma once

namespace Platform {

/// Registers the path (copied); answers the slot, or -1 when every slot is taken or the path
/// is too long (the file is then simply not removed on a signal).
int RegisterTemporaryFile(const char* path);
/// Forgets a slot of RegisterTemporaryFile; -1 is ignored.
void UnregisterTemporaryFile(int slot);

}  // namespace Platform

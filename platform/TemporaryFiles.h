// platform/TemporaryFiles.h: files the process is writing in the place of others, removed when
// SIGINT, SIGTERM, SIGHUP (a closed terminal) or SIGQUIT ends the process, which then ends by
// that signal as it would have. A handler is installed on the first registration (or by
// PrepareOutputSignals), only for a signal whose action is still the default one.
#pragma once

namespace Platform {

/// Registers the path (copied), best before the file is created, so that no signal finds the
/// file made and not yet registered; answers the slot, or -1 when every slot is taken or the
/// path is too long (the file is then simply not removed on a signal).
int RegisterTemporaryFile(const char* path);
/// Forgets a slot of RegisterTemporaryFile; -1 is ignored.
void UnregisterTemporaryFile(int slot);

/// For a program's start: installs the removing handlers now, and makes a write beyond the
/// file-size limit fail with EFBIG (SIGXFSZ ignored) and one into a pipe whose reader has gone
/// fail with EPIPE (SIGPIPE ignored), so that the program reports them instead of dying without
/// a word; each signal only while it has its default action.
void PrepareOutputSignals();
/// SIGPIPE ignored, when it has its default action.
void IgnoreBrokenPipes();

/// Holds back the signals that remove the temporary files from the calling thread while the
/// object lives: a signal that comes meanwhile is taken once the object ends, and a thread
/// started meanwhile keeps them held for good, so that such signals are taken only by the
/// threads that register files (a handler on another thread could run while one of them is
/// creating its registered file, and end the process just after the removal).
class CTerminationSignalsHeld {
 public:
  CTerminationSignalsHeld();
  ~CTerminationSignalsHeld();
  CTerminationSignalsHeld(const CTerminationSignalsHeld&) = delete;
  CTerminationSignalsHeld& operator=(const CTerminationSignalsHeld&) = delete;

 private:
  alignas(8) unsigned char m_previous[128];  // the thread's signal mask before (a sigset_t)
  bool m_held = false;
};

}  // namespace Platform

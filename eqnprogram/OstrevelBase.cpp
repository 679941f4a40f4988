// eqnprogram/OstrevelBase.cpp: the settings' life, the speech defaults and the value mappings
// the output steps share. The log is in OstrevelLog.cpp.

#include "eqnprogram/OstrevelBase.h"

#include "eqnprogram/OstrevelApp.h"
#include "eqnprogram/internal/Messages.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/StringUtils.h"
#include "platform/CrashSignals.h"

COstrevelBase::COstrevelBase() : m_logStream(&Ulvo::GetStandardError()) {}

COstrevelBase::~COstrevelBase() {
  // The log file closes with its stream; its descriptor number may then be reused.
  if (IsLogFileOpen()) SetLogStream(&Ulvo::GetStandardError());
}

void COstrevelBase::SetLogStream(Ulvo::CStream* stream) {
  m_logStream = stream;
  int descriptor = stream == &m_logFile ? m_logFile.GetOSHandle() : Ulvo::GetStandardError().GetOSHandle();
  Platform::SetAccessViolationDescriptor(descriptor >= 0 ? descriptor : 2);
}

int COstrevelBase::GetVerbosityLevel() const {
  if (Ulvo::StrICmpAscii(m_verbosity.GetText(), "mute") == 0) return 0;
  if (Ulvo::StrICmpAscii(m_verbosity.GetText(), "debug") == 0) return 2;
  return 1;
}

bool ReadTTSKind(const char* name, int32_t& kind) {
  struct SKind {
    const char* name;
    int32_t kind;
  };
  static constexpr SKind kKinds[] = {{"None", 0}, {"SAPI4", 1}, {"SAPI5", 2}, {"SSML", 4}};
  if (!name) return false;
  for (const SKind& candidate : kKinds) {
    if (Ulvo::StrICmpAscii(name, candidate.name) == 0) {
      kind = candidate.kind;
      return true;
    }
  }
  return false;
}

bool InstallAccessViolationHandler() {
  return Platform::InstallAccessViolationHandler(
      Ostrevel::MakeMessage(Ostrevel::kMsgAccessViolation).GetText(), Ulvo::GetStandardError().GetOSHandle());
}

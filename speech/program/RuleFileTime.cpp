// speech/program/RuleFileTime.cpp: rule file times from the platform's file information.

#include "speech/program/RuleFileTime.h"

#include "platform/FileSystem.h"

int64_t ReadRuleFileTime(const char* nativePath) {
  Platform::SFileInfo info;
  if (!nativePath || !*nativePath || Platform::GetFileInfo(nativePath, info, true) != 0) return kUnsetFileTime;
  return info.modifyTimeNs;
}

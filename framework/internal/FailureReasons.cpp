// framework/internal/FailureReasons.cpp: failure reasons from the kind of a path's place and
// from the system's error numbers.

#include "framework/internal/FailureReasons.h"

#include <cerrno>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/OutputStreams.h"

namespace Ulvo::Internal {

const char* RefusedOutputReason(const char* native) {
  switch (Platform::GetOutputKind(native)) {
    case Platform::EOutputKind::kFolder: return "a folder";
    case Platform::EOutputKind::kSocket: return "a socket, which is not written into";
    case Platform::EOutputKind::kBlockDevice: return "a block device, which is not written into";
    default: return nullptr;
  }
}

const char* RefusedInputReason(const char* native) {
  switch (Platform::GetOutputKind(native)) {
    case Platform::EOutputKind::kFolder: return "a folder";
    case Platform::EOutputKind::kPipe: return "a pipe, which is never read as an input file";
    case Platform::EOutputKind::kDevice: return "a device, which is never read as an input file";
    case Platform::EOutputKind::kSocket: return "a socket, which is never read as an input file";
    case Platform::EOutputKind::kBlockDevice: return "a block device, which is never read as an input file";
    case Platform::EOutputKind::kLink: {
      Platform::SFileInfo info;
      return Platform::GetFileInfo(native, info, true) == 0 && info.isDirectory ? "a folder" : nullptr;
    }
    default: return nullptr;
  }
}

CString SystemErrorReason(const char* native, int systemError) {
  if (systemError == 0) return {};
  if (systemError == EACCES && native && Platform::IsHeldByWriter(native)) return "another program is writing it";
  if (systemError == ENXIO && Platform::GetOutputKind(native) == Platform::EOutputKind::kPipe) {
    CString text;
    text.Format("no program opened the pipe for reading within %d seconds", Platform::kPipeReaderWaitSeconds);
    return text;
  }
  return std::strerror(systemError);
}

}  // namespace Ulvo::Internal

// framework/internal/ReplacingWrite.cpp: writes through a temporary sibling file.

#include "framework/internal/ReplacingWrite.h"

#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/internal/ParentFolders.h"
#include "framework/text/FileStream.h"

namespace Ulvo {

RStatus WriteFileReplacing(const CFSPath& path, uint32_t streamFlags, const std::function<RStatus(CStream&)>& write) {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  RStatus status = Internal::CreateParentFolders(path);
  if (status.Failed()) return status;
  CFSPath temporary;
  status = fileSystem.MakeUniqueSiblingName(path, "tmp", temporary);
  if (status.Failed()) return status;
  {
    CFileStream stream;
    status = stream.Open(temporary, streamFlags | CFileStream::kCreateNew | CFileStream::kWriteOnly);
    if (status.Failed()) return status;
    try {
      status = write(stream);
    } catch (const RStatus& thrown) {
      status = thrown;
    }
    if (status.Succeeded() && (stream.IsFailed() || !stream.Flush())) status = E_Write;
    if (!stream.Close() && status.Succeeded()) status = E_Write;
  }
  if (status.Succeeded()) {
    status = fileSystem.FileExists(path).Succeeded() ? fileSystem.ReplaceFile(temporary, path)
                                                     : fileSystem.RenamePath(temporary, path);
  }
  if (status.Failed()) (void)fileSystem.DeleteFile(temporary, true);
  return status;
}

}  // namespace Ulvo

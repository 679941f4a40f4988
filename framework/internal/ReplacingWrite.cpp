// framework/internal/ReplacingWrite.cpp: writes through a temporary sibling file.

#include "framework/internal/ReplacingWrite.h"

#include "framework/files/FSPath.h"
#include "framework/files/WholeFile.h"
#include "framework/internal/ParentFolders.h"

namespace Ulvo {

RStatus WriteFileReplacing(const CFSPath& path, uint32_t streamFlags, const std::function<RStatus(CStream&)>& write) {
  RStatus status = Internal::CreateParentFolders(path);
  if (status.Failed()) return status;
  CSiblingTemporary temporary;
  if ((status = temporary.Create(path, "tmp", streamFlags | CFileStream::kWriteOnly)).Failed()) return status;
  CStream& stream = temporary.GetStream();
  try {
    status = write(stream);
  } catch (const RStatus& thrown) {
    status = thrown;
  }
  if (status.Succeeded() && stream.IsFailed()) status = E_Write;
  if (status.Succeeded()) status = temporary.Commit(path);
  return status;
}

}  // namespace Ulvo

// framework/internal/ParentFolders.h: making the missing folders above a file before it is
// created, shared by the file stream's folder-creating open and the replacing write.
#pragma once

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"

namespace Ulvo::Internal {

/// Creates the missing folders of the path's folder part; Ok when it has none. A file where a
/// folder should be is left for the open that follows to report.
inline RStatus CreateParentFolders(const CFSPath& path) {
  CFSPath folder;
  RStatus status = path.GetPart(kPartFolder, folder);
  if (status.Failed() || !*folder.GetTextAfterPrefix()) return status;
  status = GetLocalFileSystem().CreateDirectories(folder);
  return status == E_AlreadyExists ? Ok : status;
}

}  // namespace Ulvo::Internal

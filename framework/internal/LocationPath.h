// framework/internal/LocationPath.h: the file path a location text names, for the stores that
// take locations ("FILE:" registries, file profiles): a folder reference "[Name]relative" is
// resolved through the named folders, any other text is a native path.
#pragma once

#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"

namespace Ulvo {

/// False when a folder reference does not resolve.
inline bool PathFromLocation(const char* text, CFSPath& path) {
  if (text && *text == '[') return GetLocalFileSystem().ResolveFolderReference(text, path).Succeeded();
  path = CFSPath(text ? text : "");
  return true;
}

}  // namespace Ulvo

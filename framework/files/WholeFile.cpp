// framework/files/WholeFile.cpp: the sibling file written whole, then moved over the target.

#include "framework/files/WholeFile.h"

#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/FileStream.h"

namespace Ulvo {

bool WriteWholeFile(const CFSPath& target, std::string_view text, uint32_t streamFlags) {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  CFSPath temporary;
  if (fileSystem.MakeUniqueSiblingName(target, "tmp", temporary).Failed()) return false;
  CFileStream file;
  if (file.Open(temporary, CFileStream::kCreateNew | CStream::kWriteOnly | streamFlags).Failed()) return false;
  bool written = file.WriteString(text.data(), static_cast<int>(text.size())) && file.Flush();
  written = file.Close() && written;
  if (written) {
    RStatus moved = fileSystem.FileExists(target).Succeeded() ? fileSystem.ReplaceFile(temporary, target)
                                                             : fileSystem.RenamePath(temporary, target);
    written = moved.Succeeded();
  }
  if (!written) (void)fileSystem.DeleteFile(temporary, true);
  return written;
}

}  // namespace Ulvo

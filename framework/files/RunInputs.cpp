// framework/files/RunInputs.cpp: the run's input files, compared by device and inode.

#include "framework/files/RunInputs.h"

#include "platform/FileSystem.h"

namespace Ulvo {

void CRunInputs::Add(const CFSPath& path) {
  if (path.IsSet() && *path.GetTextAfterPrefix()) m_paths.push_back(path);
}

const CFSPath* CRunInputs::FindSameFile(const CFSPath& output) const {
  if (!output.IsSet() || !*output.GetTextAfterPrefix()) return nullptr;
  for (const CFSPath& input : m_paths) {
    if (Platform::IsSameFile(output.GetTextAfterPrefix(), input.GetTextAfterPrefix())) return &input;
  }
  return nullptr;
}

}  // namespace Ulvo

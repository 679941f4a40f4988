// framework/files/RunInputs.cpp: the run's input files, compared by device and inode.

#include "framework/files/RunInputs.h"

#include "platform/FileSystem.h"

namespace Ulvo {

void CRunInputs::Add(const CFSPath& path) {
  if (path.IsSet() && *path.GetTextAfterPrefix()) m_paths.push_back(path);
}

const CFSPath* CRunInputs::FindSameFile(const CFSPath& output) const {
  if (!output.IsSet() || !*output.GetTextAfterPrefix()) return nullptr;
  // Asked once for all inputs: an output not there yet (nearly every image) is none of them.
  Platform::SFileIdentity identity;
  if (!Platform::GetFileIdentity(output.GetTextAfterPrefix(), identity)) return nullptr;
  for (const CFSPath& input : m_paths) {
    if (Platform::IsFile(input.GetTextAfterPrefix(), identity)) return &input;
  }
  return nullptr;
}

}  // namespace Ulvo

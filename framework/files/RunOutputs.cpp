// framework/files/RunOutputs.cpp: the run's output files, compared by the place their names
// lead to.

#include "framework/files/RunOutputs.h"

#include "platform/FileSystem.h"

namespace Ulvo {
namespace {

bool IsNamed(const CFSPath& path) { return path.IsSet() && *path.GetTextAfterPrefix(); }

}  // namespace

void CRunOutputs::Set(const char* option, const CFSPath& path) {
  std::erase_if(m_outputs, [option](const SOutput& output) { return output.option == option; });
  if (IsNamed(path)) m_outputs.push_back({CString(option), path});
}

const CRunOutputs::SOutput* CRunOutputs::FindSameFile(const char* option, const CFSPath& path) const {
  if (!IsNamed(path)) return nullptr;
  const std::string place = Platform::GetPlacePath(path.GetTextAfterPrefix());
  for (const SOutput& output : m_outputs) {
    if (output.option != option && Platform::GetPlacePath(output.path.GetTextAfterPrefix()) == place) return &output;
  }
  return nullptr;
}

}  // namespace Ulvo
